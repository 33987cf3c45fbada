// SPDX-License-Identifier: MIT
#include "rules/CounterText.h"

namespace {

// Only this many leading characters are scanned, so digits running past it are cut off and a
// number starting beyond it is not seen.
constexpr qsizetype maxCounterTextLength = 63;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

}  // namespace

std::optional<qint32> readCounterText(const QString& text) {
    const QStringView scanned =
        QStringView(text).first(std::min(text.size(), maxCounterTextLength));
    qsizetype i = 0;
    while (i < scanned.size() && isBlank(scanned[i])) {
        ++i;
    }
    bool negative = false;
    if (i < scanned.size() && (scanned[i] == u'-' || scanned[i] == u'+')) {
        negative = scanned[i] == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    quint32 value = 0;  // unsigned, so that a long number wraps without undefined behaviour
    while (i < scanned.size() && scanned[i] >= u'0' && scanned[i] <= u'9') {
        value = value * 10u + quint32(scanned[i].unicode() - u'0');
        ++i;
    }
    // No digit after the optional sign: "-" or "+x" gives nothing.
    if (i == firstDigit) {
        return std::nullopt;
    }
    // The sign is applied in unsigned arithmetic before the cast: "-5" becomes 0u - 5u, which
    // reads back as -5.
    return qint32(negative ? 0u - value : value);
}
