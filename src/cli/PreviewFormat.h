// SPDX-License-Identifier: MIT
// The preview as veskrename-cli prints it: a readable table, tab-separated columns or JSON.
// Pure: rows in, text out. Tabs, line breaks and backslashes in names are escaped in the table
// as in the tab-separated form, so one row stays one line.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "cli/CliOptions.h"

// One list row with its entry's full path and the texts of the six columns.
struct PreviewRow {
    bool checked = true;
    QString fullPath;
    QString baseName;
    QString ext;
    QString newName;
    QString sizeText;
    QString dateText;
    QString folder;
    QString problem;  // why renaming the file would fail, in one line; empty when nothing
    // What the new name does that the user may not expect though a run gives it (the window's
    // notices: a hidden file, a final dot or space), or where its date taken came from when not
    // from the file; empty when nothing or when it has a problem.
    QString notice;
};

// Columns in terminal cells: wide East Asian characters take two, combining marks none.
int displayWidth(const QString& text);

// A tab, line break, carriage return or backslash written as \t, \n, \r or \\.
QString escapeTsv(const QString& text);

// The preview written piece by piece, so that a long list never stands in memory as one text:
// measure every row (the table's columns line up), then the head, each row, the tail. Names
// that are not valid text (lone surrogates from undecodable bytes) show U+FFFD in the table,
// keep their original bytes in the tab-separated form and become \udcXX escapes in JSON.
class PreviewWriter {
public:
    // `titles` are the list's six column titles, sort marker included; the text table shows
    // those of the old name, the new name and the folder as its header.
    PreviewWriter(OutputFormat format, const QStringList& titles);

    // Needed for the text table only, for every row, before the head is written.
    void measure(const PreviewRow& row);
    QString head(qsizetype rowCount) const;
    // `index` counts the rows from 0.
    QString row(const PreviewRow& row, qsizetype index) const;
    QString tail(qsizetype rowCount) const;
    // The bytes to write for a piece of this format's text.
    QByteArray encode(const QString& text) const;

private:
    OutputFormat format_;
    QStringList titles_;
    int oldWidth_ = 0;
    int newWidth_ = 0;
};

// The whole preview as one text (see PreviewWriter). The text table ends the line of a row
// with a problem with "  ! " and the problem, of a row with a notice with "  * " and the notice;
// JSON gives every row its "problem" and "notice"; TSV leaves them out.
QString formatPreview(OutputFormat format, const std::vector<PreviewRow>& rows,
                      const QStringList& titles);
