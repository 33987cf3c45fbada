// Find and replace for one new name at a time, in plain mode (wildcard alternatives) or in
// regular-expression mode. Built once per preview pass from the rule set: the alternatives are
// split and the pattern compiled once, then apply() runs for every name of the list.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "rules/RenameRules.h"

class RegexReplacer;

class FindReplacer {
public:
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

    // Rewrites `newName`. Returns false when the regular-expression engine gave up on it; the
    // name is then left as it was and the caller ends the pass, leaving the later names alone.
    bool apply(QString& newName) const;

private:
    struct Alternative {
        QString pattern;
        QString replacement;
        qsizetype shortestMatch;  // length of the shortest text the pattern can match
    };

    bool applyPlain(QString& newName) const;
    bool applyRegex(QString& newName) const;
    void replaceInPlace(QString& newName, qsizetype limit, const Alternative& alternative,
                        qsizetype start, qsizetype end) const;
    void replaceIntoCopy(QString& newName, qsizetype limit, const Alternative& alternative,
                         qsizetype start, qsizetype end) const;
    bool stopsAfter(qsizetype matchStart, qsizetype matchEnd) const;

    QList<Alternative> alternatives_;
    std::unique_ptr<RegexReplacer> regex_;
    bool active_ = false;
    bool replaceOnce_ = false;
    bool withExtension_ = true;
    Qt::CaseSensitivity caseSensitivity_ = Qt::CaseInsensitive;
};
