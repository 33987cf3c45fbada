// The records of the journal file, one JSON object per line, and reading a journal back: which
// renames were planned and where each file is after the recorded moves.
//   {"t":"begin","v":1,"n":N,"id":ID}   a run's plan follows: N records; ID names the run
//   {"t":"plan","old":OLD,"new":NEW}    one planned rename (temporary path NEW + ".tmp")
//   {"t":"move","from":FROM,"to":TO}    one move that completed, of the run or of its undo
//   {"t":"end","renamed":K}             the run finished; K files got their new names
//   {"t":"undo"}                        an undo starts; its moves follow
// A move goes to a path of its file's rename: old, new, temporary, or a spare temporary path
// (temporary + ".1" to ".9") that undo takes when the temporary one is taken.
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
    QString runId;    // the run's id from its first record; empty in journals without one
    std::vector<JournalEntry> entries;
    // The last record closes a finished run: no move can have happened after it. Otherwise a
    // run or an undo was stopped, possibly between a move and its record (an undo's first record
    // reopens the journal, so that its first move is looked for too).
    bool closed = false;
};

QByteArray journalBeginLine(qsizetype count, const QString& runId);
QByteArray journalPlanLine(const QString& oldPath, const QString& newPath);
QByteArray journalMoveLine(const QString& from, const QString& to);
QByteArray journalEndLine(int renamed);
QByteArray journalUndoLine();

// A last line cut short by a crash is a record that did not happen; anything else that does
// not fit (a line that is no record, a plan cut short, a move that no file of the plan could
// have made) makes the problem text non-empty.
ParsedJournal parseJournal(const QByteArray& data);
