// SPDX-License-Identifier: MIT
// Splitting and classifying mask tokens, and the character ranges that range tokens pick.
#include "rules/MaskTokens.h"

#include <algorithm>
#include <limits>

namespace {

bool isCSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Reads a whole number the way the C library's strtol does: leading white space, one sign, the
// digits up to the first other character, 0 when there are none. A number beyond the 32-bit
// range saturates at its ends instead of overflowing.
qint32 readNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && isCSpace(text[i].unicode())) {
        ++i;
    }
    bool negative = false;
    if (i < size && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qint64 limit = negative ? -qint64(std::numeric_limits<qint32>::min())
                                  : qint64(std::numeric_limits<qint32>::max());
    qint64 value = 0;
    for (; i < size && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = std::min(limit, value * 10 + (text[i].unicode() - u'0'));
    }
    return qint32(negative ? -value : value);
}

// Reads the body between "<N" or "<E" and ">": S, S-E or S,L.
MaskRange readRange(QStringView body) {
    MaskRange range;
    range.start = readNumber(body);
    // A leading "-" is the sign of S, not the separator.
    const QStringView separated = body.startsWith(u'-') ? body.mid(1) : body;
    const qsizetype comma = separated.indexOf(u',');
    const qsizetype dash = separated.indexOf(u'-');
    if (comma > 0) {  // the comma form wins over the dash form
        range.length = readNumber(separated.mid(comma + 1));
    } else if (dash > 0) {
        range.hasEnd = true;
        range.end = readNumber(separated.mid(dash + 1));
    }
    return range;
}

// The date placeholders that take a format after a colon, by name.
struct DateName {
    QStringView name;
    MaskToken::Kind kind;
};
constexpr DateName dateNames[] = {
    {u"YMD", MaskToken::Kind::Date},          {u"hms", MaskToken::Kind::Time},
    {u"MYMD", MaskToken::Kind::ModifiedDate}, {u"Mhms", MaskToken::Kind::ModifiedTime},
    {u"XYMD", MaskToken::Kind::TakenDate},    {u"Xhms", MaskToken::Kind::TakenTime},
};

// <NAME:PATTERN> for a date placeholder's NAME and a pattern of at least one character.
bool classifyFormatted(MaskToken& token, QStringView text, const QLocale& locale) {
    if (!text.startsWith(u'<') || !text.endsWith(u'>')) {
        return false;
    }
    const QStringView body = text.sliced(1, text.size() - 2);
    const qsizetype colon = body.indexOf(u':');
    if (colon < 0 || colon + 1 == body.size()) {
        return false;
    }
    for (const DateName& date : dateNames) {
        if (body.first(colon) == date.name) {
            token.kind = date.kind;
            token.pattern = std::make_shared<const DatePattern>(body.sliced(colon + 1), locale);
            return true;
        }
    }
    return false;
}

MaskToken classify(QString text, const QLocale& locale) {
    using Kind = MaskToken::Kind;
    MaskToken token;
    if (classifyFormatted(token, text, locale)) {
        // a date with its format
    } else if (text == u"<N>" || text == u"<E>") {
        token.kind = Kind::Source;
    } else if (text == u"<C>") {
        token.kind = Kind::Counter;
    } else if (text == u"<YMD>") {
        token.kind = Kind::Date;
    } else if (text == u"<hms>") {
        token.kind = Kind::Time;
    } else if (text == u"<MYMD>") {
        token.kind = Kind::ModifiedDate;
    } else if (text == u"<Mhms>") {
        token.kind = Kind::ModifiedTime;
    } else if (text == u"<XYMD>") {
        token.kind = Kind::TakenDate;
    } else if (text == u"<Xhms>") {
        token.kind = Kind::TakenTime;
    } else if (text == u"<P>") {
        token.kind = Kind::Folder;
    } else if (text.startsWith(u"<X") && text.endsWith(u'>') &&
               mediaFieldOfName(QStringView(text).sliced(1, text.size() - 2), token.field)) {
        token.kind = Kind::Field;
    } else if (!text.startsWith(u'<')) {
        token.kind = Kind::Literal;
    } else if (text.startsWith(u"<N") || text.startsWith(u"<E")) {
        const QStringView rest = QStringView(text).mid(2);
        const qsizetype close = rest.indexOf(u'>');
        if (close > 0) {
            token.kind = Kind::Range;
            token.range = readRange(rest.chopped(1));
        } else {
            token.kind = Kind::Nothing;  // unterminated, or an empty body
        }
    } else {
        token.kind = Kind::Nothing;
    }
    token.text = std::move(text);
    return token;
}

}  // namespace

QStringList MaskTokens::texts() const {
    QStringList result;
    result.reserve(tokens.size());
    for (const MaskToken& token : tokens) {
        result.append(token.text);
    }
    return result;
}

bool MaskTokens::uses(MaskToken::Kind kind) const {
    return std::any_of(tokens.cbegin(), tokens.cend(),
                       [kind](const MaskToken& token) { return token.kind == kind; });
}

MediaFieldSet MaskTokens::fields() const {
    MediaFieldSet set = 0;
    for (const MaskToken& token : tokens) {
        if (token.kind == MaskToken::Kind::Field) {
            set |= fieldBit(token.field);
        }
    }
    return set;
}

MaskTokens SplitMask(const QString& mask, const QLocale& locale) {
    MaskTokens result;
    auto addToken = [&result, &locale](QStringView text) {
        MaskToken token = classify(text.toString(), locale);
        if (token.kind == MaskToken::Kind::Literal) {
            result.literalLength += token.text.size();
        }
        result.tokens.append(std::move(token));
    };
    const QStringView view(mask);
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < view.size()) {
        if (view[i] != u'<') {
            ++i;
            continue;
        }
        if (i > runStart) {
            addToken(view.sliced(runStart, i - runStart));
        }
        const qsizetype close = view.indexOf(u'>', i + 1);
        const qsizetype end = close < 0 ? view.size() : close + 1;
        addToken(view.sliced(i, end - i));
        i = runStart = end;
    }
    if (i > runStart) {
        addToken(view.sliced(runStart, i - runStart));
    }
    return result;
}

QStringView rangeOf(QStringView source, const MaskRange& range) {
    // 64-bit arithmetic: positions near the 32-bit ends must not overflow.
    const qint64 size = source.size();
    const qint64 start = range.start < 0 ? range.start + size + 1 : range.start;
    qint64 length = range.length;
    if (range.hasEnd) {
        const qint64 end = range.end < 0 ? range.end + size + 1 : range.end;
        length = end - start + 1;
    }
    if (length <= 0) {
        return {};
    }
    // A start before the first character is taken as the first, without shortening the length.
    const qint64 index = std::max<qint64>(start - 1, 0);
    if (index >= size) {
        return {};
    }
    return source.sliced(index, std::min(length, size - index));
}
