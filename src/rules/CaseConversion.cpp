// SPDX-License-Identifier: MIT
// Case conversion: ASCII letters only, so accented, full-width and CJK characters never change.
#include "rules/CaseConversion.h"

#include <algorithm>

namespace {

bool isAsciiUpper(char16_t c) {
    return c >= u'A' && c <= u'Z';
}
bool isAsciiLower(char16_t c) {
    return c >= u'a' && c <= u'z';
}
bool isAsciiLetter(char16_t c) {
    return isAsciiUpper(c) || isAsciiLower(c);
}
char16_t toAsciiUpper(char16_t c) {
    return isAsciiLower(c) ? char16_t(c - u'a' + u'A') : c;
}
char16_t toAsciiLower(char16_t c) {
    return isAsciiUpper(c) ? char16_t(c - u'A' + u'a') : c;
}

// Converts the code units [it, end), which belong to a text of their own.
void convertCase(WordCase mode, char16_t* it, char16_t* const end) {
    if (it == end) {
        return;
    }
    switch (mode) {
        case WordCase::AllUpper:
            std::transform(it, end, it, toAsciiUpper);
            return;
        case WordCase::AllLower:
            std::transform(it, end, it, toAsciiLower);
            return;
        case WordCase::FirstLetterUpper:
            std::transform(it, end, it, toAsciiLower);
            *it = toAsciiUpper(*it);  // a digit, bracket or CJK character first stays as it is
            return;
        case WordCase::EachWordUpper: {
            // A word is a maximal run of ASCII letters: digits, punctuation and non-ASCII end it.
            bool inWord = false;
            for (; it != end; ++it) {
                if (isAsciiLetter(*it)) {
                    *it = inWord ? toAsciiLower(*it) : toAsciiUpper(*it);
                    inWord = true;
                } else {
                    inWord = false;
                }
            }
            return;
        }
        case WordCase::ExtensionLower:
        case WordCase::ExtensionUpper:
        case WordCase::Unchanged:
            return;
    }
    // A value outside the modes (from a damaged setting): the text stays as it is.
}

}  // namespace

WordCase caseOfPart(WordCase mode, bool extension) {
    switch (mode) {
        case WordCase::FirstLetterUpper:
        case WordCase::EachWordUpper:
            return extension ? WordCase::Unchanged : mode;
        case WordCase::ExtensionLower:
            return extension ? WordCase::AllLower : WordCase::Unchanged;
        case WordCase::ExtensionUpper:
            return extension ? WordCase::AllUpper : WordCase::Unchanged;
        case WordCase::Unchanged:
        case WordCase::AllUpper:
        case WordCase::AllLower:
            return mode;
    }
    return WordCase::Unchanged;
}

void convertCaseInPlace(WordCase mode, QString& text, qsizetype from) {
    from = std::clamp<qsizetype>(from, 0, text.size());
    if (from == text.size() || mode == WordCase::Unchanged) {
        return;
    }
    // Upper and lower case leave a text that is already in that case shared, without a copy.
    const auto* const constBegin = reinterpret_cast<const char16_t*>(text.constData());
    const auto* const constEnd = constBegin + text.size();
    if ((mode == WordCase::AllUpper && std::none_of(constBegin + from, constEnd, isAsciiLower)) ||
        (mode == WordCase::AllLower && std::none_of(constBegin + from, constEnd, isAsciiUpper))) {
        return;
    }
    // data() detaches the text from any copy that shares its code units.
    auto* const begin = reinterpret_cast<char16_t*>(text.data());
    convertCase(mode, begin + from, begin + text.size());
}

QString ConvertCase(WordCase mode, const QString& text) {
    QString result = text;
    convertCaseInPlace(mode, result);
    return result;
}
