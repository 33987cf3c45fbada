// SPDX-License-Identifier: MIT
#include "metadata/NameDate.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

constexpr int earliestYear = 1990;

// The number of `count` ASCII digits at `at`, or -1.
qint64 digitsAt(QStringView text, qsizetype at, qsizetype count) {
    if (at < 0 || at + count > text.size()) {
        return -1;
    }
    qint64 value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            return -1;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool isDigitAt(QStringView text, qsizetype at) {
    return at < text.size() && text[at] >= u'0' && text[at] <= u'9';
}

// Where a form's fields are, from the end of its prefix: the offset of each of year, month, day,
// hour, minute, second (the year has four digits, the others two), and where its separator
// must stand between them.
struct Layout {
    qsizetype field[6];
    qsizetype separatorAt[5];  // offsets; -1 ends the list
    char16_t separator;
    qsizetype length;  // of the date after the prefix
};

// yyyyMMdd_hhmmss
constexpr Layout underscore{{0, 4, 6, 9, 11, 13}, {8, -1}, u'_', 15};
// yyyy-MM-dd-hh-mm-ss
constexpr Layout dashed{{0, 5, 8, 11, 14, 17}, {4, 7, 10, 13, 16}, u'-', 19};
// yyyyMMdd-hhmmss
constexpr Layout compactDash{{0, 4, 6, 9, 11, 13}, {8, -1}, u'-', 15};
// yyyyMMddhhmmss
constexpr Layout compact{{0, 4, 6, 8, 10, 12}, {-1}, u'-', 14};

qint64 stampAt(QStringView text, qsizetype at, const Layout& layout, int latestYear) {
    for (const qsizetype separator : layout.separatorAt) {
        if (separator < 0) {
            break;
        }
        if (at + separator >= text.size() || text[at + separator] != QChar(layout.separator)) {
            return 0;
        }
    }
    int parts[6];
    for (int i = 0; i < 6; ++i) {
        const qint64 value = digitsAt(text, at + layout.field[i], i == 0 ? 4 : 2);
        if (value < 0) {
            return 0;
        }
        parts[i] = int(value);
    }
    // The compact form is all digits: one more would make it another number.
    if (layout.separatorAt[0] < 0 && isDigitAt(text, at + layout.length)) {
        return 0;
    }
    if (parts[0] < earliestYear || parts[0] > latestYear ||
        !QDate::isValid(parts[0], parts[1], parts[2]) ||
        !QTime::isValid(parts[3], parts[4], parts[5])) {
        return 0;
    }
    qint64 stamp = parts[0];
    for (int i = 1; i < 6; ++i) {
        stamp = stamp * 100 + parts[i];
    }
    return stamp;
}

// Thirteen digits of milliseconds since 1970 at `at`, followed by no other digit.
qint64 stampOfMilliseconds(QStringView text, qsizetype at, int latestYear) {
    const qint64 milliseconds = digitsAt(text, at, 13);
    if (milliseconds < 0 || isDigitAt(text, at + 13)) {
        return 0;
    }
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(milliseconds).toLocalTime();
    const QDate date = time.date();
    if (date.year() < earliestYear || date.year() > latestYear) {
        return 0;
    }
    const QTime clock = time.time();
    return ((qint64(date.year()) * 100 + date.month()) * 100 + date.day()) * 1000000 +
           clock.hour() * 10000 + clock.minute() * 100 + clock.second();
}

bool hasPrefix(QStringView name, QStringView prefix) {
    return name.startsWith(prefix, Qt::CaseInsensitive);
}

}  // namespace

qint64 dateInFileName(QStringView baseName, int latestYear) {
    for (const QStringView prefix : {u"IMG_", u"VID_", u"PXL_"}) {
        if (hasPrefix(baseName, prefix)) {
            return stampAt(baseName, prefix.size(), underscore, latestYear);
        }
    }
    if (const QStringView prefix = u"Screenshot_"; hasPrefix(baseName, prefix)) {
        if (const qint64 stamp = stampAt(baseName, prefix.size(), dashed, latestYear)) {
            return stamp;
        }
        return stampAt(baseName, prefix.size(), compactDash, latestYear);
    }
    if (const QStringView prefix = u"微信图片_"; baseName.startsWith(prefix)) {
        return stampAt(baseName, prefix.size(), compact, latestYear);
    }
    for (const QStringView prefix : {u"mmexport", u"wx_camera_"}) {
        if (hasPrefix(baseName, prefix)) {
            return stampOfMilliseconds(baseName, prefix.size(), latestYear);
        }
    }
    return 0;
}
