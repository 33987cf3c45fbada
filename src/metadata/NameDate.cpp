// SPDX-License-Identifier: MIT
#include "metadata/NameDate.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>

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
    return at >= 0 && at < text.size() && text[at] >= u'0' && text[at] <= u'9';
}

bool isDateSeparator(QChar c) {
    return c == u'-' || c == u'_' || c == u'.';
}

qint64 stampOf(int year, int month, int day, int hour, int minute, int second) {
    return ((qint64(year) * 100 + month) * 100 + day) * 1000000 + hour * 10000 + minute * 100 +
           second;
}

// Three numbers at `at`: the first of `firstDigits` digits, then two of two digits each, with
// the same separator ("-", "_" or ".") before both, or none. `end` is where they end,
// `separated` whether they had separators.
struct Triple {
    qint64 parts[3] = {-1, -1, -1};
    qsizetype end = 0;
    bool separated = false;
};

bool readTriple(QStringView text, qsizetype at, qsizetype firstDigits, Triple& out) {
    out.parts[0] = digitsAt(text, at, firstDigits);
    qsizetype i = at + firstDigits;
    out.separated = i < text.size() && isDateSeparator(text[i]);
    const QChar separator = out.separated ? text[i] : QChar();
    for (int part = 1; part < 3; ++part) {
        if (out.separated) {
            if (i >= text.size() || text[i] != separator) {
                return false;
            }
            ++i;
        }
        out.parts[part] = digitsAt(text, i, 2);
        i += 2;
    }
    out.end = i;
    return out.parts[0] >= 0 && out.parts[1] >= 0 && out.parts[2] >= 0;
}

// A day at `at`: yyyy?MM?dd.
struct Day {
    int year = 0;
    int month = 0;
    int day = 0;
    qsizetype end = 0;
    bool separated = false;
};

bool readDay(QStringView text, qsizetype at, int latestYear, Day& out) {
    Triple day;
    if (!readTriple(text, at, 4, day)) {
        return false;
    }
    const auto [year, month, date] = day.parts;
    if (year < earliestYear || year > latestYear ||
        !QDate::isValid(int(year), int(month), int(date))) {
        return false;
    }
    out = Day{int(year), int(month), int(date), day.end, day.separated};
    return true;
}

// Where the time after a day at `at` starts: after "_", "-", a blank, "T", " at " or "_at_";
// -1 where none of them stands there.
qsizetype timeStart(QStringView text, qsizetype at) {
    for (const QStringView joint : {u" at ", u"_at_", u"_", u"-", u" ", u"T"}) {
        if (text.sliced(at).startsWith(joint)) {
            return at + joint.size();
        }
    }
    return -1;
}

// A time hh?mm?ss at `at`, the same separator (or none) in both places, and, after a blank,
// AM or PM on a 12-hour clock. Milliseconds may follow a time with separators. -1 for none,
// else hhmmss.
qint64 readTime(QStringView text, qsizetype at, bool digitsMayFollow) {
    Triple time;
    if (!readTriple(text, at, 2, time) ||
        (!time.separated && !digitsMayFollow && isDigitAt(text, time.end))) {
        return -1;
    }
    const auto [hour, minute, second] = time.parts;
    const qsizetype i = time.end;
    qint64 hour24 = hour;
    const QStringView after = text.sliced(std::min(i, text.size()));
    const bool pm = after.startsWith(u" PM") || after.startsWith(u"\u202FPM");
    const bool am = after.startsWith(u" AM") || after.startsWith(u"\u202FAM");
    if (pm || am) {
        if (hour < 1 || hour > 12) {
            return -1;
        }
        hour24 = hour % 12 + (pm ? 12 : 0);
    }
    if (!QTime::isValid(int(hour24), int(minute), int(second))) {
        return -1;
    }
    return hour24 * 10000 + minute * 100 + second;
}

// A date with its time starting at `at`.
qint64 dateTimeAt(QStringView text, qsizetype at, int latestYear) {
    Day day;
    if (!readDay(text, at, latestYear, day)) {
        return 0;
    }
    qint64 time = -1;
    if (!day.separated && isDigitAt(text, day.end)) {
        // Fourteen digits in a row, after something that is no digit and before no other.
        if (at > 0) {
            time = readTime(text, day.end, false);
        }
    } else if (const qsizetype start = timeStart(text, day.end); start >= 0) {
        time = readTime(text, start, true);
    }
    if (time < 0) {
        return 0;
    }
    return stampOf(day.year, day.month, day.day, 0, 0, 0) + time;
}

// A day alone at `at`: with separators, or WhatsApp's yyyyMMdd before "-WA"; no digit, and no
// separator or blank with a digit, after it (that would be a time cut short or a counter).
qint64 dayAt(QStringView text, qsizetype at, int latestYear) {
    Day day;
    if (!readDay(text, at, latestYear, day)) {
        return 0;
    }
    const QStringView after = text.sliced(day.end);
    if (!day.separated && !after.startsWith(u"-WA")) {
        return 0;
    }
    if (after.startsWith(u" at ") || after.startsWith(u"_at_")) {
        return 0;  // a time that is no valid time
    }
    if (day.separated && (isDigitAt(text, day.end) ||
                          (!after.isEmpty() && (isDateSeparator(after[0]) || after[0] == u' ') &&
                           isDigitAt(after, 1)))) {
        return 0;
    }
    return stampOf(day.year, day.month, day.day, 0, 0, 0);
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
    return stampOf(date.year(), date.month(), date.day(), clock.hour(), clock.minute(),
                   clock.second());
}

}  // namespace

NameDate dateInFileName(QStringView baseName, int latestYear) {
    for (const QStringView prefix : {u"mmexport", u"wx_camera_"}) {
        if (baseName.startsWith(prefix, Qt::CaseInsensitive)) {
            const qint64 stamp = stampOfMilliseconds(baseName, prefix.size(), latestYear);
            return {stamp, stamp > 0};
        }
    }
    // Only where a run of digits starts: a date inside a longer number is none.
    for (qsizetype at = 0; at < baseName.size(); ++at) {
        if (isDigitAt(baseName, at) && !isDigitAt(baseName, at - 1)) {
            if (const qint64 stamp = dateTimeAt(baseName, at, latestYear)) {
                return {stamp, true};
            }
        }
    }
    for (qsizetype at = 0; at < baseName.size(); ++at) {
        if (isDigitAt(baseName, at) && !isDigitAt(baseName, at - 1)) {
            if (const qint64 stamp = dayAt(baseName, at, latestYear)) {
                return {stamp, false};
            }
        }
    }
    return {};
}
