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

// The rule options, each a bit of CliOptions::rulesGiven.
enum RuleOption : unsigned {
    NameMaskOption = 1U << 0,
    ExtMaskOption = 1U << 1,
    FindOption = 1U << 2,
    ReplaceOption = 1U << 3,
    RegexOption = 1U << 4,
    MatchCaseOption = 1U << 5,
    OnceOption = 1U << 6,
    KeepExtOption = 1U << 7,
    CaseOption = 1U << 8,
    CounterStartOption = 1U << 9,
    CounterStepOption = 1U << 10,
    DigitsOption = 1U << 11,
};

struct CliOptions {
    std::vector<CliInput> inputs;  // in the order given
    bool nullSeparated = false;    // standard input holds NUL-separated paths
    RenameRules rules;             // the defaults with the rule options given over them
    unsigned rulesGiven = 0;       // the RuleOptions given on the command line
    QString preset;                // --preset: a preset's name, or an exported preset's FILE.json
    QString savePreset;            // --save-preset: the name to save the rules under
    bool listPresets = false;
    QString deletePreset;             // --delete-preset: the name of the preset to delete
    QString namesFrom;                // --names-from: a file of new names; "-" standard input
    bool edit = false;                // --edit: the new names written in the user's editor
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

// The rules of `preset` with those of the rule options that `options` gave written over them.
RenameRules rulesOverPreset(const RenameRules& preset, const CliOptions& options);
// Whether `text` names an exported preset's file rather than a preset in the store.
bool isPresetFile(const QString& text);
