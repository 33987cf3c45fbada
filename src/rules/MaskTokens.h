// SPDX-License-Identifier: MIT
// A mask split into tokens: literal runs and bracket tokens such as <N>, <C>, <XYMD> or <N2-5>.
// A mask is split once per preview pass; each token is classified and a range token's numbers
// are read at that time, so expanding a mask for each entry does no parsing.
// Invariant: `text` of every token is non-empty; a literal run never begins with "<"; a bracket
// token ends with its first ">" unless it is an unterminated one at the end of the mask.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "filelist/MediaFields.h"
#include "rules/DatePattern.h"

// The numbers of a range token <N…> or <E…>, as written. Positions count from 1; a negative one
// counts from the end of the source text (-1 is its last character).
struct MaskRange {
    qint32 start = 0;
    bool hasEnd = false;  // the S-E form: `end` is the last position, included
    qint32 end = 0;
    qint32 length = 1;  // the S,L form's L, and 1 for the single-character form
};

struct MaskToken {
    enum class Kind : quint8 {
        Literal,  // the token itself
        Source,   // <N> or <E>: the whole source text
        Counter,  // <C>
        // The six date kinds may carry a format: <YMD:yyyy-MM-dd> (`pattern`).
        Date,          // <YMD>: today
        Time,          // <hms>: now
        ModifiedDate,  // <MYMD>: the file's last-write date
        ModifiedTime,  // <Mhms>
        TakenDate,     // <XYMD>: the date the photo was taken, else the last-write date
        TakenTime,     // <Xhms>
        Folder,        // <P>: the name of the folder that holds the file
        Field,         // <XArtist> …: a field the file holds (`field`)
        Range,         // <N…> or <E…>: part of the source text
        Nothing,       // any other bracket token, an unterminated one included
    };
    QString text;
    Kind kind = Kind::Literal;
    MaskRange range;                      // Range tokens only
    MediaField field = MediaField::Make;  // Field tokens only
    // The date kinds written with a format (<XYMD:yyyy年M月d日>): the moment as it writes it.
    std::shared_ptr<const DatePattern> pattern;
};

struct MaskTokens {
    QList<MaskToken> tokens;
    // Sum of the literal runs' lengths, so an expansion can reserve its result once.
    qsizetype literalLength = 0;

    QStringList texts() const;
    bool uses(MaskToken::Kind kind) const;
    // The fields its Field tokens use.
    MediaFieldSet fields() const;
};

// Splits `mask` into tokens: "<" starts a bracket token that runs to the next ">"; a ">" outside
// one is an ordinary character; an unmatched "<" makes a token of the rest of the mask. Date
// formats take their names of months, weekdays and AM/PM from `locale`.
MaskTokens SplitMask(const QString& mask, const QLocale& locale = QLocale());

// Which characters of `source` a range token picks: a part of it, possibly empty.
QStringView rangeOf(QStringView source, const MaskRange& range);
