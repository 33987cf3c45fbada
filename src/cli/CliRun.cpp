// SPDX-License-Identifier: MIT
// The main flow of veskrename-cli. It only gathers input and prints: the files go into the same
// file list as in the dialog, names come from the same preview pass, and renames and undo go
// through the same run, with the journal watching.
#include "cli/CliRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "cli/CliGivenNames.h"
#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CliPresets.h"
#include "cli/CliRename.h"
#include "cli/PreviewFormat.h"
#include "filelist/DiskChecks.h"
#include "filelist/EntryNotices.h"
#include "filelist/FileList.h"
#include "filelist/FolderScan.h"
#include "filelist/ListColumns.h"
#include "metadata/TakenDates.h"
#include "names/PathBytes.h"
#include "process/StartupPaths.h"
#include "rules/Clock.h"
#include "rules/PreviewPass.h"

namespace {

// Preview output is written in pieces of about this size.
constexpr qsizetype outputChunkBytes = 1 << 16;

QString currentFolder() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? pathFromBytes(buffer) : QString();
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
            paths.append(pathFromBytes(item));
        }
    }
    return paths;
}

// The paths to add, in the order given, and which of them were named one by one (on the
// command line or on standard input), with the text as given: those get a word on standard
// error when they do not become entries. Files passed over inside a folder scan stay silent,
// as with the window's add-folder button.
struct GatheredPaths {
    PathsToAdd paths;
    std::vector<std::pair<qsizetype, QString>> named;  // index into paths, text as given
};

// Why `-d folder` cannot be scanned, or nothing when it names a folder.
std::optional<QString> folderProblem(const QString& folder) {
    struct stat info {};
    if (::stat(pathToBytes(folder).constData(), &info) != 0) {
        return QStringLiteral("no such folder");
    }
    if (!S_ISDIR(info.st_mode)) {
        return QStringLiteral("not a folder");
    }
    return std::nullopt;
}

// Every path to add, in the order given; nothing when a folder to scan is no folder.
std::optional<GatheredPaths> gatherPaths(const CliOptions& options) {
    GatheredPaths gathered;
    const QString here = currentFolder();
    const auto addNamed = [&](const QString& text) {
        gathered.named.emplace_back(gathered.paths.size(), text);
        gathered.paths.append(text.isEmpty() ? QString() : absoluteCleanPath(text, here));
    };
    for (const CliInput& input : options.inputs) {
        switch (input.kind) {
            case InputKind::Path:
                addNamed(input.text);
                break;
            case InputKind::StandardInput:
                for (const QString& path : readStandardInput(options.nullSeparated)) {
                    addNamed(path);
                }
                break;
            case InputKind::Folder: {
                const QString folder = absoluteCleanPath(input.text, here);
                const std::optional<QString> problem =
                    input.text.isEmpty() ? QStringLiteral("no such folder") : folderProblem(folder);
                if (problem) {
                    reportError(QStringLiteral("-d %1: %2").arg(input.text, *problem));
                    return std::nullopt;
                }
                gathered.paths.append(ScanFolderForList(folder));
                break;
            }
        }
    }
    return gathered;
}

// Why a path named by the user made no entry, in the line on standard error.
QString notListedReason(EntryProblem problem) {
    switch (problem) {
        case EntryProblem::None:
            break;
        case EntryProblem::NoSuchFile:
            return QStringLiteral("no such file");
        case EntryProblem::NoExtension:
            return QStringLiteral("no extension");
        case EntryProblem::FolderWithoutDot:
            return QStringLiteral("a folder without a dot in its name");
        case EntryProblem::AlreadyListed:
            return QStringLiteral("already listed");
    }
    return {};
}

void reportPassedOver(const GatheredPaths& gathered, const std::vector<EntryProblem>& problems) {
    for (const auto& [index, text] : gathered.named) {
        const EntryProblem problem = problems[std::size_t(index)];
        if (problem != EntryProblem::None) {
            reportError(QStringLiteral("%1: not listed: %2").arg(text, notListedReason(problem)));
        }
    }
}

