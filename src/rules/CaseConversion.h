// SPDX-License-Identifier: MIT
// Case conversion of an expanded mask: the five WordCase modes. Only the 52 ASCII letters ever
// change; every other UTF-16 code unit is kept, so the result always has the text's length.
#pragma once

#include <QString>

#include "rules/RenameRules.h"

// Returns `text` converted to `mode`; a mode outside the five known values returns it unchanged.
QString ConvertCase(WordCase mode, const QString& text);

// The same conversion done in place on the part of `text` from position `from` on; the
// expansion uses it on the part it has just written, without a copy per name.
void convertCaseInPlace(WordCase mode, QString& text, qsizetype from = 0);
