// SPDX-License-Identifier: MIT
// Find and replace on one name. Plain mode runs the alternatives in order, each on the name the
// ones before it left; regular-expression mode runs one replace.
#include "rules/FindReplacer.h"

#include <algorithm>
#include <cstring>

#include "rules/ClearMarker.h"
#include "rules/RegexReplacer.h"
#include "rules/Wildcard.h"

namespace {

// Length of the part of `name` that find and replace may change: all of it, or without the
// extension (from the last ".") when the extension is left alone.
qsizetype searchedLength(const QString& name, bool withExtension) {
    if (withExtension) {
        return name.size();
    }
    const qsizetype dot = name.lastIndexOf(QChar(u'.'));
    return dot < 0 ? name.size() : dot;
}

// Moves data[from, to) down to `target` (target <= from; the ranges may overlap).
void moveChars(QChar* data, qsizetype from, qsizetype to, qsizetype target) {
    std::memmove(data + target, data + from, size_t(to - from) * sizeof(QChar));
}

QString replacementText(const QString& text) {
    return text == clearMarker ? QString() : text;
}

}  // namespace

FindReplacer::FindReplacer(const RenameRules& rules)
    : replaceOnce_(rules.replaceOnce),
      withExtension_(rules.withExtension),
      caseSensitivity_(rules.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) {
    if (rules.findStr.isEmpty()) {
        return;
    }
    if (rules.useRegex) {
        // The whole replacement is one format: "|" in it is an ordinary character.
        regex_ = std::make_unique<RegexReplacer>(rules.findStr, replacementText(rules.replaceStr),
                                                 rules.matchCase, rules.replaceOnce);
        active_ = regex_->isValid();
        return;
    }
    const QStringList finds = SplitAlternatives(rules.findStr);
    const QStringList replacements = SplitAlternatives(rules.replaceStr);
    alternatives_.reserve(finds.size());
    for (qsizetype i = 0; i < finds.size(); ++i) {
        // One replacement serves every alternative; otherwise they pair up by position and an
        // alternative without a partner deletes its matches.
        QString replacement;
        if (replacements.size() == 1) {
            replacement = replacements.front();
        } else if (i < replacements.size()) {
            replacement = replacements[i];
        }
        // Each "?" and each other character but "*" takes exactly one character of the name.
        const qsizetype shortestMatch = finds[i].size() - finds[i].count(u'*');
        alternatives_.append({finds[i], replacementText(replacement), shortestMatch});
    }
    active_ = !alternatives_.isEmpty();
}

FindReplacer::~FindReplacer() = default;
FindReplacer::FindReplacer(FindReplacer&&) noexcept = default;
FindReplacer& FindReplacer::operator=(FindReplacer&&) noexcept = default;

QString FindReplacer::errorText() const {
    return regex_ ? regex_->errorText() : QString();
}

bool FindReplacer::isActive() const {
    return active_;
}

FindResult FindReplacer::apply(QString& newName) const {
    if (!active_) {
        return FindResult::Done;
    }
    return regex_ ? applyRegex(newName) : applyPlain(newName);
}

FindResult FindReplacer::applyPlain(QString& newName) const {
    for (const Alternative& alternative : alternatives_) {
        const qsizetype limit = searchedLength(newName, withExtension_);
        qsizetype start = 0;
        qsizetype end = 0;
        if (!FindWildcard(QStringView(newName).first(limit), alternative.pattern, start, end,
                          caseSensitivity_)) {
            continue;  // no match: the name is not copied
        }
        if (alternative.replacement.size() <= alternative.shortestMatch) {
            replaceInPlace(newName, limit, alternative, start, end);
        } else if (!replaceIntoCopy(newName, limit, alternative, start, end)) {
            return FindResult::GrewTooLong;
        }
    }
    return FindResult::Done;
}

// Every match is at least as long as the replacement, so the rewritten text never overtakes
// the text still to be searched: the name is rewritten in its own buffer.
void FindReplacer::replaceInPlace(QString& newName, qsizetype limit, const Alternative& alternative,
                                  qsizetype start, qsizetype end) const {
    QChar* const data = newName.data();
    const QStringView searched(data, limit);  // after data(): the buffer no longer moves
    const qsizetype replacementSize = alternative.replacement.size();
    qsizetype written = start;
    qsizetype copied = start;
    while (true) {
        moveChars(data, copied, start, written);
        written += start - copied;
        std::copy_n(alternative.replacement.constData(), replacementSize, data + written);
        written += replacementSize;
        copied = end;
        if (stopsAfter(start, end)) {
            break;
        }
        start = end;
        if (!FindWildcard(searched, alternative.pattern, start, end, caseSensitivity_)) {
            break;
        }
    }
    const qsizetype size = newName.size();
    moveChars(data, copied, size, written);  // the rest and the extension part
    newName.truncate(written + (size - copied));
}

bool FindReplacer::replaceIntoCopy(QString& newName, qsizetype limit,
                                   const Alternative& alternative, qsizetype start,
                                   qsizetype end) const {
    const QStringView searched = QStringView(newName).first(limit);
    QString result;
    result.reserve(newName.size() + 2 * alternative.replacement.size());
    qsizetype copied = 0;
    while (true) {
        result.append(searched.sliced(copied, start - copied));
        result.append(alternative.replacement);
        if (result.size() > maxNameLength) {
            result.truncate(maxNameLength);
            newName = std::move(result);
            return false;
        }
        copied = end;
        if (stopsAfter(start, end)) {
            break;
        }
        start = end;
        if (!FindWildcard(searched, alternative.pattern, start, end, caseSensitivity_)) {
            break;
        }
    }
    result.append(QStringView(newName).sliced(copied));  // the rest and the extension part
    newName = std::move(result);
    return true;
}

bool FindReplacer::stopsAfter(qsizetype matchStart, qsizetype matchEnd) const {
    // An alternative of stars only matches the empty text: it is replaced once, in front of the
    // name, and the scan stops there instead of matching the same place again and again.
    return replaceOnce_ || matchEnd == matchStart;
}

FindResult FindReplacer::applyRegex(QString& newName) const {
    const qsizetype searched = searchedLength(newName, withExtension_);
    bool grewTooLong = false;
    std::optional<QString> replaced =
        regex_->replace(QStringView(newName).first(searched), maxNameLength, &grewTooLong);
    if (!replaced) {
        return FindResult::GaveUp;
    }
    if (grewTooLong) {
        newName = replaced->left(maxNameLength);
        return FindResult::GrewTooLong;
    }
    replaced->append(QStringView(newName).sliced(searched));
    newName = std::move(*replaced);
    return FindResult::Done;
}
