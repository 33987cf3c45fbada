// SPDX-License-Identifier: MIT
// Journal files written by hand for tests, the way runs and undos leave them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// Journal lines with paths relative to `root`: "begin N", "plan OLD NEW [AT]", "move FROM TO",
// "phase", "elsewhere FROM TO", "gone FROM", "end K", "undo", "found OLD [AT]". A plan records
// the identity of the file that stands at AT, or else at the first of NEW.tmp, NEW and OLD that
// holds one, when the text is made; the files are made first. "raw TEXT" is written as it is,
// with "{root}" replaced by `root`, and "torn TEXT" too but without its line break, as a crash
// cuts the last record.
QByteArray journalText(const QString& root, const QStringList& lines);

// Writes `text` to `path`, creating its folder; false on failure.
bool writeJournal(const QString& path, const QByteArray& text);

}  // namespace testsupport
