// SPDX-License-Identifier: MIT
#include "metadata/DateTexts.h"

#include <ctime>

namespace {

// The number written by `count` digits at `at`, or -1 when they run past the text or any is not a
// digit. A -1 then fails isValidDateTime.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) {
        return -1;
    }
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// Gregorian leap rule: 2000 has Feb 29, 1900 does not. A second of 60 is rejected.
bool isValidDateTime(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59) {
        return false;
    }
    static constexpr int daysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= daysIn[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Packs the parts two digits each after the year. 2019, 7, 4, 10, 11, 12 gives 20190704101112.
std::int64_t stampOf(int year, int month, int day, int hour, int minute, int second) {
    std::int64_t stamp = year;
    for (const int part : {month, day, hour, minute, second}) {
        stamp = stamp * 100 + part;
    }
    return stamp;
}

std::int64_t exifDateStamp(std::string_view text) {
    // "YYYY:MM:DD HH:MM:SS": digits at fixed places; any separator between them.
    constexpr std::size_t length = 19;
    if (text.size() < length) {
        return 0;
    }
    // Only checks that separators are not digits, so "2019-07-04 10:11:12" is read as well.
    for (const std::size_t separator : {4, 7, 10, 13, 16}) {
        if (isDigit(text[separator])) {
            return 0;
        }
    }
    // Blanks in an unset camera clock make a part -1, and zeros make month 0; both return 0 below.
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (!isValidDateTime(year, month, day, hour, minute, second)) {
        return 0;
    }
    return stampOf(year, month, day, hour, minute, second);
}

// localtime_r follows this process's TZ. Years outside 1 to 9999 give 0, as the stamp has four
// year digits.
std::int64_t localStampOfEpoch(std::int64_t seconds) {
    const std::time_t time = std::time_t(seconds);
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr) {
        return 0;
    }
    const int year = local.tm_year + 1900;
    if (year < 1 || year > 9999) {
        return 0;
    }
    return stampOf(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   local.tm_sec);
}

std::int64_t isoDateStamp(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') {
        return 0;
    }
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::size_t at = 10;
    if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
        hour = digitsAt(text, at + 1, 2);
        // The length is checked before text[at + 3] is read; digitsAt bounds-checks on its own.
        if (text.size() < at + 6 || text[at + 3] != ':') {
            return 0;
        }
        minute = digitsAt(text, at + 4, 2);
        at += 6;
        if (at < text.size() && text[at] == ':') {
            second = digitsAt(text, at + 1, 2);
            at += 3;
            // A fraction is skipped, not rounded: "10:11:12.9" keeps second 12.
            if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
                ++at;
                while (at < text.size() && isDigit(text[at])) {
                    ++at;
                }
            }
        }
    }
    if (!isValidDateTime(year, month, day, hour, minute, second) || year < 1971) {
        return 0;
    }
    const std::string_view zone = text.substr(at);
    if (zone == "Z" || zone == "z") {
        std::tm utc{};
        utc.tm_year = year - 1900;
        utc.tm_mon = month - 1;
        utc.tm_mday = day;
        utc.tm_hour = hour;
        utc.tm_min = minute;
        utc.tm_sec = second;
        // timegm reads the parts as UTC. "2019-07-04T10:11:12Z" in a zone two hours ahead gives
        // 20190704121112.
        return localStampOfEpoch(std::int64_t(::timegm(&utc)));
    }
    // A zone "+08:00" or "+0800" (or nothing): the clock time as written.
    if (!zone.empty()) {
        const bool signed_ = zone[0] == '+' || zone[0] == '-';
        const bool colon = zone.size() == 6 && zone[3] == ':';
        // Accepts "+08", "+0800" and "+08:00"; the offset only has to be well formed and is never
        // applied.
        if (!signed_ || !(zone.size() == 5 || colon || zone.size() == 3) ||
            digitsAt(zone, 1, 2) < 0 || (zone.size() > 3 && digitsAt(zone, colon ? 4 : 3, 2) < 0)) {
            return 0;
        }
    }
    return stampOf(year, month, day, hour, minute, second);
}
