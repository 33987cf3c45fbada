// SPDX-License-Identifier: MIT
// Journal files written by hand for tests, the way runs and undos leave them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// Journal lines with paths relative to `root`: "begin N", "plan OLD NEW", "move FROM TO",
// "phase", "elsewhere FROM TO", "gone FROM", "end K", "undo". "raw TEXT" is written as it is,
// with "{root}" replaced by `root`, and "torn TEXT" too but without its line break, as a crash
// cuts the last record.
QByteArray journalText(const QString& root, const QStringList& lines);

// Writes `text` to `path`, creating its folder; false on failure.
bool writeJournal(const QString& path, const QByteArray& text);

}  // namespace testsupport
