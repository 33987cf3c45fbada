// SPDX-License-Identifier: MIT
// Regular-expression replace with std::wregex. Lower state limit than the library's default
// (100,000): the engine's recursion along a chain of states that consume nothing is not
// guarded, so the limit keeps such chains well inside the stack margin below. The limit only
// affects this file's instantiations, whose traits type is private to it.
#define _GLIBCXX_REGEX_STATE_LIMIT 10000  // NOLINT(bugprone-reserved-identifier): libstdc++ setting

#include "rules/RegexReplacer.h"

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <locale>
#include <regex>
#include <string>
#include <variant>

namespace {

wchar_t foldAscii(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c;
}

// Case-insensitive matching folds the ASCII letters only: É does not match é. Single characters
// fold through translate_nocase, ranges through the classic locale's ctype (ASCII only as
// well), and back-references compare their transformed texts, folded only when case is ignored.
template <bool ignoreCase>
struct AsciiFoldingTraits : std::regex_traits<wchar_t> {
    wchar_t translate_nocase(wchar_t c) const { return foldAscii(c); }

    template <typename Iterator>
    string_type transform(Iterator first, Iterator last) const {
        string_type text(first, last);
        if constexpr (ignoreCase) {
            std::transform(text.begin(), text.end(), text.begin(), foldAscii);
        }
        return text;
    }
};

using CaseSensitiveRegex = std::basic_regex<wchar_t, AsciiFoldingTraits<false>>;
using CaseInsensitiveRegex = std::basic_regex<wchar_t, AsciiFoldingTraits<true>>;

// Engine steps (iterator moves, reads, compares and copies) one replace may take: a pattern
// with two nested unbounded repeats still passes over a 255-character name, and a runaway
// pattern gives up within about a second.
constexpr qint64 stepBudget = 40'000'000;
// Engine steps all the replaces of one pass may take together, some hundred million a second: a
// usual pattern takes a few hundred steps a name ((\w+)_(\d+) on camera names some 900, 90
// million for 100,000 names); past this a pass ends within about a second whatever the pattern
// and the names.
constexpr qint64 passStepBudget = 120'000'000;
// Stack kept free below the deepest engine frame, for the chains of states between two checks.
constexpr std::uintptr_t minStackMargin = 1u << 20;

std::uintptr_t currentFrame() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// Lowest address the engine may recurse to on the calling thread.
std::uintptr_t stackFloorOfThisThread() {
    pthread_attr_t attributes;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstack(&attributes, &low, &size);
        pthread_attr_destroy(&attributes);
    }
    const std::uintptr_t here = currentFrame();
    const auto bottom = reinterpret_cast<std::uintptr_t>(low);
    if (low == nullptr || here < bottom || here - bottom > size) {
        return here > minStackMargin ? here - minStackMargin : 0;  // unknown stack: stay shallow
    }
    return bottom + std::max<std::uintptr_t>(minStackMargin, size / 4);
}

// What one replace may still spend.
struct SearchGuard {
    qint64 stepsLeft;
    std::uintptr_t stackFloor;
};

// Iterator over the searched text that counts the engine's steps and watches its stack depth;
// it raises the engine's own errors, error_complexity and error_stack, when a limit is reached.
class GuardedIterator {
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = wchar_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const wchar_t*;
    using reference = const wchar_t&;

    GuardedIterator() = default;
    GuardedIterator(const wchar_t* position, SearchGuard* guard)
        : position_(position), guard_(guard) {}
    // Copies count too: a lookahead copies the engine's state without moving through the text.
    GuardedIterator(const GuardedIterator& other)
        : position_(other.position_), guard_(other.guard_) {
        step();
    }
    // Two pointers are copied, so assigning an iterator to itself is harmless.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    GuardedIterator& operator=(const GuardedIterator& other) {
        position_ = other.position_;
        guard_ = other.guard_;
        step();
        return *this;
    }

    const wchar_t* position() const { return position_; }

    reference operator*() const {
        step();
        return *position_;
    }
    pointer operator->() const { return &**this; }
    GuardedIterator& operator++() {
        step();
        ++position_;
        return *this;
    }
    GuardedIterator operator++(int) {
        GuardedIterator old = *this;
        ++*this;
        return old;
    }
    GuardedIterator& operator--() {
        step();
        --position_;
        return *this;
    }
    GuardedIterator operator--(int) {
        GuardedIterator old = *this;
        --*this;
        return old;
    }
    friend bool operator==(const GuardedIterator& a, const GuardedIterator& b) {
        a.step();
        return a.position_ == b.position_;
    }

