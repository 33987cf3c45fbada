// SPDX-License-Identifier: MIT
// The texts of the window's preset button and its menu, each written in one place.
#pragma once

#include <QString>

QString presetButtonText();    // "预设(&P)"
QString presetNameLabel();     // asked when saving
QString newPresetNameLabel();  // asked when renaming
// Asked before a preset of that name is replaced.
QString replacePresetQuestion(const QString& name);
// Asked before a preset is deleted.
QString deletePresetQuestion(const QString& name);
// Said when a preset's rules cannot be used by this program (`problem` says why).
QString presetUnusableMessage(const QString& name, const QString& problem);
