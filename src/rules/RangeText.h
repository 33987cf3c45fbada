// SPDX-License-Identifier: MIT
// The body of a range placeholder (<N…> or <E…>) for a selection in a sample text: what the
// range picker shows and inserts. Positions are counted in UTF-16 code units, as the masks
// count them.
#pragma once

#include <QString>

struct RangeSelection {
    int sampleLength = 0;         // length of the sample text
    int start = 0;                // first selected index, 0-based
    int end = 0;                  // index after the last selected one; equal to start when empty
    bool fromEndFirst = false;    // write the first position counted from the end (-1 is last)
    bool fromEndLast = false;     // write the last position counted from the end
    bool firstAndLength = false;  // write "first,length" instead of "first-last"
};

// "first-last", "first" for a single character, "first,length" in the length form (also for an
// empty selection, with length 0), and empty for an empty selection otherwise. The positions are
// 1-based and inclusive unless counted from the end.
QString UpdateRangeText(const RangeSelection& selection);
