// SPDX-License-Identifier: MIT
// The sample text that the range picker shows: the longest text of one column among some rows.
#pragma once

#include <QList>
#include <QString>

class FileList;

// The longest text (in UTF-16 code units) of `column` in the given rows, or in all rows when
// `rows` is empty; among equally long texts the first in code-unit order. Empty when there is
// no row, or every text is empty. Rows outside the list are passed over.
QString rangeSample(const FileList& list, const QList<int>& rows, int column);
