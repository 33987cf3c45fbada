// SPDX-License-Identifier: MIT
// How the counter fields' texts become numbers: the way a C `%d` conversion reads them.
#pragma once

#include <QString>
#include <optional>

// Reads at most the first 63 characters of `text`: leading blanks are skipped, then an optional
// sign and the digits that follow are taken and anything after them is ignored. Digits beyond
// the 32-bit range wrap around, as the C library's conversion does. No number (an empty text,
// a lone sign, a text starting with a letter) gives nothing.
std::optional<qint32> readCounterText(const QString& text);
