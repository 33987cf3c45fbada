// The main flow of veskrename-cli. It only gathers input and prints: the files go into the same
// file list as in the dialog, names come from the same preview pass, and renames and undo go
// through the same run, with the journal watching.
#include "cli/CliRun.h"

#include <QDir>
#include <QFile>

#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CliRename.h"
#include "cli/PreviewFormat.h"
#include "filelist/FileListModel.h"
#include "filelist/FolderScan.h"
#include "filelist/StartupPaths.h"
#include "rules/Clock.h"
#include "rules/PreviewPass.h"

namespace {

// A path from the command line or standard input, made absolute against the current folder and
// cleaned, as a shell hands over relative paths.
QString absolutePath(const QString& path) {
    return absoluteCleanPath(path, QDir::currentPath());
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

std::vector<PreviewRow> previewRows(const FileListModel& list) {
    std::vector<PreviewRow> rows;
    rows.reserve(size_t(list.rowCount()));
    for (int row = 0; row < list.rowCount(); ++row) {
        auto text = [&list, row](int column) {
            return list.data(list.index(row, column), Qt::DisplayRole).toString();
        };
        rows.push_back(PreviewRow{
            list.data(list.index(row, BaseNameColumn), Qt::CheckStateRole).toInt() != Qt::Unchecked,
            list.RowKey(row), text(BaseNameColumn), text(ExtColumn), text(NewNameColumn),
            text(SizeColumn), text(DateColumn), text(FolderColumn), list.problemOfRow(row)});
    }
    return rows;
}

QStringList columnTitles(const FileListModel& list) {
    QStringList titles;
    for (int column = 0; column < ColumnCount; ++column) {
        titles.append(list.columnTitle(column));
    }
    return titles;
}

int previewOrApply(const CliOptions& options) {
    SystemClock clock;
    PreviewPass preview(clock, options.rules);
    FileListModel list;
    list.setNameComputer(&preview);
    list.setSort(options.sortColumn, options.sortDescending);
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
