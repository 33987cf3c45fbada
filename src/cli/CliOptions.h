// SPDX-License-Identifier: MIT
// The command line of veskrename-cli read into a plain record, with every value checked. Pure:
// nothing here touches the disk or the terminal.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "filelist/ListColumns.h"
#include "rules/RenameRules.h"

enum class OutputFormat { Text, Tsv, Json };

enum class InputKind {
    Path,           // one file, added as the file dialog adds it
    Folder,         // every file below a folder, as the add-folder button adds them
    StandardInput,  // paths read from standard input
};

struct CliInput {
    InputKind kind = InputKind::Path;
    QString text;  // the path or folder as given; empty for standard input

    bool operator==(const CliInput&) const = default;
};

struct CliOptions {
    std::vector<CliInput> inputs;  // in the order given
    bool nullSeparated = false;    // standard input holds NUL-separated paths
    RenameRules rules;
    int sortColumn = BaseNameColumn;  // never NewNameColumn
    bool sortDescending = false;
    OutputFormat format = OutputFormat::Text;
    bool apply = false;
    bool yes = false;  // go on when new names repeat, without asking
    bool undo = false;
    bool discardUndo = false;  // remove the undo journal (after listing it and asking)
};

struct CliParseResult {
    // Help: `text` (the help or the version) goes to standard output, and the program ends
    // successfully without touching any file.
    enum class Outcome { Run, Help, Error };
    Outcome outcome = Outcome::Error;
    CliOptions options;
    QString text;  // the help or version text, or a one-line error that names the option
};

// `arguments` as the process got them, the program's name first.
CliParseResult parseCliOptions(const QStringList& arguments);
