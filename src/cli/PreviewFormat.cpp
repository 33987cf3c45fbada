// SPDX-License-Identifier: MIT
// The preview table, tab-separated rows and JSON, built row by row.
#include "cli/PreviewFormat.h"

#include <QStringBuilder>
#include <algorithm>

#include "names/PathBytes.h"

namespace {

// Two spaces between the text table's columns.
const QString gap = QStringLiteral("  ");

// Code points in these ranges take two terminal cells; every other code point counted by
// displayWidth takes one.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Pads with spaces up to `width` cells. Text already wider is returned whole, never cut: "ab" at
// width 5 gives "ab   ", at width 1 gives "ab".
QString padded(const QString& text, int width) {
    return text + QString(qMax(0, width - displayWidth(text)), u' ');
}

// An empty extension still leaves the dot, as in "name.".
QString oldName(const PreviewRow& row) {
    return escapeTsv(row.baseName % u'.' % row.ext);
}

QString jsonString(const QString& text) {
    QString quoted = QStringLiteral("\"");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
            case '"':
                quoted += QStringLiteral("\\\"");
                break;
            case '\\':
                quoted += QStringLiteral("\\\\");
                break;
            case '\n':
                quoted += QStringLiteral("\\n");
                break;
            case '\r':
                quoted += QStringLiteral("\\r");
                break;
            case '\t':
                quoted += QStringLiteral("\\t");
                break;
            default:
                if (c.unicode() < 0x20 || (c.isSurrogate() && isLoneSurrogate(text, i))) {
                    quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + u'"';
}

}  // namespace

// Works on code points (toUcs4), so a surrogate pair counts once. Non-spacing and enclosing marks
// and format characters add nothing: "e" followed by a combining accent is one cell.
int displayWidth(const QString& text) {
    int width = 0;
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
            category == QChar::Other_Format) {
            continue;
        }
        width += isWide(c) ? 2 : 1;
    }
    return width;
}

// Control characters other than tab, \n and \r pass the slow path unchanged; they only send the
// text there.
QString escapeTsv(const QString& text) {
    // Every special character is a control character or the backslash.
    const char16_t* units = QStringView(text).utf16();
    if (std::none_of(units, units + text.size(),
                     [](char16_t c) { return c < 0x20 || c == u'\\'; })) {
        return text;  // shared, not copied
    }
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\t':
                escaped += QStringLiteral("\\t");
                break;
            case '\n':
                escaped += QStringLiteral("\\n");
                break;
            case '\r':
                escaped += QStringLiteral("\\r");
                break;
            case '\\':
                escaped += QStringLiteral("\\\\");
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The table starts as wide as the old-name and new-name titles (columns 0 and 2), so the header
// always fits. value() gives an empty title when the list is shorter.
PreviewWriter::PreviewWriter(OutputFormat format, const QStringList& titles)
    : format_(format),
      titles_(titles),
      oldWidth_(displayWidth(titles.value(0))),
      newWidth_(displayWidth(titles.value(2))) {}

// Only widens, to the widest escaped old and new name seen. It does nothing for TSV and JSON.
void PreviewWriter::measure(const PreviewRow& row) {
    if (format_ == OutputFormat::Text) {
        oldWidth_ = qMax(oldWidth_, displayWidth(oldName(row)));
        newWidth_ = qMax(newWidth_, displayWidth(escapeTsv(row.newName)));
    }
}

// The table header takes the titles of columns 0, 2 and 5. An empty JSON list is written whole
// here as "[]", and tail then adds nothing.
QString PreviewWriter::head(qsizetype rowCount) const {
    switch (format_) {
        case OutputFormat::Text:
            return padded(titles_.value(0), oldWidth_) % gap % padded(titles_.value(2), newWidth_) %
                   gap % titles_.value(5) % u'\n';
        case OutputFormat::Tsv:
            return {};
        case OutputFormat::Json:
            return rowCount == 0 ? QStringLiteral("[]\n") : QStringLiteral("[\n");
    }
    return {};
}

// In the table a problem wins over a notice, so a row shows at most one of them. In JSON every row
// after the first starts with ",\n", so no comma trails the last object.
QString PreviewWriter::row(const PreviewRow& row, qsizetype index) const {
    switch (format_) {
        case OutputFormat::Text:
            return padded(oldName(row), oldWidth_) % gap %
                   padded(escapeTsv(row.newName), newWidth_) % gap % escapeTsv(row.folder) %
                   (!row.problem.isEmpty()  ? QStringLiteral("  ! ") % row.problem
                    : !row.notice.isEmpty() ? QStringLiteral("  * ") % row.notice
                                            : QString()) %
                   u'\n';
        case OutputFormat::Tsv:
            return escapeTsv(row.baseName) % u'\t' % escapeTsv(row.ext) % u'\t' %
                   escapeTsv(row.newName) % u'\t' % escapeTsv(row.sizeText) % u'\t' %
                   escapeTsv(row.dateText) % u'\t' % escapeTsv(row.folder) % u'\n';
        case OutputFormat::Json:
            // One object per line, keys in the order of the list's fields.
            return (index > 0 ? QStringLiteral(",\n") : QString()) %
                   QStringLiteral("  {\"fullPath\": ") % jsonString(row.fullPath) %
                   QStringLiteral(", \"checked\": ") %
                   (row.checked ? QStringLiteral("true") : QStringLiteral("false")) %
                   QStringLiteral(", \"baseName\": ") % jsonString(row.baseName) %
                   QStringLiteral(", \"ext\": ") % jsonString(row.ext) %
                   QStringLiteral(", \"newName\": ") % jsonString(row.newName) %
                   QStringLiteral(", \"sizeText\": ") % jsonString(row.sizeText) %
                   QStringLiteral(", \"dateText\": ") % jsonString(row.dateText) %
                   QStringLiteral(", \"folder\": ") % jsonString(row.folder) %
                   QStringLiteral(", \"problem\": ") % jsonString(row.problem) %
                   QStringLiteral(", \"notice\": ") % jsonString(row.notice) % u'}';
    }
    return {};
}

// Closes the JSON list opened by head; the last row has left its line open.
QString PreviewWriter::tail(qsizetype rowCount) const {
    return format_ == OutputFormat::Json && rowCount > 0 ? QStringLiteral("\n]\n") : QString();
}

// pathToBytes and displayPath come from names/PathBytes.h.
QByteArray PreviewWriter::encode(const QString& text) const {
    // Tab-separated rows give the names' own bytes back; JSON has escaped what is not text.
    return format_ == OutputFormat::Tsv ? pathToBytes(text) : displayPath(text).toUtf8();
}

// Measures every row whatever the format, which costs nothing beyond the text table since measure
// ignores the others.
QString formatPreview(OutputFormat format, const std::vector<PreviewRow>& rows,
                      const QStringList& titles) {
    PreviewWriter writer(format, titles);
    for (const PreviewRow& row : rows) {
        writer.measure(row);
    }
    QString text = writer.head(qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        text += writer.row(rows[i], qsizetype(i));
    }
    return text + writer.tail(qsizetype(rows.size()));
}
