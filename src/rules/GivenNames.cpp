// SPDX-License-Identifier: MIT
#include "rules/GivenNames.h"

#include <QList>

#include "names/PathBytes.h"

namespace {

// Builds a refusal with `names` left empty, so a refused list never hands back the names read
// before the bad line.
GivenNames refused(GivenNameRefusal refusal, qsizetype line) {
    GivenNames result;
    result.refusal = refusal;
    result.line = line;
    return result;
}

}  // namespace

GivenNames readGivenNames(const QByteArray& text, qsizetype rowCount) {
    // No text is no line; a line break after the last name ends that line.
    QList<QByteArray> lines = text.isEmpty() ? QList<QByteArray>() : text.split('\n');
    // For "a\nb\n", split gives "a", "b" and an empty piece; only that empty piece is dropped,
    // leaving two lines.
    if (text.endsWith('\n')) {
        lines.removeLast();
    }
    GivenNames result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray& line = lines[i];
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        const qsizetype number = i + 1;
        // This check comes before the content checks, so an empty line past the last row reports
        // TooMany, not EmptyLine.
        if (number > rowCount) {
            return refused(GivenNameRefusal::TooMany, number);
        }
        if (line.isEmpty()) {
            return refused(GivenNameRefusal::EmptyLine, number);
        }
        if (line.contains('/')) {
            return refused(GivenNameRefusal::HasSlash, number);
        }
        if (line.contains('\0')) {
            return refused(GivenNameRefusal::HasNul, number);
        }
        result.names.push_back(pathFromBytes(line));
    }
    if (qsizetype(result.names.size()) < rowCount) {
        return refused(GivenNameRefusal::TooFew, qsizetype(result.names.size()) + 1);
    }
    return result;
}

QByteArray writeGivenNames(const std::vector<QString>& names) {
    QByteArray text;
    for (const QString& name : names) {
        text += pathToBytes(name);
        text += '\n';
    }
    return text;
}
