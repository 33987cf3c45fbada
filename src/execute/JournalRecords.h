// The records of the journal file, one JSON object per line (see JournalFile.h), and reading a
// journal back: which renames were planned and where each file is after the recorded moves.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// One planned rename and where its file is according to the records.
struct JournalEntry {
    QString oldPath;
    QString newPath;
    QString tmpPath;  // newPath + ".tmp"
    QString current;
};

struct ParsedJournal {
    QString problem;  // empty when the journal can be trusted
    std::vector<JournalEntry> entries;
    // The last record closes a finished run: no move can have happened after it. Otherwise a
    // run or an undo was stopped, possibly between a move and its record.
    bool closed = false;
};

QByteArray journalBeginLine(qsizetype count);
QByteArray journalPlanLine(const QString& oldPath, const QString& newPath);
QByteArray journalMoveLine(const QString& from, const QString& to);
QByteArray journalEndLine(int renamed);

// A last line cut short by a crash is a record that did not happen; anything else that does
// not fit (a line that is no record, a plan cut short, a move that no file of the plan could
// have made) makes the problem text non-empty.
ParsedJournal parseJournal(const QByteArray& data);
