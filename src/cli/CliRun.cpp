// The main flow of veskrename-cli. It only gathers input and prints: the files go into the same
// file list as in the dialog, names come from the same preview pass, and renames and undo go
// through the same run, with the journal watching.
#include "cli/CliRun.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdio>

#include "cli/CliOptions.h"
#include "cli/PreviewFormat.h"
#include "execute/ExecuteTexts.h"
#include "execute/JournalFile.h"
#include "execute/PosixFileSystem.h"
#include "execute/RenamePlan.h"
#include "execute/RenameSession.h"
#include "filelist/FileListModel.h"
#include "filelist/FolderScan.h"
#include "rules/Clock.h"
#include "rules/PreviewPass.h"

namespace {

const QString programPrefix = QStringLiteral("veskrename-cli: ");
// Runs with fewer moves than this finish too fast for a progress display to help.
constexpr qsizetype progressMinimumSteps = 1000;

void writeTo(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void reportError(const QString& text) {
    writeTo(stderr, programPrefix + text + u'\n');
}

// A path from the command line or standard input, made absolute against the current folder and
// cleaned, as a shell hands over relative paths.
QString absolutePath(const QString& path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QStringList readStandardInput(bool nullSeparated) {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray data = in.readAll();
    QStringList paths;
    for (const QByteArray& item : data.split(nullSeparated ? '\0' : '\n')) {
        if (!item.isEmpty()) {
            paths.append(QFile::decodeName(item));
        }
    }
    return paths;
}

// Every path to add, in the order given.
QStringList gatherPaths(const CliOptions& options) {
    QStringList paths;
    for (const CliInput& input : options.inputs) {
        switch (input.kind) {
            case InputKind::Path:
                if (!input.text.isEmpty()) {
                    paths.append(absolutePath(input.text));
                }
                break;
            case InputKind::StandardInput:
                for (const QString& path : readStandardInput(options.nullSeparated)) {
                    paths.append(absolutePath(path));
                }
                break;
            case InputKind::Folder:
                if (!input.text.isEmpty()) {
                    paths.append(ScanFolder(absolutePath(input.text)));
                }
                break;
        }
    }
    return paths;
}

// The sort state is reached by clicking column titles, as in the dialog: a click on another
// column sorts by it ascending, a click on the sort column flips the direction.
void clickToSortState(FileListModel& list, int column, bool descending) {
    if (column != list.sortColumn()) {
        list.OnFileListColumnClick(column);
    }
    if (descending != list.sortDescending()) {
        list.OnFileListColumnClick(column);
    }
}

std::vector<PreviewRow> previewRows(const FileListModel& list) {
    std::vector<PreviewRow> rows;
    rows.reserve(size_t(list.rowCount()));
    for (int row = 0; row < list.rowCount(); ++row) {
        auto text = [&list, row](int column) {
            return list.data(list.index(row, column), Qt::DisplayRole).toString();
        };
        rows.push_back(PreviewRow{
            list.data(list.index(row, 0), Qt::CheckStateRole).toInt() != Qt::Unchecked,
            list.RowKey(row), text(FileListModel::BaseNameColumn), text(FileListModel::ExtColumn),
            text(FileListModel::NewNameColumn), text(FileListModel::SizeColumn),
            text(FileListModel::DateColumn), text(FileListModel::FolderColumn)});
    }
    return rows;
}

QStringList columnTitles(const FileListModel& list) {
    QStringList titles;
    for (int column = 0; column < FileListModel::ColumnCount; ++column) {
        titles.append(list.columnTitle(column));
    }
    return titles;
}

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
        writeTo(
            stderr,
            QStringLiteral("\r%1%2/%3 (%4%)").arg(programPrefix).arg(done).arg(total).arg(percent));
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

    JournalFile journal(JournalFile::defaultFolder());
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
        journal.finish(report.successCount);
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
    JournalFile journal(JournalFile::defaultFolder());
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

int previewOrApply(const CliOptions& options) {
    SystemClock clock;
    PreviewPass preview(clock, options.rules);
    FileListModel list;
    list.setNameComputer(&preview);
    clickToSortState(list, options.sortColumn, options.sortDescending);
    list.addFileEntries(gatherPaths(options));
    list.RefreshPreview(true);

    if (options.apply) {
        return applyRenames(options, list);
    }
    writeTo(stdout, formatPreview(options.format, previewRows(list), columnTitles(list)));
    return ExitDone;
}

}  // namespace

int runCli(const QStringList& arguments) {
    const CliParseResult parsed = parseCliOptions(arguments);
    switch (parsed.outcome) {
        case CliParseResult::Outcome::Help:
            writeTo(stdout, parsed.text);
            return ExitDone;
        case CliParseResult::Outcome::Error:
            writeTo(stderr, parsed.text + u'\n');
            return ExitBadUsage;
        case CliParseResult::Outcome::Run:
            break;
    }
    return parsed.options.undo ? undoLastRun() : previewOrApply(parsed.options);
}