PreviewRow previewRow(const FileList& list, int row) {
    const FileEntry& e = *list.entryAtRow(row);
    QString problem = problemOfEntry(e.marks);
    // A problem hides the notices of the name; the notice of its date still says why the name
    // shows that date.
    const QString fields =
        e.checked ? fieldNoticeText(e.fields.get(), list.usedMediaFields()) : QString();
    QString notice = problem.isEmpty() ? joinNotices(noticeOfEntry(e.marks), fields)
                                       : joinNotices(dateNoticeText(e.marks.date), fields);
    return PreviewRow{list.isRowChecked(row),
                      e.fullPath,
                      e.baseName,
                      e.ext,
                      e.newName,
                      e.sizeText(),
                      e.dateText(),
                      e.folder,
                      std::move(problem),
                      std::move(notice)};
}

QStringList columnTitles() {
    QStringList titles;
    for (int column = 0; column < ColumnCount; ++column) {
        titles.append(columnTitle(column));
    }
    return titles;
}

void writePreview(OutputFormat format, FileList& list) {
    // The text table and JSON show why a rename would fail, which the disk must be asked for.
    if (format != OutputFormat::Tsv) {
        checkAllRowsOnDisk(list);
    }
    PreviewWriter writer(format, columnTitles());
    const int rows = list.rowCount();
    if (format == OutputFormat::Text) {
        for (int row = 0; row < rows; ++row) {
            writer.measure(previewRow(list, row));
        }
    }
    QByteArray chunk = writer.encode(writer.head(rows));
    for (int row = 0; row < rows; ++row) {
        chunk += writer.encode(writer.row(previewRow(list, row), row));
        if (chunk.size() >= outputChunkBytes) {
            writeBytesTo(stdout, chunk);
            chunk.resize(0);  // keeps its buffer for the next piece
        }
    }
    writeBytesTo(stdout, chunk + writer.encode(writer.tail(rows)));
}

int previewOrApply(const CliOptions& options) {
    const std::optional<RenameRules> rules = rulesOfRun(options);
    if (!rules) {
        return ExitBadUsage;
    }
    // Saving a preset needs no files.
    if (!options.savePreset.isEmpty() && options.inputs.empty()) {
        return ExitDone;
    }
    const std::optional<GatheredPaths> gathered = gatherPaths(options);
    if (!gathered) {
        return ExitBadUsage;
    }
    SystemClock clock;
    // The list is left to the end of the process: freeing every entry one by one just before
    // the process ends would only cost time.
    auto* list = new FileList;
    PreviewPass preview(*list, clock, *rules);
    list->setSort(options.sortColumn, options.sortDescending);
    std::vector<EntryProblem> problems;
    list->addFileEntries(gathered->paths, nullptr, &problems);
    if (const ContentNeeds needs = contentNeedsOf(preview.rules()); needs.any()) {
        readTakenDates(*list, nullptr, {}, needs);
    }
    preview.RefreshPreview(true);
    reportPassedOver(*gathered, problems);

    int status = ExitDone;
    const QString findProblem = preview.findProblem();
    if (!findProblem.isEmpty()) {
        reportError(QStringLiteral("--find: ") + findProblem);
        status = ExitBadUsage;
    } else if (!options.namesFrom.isEmpty() || options.edit) {
        std::optional<std::vector<QString>> names = givenNamesOfRun(options, *list, status);
        if (!names) {
            return status;
        }
        // The rows stay in their order: the names were given for it.
        preview.setGivenNames(std::move(*names));
        preview.RefreshPreview(false);
    }
    if (status == ExitDone && options.apply) {
        status = applyRenames(options, *list);
    }
    if (!options.apply) {
        writePreview(options.format, *list);
    }
    return status;
}

}  // namespace

int runCli(const CliParseResult& parsed) {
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
    const CliOptions& options = parsed.options;
    if (options.undo) {
        return undoLastRun();
    }
    if (options.discardUndo) {
        return discardUndo(options.yes);
    }
    if (options.listPresets) {
        return listPresets();
    }
    if (!options.deletePreset.isEmpty()) {
        return deletePreset(options);
    }
    return previewOrApply(options);
}

bool mayListManyFiles(const CliParseResult& parsed) {
    return parsed.outcome == CliParseResult::Outcome::Run && !parsed.options.undo &&
           !parsed.options.discardUndo &&
           std::any_of(parsed.options.inputs.begin(), parsed.options.inputs.end(),
                       [](const CliInput& input) { return input.kind != InputKind::Path; });
}
