// SPDX-License-Identifier: MIT
#include "progress/ProgressTexts.h"

QString renamingProgressText() {
    return QStringLiteral("正在重命名文件……");
}

QString undoingProgressText() {
    return QStringLiteral("正在撤销重命名……");
}

// The count fills %1, for example "已找到 42 个文件".
QString filesFoundText(qsizetype found) {
    return QStringLiteral("已找到 %1 个文件").arg(found);
}

// The chained arg calls fill %1 with done and %2 with total: "正在添加文件 40 / 100".
QString filesReadText(qsizetype done, qsizetype total) {
    return QStringLiteral("正在添加文件 %1 / %2").arg(done).arg(total);
}
