// SPDX-License-Identifier: MIT
// Expanding a split mask for one file entry: placeholders, counter, date and time, the file's own
// dates and folder, ranges of the old name, then the case conversion. Pure: the time comes in as
// MaskTime, read once per pass, and the file's dates are those kept with the entry (the date
// taken as readTakenDates left it), so expanding never reads a file.
#pragma once

#include <QDateTime>
#include <QString>

#include "filelist/FileEntry.h"
#include "rules/MaskTokens.h"
#include "rules/RenameRules.h"

// The texts of <YMD> and <hms>, formatted once per preview pass so every entry of a pass shows
// the same moment.
struct MaskTime {
    QString dateText;  // yyyymmdd
    QString timeText;  // hhmmss
    qint64 stamp = 0;  // yyyyMMddhhmmss, for the placeholders written with a format

    // Formats `localTime` as local time.
    static MaskTime at(const QDateTime& localTime);
};

// The counter text: `value` in decimal, with "0" put in front of the whole text, sign
// included, until it has `digits` characters (-5 with 3 digits gives 0-5). Never shortened.
QString FormatCounter(qint32 value, int digits);

// The counter value of the entry with 1-based `counterIndex` among the counted entries:
// counterStart + (counterIndex - 1) * counterStep, wrapping at the ends of the 32-bit range.
qint32 counterValue(qint32 counterIndex, const RenameRules& rules);

// The new base name (`extension` false: source text is entry.baseName) or the new extension
// without its dot (`extension` true: source text is entry.ext) of `entry`. An unchecked entry
// keeps its source text as it is.
QString ExpandMask(const FileEntry& entry, const MaskTokens& tokens, bool extension,
                   qint32 counterIndex, const RenameRules& rules, const MaskTime& time);
// The same text appended to `out` (which is left as it was before it): the preview pass writes
// both parts of a name into one buffer kept from name to name.
void appendExpandedMask(QString& out, const FileEntry& entry, const MaskTokens& tokens,
                        bool extension, qint32 counterIndex, const RenameRules& rules,
                        const MaskTime& time);
