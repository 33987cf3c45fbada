// SPDX-License-Identifier: MIT
// Mask expansion. Hot path of the preview pass (twice per entry): both parts are written into
// one buffer that serves name after name, counters and the entry's dates written straight into
// it.
#include "rules/MaskExpansion.h"

#include <iterator>

#include "rules/CaseConversion.h"

namespace {

// Longest decimal text of a 32-bit value: sign and ten digits.
constexpr int maxCounterChars = 11;

void appendCounter(QString& out, qint32 value, int digits) {
    char16_t buffer[maxCounterChars];
    char16_t* const end = buffer + maxCounterChars;
    char16_t* it = end;
    // Unsigned magnitude: -INT_MIN does not fit in a qint32.
    quint32 magnitude = value < 0 ? 0u - quint32(value) : quint32(value);
    do {
        *--it = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        *--it = u'-';
    }
    const qsizetype length = end - it;
    if (digits > length) {
        out.resize(out.size() + (digits - length), u'0');
    }
    out.append(reinterpret_cast<const QChar*>(it), length);
}

// The digits of `value` with zeros in front up to `digits` characters, then blanks in front up
// to `width` characters, in one append: a stamp's digits are its date's and time's texts.
void appendStampPart(QString& out, qint64 value, int digits, int width) {
    char16_t text[24];
    char16_t* const end = text + std::size(text);
    char16_t* it = end;
    for (int written = 0; written < digits || value > 0; ++written) {
        *--it = char16_t(u'0' + value % 10);
        value /= 10;
    }
    while (end - it < width) {
        *--it = u' ';
    }
    out.append(reinterpret_cast<const QChar*>(it), end - it);
}

// The date of a yyyyMMddhhmmss stamp as <YMD> writes today's ("%4d%02d%02d": the year padded
// with blanks); nothing for no stamp.
void appendStampDate(QString& out, qint64 stamp) {
    if (stamp > 0) {
        appendStampPart(out, stamp / 1000000, 5, 8);
    }
}

// The time of a yyyyMMddhhmmss stamp as <hms> writes the present one ("%02d%02d%02d").
void appendStampTime(QString& out, qint64 stamp) {
    if (stamp > 0) {
        appendStampPart(out, stamp % 1000000, 6, 6);
    }
}

// Characters a date or time of a stamp takes, years beyond 9999 aside.
constexpr qsizetype stampDateChars = 8;
constexpr qsizetype stampTimeChars = 6;

}  // namespace

MaskTime MaskTime::at(const QDateTime& localTime) {
    const QDateTime local = localTime.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    const qint64 stamp = ((qint64(date.year()) * 100 + date.month()) * 100 + date.day()) * 1000000 +
                         time.hour() * 10000 + time.minute() * 100 + time.second();
    return {QString::asprintf("%4d%02d%02d", date.year(), date.month(), date.day()),
            QString::asprintf("%02d%02d%02d", time.hour(), time.minute(), time.second()), stamp};
}

QString FormatCounter(qint32 value, int digits) {
    QString result;
    result.reserve(std::max(digits, maxCounterChars));
    appendCounter(result, value, digits);
    return result;
}

qint32 counterValue(qint32 counterIndex, const RenameRules& rules) {
    // Unsigned arithmetic wraps modulo 2^32; the conversion back is the two's-complement value.
    const quint32 steps = quint32(counterIndex) - 1u;
    return qint32(quint32(rules.counterStart) + steps * quint32(rules.counterStep));
}

namespace {

// The moment a date token stands for: the pass's, the last write's or the date taken.
qint64 stampOfDateToken(MaskToken::Kind kind, const FileEntry& entry, const MaskTime& time) {
    switch (kind) {
        case MaskToken::Kind::Date:
        case MaskToken::Kind::Time:
            return time.stamp;
        case MaskToken::Kind::ModifiedDate:
        case MaskToken::Kind::ModifiedTime:
            return entry.dateStamp;
        case MaskToken::Kind::TakenDate:
        case MaskToken::Kind::TakenTime:
            return entry.takenOrModifiedStamp();
        default:
            return 0;
    }
}

}  // namespace

