// SPDX-License-Identifier: MIT
#include "names/NaturalOrder.h"

#include <algorithm>
#include <cstring>

#include "names/LocaleCollation.h"

namespace {

constexpr char folderBreak = '\0';  // stands for "/"
constexpr char dotBreak = '\1';     // stands for "."

// The code point at `i` of `s`; `units` is set to the number of code units it takes.
char32_t codePointAt(QStringView s, qsizetype i, qsizetype& units) {
    const char16_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() &&
        QChar::isLowSurrogate(s[i + 1].unicode())) {
        units = 2;
        return QChar::surrogateToUcs4(c, s[i + 1].unicode());
    }
    units = 1;
    return c;
}

// A decimal digit of any script, as the collation reads digit runs.
bool isDigit(char32_t c) {
    return c < 0x80 ? (c >= u'0' && c <= u'9') : QChar::isDigit(c);
}

// Where the next digit run of `s` from `i` begins, and the number of its leading zeros (the
// zeros that another digit follows); `i` is moved past the run. False when there is none.
bool nextDigitRun(QStringView s, qsizetype& i, qsizetype& zeros) {
    qsizetype units = 1;
    while (i < s.size() && !isDigit(codePointAt(s, i, units))) {
        i += units;
    }
    if (i == s.size()) {
        return false;
    }
    zeros = 0;
    bool leading = true;
    while (i < s.size()) {
        const char32_t c = codePointAt(s, i, units);
        if (!isDigit(c)) {
            break;
        }
        i += units;
        if (leading && QChar::digitValue(c) == 0 && i < s.size() &&
            isDigit(codePointAt(s, i, units))) {
            ++zeros;
        } else {
            leading = false;
        }
    }
    return true;
}

// Leading zeros of the digit runs, run by run: the first run that differs decides.
int compareLeadingZeros(QStringView a, QStringView b) {
    qsizetype i = 0;
    qsizetype j = 0;
    qsizetype zerosA = 0;
    qsizetype zerosB = 0;
    while (nextDigitRun(a, i, zerosA) && nextDigitRun(b, j, zerosB)) {
        if (zerosA != zerosB) {
            return zerosA < zerosB ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace

void appendNaturalKey(QStringView text, QByteArray& key) {
    // Written into a scratch buffer of the thread first and appended at once, so that the key is
    // sized once and exactly.
    thread_local QByteArray scratch;
    scratch.resize(0);
    qsizetype partStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'/' || c == u'.') {
            appendCollationKey(text.sliced(partStart, i - partStart), scratch);
            scratch.append(c == u'/' ? folderBreak : dotBreak);
            partStart = i + 1;
        }
    }
    appendCollationKey(text.sliced(partStart), scratch);
    key.reserve(key.size() + scratch.size());
    key.append(scratch.constData(), scratch.size());
}

QByteArray naturalKey(QStringView text) {
    QByteArray key;
    appendNaturalKey(text, key);
    return key;
}

int compareNaturalKeys(QByteArrayView keyA, QByteArrayView keyB) {
    const qsizetype n = std::min(keyA.size(), keyB.size());
    if (n > 0) {
        if (const int byBytes = std::memcmp(keyA.data(), keyB.data(), std::size_t(n));
            byBytes != 0) {
            return byBytes;
        }
    }
    return keyA.size() < keyB.size() ? -1 : (keyA.size() > keyB.size() ? 1 : 0);
}

int compareJoinedKeys(QByteArrayView first1, QByteArrayView second1, QByteArrayView first2,
                      QByteArrayView second2) {
    // Entries of one folder share its key, so the common case skips the folder at once.
    if (first1.data() == first2.data() && first1.size() == first2.size()) {
        return compareNaturalKeys(second1, second2);
    }
    while (true) {
        if (first1.isEmpty()) {
            std::swap(first1, second1);
        }
        if (first2.isEmpty()) {
            std::swap(first2, second2);
        }
        if (first1.isEmpty() || first2.isEmpty()) {
            return first1.isEmpty() ? (first2.isEmpty() ? 0 : -1) : 1;
        }
        const qsizetype n = std::min(first1.size(), first2.size());
        if (const int byPart = compareNaturalKeys(first1.first(n), first2.first(n)); byPart != 0) {
            return byPart;
        }
        first1 = first1.sliced(n);
        first2 = first2.sliced(n);
    }
}

int naturalCompare(QByteArrayView keyA, QStringView a, QByteArrayView keyB, QStringView b) {
    if (const int byKey = compareNaturalKeys(keyA, keyB); byKey != 0) {
        return byKey;
    }
    if (const int byZeros = compareLeadingZeros(a, b); byZeros != 0) {
        return byZeros;
    }
    return a.compare(b);
}

bool NaturalLess(const QString& a, const QString& b) {
    return naturalCompare(naturalKey(a), a, naturalKey(b), b) < 0;
}
