// SPDX-License-Identifier: MIT
#include "rules/RangeText.h"

// Turns the 0-based, end-exclusive selection into the placeholder text the range picker inserts,
// with 1-based inclusive positions or negative positions counted from the end; for example, sample
// length 10 and start 2, end 5 give "3-5", or "-8--6" from the end.
QString UpdateRangeText(const RangeSelection& selection) {
    const int length = selection.end - selection.start;
    const int first =
        selection.fromEndFirst ? selection.start - selection.sampleLength : selection.start + 1;
    const int last =
        selection.fromEndLast ? selection.end - selection.sampleLength - 1 : selection.end;
    if (selection.firstAndLength) {
        return QString::number(first) + u',' + QString::number(length);
    }
    if (length == 0) {
        return {};
    }
    if (length == 1) {
        return QString::number(first);
    }
    return QString::number(first) + u'-' + QString::number(last);
}
