// SPDX-License-Identifier: MIT
// The case modes by name, as veskrename-cli takes them (--case) and as presets keep them:
// "unchanged", "upper", "lower", "first", "words", "ext-lower", "ext-upper".
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "rules/RenameRules.h"

// Every mode's name, in the order of WordCase.
const QStringList& wordCaseNames();
// The name of `mode`; empty for a value outside the modes.
QString wordCaseName(WordCase mode);
// The mode called `name`; nothing for a name this program does not know.
std::optional<WordCase> wordCaseFromName(const QString& name);
