// The crash-safe journal of the last rename run of the command-line tool, and undo from it.
//
// The file holds one JSON object per line:
//   {"t":"begin","v":1,"n":N}                      the run's plan follows: N records
//   {"t":"plan","old":OLD,"new":NEW}               one planned rename (temporary path NEW + ".tmp")
//   {"t":"move","from":FROM,"to":TO}               one move that completed, appended as it happens
//   {"t":"end","renamed":K}                        the run finished; K files got their new names
// The plan is written to a side file, synced and then renamed over the journal, so the journal
// always holds a whole plan. The journal it replaces waits aside until the new run has moved a
// file: a run that moves nothing, or is killed before its first move, leaves the earlier run to
// undo. Moves are written to the kernel one by one (a killed process keeps them) and synced in
// batches and at the end. A last line cut short by a crash is a record that did not happen;
// anything else that does not fit is damage, and a damaged journal is never acted on. Undo
// appends its own moves, so an undo that was killed can be run again; it removes the journal
// when it is done.
#pragma once

#include <QFile>
#include <QString>
#include <vector>

#include "execute/FileSystem.h"
#include "execute/RunObserver.h"
#include "execute/RunReport.h"

enum class JournalStatus {
    Ok,
    Missing,  // no run to undo
    Damaged,  // the file exists but cannot be trusted; nothing was moved
    Unwritable,
};

struct JournalUndoResult {
    JournalStatus status = JournalStatus::Ok;
    QString message;   // why the journal could not be used; empty when status is Ok
    int restored = 0;  // files back under their old names
    // Files not restored: `path` where undo found the file, `target` its old path, `leftAt`
    // where it is now.
    std::vector<RenameFailure> failures;
};

class JournalFile : public RunObserver {
public:
    // `folder` is the state folder that holds the journal; it is created when a run starts.
    explicit JournalFile(QString folder);
    ~JournalFile() override;
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // The user's state folder for the journal: "veskrename" in the generic data location.
    static QString defaultFolder();
    QString filePath() const;
    // Where the journal of the run before waits while a run has not yet moved anything.
    QString earlierPath() const;

    bool planned(const std::vector<PlannedRename>& renames) override;
    void moved(const QString& from, const QString& to) override;
    // Writes the closing record and syncs; false when the journal could not be written. A run
    // that left no file moved gives the journal of the run before it back, or removes its own
    // when there was none, so that undo still does what it would have done before.
    bool finish(int renamed, bool leftFilesMoved);
    // The first write failure, empty when every record reached the file.
    QString errorText() const { return writeError; }

    // Puts every file that the journalled run moved back under its old name, through the
    // temporary name as the dialog's undo does, never replacing a file; then removes the journal.
    JournalUndoResult undo(FileSystem& fileSystem);

private:
    bool appendRecord(const QByteArray& line, bool sync);
    void noteWriteError(const QString& text);

    QString folder;
    QFile file;
    int unsyncedRecords = 0;
    QString writeError;
};
