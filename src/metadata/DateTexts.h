// SPDX-License-Identifier: MIT
// Date texts as files hold them, turned into the number yyyyMMddhhmmss (20190704101112) that the
// list keeps: Exif's "YYYY:MM:DD HH:MM:SS", XMP's ISO 8601 dates, and the times video containers
// give (UTC, marked with Z, or a clock time with its zone). Pure, no Qt: the date reader uses
// them in its own small process.
#pragma once

#include <cstdint>
#include <string_view>

// An Exif date text "YYYY:MM:DD HH:MM:SS" (what follows is ignored) as yyyyMMddhhmmss; 0 when it
// is not a valid date, such as the blanks or zeros that cameras write while their clock is unset.
std::int64_t exifDateStamp(std::string_view text);

// An ISO 8601 date as XMP and video containers write it: "YYYY-MM-DD", optionally followed by
// "Thh:mm", ":ss", a fraction and a zone ("Z", "+08:00", "+0800"); a blank may stand for the T.
// A time in UTC ("Z") is turned into the local time of this process's zone (TZ); a time with
// another zone is the clock time where it was taken and is kept as written, as Exif's is; a time
// without a zone is kept as written. 0 when it is no valid date or lies before 1971 (containers
// write 1904 or 1970 when the camera's clock was never set).
std::int64_t isoDateStamp(std::string_view text);

// A count of seconds since 1970 (UTC) as a local yyyyMMddhhmmss; 0 when out of range.
std::int64_t localStampOfEpoch(std::int64_t seconds);

// Whether year, month, day, hour, minute and second make a valid date and time.
bool isValidDateTime(int year, int month, int day, int hour, int minute, int second);

// The stamp yyyyMMddhhmmss of valid parts.
std::int64_t stampOf(int year, int month, int day, int hour, int minute, int second);
