// SPDX-License-Identifier: MIT
#include "filelist/RangeSample.h"

#include <algorithm>

#include "filelist/FileList.h"
#include "filelist/ListColumns.h"

namespace {

// Plain code-unit order: a character above the surrogate range sorts after a surrogate pair.
bool beforeInCodeUnits(const QString& a, const QString& b) {
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(),
                                        b.utf16() + b.size());
}

}  // namespace

QString rangeSample(const FileList& list, const QList<int>& rows, int column) {
    QString sample;
    // An empty text never replaces the empty start. Among equally long texts the one earlier in
    // code-unit order wins, so the result does not depend on row order: "ab" and "aa" both give
    // "aa".
    auto consider = [&](int row) {
        if (row < 0 || row >= list.rowCount()) {
            return;
        }
        const QString text = columnText(*list.entryAtRow(row), column);
        if (text.size() > sample.size() ||
            (text.size() == sample.size() && beforeInCodeUnits(text, sample))) {
            sample = text;
        }
    };
    // An empty selection means the whole list.
    if (rows.isEmpty()) {
        for (int row = 0; row < list.rowCount(); ++row) {
            consider(row);
        }
    } else {
        for (int row : rows) {
            consider(row);
        }
    }
    return sample;
}
