// SPDX-License-Identifier: MIT
// Plain-mode find: "|"-separated alternatives and wildcard patterns with "*" and "?".
// Positions and lengths count UTF-16 code units; "?" matches one code unit. Without case
// sensitivity only the ASCII letters A-Z and a-z fold; every other character matches only itself.
//
// Meaning of a pattern: "?" matches exactly one character; "*" matches the shortest run of
// characters, possibly empty, after which the rest of the pattern matches; the leftmost match
// wins. Runs of stars count as one star; a leading star adds nothing to a search, and a trailing
// star adds nothing to a match, also at the very end of the text (IMG* matches a text ending in
// IMG). A pattern of stars only is the empty pattern, which matches the empty text at the start.
//
// The matcher is iterative and takes time proportional to text length times pattern length, so
// no pattern can recurse deeply or take exponential time.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The pieces of `text` between "|" characters, in order, without the empty ones. There is no
// escape for "|".
QStringList SplitAlternatives(const QString& text);

// Looks for `pattern` in `text` at or after `start` (a negative start counts as 0). On a match,
// sets `start` to where it begins and `end` to one past where it ends and returns true;
// otherwise leaves both as they are. A start at or beyond the end of the text never matches.
bool FindWildcard(QStringView text, QStringView pattern, qsizetype& start, qsizetype& end,
                  Qt::CaseSensitivity caseSensitivity);

// Whether `pattern` matches beginning exactly at `position` (a negative one counts as 0); on a
// match sets `end` to one past where the match ends. Nothing matches beyond the end of the text.
bool MatchWildcardAt(QStringView text, QStringView pattern, qsizetype position, qsizetype& end,
                     Qt::CaseSensitivity caseSensitivity);
