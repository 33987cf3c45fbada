// Writes the journal of a run as the run's observer, so that undo works after a crash: the plan,
// whole and synced, before the first move; then every move as it completes, written straight to
// the kernel (a killed process keeps it) and synced in batches; then the closing record. For an
// undo it appends the undo's moves to the journal that holds the run, so that an undo that is
// killed can be run again.
#pragma once

#include <QFile>
#include <QString>
#include <vector>

#include "execute/JournalStore.h"
#include "execute/RunObserver.h"

class JournalWriter final : public RunObserver {
public:
    explicit JournalWriter(const JournalStore& store) : store_(store) {}
    ~JournalWriter() override;
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // A run: writes the plan under a new run id and makes it the journal. False, with no file
    // touched and the journal as it was, when that fails. Appending (see below): writes nothing.
    bool planned(const std::vector<PlannedRename>& renames) override;
    void moved(const QString& from, const QString& to) override;
    // Closes a run: writes the closing record, syncs and settles the store's files (see
    // JournalStore::settle). False when a record could not be written.
    bool finish(int renamed, bool leftFilesMoved);

    // An undo: its moves go to the end of the journal at `path`. False when it cannot be opened.
    bool appendTo(const QString& path);
    // Syncs and closes the file; what an undo calls when it is done.
    void close();

    // The id written into the plan of this run; empty before planned().
    const QString& runId() const { return runId_; }
    // The first write failure, empty when every record reached the file.
    const QString& errorText() const { return error_; }

private:
    bool appendRecord(const QByteArray& line, bool sync);
    void noteError(const QString& text);

    const JournalStore& store_;
    QFile file_;
    bool appending_ = false;
    int unsyncedRecords_ = 0;
    QString runId_;
    QString error_;
};
