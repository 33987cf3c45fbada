// SPDX-License-Identifier: MIT
// A date format written by the user after a date placeholder's colon (<XYMD:yyyy年M月d日>), read
// once per pass and then written for entry after entry without parsing. The letters are Qt's
// date-time format letters:
//   yyyy yy       year in four or two digits
//   M MM MMM MMMM month as a number (with a leading zero for MM), short and long month name
//   d dd ddd dddd day as a number, short and long weekday name
//   H HH          hour 0-23;  h hh  hour 1-12 when the format holds AP or ap, else 0-23
//   m mm s ss     minute and second
//   AP ap         the locale's AM/PM text in upper or lower case
// A longer run of a letter is read as its longest form followed by the rest (ddddd = dddd d).
// Text in single quotes is written as it is ('' is one quote), and every other character,
// letters outside the list included, stands for itself. Names of months, weekdays and AM/PM
// come from the locale the pattern was read under (星期二 and 下午 under zh_CN).
#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class DatePattern {
public:
    DatePattern(QStringView pattern, const QLocale& locale);

    // Appends the moment of `stamp` (yyyyMMddhhmmss, as the entries keep dates) as the pattern
    // writes it; nothing for a stamp of 0 or less.
    void append(QString& out, qint64 stamp) const;
    // Characters a moment takes at most in this pattern, long names included.
    qsizetype maxLength() const { return maxLength_; }

private:
    enum class Field : quint8 {
        Literal,
        Year4,
        Year2,
        Month,
        Month2,
        MonthName,  // `names` holds the 12 names
        Day,
        Day2,
        WeekdayName,  // `names` holds the 7 names, Monday first
        Hour,
        Hour2,
        Hour12,
        Hour12Two,
        Minute,
        Minute2,
        Second,
        Second2,
        AmPm,  // `names` holds the AM and PM texts as written
    };
    struct Piece {
        Field field = Field::Literal;
        QString text;       // Literal only
        QStringList names;  // the name fields only
    };
    void addLiteral(QStringView text);

    QList<Piece> pieces_;
    qsizetype maxLength_ = 0;
};