private:
    void step() const {
        if (guard_ == nullptr) {
            return;  // an unset iterator inside the engine's bookkeeping
        }
        if (--guard_->stepsLeft < 0) {
            throw std::regex_error(std::regex_constants::error_complexity);
        }
        if (currentFrame() < guard_->stackFloor) {
            throw std::regex_error(std::regex_constants::error_stack);
        }
    }

    const wchar_t* position_ = nullptr;
    SearchGuard* guard_ = nullptr;
};

bool isHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// UTF-16 to one wchar_t per character. A lone surrogate is kept as its own value, so every
// text comes back exactly as it went in.
std::wstring toWide(QStringView text) {
    std::wstring result;
    result.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text[i].unicode();
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1].unicode())) {
            result.push_back(wchar_t(QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode())));
            ++i;
        } else {
            result.push_back(wchar_t(c));
        }
    }
    return result;
}

void appendUtf16(QString& out, const wchar_t* first, const wchar_t* last) {
    for (; first != last; ++first) {
        const char32_t c = char32_t(*first);
        if (c > 0xFFFF && c <= 0x10FFFF) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else if (c <= 0xFFFF) {
            out.append(QChar(char16_t(c)));
        } else {
            out.append(QChar(QChar::ReplacementCharacter));  // no UTF-16 text gives such a value
        }
    }
}

// Appends the replacement `format` for `match` with the ECMAScript rules: $$ is a dollar sign,
// $& the match, $` the text from `prefixBegin` (the end of the previous match) to the match,
// $' the rest of the text, $n and $nn a numbered group (nothing for a group that does not
// exist or did not take part); any other dollar sign is kept as it is.
void appendFormatted(std::wstring& out, const std::wstring& format,
                     const std::match_results<GuardedIterator>& match, const wchar_t* prefixBegin,
                     const wchar_t* textEnd) {
    auto appendGroup = [&](size_t index) {
        if (index < match.size() && match[index].matched) {
            out.append(match[index].first.position(), match[index].second.position());
        }
    };
    auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    const size_t size = format.size();
    for (size_t i = 0; i < size; ++i) {
        const wchar_t c = format[i];
        if (c != L'$' || i + 1 == size) {
            out.push_back(c);
            continue;
        }
        const wchar_t next = format[i + 1];
        if (next == L'$') {
            out.push_back(L'$');
            ++i;
        } else if (next == L'&') {
            appendGroup(0);
            ++i;
        } else if (next == L'`') {
            out.append(prefixBegin, match[0].first.position());
            ++i;
        } else if (next == L'\'') {
            out.append(match[0].second.position(), textEnd);
            ++i;
        } else if (isDigit(next)) {
            size_t index = size_t(next - L'0');
            ++i;
            if (i + 1 < size && isDigit(format[i + 1])) {
                index = index * 10 + size_t(format[i + 1] - L'0');
                ++i;
            }
            appendGroup(index);
        } else {
            out.push_back(L'$');
        }
    }
}

// Replaces the matches of `regex` in [begin, end) by `format`, appending to `out`; false when the
// engine gave up, with its reason in `errorText`. The loop of std::regex_replace over
// std::regex_iterator, written out so that the guard's exceptions only leave calls that may throw.
// A result that grows past `maxLength` characters stops there and sets `grewTooLong`.
template <typename Regex>
bool replaceMatches(const Regex& regex, const wchar_t* begin, const wchar_t* end,
                    const std::wstring& format, bool replaceOnce, SearchGuard& guard,
                    std::size_t maxLength, std::wstring& out, bool& grewTooLong,
                    QString& errorText) {
    const GuardedIterator last(end, &guard);
    const wchar_t* copied = begin;  // the text before this is in `out`
    // A search after the first character may look at the character before it (for \b).
    auto flagsFrom = [begin](const wchar_t* searchFrom) {
        return searchFrom == begin ? std::regex_constants::match_default
                                   : std::regex_constants::match_prev_avail;
    };
    std::match_results<GuardedIterator> match;
    auto replaceMatch = [&] {
        out.append(copied, match[0].first.position());
        appendFormatted(out, format, match, copied, end);
        copied = match[0].second.position();
    };
    try {
        const wchar_t* searchFrom = begin;
        while (std::regex_search(GuardedIterator(searchFrom, &guard), last, match, regex,
                                 flagsFrom(searchFrom))) {
            const bool empty = match[0].first.position() == match[0].second.position();
            replaceMatch();
            if (out.size() > maxLength) {
                out.resize(maxLength);
                grewTooLong = true;
                return true;
            }
            if (replaceOnce) {
                break;
            }
            searchFrom = copied;
            if (!empty) {
                continue;
            }
            // After an empty match, a non-empty one at the same place comes first; otherwise
            // the search goes on one character further.
            if (searchFrom == end) {
                break;
            }
            if (std::regex_search(GuardedIterator(searchFrom, &guard), last, match, regex,
                                  flagsFrom(searchFrom) | std::regex_constants::match_not_null |
                                      std::regex_constants::match_continuous)) {
                replaceMatch();
                if (out.size() > maxLength) {
                    out.resize(maxLength);
                    grewTooLong = true;
                    return true;
                }
                searchFrom = copied;
            } else {
                ++searchFrom;
            }
        }
    } catch (const std::regex_error& error) {
        errorText = QString::fromLocal8Bit(error.what());
        return false;  // too many steps or too deep
    }
    out.append(copied, end);
    return true;
}

}  // namespace

