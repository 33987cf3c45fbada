// SPDX-License-Identifier: MIT
#include "rules/DatePattern.h"

#include <QDate>
#include <algorithm>

namespace {

// The run of `letter` at the start of `text`.
qsizetype runOf(QStringView text, char16_t letter) {
    // Zero when `text` is empty or begins with another character; the run is not capped here.
    qsizetype length = 0;
    while (length < text.size() && text[length] == letter) {
        ++length;
    }
    return length;
}

// Left-pads with zeros up to `digits` but never cuts: a year of 12345 with 4 digits stays 12345,
// and a minute of 5 with 2 digits becomes 05.
void appendNumber(QString& out, qint64 value, int digits) {
    QString text = QString::number(value);
    if (text.size() < digits) {
        out.append(QString(digits - text.size(), u'0'));
    }
    out.append(text);
}

// Length of the longest entry, zero for an empty list; it goes into maxLength_ so any of the names
// fits.
qsizetype longest(const QStringList& names) {
    qsizetype length = 0;
    for (const QString& name : names) {
        length = std::max(length, name.size());
    }
    return length;
}

}  // namespace

// Joins onto a literal piece just before it, so a run of plain characters and quoted text make one
// piece; an empty text adds neither a piece nor length.
void DatePattern::addLiteral(QStringView text) {
    if (text.isEmpty()) {
        return;
    }
    if (!pieces_.isEmpty() && pieces_.back().field == Field::Literal) {
        pieces_.back().text.append(text);
    } else {
        pieces_.append(Piece{Field::Literal, text.toString(), {}});
    }
    maxLength_ += text.size();
}

