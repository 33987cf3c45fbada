// The texts that front ends show about rename runs and undo, each written in one place.
#pragma once

#include <QString>
#include <QStringList>

#include "execute/RunReport.h"

// The question asked when two checked entries share a new name.
QString repeatedNamesQuestion();
// "批量重命名已完成，成功 %d 个！" with the count filled in.
QString runCompletedMessage(int successCount);
QString undoCompletedMessage();
// Why a file was not renamed (or not restored), in one line, without its path; says where the
// file was left when that is neither where it was nor gone.
QString failureReason(const RenameFailure& failure);
// Why a run or an undo touched no file because of the journal file; empty for RunRefusal::None.
QString runRefusalMessage(RunRefusal refusal);
// Said after a run or an undo whose journal file could not be written completely.
QString journalIncompleteMessage();
// One line per file that was not renamed (or not restored): its path, ": " and failureReason.
QStringList failureLines(const RunReport& report);