struct RegexReplacer::Compiled {
    std::variant<CaseSensitiveRegex, CaseInsensitiveRegex> regex;
    std::wstring format;
    bool replaceOnce = false;
    pthread_t thread;               // the thread whose stack floor is known
    std::uintptr_t stackFloor = 0;  // of `thread`
};

RegexReplacer::RegexReplacer(const QString& pattern, const QString& format, bool matchCase,
                             bool replaceOnce)
    : passStepsLeft_(passStepBudget) {
    if (pattern.size() > maxPatternLength) {
        errorText_ = QStringLiteral("longer than %1 characters").arg(maxPatternLength);
        return;
    }
    auto compiled = std::make_unique<Compiled>();
    compiled->format = toWide(format);
    compiled->replaceOnce = replaceOnce;
    compiled->thread = pthread_self();
    compiled->stackFloor = stackFloorOfThisThread();
    if (matchCase) {
        compiled->regex.emplace<CaseSensitiveRegex>();
    } else {
        compiled->regex.emplace<CaseInsensitiveRegex>();
    }
    const std::wstring widePattern = toWide(pattern);
    try {
        std::visit(
            [&](auto& regex) {
                auto flags = std::regex_constants::ECMAScript;
                if (!matchCase) {
                    flags |= std::regex_constants::icase;
                }
                regex.imbue(std::locale::classic());
                regex.assign(widePattern, flags);
            },
            compiled->regex);
    } catch (const std::regex_error& error) {
        errorText_ = QString::fromLocal8Bit(error.what());
        return;  // an invalid pattern: the replacer stays invalid
    }
    compiled_ = std::move(compiled);
}

RegexReplacer::~RegexReplacer() = default;
RegexReplacer::RegexReplacer(RegexReplacer&&) noexcept = default;
RegexReplacer& RegexReplacer::operator=(RegexReplacer&&) noexcept = default;

bool RegexReplacer::isValid() const {
    return compiled_ != nullptr;
}

std::optional<QString> RegexReplacer::replace(QStringView text, qsizetype maxLength,
                                              bool* grewTooLong) const {
    if (!compiled_) {
        return std::nullopt;
    }
    if (text.size() > maxTextLength) {
        return text.toString();
    }
    const std::wstring wide = toWide(text);
    const qint64 budget = std::min(stepBudget, passStepsLeft_);
    SearchGuard guard{budget, pthread_equal(pthread_self(), compiled_->thread)
                                  ? compiled_->stackFloor
                                  : stackFloorOfThisThread()};
    std::wstring out;
    out.reserve(wide.size() + compiled_->format.size());
    bool cut = false;
    const bool replaced = std::visit(
        [&](const auto& regex) {
            return replaceMatches(regex, wide.data(), wide.data() + wide.size(), compiled_->format,
                                  compiled_->replaceOnce, guard, std::size_t(maxLength), out, cut,
                                  errorText_);
        },
        compiled_->regex);
    passStepsLeft_ -= budget - std::max<qint64>(guard.stepsLeft, 0);
    if (!replaced) {
        return std::nullopt;
    }
    if (grewTooLong != nullptr) {
        *grewTooLong = cut;
    }
    QString result;
    result.reserve(qsizetype(out.size()));
    appendUtf16(result, out.data(), out.data() + out.size());
    return result;
}
