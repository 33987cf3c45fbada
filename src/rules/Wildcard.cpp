// SPDX-License-Identifier: MIT
// Wildcard matching, iterative. A pattern is a sequence of star-free segments separated by star
// runs. Searching each segment at its leftmost place after the previous one gives exactly the
// "shortest star run, leftmost match" meaning: if a later segment cannot be found after the
// leftmost place of an earlier one, it cannot be found after any later place either.
#include "rules/Wildcard.h"

namespace {

constexpr char16_t star = u'*';
constexpr char16_t anyChar = u'?';

bool isAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
char16_t foldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

class Matcher {
public:
    Matcher(QStringView text, QStringView pattern, Qt::CaseSensitivity caseSensitivity)
        : text_(text), pattern_(pattern), foldCase_(caseSensitivity == Qt::CaseInsensitive) {}

    qsizetype skipStars(qsizetype j) const {
        while (j < pattern_.size() && pattern_[j] == star) {
            ++j;
        }
        return j;
    }

    qsizetype segmentEnd(qsizetype j) const {
        while (j < pattern_.size() && pattern_[j] != star) {
            ++j;
        }
        return j;
    }

    bool sameChar(char16_t patternChar, char16_t textChar) const {
        if (patternChar == anyChar || patternChar == textChar) {
            return true;
        }
        return foldCase_ && foldAscii(patternChar) == foldAscii(textChar);
    }

    // Whether pattern[from, to) (no star in it) matches the text at `position`.
    bool segmentAt(qsizetype from, qsizetype to, qsizetype position) const {
        if (position + (to - from) > text_.size()) {
            return false;
        }
        for (qsizetype j = from; j < to; ++j, ++position) {
            if (!sameChar(pattern_[j].unicode(), text_[position].unicode())) {
                return false;
            }
        }
        return true;
    }

    // Leftmost position at or after `position` where pattern[from, to) matches, or -1.
    // Candidates are found by the segment's first character alone; only they are compared.
    qsizetype findSegment(qsizetype from, qsizetype to, qsizetype position) const {
        const qsizetype last = text_.size() - (to - from);
        const char16_t first = pattern_[from].unicode();
        if (first == anyChar) {
            for (; position <= last; ++position) {
                if (segmentAt(from, to, position)) {
                    return position;
                }
            }
            return -1;
        }
        const bool foldFirst = foldCase_ && isAsciiLetter(first);
        const char16_t lowerFirst = foldAscii(first);
        const QStringView candidates = text_.first(std::max<qsizetype>(last + 1, 0));
        while (position <= last) {
            if (foldFirst) {
                while (position <= last &&
                       foldAscii(candidates[position].unicode()) != lowerFirst) {
                    ++position;
                }
            } else {
                position = candidates.indexOf(QChar(first), position);
            }
            if (position < 0 || position > last) {
                return -1;
            }
            if (segmentAt(from + 1, to, position + 1)) {
                return position;
            }
            ++position;
        }
        return -1;
    }

    // Matches the rest of the pattern, which follows a star, somewhere at or after `position`.
    // `j` is the first pattern index after the star run.
    bool matchAfterStar(qsizetype j, qsizetype position, qsizetype& end) const {
        while (j < pattern_.size()) {
            const qsizetype to = segmentEnd(j);
            const qsizetype found = findSegment(j, to, position);
            if (found < 0) {
                return false;
            }
            position = found + (to - j);
            j = skipStars(to);
        }
        // The pattern is used up, or only a trailing star was left: it matches the empty text.
        end = position;
        return true;
    }

    bool matchAt(qsizetype position, qsizetype& end) const {
        const qsizetype to = segmentEnd(0);
        if (!segmentAt(0, to, position)) {
            return false;
        }
        if (to == pattern_.size()) {
            end = position + to;
            return true;
        }
        return matchAfterStar(skipStars(to), position + to, end);
    }

    bool find(qsizetype& start, qsizetype& end) const {
        const qsizetype from = std::max<qsizetype>(start, 0);
        if (from >= text_.size()) {
            return false;
        }
        const qsizetype j = skipStars(0);  // a leading star adds nothing to a search
        if (j == pattern_.size()) {
            start = end = from;  // the empty pattern matches the empty text at the start
            return true;
        }
        const qsizetype to = segmentEnd(j);
        const qsizetype found = findSegment(j, to, from);
        if (found < 0) {
            return false;
        }
        qsizetype matchEnd = found + (to - j);
        if (to < pattern_.size() && !matchAfterStar(skipStars(to), matchEnd, matchEnd)) {
            return false;
        }
        start = found;
        end = matchEnd;
        return true;
    }

private:
    QStringView text_;
    QStringView pattern_;
    bool foldCase_;
};

}  // namespace

QStringList SplitAlternatives(const QString& text) {
    return text.split(u'|', Qt::SkipEmptyParts);
}

bool FindWildcard(QStringView text, QStringView pattern, qsizetype& start, qsizetype& end,
                  Qt::CaseSensitivity caseSensitivity) {
    return Matcher(text, pattern, caseSensitivity).find(start, end);
}

bool MatchWildcardAt(QStringView text, QStringView pattern, qsizetype position, qsizetype& end,
                     Qt::CaseSensitivity caseSensitivity) {
    position = std::max<qsizetype>(position, 0);
    if (position > text.size()) {
        return false;
    }
    return Matcher(text, pattern, caseSensitivity).matchAt(position, end);
}
