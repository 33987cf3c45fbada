// The preview table, tab-separated rows and JSON, built as text in one go.
#include "cli/PreviewFormat.h"

#include <QStringBuilder>

namespace {

bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

QString padded(const QString& text, int width) {
    return text + QString(qMax(0, width - displayWidth(text)), u' ');
}

QString formatText(const std::vector<PreviewRow>& rows, const QStringList& titles) {
    const QString gap = QStringLiteral("  ");
    std::vector<QString> oldNames;
    oldNames.reserve(rows.size());
    int oldWidth = displayWidth(titles.value(0));
    int newWidth = displayWidth(titles.value(2));
    for (const PreviewRow& row : rows) {
        oldNames.push_back(escapeTsv(row.baseName % u'.' % row.ext));
        oldWidth = qMax(oldWidth, displayWidth(oldNames.back()));
        newWidth = qMax(newWidth, displayWidth(escapeTsv(row.newName)));
    }
    QString text = padded(titles.value(0), oldWidth) % gap % padded(titles.value(2), newWidth) %
                   gap % titles.value(5) % u'\n';
    for (size_t i = 0; i < rows.size(); ++i) {
        text += padded(oldNames[i], oldWidth) % gap % padded(escapeTsv(rows[i].newName), newWidth) %
                gap % escapeTsv(rows[i].folder) %
                (rows[i].problem.isEmpty() ? QString() : QStringLiteral("  ! ") % rows[i].problem) %
                u'\n';
    }
    return text;
}

QString formatTsv(const std::vector<PreviewRow>& rows) {
    QString text;
    for (const PreviewRow& row : rows) {
        text += escapeTsv(row.baseName) % u'\t' % escapeTsv(row.ext) % u'\t' %
                escapeTsv(row.newName) % u'\t' % escapeTsv(row.sizeText) % u'\t' %
                escapeTsv(row.dateText) % u'\t' % escapeTsv(row.folder) % u'\n';
    }
    return text;
}

QString jsonString(const QString& text) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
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
                if (c.unicode() < 0x20) {
                    quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + u'"';
}

// One object per line, keys in the order of the list's fields.
QString formatJson(const std::vector<PreviewRow>& rows) {
    if (rows.empty()) {
        return QStringLiteral("[]\n");
    }
    QString text = QStringLiteral("[\n");
    for (size_t i = 0; i < rows.size(); ++i) {
        const PreviewRow& row = rows[i];
        text += QStringLiteral("  {\"fullPath\": ") % jsonString(row.fullPath) %
                QStringLiteral(", \"checked\": ") %
                (row.checked ? QStringLiteral("true") : QStringLiteral("false")) %
                QStringLiteral(", \"baseName\": ") % jsonString(row.baseName) %
                QStringLiteral(", \"ext\": ") % jsonString(row.ext) %
                QStringLiteral(", \"newName\": ") % jsonString(row.newName) %
                QStringLiteral(", \"sizeText\": ") % jsonString(row.sizeText) %
                QStringLiteral(", \"dateText\": ") % jsonString(row.dateText) %
                QStringLiteral(", \"folder\": ") % jsonString(row.folder) %
                QStringLiteral(", \"problem\": ") % jsonString(row.problem) % u'}' %
                (i + 1 < rows.size() ? QStringLiteral(",\n") : QStringLiteral("\n"));
    }
    return text + QStringLiteral("]\n");
}

}  // namespace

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

QString escapeTsv(const QString& text) {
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

QString formatPreview(OutputFormat format, const std::vector<PreviewRow>& rows,
                      const QStringList& titles) {
    switch (format) {
        case OutputFormat::Text:
            return formatText(rows, titles);
        case OutputFormat::Tsv:
            return formatTsv(rows);
        case OutputFormat::Json:
            return formatJson(rows);
    }
    return QString();
}
