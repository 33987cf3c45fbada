// SPDX-License-Identifier: MIT
// A date and time written in a file's name in the forms that phones and chat programs use:
//   IMG_20230704_101112, VID_20230704_101112, PXL_20230704_101112345 (camera apps)
//   Screenshot_2023-07-04-10-11-12, Screenshot_20230705-111213 (screenshots)
//   微信图片_20230704101112 (pictures saved from WeChat)
//   mmexport1688436672000, wx_camera_1688436672000 (WeChat: milliseconds since 1970)
// The prefix is matched without regard to case, and anything may follow the date (a counter,
// the app's name). Bare numbers are never taken for a date, and a date outside 1990 to
// `latestYear` is none: no phone wrote it.
#pragma once

#include <QStringView>

// The date in `baseName` as yyyyMMddhhmmss (local time for the millisecond counts), or 0.
qint64 dateInFileName(QStringView baseName, int latestYear);