DatePattern::DatePattern(QStringView pattern, const QLocale& locale) {
    // Qt's rule: h is on a 12-hour clock when the format shows AM or PM anywhere.
    const bool twelveHours = pattern.contains(u"AP") || pattern.contains(u"ap");
    // Each pass consumes one token at i: a quote sequence, AP or ap, a run of a format letter up
    // to its longest form, or one literal character.
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QStringView rest = pattern.sliced(i);
        const char16_t c = rest[0].unicode();
        if (c == u'\'') {
            // Two quotes outside quoted text write one quote.
            if (rest.startsWith(u"''")) {
                addLiteral(u"'");
                i += 2;
                continue;
            }
            // Quoted text up to the closing quote ('' inside it is one quote), or to the end.
            QString quoted;
            // `at` ends as the number of characters consumed, closing quote included: for 'ab'c
            // the loop appends a and b, steps past the closing quote to 4 and stops, so i moves on
            // to c.
            qsizetype at = 1;
            while (at < rest.size()) {
                if (rest[at] == u'\'') {
                    if (at + 1 < rest.size() && rest[at + 1] == u'\'') {
                        quoted.append(u'\'');
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                quoted.append(rest[at]);
                ++at;
            }
            // A lone quote at the end of the pattern gives an empty text, which adds nothing.
            addLiteral(quoted);
            i += at;
            continue;
        }
        if ((c == u'A' && rest.startsWith(u"AP")) || (c == u'a' && rest.startsWith(u"ap"))) {
            // The locale's texts are cased to match the letters, AP upper and ap lower, and kept
            // with the piece.
            QStringList texts{locale.amText(), locale.pmText()};
            for (QString& text : texts) {
                text = c == u'A' ? text.toUpper() : text.toLower();
            }
            maxLength_ += longest(texts);
            pieces_.append(Piece{Field::AmPm, {}, texts});
            i += 2;
            continue;
        }
        const qsizetype run = runOf(rest, c);
        Field field = Field::Literal;
        qsizetype used = 1;
        QStringList names;
        switch (c) {
            case u'y':
                // Only two and four y are fields: yyy reads as yy followed by a y whose run of 1
                // is a literal, and a single y is a literal.
                used = run >= 4 ? 4 : run >= 2 ? 2 : 1;
                field = used == 4 ? Field::Year4 : used == 2 ? Field::Year2 : Field::Literal;
                break;
            case u'M':
                // Runs longer than four split, so MMMMM becomes a long month name followed by a
                // numeric M.
                used = std::min<qsizetype>(run, 4);
                field = used == 1 ? Field::Month : used == 2 ? Field::Month2 : Field::MonthName;
                if (field == Field::MonthName) {
                    // Three letters take the locale's short names and four its long ones, for
                    // months and weekdays alike.
                    const auto format = used == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
                    for (int month = 1; month <= 12; ++month) {
                        names.append(locale.standaloneMonthName(month, format));
                    }
                }
                break;
            case u'd':
                used = std::min<qsizetype>(run, 4);
                field = used == 1 ? Field::Day : used == 2 ? Field::Day2 : Field::WeekdayName;
                if (field == Field::WeekdayName) {
                    const auto format = used == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
                    for (int day = 1; day <= 7; ++day) {
                        names.append(locale.dayName(day, format));
                    }
                }
                break;
            case u'H':
                used = std::min<qsizetype>(run, 2);
                field = used == 1 ? Field::Hour : Field::Hour2;
                break;
            case u'h':
                used = std::min<qsizetype>(run, 2);
                // twelveHours was worked out over the whole pattern, so an ap written after h
                // still counts.
                field = twelveHours ? (used == 1 ? Field::Hour12 : Field::Hour12Two)
                                    : (used == 1 ? Field::Hour : Field::Hour2);
                break;
            case u'm':
                used = std::min<qsizetype>(run, 2);
                field = used == 1 ? Field::Minute : Field::Minute2;
                break;
            case u's':
                used = std::min<qsizetype>(run, 2);
                field = used == 1 ? Field::Second : Field::Second2;
                break;
            default:
                break;
        }
        // Every character that made no field, a single y included, is copied as itself.
        if (field == Field::Literal) {
            addLiteral(rest.first(1));
            ++i;
            continue;
        }
        // Numeric fields count max(used, 4) characters, so d counts 4 just like yyyy; name fields
        // count their longest name.
        maxLength_ += names.isEmpty() ? std::max<qsizetype>(used, 4) : longest(names);
        pieces_.append(Piece{field, {}, std::move(names)});
        i += used;
    }
}

void DatePattern::append(QString& out, qint64 stamp) const {
    // Such a stamp writes nothing at all, literals included, so `out` is left untouched.
    if (stamp <= 0) {
        return;
    }
    // Pairs of decimal digits from the right, with the rest as the year; they are not checked, so
    // 12345678901234 gives second 34, minute 12, hour 90, day 78, month 56, year 1234.
    const int second = int(stamp % 100);
    const int minute = int(stamp / 100 % 100);
    const int hour = int(stamp / 10000 % 100);
    const int day = int(stamp / 1000000 % 100);
    const int month = int(stamp / 100000000 % 100);
    const qint64 year = stamp / 10000000000;
    // Hour 0 and hour 12 both write 12, and hour 13 writes 1.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    for (const Piece& piece : pieces_) {
        switch (piece.field) {
            case Field::Literal:
                out.append(piece.text);
                break;
            case Field::Year4:
                appendNumber(out, year, 4);
                break;
            case Field::Year2:
                appendNumber(out, year % 100, 2);
                break;
            case Field::Month:
            case Field::Month2:
                appendNumber(out, month, piece.field == Field::Month2 ? 2 : 1);
                break;
            case Field::MonthName:
                // A month outside 1 to 12 writes no name, though the numeric month fields still
                // write it.
                if (month >= 1 && month <= 12) {
                    out.append(piece.names[month - 1]);
                }
                break;
            case Field::Day:
            case Field::Day2:
                appendNumber(out, day, piece.field == Field::Day2 ? 2 : 1);
                break;
            case Field::WeekdayName:
                // An impossible date makes the QDate invalid, whose dayOfWeek is 0, so no weekday
                // name is written.
                if (const int weekday = QDate(int(year), month, day).dayOfWeek(); weekday > 0) {
                    out.append(piece.names[weekday - 1]);
                }
                break;
            case Field::Hour:
            case Field::Hour2:
                appendNumber(out, hour, piece.field == Field::Hour2 ? 2 : 1);
                break;
            case Field::Hour12:
            case Field::Hour12Two:
                appendNumber(out, hour12, piece.field == Field::Hour12Two ? 2 : 1);
                break;
            case Field::Minute:
            case Field::Minute2:
                appendNumber(out, minute, piece.field == Field::Minute2 ? 2 : 1);
                break;
            case Field::Second:
            case Field::Second2:
                appendNumber(out, second, piece.field == Field::Second2 ? 2 : 1);
                break;
            case Field::AmPm:
                // Hours below 12 take the AM text, all others the PM text.
                out.append(piece.names[hour < 12 ? 0 : 1]);
                break;
        }
    }
}
