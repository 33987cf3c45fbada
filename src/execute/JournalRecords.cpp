// The journal's records as JSON lines, and reading a journal back into its planned renames.
#include "execute/JournalRecords.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include "execute/RenameRun.h"
#include "filelist/NameCheck.h"
#include "filelist/PathBytes.h"

namespace {

constexpr int journalVersion = 1;

// Records are written by hand rather than through QJsonDocument: a run writes one per move, and
// this keeps the journal's cost per move small. Only ", \ and control characters need escaping.
void appendJsonText(QByteArray& out, QStringView text) {
    for (const char c : text.toUtf8()) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += "0123456789abcdef"[(c >> 4) & 0xf];
                    out += "0123456789abcdef"[c & 0xf];
                } else {
                    out += c;
                }
        }
    }
}

// A name that is not valid text holds its undecodable bytes as lone surrogates (see
// PathBytes.h): they are written as \udcXX escapes, which the reader turns back into them.
void appendJsonString(QByteArray& out, const QString& text) {
    out += '"';
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSurrogate() && isLoneSurrogate(text, i)) {
            appendJsonText(out, QStringView(text).sliced(start, i - start));
            out += "\\u" + QByteArray::number(text[i].unicode(), 16);
            start = i + 1;
        }
    }
    appendJsonText(out, QStringView(text).sliced(start));
    out += '"';
}

QByteArray pathRecord(const char* head, const char* firstKey, const QString& first,
                      const char* secondKey, const QString& second) {
    QByteArray line;
    line.reserve(32 + 2 * (first.size() + second.size()));
    line += head;
    line += firstKey;
    appendJsonString(line, first);
    line += secondKey;
    appendJsonString(line, second);
    line += "}\n";
    return line;
}

bool isSpareTemporary(const JournalEntry& entry, const QString& path) {
    for (int number = 1; number <= spareTemporaryCount; ++number) {
        if (path == spareTemporaryPath(entry.newPath, number)) {
            return true;
        }
    }
    return false;
}

// Follows one completed move; false when it is not a step that the run or an undo makes.
bool applyMove(ParsedJournal& journal, QHash<QString, qsizetype>& at, const QString& from,
               const QString& to) {
    const auto found = at.constFind(from);
    if (found == at.constEnd() || from == to || at.contains(to)) {
        return false;
    }
    const qsizetype index = found.value();
    JournalEntry& entry = journal.entries[size_t(index)];
    if (to != entry.oldPath && to != entry.newPath && to != entry.tmpPath &&
        !isSpareTemporary(entry, to)) {
        return false;
    }
    at.remove(from);
    at.insert(to, index);
    entry.current = to;
    return true;
}

}  // namespace

QByteArray journalBeginLine(qsizetype count, const QString& runId) {
    QByteArray line = "{\"t\":\"begin\",\"v\":" + QByteArray::number(journalVersion) +
                      ",\"n\":" + QByteArray::number(count) + ",\"id\":";
    appendJsonString(line, runId);
    return line + "}\n";
}

QByteArray journalPlanLine(const QString& oldPath, const QString& newPath) {
    return pathRecord("{\"t\":\"plan\"", ",\"old\":", oldPath, ",\"new\":", newPath);
}

QByteArray journalMoveLine(const QString& from, const QString& to) {
    return pathRecord("{\"t\":\"move\"", ",\"from\":", from, ",\"to\":", to);
}

QByteArray journalEndLine(int renamed) {
    return "{\"t\":\"end\",\"renamed\":" + QByteArray::number(renamed) + "}\n";
}

QByteArray journalUndoLine() {
    return "{\"t\":\"undo\"}\n";
}

ParsedJournal parseJournal(const QByteArray& data) {
    ParsedJournal journal;
    QList<QByteArray> lines = data.split('\n');
    // A last line without its line break, or one that does not parse, was cut short by a crash:
    // that record did not happen.
    if (!lines.isEmpty() && !data.endsWith('\n')) {
        lines.removeLast();
    } else if (!lines.isEmpty()) {
        lines.removeLast();  // the empty text after the final line break
        if (!lines.isEmpty() && !QJsonDocument::fromJson(lines.last()).isObject()) {
            lines.removeLast();
        }
    }

    QHash<QString, qsizetype> at;  // current path -> entry
    qsizetype planned = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString lineNo = QString::number(i + 1);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(lines[i], &error);
        if (!doc.isObject()) {
            journal.problem = QStringLiteral("line %1 is not a record").arg(lineNo);
            return journal;
        }
        const QJsonObject record = doc.object();
        const QString type = record.value("t").toString();
        if (i == 0) {
            if (type != "begin" || record.value("v").toInt(-1) != journalVersion ||
                record.value("n").toInteger(-1) < 0) {
                journal.problem = QStringLiteral("it does not start with a run of this version");
                return journal;
            }
            planned = record.value("n").toInteger();
            journal.runId = record.value("id").toString();
            journal.entries.reserve(size_t(planned));
            continue;
        }
        if (qsizetype(journal.entries.size()) < planned) {
            const QString oldPath = record.value("old").toString();
            const QString newPath = record.value("new").toString();
            if (type != "plan" || oldPath.isEmpty() || newPath.isEmpty() || at.contains(oldPath)) {
                journal.problem = QStringLiteral("line %1 is not a planned rename").arg(lineNo);
                return journal;
            }
            at.insert(oldPath, qsizetype(journal.entries.size()));
            journal.entries.push_back({oldPath, newPath, newPath + temporarySuffix, oldPath});
            continue;
        }
        journal.closed = type == "end";
        if (type == "move") {
            if (!applyMove(journal, at, record.value("from").toString(),
                           record.value("to").toString())) {
                journal.problem =
                    QStringLiteral("line %1 is a move that was not planned").arg(lineNo);
                return journal;
            }
        } else if (type != "end" && type != "undo") {
            journal.problem = QStringLiteral("line %1 is not a record of a run").arg(lineNo);
            return journal;
        }
    }
    if (planned < 0 || qsizetype(journal.entries.size()) < planned) {
        journal.problem = QStringLiteral("its plan is incomplete");
    }
    return journal;
}
