// SPDX-License-Identifier: MIT
// Case conversion of an expanded mask: the WordCase modes. Only the 52 ASCII letters ever
// change; every other UTF-16 code unit is kept, so the result always has the text's length.
#pragma once

#include <QString>

#include "rules/RenameRules.h"

// The conversion that `mode` makes of one part of a name: the base name (`extension` false) or
// the extension. The word-based modes would turn an extension such as "tar" into "Tar", so they
// leave extensions alone; the extension-only modes leave the base name alone.
WordCase caseOfPart(WordCase mode, bool extension);

// Returns `text` converted to `mode`, taken as a base name (the extension-only modes leave it
// as it is); a mode outside the known values returns it unchanged.
QString ConvertCase(WordCase mode, const QString& text);

// The same conversion done in place on the part of `text` from position `from` on; the
// expansion uses it on the part it has just written, without a copy per name.
void convertCaseInPlace(WordCase mode, QString& text, qsizetype from = 0);
