// SPDX-License-Identifier: MIT
// The rule set: everything that decides how a new name is computed from an old one.
// Rules only read it; the front ends fill it from their controls or options.
#pragma once

#include <QString>

// The case modes, numbered as the case list shows them; the number is also what the settings
// and presets keep, so a new mode only ever comes after the last.
enum class WordCase : int {
    Unchanged = 0,
    AllUpper = 1,
    AllLower = 2,
    FirstLetterUpper = 3,
    EachWordUpper = 4,
    ExtensionLower = 5,  // the base name as the masks made it, the extension in lower case
    ExtensionUpper = 6,  // the same with the extension in upper case
};
// How many case modes there are.
inline constexpr int wordCaseCount = 7;

struct RenameRules {
    QString namePat = QStringLiteral("<N>");
    QString extNamePat = QStringLiteral("<E>");
    QString findStr;
    QString replaceStr;
    bool matchCase = false;
    bool replaceOnce = false;
    bool withExtension = true;
    bool useRegex = false;
    WordCase wordCase = WordCase::Unchanged;
    qint32 counterStart = 1;
    qint32 counterStep = 1;
    int counterLen = 1;  // 1 to 10
};