void appendExpandedMask(QString& out, const FileEntry& entry, const MaskTokens& tokens,
                        bool extension, qint32 counterIndex, const RenameRules& rules,
                        const MaskTime& time) {
    using Kind = MaskToken::Kind;
    const QString& source = extension ? entry.ext : entry.baseName;
    if (!entry.checked) {
        out.append(source);
        return;
    }
    const qsizetype start = out.size();
    qsizetype capacity = tokens.literalLength;
    for (const MaskToken& token : tokens.tokens) {
        if (token.pattern) {
            capacity += token.pattern->maxLength();
            continue;
        }
        switch (token.kind) {
            case Kind::Source:
            case Kind::Range:
                capacity += source.size();
                break;
            case Kind::Counter:
                capacity += std::max(rules.counterLen, maxCounterChars);
                break;
            case Kind::Date:
                capacity += time.dateText.size();
                break;
            case Kind::Time:
                capacity += time.timeText.size();
                break;
            case Kind::ModifiedDate:
            case Kind::TakenDate:
                capacity += stampDateChars;
                break;
            case Kind::ModifiedTime:
            case Kind::TakenTime:
                capacity += stampTimeChars;
                break;
            case Kind::Folder:
                capacity += entry.folder.size();
                break;
            case Kind::Field:
                if (entry.fields) {
                    capacity += entry.fields->text(token.field).size();
                }
                break;
            case Kind::Literal:
            case Kind::Nothing:
                break;
        }
    }
    // A buffer used for name after name has room already: no allocation then (QString::reserve
    // reallocates even when asked for exactly the room it has).
    if (out.capacity() < start + capacity) {
        out.reserve(start + capacity);
    }
    for (const MaskToken& token : tokens.tokens) {
        if (token.pattern) {
            token.pattern->append(out, stampOfDateToken(token.kind, entry, time));
            continue;
        }
        switch (token.kind) {
            case Kind::Literal:
                out.append(token.text);
                break;
            case Kind::Source:
                out.append(source);
                break;
            case Kind::Counter:
                appendCounter(out, counterValue(counterIndex, rules), rules.counterLen);
                break;
            case Kind::Date:
                out.append(time.dateText);
                break;
            case Kind::Time:
                out.append(time.timeText);
                break;
            case Kind::ModifiedDate:
                appendStampDate(out, entry.dateStamp);
                break;
            case Kind::ModifiedTime:
                appendStampTime(out, entry.dateStamp);
                break;
            case Kind::TakenDate:
                appendStampDate(out, entry.takenOrModifiedStamp());
                break;
            case Kind::TakenTime:
                appendStampTime(out, entry.takenOrModifiedStamp());
                break;
            case Kind::Folder:
                out.append(entry.folderName());
                break;
            case Kind::Field:
                if (entry.fields) {
                    out.append(entry.fields->text(token.field));
                }
                break;
            case Kind::Range:
                out.append(rangeOf(source, token.range));
                break;
            case Kind::Nothing:
                break;
        }
    }
    convertCaseInPlace(caseOfPart(rules.wordCase, extension), out, start);
}

QString ExpandMask(const FileEntry& entry, const MaskTokens& tokens, bool extension,
                   qint32 counterIndex, const RenameRules& rules, const MaskTime& time) {
    const QString& source = extension ? entry.ext : entry.baseName;
    if (!entry.checked) {
        return source;
    }
    QString result;
    if (tokens.tokens.size() == 1 && tokens.tokens.front().kind == MaskToken::Kind::Source) {
        result = source;  // the usual <N> and <E> masks share the old text, no copy
        convertCaseInPlace(caseOfPart(rules.wordCase, extension), result);
        return result;
    }
    appendExpandedMask(result, entry, tokens, extension, counterIndex, rules, time);
    return result;
}
