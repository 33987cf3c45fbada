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

const char16_t* begin(const QString& text) {
    return reinterpret_cast<const char16_t*>(text.constData());
}

// The text's code units, detaching it from any copy that shares them.
char16_t* mutableBegin(QString& text) {
    return reinterpret_cast<char16_t*>(text.data());
}

}  // namespace

void convertCaseInPlace(WordCase mode, QString& text) {
    const qsizetype size = text.size();
    if (size == 0) {
        return;
    }
    // Upper and lower case leave a text that is already in that case shared, without a copy.
    switch (mode) {
        case WordCase::AllUpper:
            if (std::any_of(begin(text), begin(text) + size, isAsciiLower)) {
                std::transform(mutableBegin(text), mutableBegin(text) + size, mutableBegin(text),
                               toAsciiUpper);
            }
            return;
        case WordCase::AllLower:
            if (std::any_of(begin(text), begin(text) + size, isAsciiUpper)) {
                std::transform(mutableBegin(text), mutableBegin(text) + size, mutableBegin(text),
                               toAsciiLower);
            }
            return;
        case WordCase::FirstLetterUpper: {
            char16_t* it = mutableBegin(text);
            std::transform(it, it + size, it, toAsciiLower);
            *it = toAsciiUpper(*it);  // a digit, bracket or CJK character first stays as it is
            return;
        }
        case WordCase::EachWordUpper: {
            // A word is a maximal run of ASCII letters: digits, punctuation and non-ASCII end it.
            bool inWord = false;
            char16_t* it = mutableBegin(text);
            for (char16_t* const end = it + size; it != end; ++it) {
                if (isAsciiLetter(*it)) {
                    *it = inWord ? toAsciiLower(*it) : toAsciiUpper(*it);
                    inWord = true;
                } else {
                    inWord = false;
                }
            }
            return;
        }
        case WordCase::Unchanged:
            return;
    }
    // A value outside the five modes (from a damaged setting): the text stays as it is.
}

QString ConvertCase(WordCase mode, const QString& text) {
    QString result = text;
    convertCaseInPlace(mode, result);
    return result;
}
