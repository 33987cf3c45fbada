// SPDX-License-Identifier: MIT
#include "support/JournalText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace testsupport {

QByteArray journalText(const QString& root, const QStringList& lines) {
    const auto path = [&root](const QString& relative) { return QString(root + u'/' + relative); };
    QByteArray text;
    for (const QString& line : lines) {
        const QStringList words = line.split(u' ');
        const QString kind = words[0];
        if (kind == "raw" || kind == "torn") {
            text += line.section(u' ', 1).replace("{root}", root).toUtf8();
            if (kind == "raw") {
                text += '\n';
            }
            continue;
        }
        QJsonObject record{{"t", kind}};
        if (kind == "begin") {
            record = {{"t", "begin"}, {"v", 2}, {"n", words[1].toInt()}, {"id", "test run"}};
        } else if (kind == "plan") {
            record = {{"t", "plan"}, {"old", path(words[1])}, {"new", path(words[2])}};
        } else if (kind == "move" || kind == "elsewhere") {
            record = {{"t", kind}, {"from", path(words[1])}, {"to", path(words[2])}};
        } else if (kind == "gone") {
            record = {{"t", "gone"}, {"from", path(words[1])}};
        } else if (kind == "phase") {
            record = {{"t", "phase"}, {"n", 2}};
        } else if (kind == "end") {
            record = {{"t", "end"}, {"done", words[1].toInt()}};
        }
        text += QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
    }
    return text;
}

bool writeJournal(const QString& path, const QByteArray& text) {
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly) &&
           file.write(text) == text.size();
}

}  // namespace testsupport
