// SPDX-License-Identifier: MIT
// A date and time written in a file's name, anywhere in it, in the forms that phones, cameras,
// chat programs and screenshot tools write:
//   IMG_20230704_101112, PXL_20230704_101112345, 20230704_101112 (camera apps)
//   Screenshot_2023-07-04-10-11-12, Screenshot_20230705-111213, Screenshot_20230704_101112,
//   Screenshot 2023-07-04 at 10.11.12 (PM), Screenshot from 2023-07-04 10-11-12,
//   2023-07-04 10-11-12 (screenshots and screen recordings)
//   微信图片_20230704101112, QQ图片20230704101112, 屏幕截图 2023-07-04 101112
//   IMG-20230704-WA0001 (WhatsApp: the day alone), 2023-07-04 (a day with separators)
//   mmexport1688436672000, wx_camera_1688436672000 (WeChat: milliseconds since 1970)
// A date is four digits of year, two of month and two of day, with one separator ("-", "_" or
// ".") between them or none; a time is two digits each of hour, minute and second, with "-",
// "_", "." or nothing between them, after "_", "-", a blank, "T" or " at ". A run of fourteen
// digits counts only after something other than digits (QQ图片…), a day alone only with
// separators or in WhatsApp's form, and never when more digits follow: bare numbers and
// counters are no dates. A date outside 1990 to `latestYear` is none: no phone wrote it.
#pragma once

#include <QStringView>

struct NameDate {
    qint64 stamp = 0;      // yyyyMMddhhmmss, local time; 0: none
    bool hasTime = false;  // false: the name gives the day alone, and the time is 00:00:00
};

// The date in `baseName`: the first date with a time, else the first day alone.
NameDate dateInFileName(QStringView baseName, int latestYear);
