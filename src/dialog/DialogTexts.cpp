// SPDX-License-Identifier: MIT
#include "dialog/DialogTexts.h"

QString windowTitleText() {
    return QStringLiteral("批量重命名软件");
}

QString enterIntegerMessage() {
    return QStringLiteral("请输入一个整数。");
}

QString enterIntegerBetweenMessage(int min, int max) {
    return QStringLiteral("请输入一个 %1 至 %2 之间的整数。").arg(min).arg(max);
}

QString emptyListForRangeMessage() {
    return QStringLiteral("文件列表为空，无法选择文本范围");
}

QString renamingProgressText() {
    return QStringLiteral("正在重命名文件……");
}

QString undoingProgressText() {
    return QStringLiteral("正在撤销重命名……");
}

QStringList addFilesFilters() {
    return {QStringLiteral("所有文件(*.*)"), QStringLiteral("PDF文件(*.pdf)"),
            QStringLiteral("图纸(*.dwg;*.dwf)")};
}

QString filesFoundText(qsizetype found) {
    return QStringLiteral("已找到 %1 个文件").arg(found);
}

QString filesReadText(qsizetype done, qsizetype total) {
    return QStringLiteral("正在添加文件 %1 / %2").arg(done).arg(total);
}

QString datesUnreadMessage() {
    return QStringLiteral("拍摄日期未读取完，没有重命名任何文件。");
}

QString regexUnusableMessage(bool patternInvalid) {
    return QStringLiteral("正则表达式无法使用：") +
           (patternInvalid ? QStringLiteral("无法编译") : QStringLiteral("过于复杂"));
}
