// SPDX-License-Identifier: MIT
// Find and replace for one new name at a time, in plain mode (wildcard alternatives) or in
// regular-expression mode. Built once per preview pass from the rule set: the alternatives are
// split and the pattern compiled once, then apply() runs for every name of the list.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "rules/RenameRules.h"

class RegexReplacer;

// What became of one name.
enum class FindResult {
    Done,         // rewritten (or nothing matched)
    GaveUp,       // the regular-expression engine gave up: the name is as it was
    GrewTooLong,  // the replacements made it longer than FindReplacer::maxNameLength: cut there
};

class FindReplacer {
public:
    // A name that grows past this many UTF-16 units while it is rewritten stops growing there:
    // no file system takes a name a sixteenth as long, and a replacement that multiplies the
    // name must not take the memory and time of building all of it.
    static constexpr qsizetype maxNameLength = 4096;

    explicit FindReplacer(const RenameRules& rules);
    ~FindReplacer();
    FindReplacer(FindReplacer&&) noexcept;
    FindReplacer& operator=(FindReplacer&&) noexcept;

    // False when there is nothing to do: an empty find text, one made only of "|", or a regular
    // expression that does not compile. The names then stay as the masks made them.
    bool isActive() const;
    // In regular-expression mode: the engine's reason why the pattern did not compile, or why
    // it gave up on the last name that apply() could not rewrite; empty otherwise.
    QString errorText() const;

    // Rewrites `newName`. When the regular-expression engine gave up on it, the name is left as
    // it was and the caller ends the find and replace of the pass, leaving the later names alone.
    FindResult apply(QString& newName) const;

private:
    struct Alternative {
        QString pattern;
        QString replacement;
        qsizetype shortestMatch;  // length of the shortest text the pattern can match
    };

    FindResult applyPlain(QString& newName) const;
    FindResult applyRegex(QString& newName) const;
    void replaceInPlace(QString& newName, qsizetype limit, const Alternative& alternative,
                        qsizetype start, qsizetype end) const;
    // Returns false when the name grew past maxNameLength and was cut there.
    bool replaceIntoCopy(QString& newName, qsizetype limit, const Alternative& alternative,
                         qsizetype start, qsizetype end) const;
    bool stopsAfter(qsizetype matchStart, qsizetype matchEnd) const;

    QList<Alternative> alternatives_;
    std::unique_ptr<RegexReplacer> regex_;
    bool active_ = false;
    bool replaceOnce_ = false;
    bool withExtension_ = true;
    Qt::CaseSensitivity caseSensitivity_ = Qt::CaseInsensitive;
};
