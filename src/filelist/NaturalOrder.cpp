// SPDX-License-Identifier: MIT
#include "filelist/NaturalOrder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

char16_t foldCase(char16_t c) {
    if (c < 0x80) {
        return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
    }
    return QChar::toCaseFolded(c);
}

// Leading zeros of the digit runs, run by run: the first run that differs decides.
int compareLeadingZeros(QStringView a, QStringView b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (true) {
        while (i < a.size() && !isDigit(a[i].unicode())) {
            ++i;
        }
        while (j < b.size() && !isDigit(b[j].unicode())) {
            ++j;
        }
        if (i == a.size() || j == b.size()) {
            return 0;
        }
        qsizetype zerosA = 0;
        qsizetype zerosB = 0;
        while (i < a.size() && a[i] == u'0' && i + 1 < a.size() && isDigit(a[i + 1].unicode())) {
            ++zerosA;
            ++i;
        }
        while (j < b.size() && b[j] == u'0' && j + 1 < b.size() && isDigit(b[j + 1].unicode())) {
            ++zerosB;
            ++j;
        }
        if (zerosA != zerosB) {
            return zerosA < zerosB ? -1 : 1;
        }
        while (i < a.size() && isDigit(a[i].unicode())) {
            ++i;
        }
        while (j < b.size() && isDigit(b[j].unicode())) {
            ++j;
        }
    }
}

}  // namespace

void appendNaturalKey(QStringView text, QString& key) {
    // A character other than a digit is its case-folded self. A digit run is the marker "0"
    // (so it ranks against other characters like any digit), the number of significant digits
    // in two units, then the significant digits: a longer number is the greater one, equal
    // lengths compare digit by digit. Written into a scratch buffer of the thread first (a key
    // takes at most four units for each unit of text, a lone digit) and appended at once, so
    // that the key's text is sized once and exactly.
    const qsizetype n = text.size();
    const char16_t* s = text.utf16();
    thread_local std::vector<char16_t> room;
    if (room.size() < std::size_t(4 * n)) {
        room.resize(std::size_t(4 * n));
    }
    char16_t* const scratch = room.data();
    char16_t* out = scratch;
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = s[i];
        if (!isDigit(c)) {
            *out++ = foldCase(c);
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && isDigit(s[end])) {
            ++end;
        }
        qsizetype first = i;
        while (first < end && s[first] == u'0') {
            ++first;
        }
        const auto digits = quint32(end - first);
        *out++ = u'0';
        *out++ = char16_t(digits >> 16);
        *out++ = char16_t(digits & 0xFFFF);
        for (qsizetype d = first; d < end; ++d) {
            *out++ = s[d];
        }
        i = end;
    }
    key.append(reinterpret_cast<const QChar*>(scratch), out - scratch);
}

QString naturalKey(QStringView text) {
    QString key;
    key.reserve(text.size() + 8);
    appendNaturalKey(text, key);
    return key;
}

int compareNaturalKeys(QStringView keyA, QStringView keyB) {
    // Keys of paths share long prefixes: skip equal runs four code units at a time.
    const qsizetype n = std::min(keyA.size(), keyB.size());
    const char16_t* x = keyA.utf16();
    const char16_t* y = keyB.utf16();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 u;
        quint64 v;
        std::memcpy(&u, x + i, sizeof u);
        std::memcpy(&v, y + i, sizeof v);
        if (u != v) {
            break;
        }
    }
    for (; i < n; ++i) {
        if (x[i] != y[i]) {
            return int(x[i]) - int(y[i]);
        }
    }
    return keyA.size() < keyB.size() ? -1 : (keyA.size() > keyB.size() ? 1 : 0);
}

int compareJoinedKeys(QStringView first1, QStringView second1, QStringView first2,
                      QStringView second2) {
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

int naturalCompare(QStringView keyA, QStringView a, QStringView keyB, QStringView b) {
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
