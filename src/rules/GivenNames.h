// SPDX-License-Identifier: MIT
// New names given from outside the rules (a list in a file, or the lines a user wrote in an
// editor): one name per line, base name and extension, for the rows in their order. The list is
// taken whole or not at all: the first line that cannot be a name refuses it.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

enum class GivenNameRefusal {
    None,
    TooFew,     // fewer lines than rows: `line` is the first line missing
    TooMany,    // more lines than rows: `line` is the first line too many
    EmptyLine,  // a line with no name
    HasSlash,   // a name with "/": a name never moves a file to another folder
    HasNul,     // a name with a NUL byte, which no file name holds
};

struct GivenNames {
    std::vector<QString> names;  // one per row, in row order; empty when refused
    GivenNameRefusal refusal = GivenNameRefusal::None;
    qsizetype line = 0;  // the line (from 1) the refusal is about
};

// The names in `text` (bytes, as file names are), one per line, for `rowCount` rows. A line
// break after the last name is no line of its own; a carriage return before a line break (a list
// written on Windows) is part of the break.
GivenNames readGivenNames(const QByteArray& text, qsizetype rowCount);
// The names one per line, as readGivenNames reads them back, with a line break after each.
QByteArray writeGivenNames(const std::vector<QString>& names);
