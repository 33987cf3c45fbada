// SPDX-License-Identifier: MIT
#include "dialog/PresetTexts.h"

QString presetButtonText() {
    // The ampersand makes P the button's keyboard mnemonic.
    return QStringLiteral("预设(&P)");
}

QString presetNameLabel() {
    return QStringLiteral("预设名称:");
}

QString newPresetNameLabel() {
    return QStringLiteral("新的预设名称:");
}

QString replacePresetQuestion(const QString& name) {
    return QStringLiteral("已有名为“%1”的预设，是否替换？").arg(name);
}

QString deletePresetQuestion(const QString& name) {
    return QStringLiteral("是否删除预设“%1”？").arg(name);
}

QString presetUnusableMessage(const QString& name, const QString& problem) {
    // Both arguments are filled in one call, so a %2 inside the name is left as written rather
    // than replaced by the problem.
    return QStringLiteral("预设“%1”无法载入：%2。").arg(name, problem);
}
