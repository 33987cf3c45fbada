// Case conversion of an expanded mask: the five WordCase modes. Only the 52 ASCII letters ever
// change; every other UTF-16 code unit is kept, so the result always has the text's length.
#pragma once

#include <QString>

#include "rules/RenameRules.h"

// Returns `text` converted to `mode`; a mode outside the five known values returns it unchanged.
QString ConvertCase(WordCase mode, const QString& text);

// The same conversion done in place; the expansion uses it to avoid a copy per name.
void convertCaseInPlace(WordCase mode, QString& text);
