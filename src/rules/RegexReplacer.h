// SPDX-License-Identifier: MIT
// Regular-expression replace over whole Unicode characters: the ECMAScript grammar of std::wregex
// (32-bit wchar_t, a surrogate pair is one character), the ECMAScript replacement rules ($&, $1 to
// $99, $`, $', $$), and case-insensitive matching that folds the ASCII letters only.
// The engine backtracks recursively, so every search runs under a step budget and a stack guard:
// a pattern that would take too long or too deep ends with an error instead of hanging or
// crashing the program. A replacer serves one preview pass, whose replaces share a budget of
// their own as well, so that a pattern that is slow on every name cannot hold up the pass.
// No engine exception leaves this class.
#pragma once

#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

class RegexReplacer {
public:
    // Texts longer than this are left as they are: no file name is that long, and the engine's
    // recursion grows with the text.
    static constexpr qsizetype maxTextLength = 1024;
    // Longer patterns are refused: compiling recurses once per nesting level.
    static constexpr qsizetype maxPatternLength = 1024;
    // Results stop growing past this many characters unless a caller says otherwise.
    static constexpr qsizetype maxResultLength = 4 * maxTextLength;

    // Compiles `pattern` once; `format` is the replacement, used as it is.
    RegexReplacer(const QString& pattern, const QString& format, bool matchCase, bool replaceOnce);
    ~RegexReplacer();
    RegexReplacer(RegexReplacer&&) noexcept;
    RegexReplacer& operator=(RegexReplacer&&) noexcept;

    // False when the pattern did not compile.
    bool isValid() const;
    // The engine's reason why the pattern did not compile, or why it gave up on the last text
    // that replace() could not finish; empty otherwise.
    QString errorText() const { return errorText_; }

    // `text` with the matches replaced (only the first one with replaceOnce), or `text` itself
    // when it is longer than maxTextLength; nothing when the engine gave up on it (too many
    // steps for this text or for the pass, or too deep). A result that grows past `maxLength`
    // characters stops there: `grewTooLong` is then set and the result is cut short.
    std::optional<QString> replace(QStringView text, qsizetype maxLength = maxResultLength,
                                   bool* grewTooLong = nullptr) const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled_;
    mutable QString errorText_;
    mutable qint64 passStepsLeft_;
};
