// SPDX-License-Identifier: MIT
// One preset in a file of its own, to share or to keep beside a project:
// {"format": "veskrename-preset", "version": 1, "name": ..., "rules": {...}}. The window exports
// and imports these; veskrename-cli takes one with --preset FILE.json.
#pragma once

#include <QString>

#include "presets/Preset.h"
#include "presets/PresetStore.h"

// Writes `preset` whole to `path` (a crash leaves the old file or the new one).
PresetOutcome exportPreset(const Preset& preset, const QString& path);
// Reads the preset in the file at `path` into `preset`: Unreadable when the file cannot be read,
// NotPresetFile when it holds no preset. The file is never changed.
PresetOutcome importPreset(const QString& path, Preset& preset);
