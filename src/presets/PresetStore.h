// SPDX-License-Identifier: MIT
// The presets of the window and of veskrename-cli, in one readable JSON file
// ($XDG_CONFIG_HOME/veskrename/presets.json). Every change is a read, a change and a write
// under a lock file, so that a window and a command line saving at once keep each other's
// presets; the file is written whole under a temporary name, synced and renamed over the old
// one, so a crash leaves the old file or the new one. A file that is not a preset file (damaged,
// or another program's) is renamed aside, never written over, and said so with both paths.
// Fields this program does not know (from a newer one) are written back as they were read.
#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>
#include <vector>

#include "presets/Preset.h"

enum class PresetStatus {
    Ok,
    NotFound,       // no preset of that name
    NameTaken,      // a preset of that name exists, and replacing it was not asked for
    EmptyName,      // a preset needs a name
    Damaged,        // the file was no preset file: it was renamed aside, nothing else was done
    Unreadable,     // the file (or the folder) could not be read
    Unwritable,     // the file could not be written: it is as it was
    Busy,           // another program held the lock all the while
    NotPresetFile,  // an exported preset to read is no preset (it is left as it is)
};

struct PresetOutcome {
    PresetStatus status = PresetStatus::Ok;
    QString path;           // the file the outcome is about
    QString keptAsidePath;  // Damaged: where the damaged file is now
    QString reason;         // the system's reason, in Chinese, or what is wrong with the file
    bool replaced = false;  // Ok after a save: a preset of that name was replaced

    bool ok() const { return status == PresetStatus::Ok; }
};

PresetOutcome presetOutcome(PresetStatus status, const QString& path, const QString& reason = {});
// What a problem with the presets says, in one line, with the paths; empty for Ok.
QString presetProblemMessage(const PresetOutcome& outcome);

class PresetStore {
public:
    // The store in the file at `filePath`; its folder is made when a preset is saved.
    explicit PresetStore(QString filePath);
    // $XDG_CONFIG_HOME/veskrename/presets.json, or ~/.config/... when that is not set.
    static QString defaultPath();
    const QString& path() const { return path_; }

    struct Listing {
        PresetOutcome outcome;
        std::vector<Preset> presets;  // in the file's order
    };
    // Every preset; none, and Ok, when there is no file yet.
    Listing read() const;
    // The preset called `name`; NotFound when there is none.
    PresetOutcome find(const QString& name, Preset& found) const;

    // Saves `preset` under its name: NameTaken when that name is taken and `replace` is false.
    // A replaced preset keeps its place in the list and the fields this program does not know.
    PresetOutcome save(const Preset& preset, bool replace);
    PresetOutcome remove(const QString& name);
    // NameTaken when another preset is called `to`.
    PresetOutcome rename(const QString& from, const QString& to);

private:
    struct Contents {
        QJsonObject root;  // the file's object, kept for the fields this program does not know
        std::vector<Preset> presets;
    };
    // Reads the file; a damaged one is renamed aside (call with the lock held).
    PresetOutcome load(Contents& contents) const;
    PresetOutcome write(const Contents& contents) const;
    // Runs `edit` over the contents under the lock and writes them back when it says Ok.
    PresetOutcome change(const std::function<PresetOutcome(Contents&)>& edit);

    QString path_;
};
