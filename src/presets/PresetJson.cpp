// SPDX-License-Identifier: MIT
#include "presets/PresetJson.h"

#include <QJsonValue>
#include <cmath>
#include <limits>
#include <optional>

#include "rules/WordCaseNames.h"

namespace {

const QString nameKey = QStringLiteral("name");
const QString rulesKey = QStringLiteral("rules");

// One rule field: its key and how it is read and written.
struct TextField {
    const char* key;
    QString RenameRules::*field;
};
struct FlagField {
    const char* key;
    bool RenameRules::*field;
};
// The numbers read are checked against lowest and highest, both inclusive.
struct NumberField {
    const char* key;
    qint32 RenameRules::*field;
    qint32 lowest;
    qint32 highest;
};

// These tables drive both rulesFromJson and presetToJson, so each field listed here is read and
// written under the same key.
constexpr TextField textFields[] = {
    {"namePat", &RenameRules::namePat},
    {"extNamePat", &RenameRules::extNamePat},
    {"findStr", &RenameRules::findStr},
    {"replaceStr", &RenameRules::replaceStr},
};
constexpr FlagField flagFields[] = {
    {"matchCase", &RenameRules::matchCase},
    {"replaceOnce", &RenameRules::replaceOnce},
    {"withExtension", &RenameRules::withExtension},
    {"useRegex", &RenameRules::useRegex},
};
constexpr qint32 lowest32 = std::numeric_limits<qint32>::min();
constexpr qint32 highest32 = std::numeric_limits<qint32>::max();
// counterLen takes 1 to 10; the counter's start and step take any qint32.
constexpr NumberField numberFields[] = {
    {"counterStart", &RenameRules::counterStart, lowest32, highest32},
    {"counterStep", &RenameRules::counterStep, lowest32, highest32},
    {"counterLen", &RenameRules::counterLen, 1, 10},
};
const QString wordCaseKey = QStringLiteral("wordCase");

// JSON numbers are doubles: 3.0 gives 3, while 2.5, a counterLen of 11 or the text "3" give
// nothing; NaN fails the trunc test and infinities fail the range.
std::optional<qint32> wholeNumberIn(const QJsonValue& value, qint32 lowest, qint32 highest) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (std::trunc(number) != number || number < lowest || number > highest) {
        return std::nullopt;
    }
    return qint32(number);
}

// The rules in `object`; `problem` says why when a field cannot be read.
RenameRules rulesFromJson(const QJsonObject& object, QString& problem) {
    // Rules start at their defaults, and a field missing from the object keeps its default.
    RenameRules rules;
    // A refusal sets `problem` and returns fresh defaults, dropping every field already read, so
    // rules are never half read: with namePat valid and matchCase a number, namePat is thrown away
    // too.
    const auto refuse = [&problem](const char* key) {
        problem = QStringLiteral("规则 %1 的值无法识别").arg(QLatin1String(key));
        return RenameRules();
    };
    for (const TextField& field : textFields) {
        const QJsonValue value = object.value(QLatin1String(field.key));
        // Only an absent key is skipped; a present null is no string, bool or number and is
        // refused.
        if (value.isUndefined()) {
            continue;
        }
        if (!value.isString()) {
            return refuse(field.key);
        }
        rules.*field.field = value.toString();
    }
    for (const FlagField& field : flagFields) {
        const QJsonValue value = object.value(QLatin1String(field.key));
        if (value.isUndefined()) {
            continue;
        }
        if (!value.isBool()) {
            return refuse(field.key);
        }
        rules.*field.field = value.toBool();
    }
    for (const NumberField& field : numberFields) {
        const QJsonValue value = object.value(QLatin1String(field.key));
        if (value.isUndefined()) {
            continue;
        }
        const std::optional<qint32> number = wholeNumberIn(value, field.lowest, field.highest);
        if (!number) {
            return refuse(field.key);
        }
        rules.*field.field = *number;
    }
    // wordCase is stored by name; a name wordCaseFromName does not know refuses the rules, like
    // any other field.
    if (const QJsonValue value = object.value(wordCaseKey); !value.isUndefined()) {
        const std::optional<WordCase> mode = wordCaseFromName(value.toString());
        if (!mode) {
            return refuse("wordCase");
        }
        rules.wordCase = *mode;
    }
    return rules;
}

}  // namespace

QJsonObject presetToJson(const Preset& preset) {
    // Starting from the stored object keeps top-level fields this program does not know; only the
    // name is written over them.
    QJsonObject object = preset.stored;
    object.insert(nameKey, preset.name);
    // A preset this program cannot read keeps its rules as they were stored.
    if (!preset.problem.isEmpty()) {
        return object;
    }
    // Starting from the stored rules object keeps rule keys this program does not know, while each
    // known key gets the current value.
    QJsonObject rules = object.value(rulesKey).toObject();
    const RenameRules& from = preset.rules;
    for (const TextField& field : textFields) {
        rules.insert(QLatin1String(field.key), from.*field.field);
    }
    for (const FlagField& field : flagFields) {
        rules.insert(QLatin1String(field.key), from.*field.field);
    }
    for (const NumberField& field : numberFields) {
        rules.insert(QLatin1String(field.key), from.*field.field);
    }
    rules.insert(wordCaseKey, wordCaseName(from.wordCase));
    object.insert(rulesKey, rules);
    return object;
}

std::optional<Preset> presetFromJson(const QJsonObject& object) {
    const QJsonValue name = object.value(nameKey);
    // A name that is not a string, or is an empty string, makes the whole object no preset.
    if (!name.isString() || name.toString().isEmpty()) {
        return std::nullopt;
    }
    Preset preset;
    preset.name = name.toString();
    // stored keeps the object as read, its rules object included, for presetToJson to write back.
    preset.stored = object;
    const QJsonValue rules = object.value(rulesKey);
    // No rules key at all is no problem: the preset has the default rules.
    if (rules.isUndefined()) {
        return preset;
    }
    if (!rules.isObject()) {
        preset.problem = QStringLiteral("规则无法识别");
        return preset;
    }
    // When rulesFromJson refuses, the preset still comes back with default rules and its problem
    // set, so presetToJson writes its stored rules unchanged.
    preset.rules = rulesFromJson(rules.toObject(), preset.problem);
    return preset;
}

QString jsonProblem(const QJsonParseError& error) {
    // offset counts bytes into the data given to fromJson.
    return QStringLiteral("第 %1 个字节处：%2").arg(error.offset).arg(error.errorString());
}
