// SPDX-License-Identifier: MIT
// A preset as a JSON object: {"name": ..., "rules": {"namePat": ..., "wordCase": "ext-lower",
// ...}}. Rule fields that are missing take their defaults; fields this program does not know
// are kept as they were.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

#include "presets/Preset.h"

// `preset` as an object: its stored object with the name and every known rule field written
// over it.
QJsonObject presetToJson(const Preset& preset);
// The preset in `object`; nothing when it has no name (a text that is not empty). A rule field of
// the wrong type or value leaves the rules at their defaults and says why in Preset::problem.
std::optional<Preset> presetFromJson(const QJsonObject& object);

// Where and why a text is no JSON, in Chinese.
QString jsonProblem(const QJsonParseError& error);
