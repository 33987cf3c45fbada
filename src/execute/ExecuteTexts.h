// SPDX-License-Identifier: MIT
// The texts that front ends show about rename runs and undo, each written in one place.
#pragma once

#include <QString>
#include <QStringList>

#include "execute/RunReport.h"

// The question asked when two checked entries share a new name.
QString repeatedNamesQuestion();
// "批量重命名已完成，成功 %d 个！" with the count filled in.
QString runCompletedMessage(int successCount);
// What a run that did not stop says: runCompletedMessage when every file was renamed; how many
// were renamed and how many not when some failed (the failures follow); empty when it had
// nothing to rename.
QString runOutcomeMessage(int successCount, int failureCount);
// Said after a run that stopped because the journal could not record it; the files it moved can
// be undone.
QString runStoppedMessage(int successCount);
// Said after a run or an undo that stopped because a disk or share went away (the files
// follow, each with where it was left).
QString diskGoneMessage(int successCount);
// Said after a refusal or an undo that left files: the way out when they cannot come back.
QString discardUndoHint();
// The question before the journal is discarded (its files listed before it).
QString discardUndoQuestion(int fileCount);
// Said once the journal is discarded.
QString undoDiscardedMessage();
// Said after an undo that put every file back.
QString undoCompletedMessage();
// What an undo says: undoCompletedMessage when every file is back; otherwise, in the style of
// runOutcomeMessage, how many were restored and how many not (the failures follow).
QString undoOutcomeMessage(int restored, int failed);
// Why a file was not renamed (or not restored), in one line, without its path; the system's
// reasons in Chinese (ErrorReasons.h); says where the file was left when that is neither where
// it was nor gone.
QString failureReason(const RenameFailure& failure);
// Why a run touched no file because of the journal file; empty for RunRefusal::None.
QString runRefusalMessage(RunRefusal refusal);
// Why an undo touched no file because of the journal file; empty for RunRefusal::None.
QString undoRefusalMessage(RunRefusal refusal);
// The line that names a trouble with the journal file (`error`: its path and the system's reason).
QString journalProblemLine(const QString& error);
// One line per file that was not renamed (or not restored): its path, ": " and failureReason.
QStringList failureLines(const RunReport& report);
