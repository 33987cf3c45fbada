// SPDX-License-Identifier: MIT
// The creation date of an ASF file (WMV, WMA): the File Properties Object's creation date in
// the header, a count of 100-nanosecond steps since 1601 in UTC, made local time. libavformat's
// ASF reader leaves it out. Every size read from the file is checked against the header's and
// the file's before it is followed. No Qt.
#pragma once

#include <cstdint>

// The creation date of the ASF file open as `fd` as yyyyMMddhhmmss in local time; 0 when it has
// none, or one before 1971 (a recorder whose clock was never set).
std::int64_t dateOfAsf(int fd);
