// Renaming and undo for veskrename-cli: the question about repeated names, the journal as the
// run's observer, progress on a terminal, and the failures on standard error.
#include "cli/CliRename.h"

#include <unistd.h>

#include <QDir>
#include <QLockFile>
#include <algorithm>

#include "cli/CliOutput.h"
#include "cli/CliRun.h"
#include "execute/ExecuteTexts.h"
#include "execute/JournalFile.h"
#include "execute/PosixFileSystem.h"
#include "execute/RenamePlan.h"
#include "execute/RenameSession.h"

namespace {

// Runs with fewer moves than this finish too fast for a progress display to help.
constexpr qsizetype progressMinimumSteps = 1000;

void reportFailures(const std::vector<RenameFailure>& failures) {
    for (const RenameFailure& failure : failures) {
        reportError(failure.path + QStringLiteral(": ") + failureReason(failure));
    }
}

// The journal watches the run; progress goes to standard error when that is a terminal.
class CliRunObserver final : public RunObserver {
public:
    CliRunObserver(JournalFile& journal, bool showProgress)
        : journal_(journal), showProgress_(showProgress) {}

    bool planned(const std::vector<PlannedRename>& renames) override {
        planned_ = journal_.planned(renames);
        return planned_;
    }
    void moved(const QString& from, const QString& to) override { journal_.moved(from, to); }
    void progress(qsizetype done, qsizetype total) override {
        if (!showProgress_ || total < progressMinimumSteps) {
            return;
        }
        const int percent = int(done * 100 / total);
        if (percent == lastPercent_) {
            return;
        }
        lastPercent_ = percent;
        writeTo(stderr,
                QStringLiteral("\rveskrename-cli: %1/%2 (%3%)").arg(done).arg(total).arg(percent));
        shown_ = true;
    }

    bool wasPlanned() const { return planned_; }
    // Ends the progress line so that what follows starts on a line of its own.
    void endProgress() {
        if (shown_) {
            writeTo(stderr, QStringLiteral("\n"));
        }
    }

private:
    JournalFile& journal_;
    bool showProgress_;
    bool planned_ = false;
    bool shown_ = false;
    int lastPercent_ = -1;
};

// Asks on the terminal whether to go on despite repeated new names; no terminal means no.
bool confirmRepeatedNames(const CliOptions& options) {
    if (options.yes) {
        return true;
    }
    const bool stdinUsed =
        std::any_of(options.inputs.begin(), options.inputs.end(),
                    [](const CliInput& input) { return input.kind == InputKind::StandardInput; });
    const QString question = repeatedNamesQuestion() + QStringLiteral(" [y/N]");
    if (stdinUsed || !::isatty(STDIN_FILENO)) {
        writeTo(stderr, question + u'\n');
        reportError(
            QStringLiteral("new names repeat and there is no terminal to ask; nothing "
                           "was renamed (--yes goes on)"));
        return false;
    }
    writeTo(stderr, question + u' ');
    char answer[64] = {};
    if (std::fgets(answer, sizeof answer, stdin) == nullptr) {
        writeTo(stderr, QStringLiteral("\n"));
        return false;
    }
    const QString reply = QString::fromLocal8Bit(answer).trimmed().toLower();
    return reply == "y" || reply == "yes";
}

enum class JournalLock { Taken, HeldByAnother, Unavailable };

// Two runs at once would write one journal over the other, so each holds the folder's lock
// while it works. A lock left by a process that died is taken over.
JournalLock lockJournal(QLockFile& lock, const QString& folder) {
    if (!QDir().mkpath(folder)) {
        reportError(QStringLiteral("cannot create the folder %1").arg(folder));
        return JournalLock::Unavailable;
    }
    if (lock.tryLock(0)) {
        return JournalLock::Taken;
    }
    if (lock.error() == QLockFile::LockFailedError) {
        reportError(QStringLiteral("another veskrename-cli is renaming or undoing (%1 is locked)")
                        .arg(lock.fileName()));
        return JournalLock::HeldByAnother;
    }
    reportError(QStringLiteral("cannot lock %1").arg(lock.fileName()));
    return JournalLock::Unavailable;
}

QString lockPath(const QString& folder) {
    return folder + QStringLiteral("/journal.lock");
}

}  // namespace

int applyRenames(const CliOptions& options, const FileListModel& list) {
    const std::vector<FileEntry> entries = list.entriesInStoreOrder();
    if (entries.empty()) {
        reportError(
            QStringLiteral("--apply: none of the given paths is a file that can be renamed"));
        return ExitBadUsage;
    }
    if (findRepeatedNewName(entries) && !confirmRepeatedNames(options)) {
        return ExitDeclined;
    }

    const QString folder = JournalFile::defaultFolder();
    QLockFile lock(lockPath(folder));
    switch (lockJournal(lock, folder)) {
        case JournalLock::Taken:
            break;
        case JournalLock::HeldByAnother:
            return ExitBadUsage;
        case JournalLock::Unavailable:
            reportError(QStringLiteral("without a journal nothing was renamed"));
            return ExitSomeFailed;
    }
    JournalFile journal(folder);
    CliRunObserver observer(journal, ::isatty(STDERR_FILENO) == 1);
    PosixFileSystem fileSystem;
    RenameSession session(fileSystem);
    const RunReport report = session.run(entries, &observer);
    observer.endProgress();
    if (report.cancelled) {
        reportError(journal.errorText() + QStringLiteral("; nothing was renamed"));
        return ExitSomeFailed;
    }
    if (observer.wasPlanned()) {
        journal.finish(report.successCount, !report.journal.isEmpty());
    }
    if (report.successCount > 0) {
        writeTo(stdout, runCompletedMessage(report.successCount) + u'\n');
    }
    reportFailures(report.failures);
    if (!journal.errorText().isEmpty()) {
        reportError(journal.errorText() + QStringLiteral("; --undo may not restore every file"));
    }
    return report.failures.empty() ? ExitDone : ExitSomeFailed;
}

int undoLastRun() {
    const QString folder = JournalFile::defaultFolder();
    QLockFile lock(lockPath(folder));
    if (lockJournal(lock, folder) != JournalLock::Taken) {
        return ExitBadUsage;
    }
    JournalFile journal(folder);
    PosixFileSystem fileSystem;
    const JournalUndoResult result = journal.undo(fileSystem);
    if (result.status != JournalStatus::Ok) {
        reportError(QStringLiteral("--undo: ") + result.message);
        return ExitBadUsage;
    }
    writeTo(stdout, undoCompletedMessage() + u'\n');
    reportFailures(result.failures);
    if (!journal.errorText().isEmpty()) {
        reportError(journal.errorText());
    }
    return result.failures.empty() ? ExitDone : ExitSomeFailed;
}
