// SPDX-License-Identifier: MIT
#include "dialog/DialogTexts.h"

QString windowTitleText() {
    return QStringLiteral("批量重命名软件");
}

QString enterIntegerMessage() {
    return QStringLiteral("请输入一个整数。");
}

QString enterIntegerBetweenMessage(int min, int max) {
    // Each arg() fills the lowest-numbered marker still left, so min goes into %1 and max into %2:
    // bounds 1 and 10 give "请输入一个 1 至 10 之间的整数。".
    return QStringLiteral("请输入一个 %1 至 %2 之间的整数。").arg(min).arg(max);
}

QString emptyListForRangeMessage() {
    return QStringLiteral("文件列表为空，无法选择文本范围");
}

QString datesUnreadMessage() {
    return QStringLiteral("拍摄日期未读取完，没有重命名任何文件。");
}

QString regexUnusableMessage(bool patternInvalid) {
    // The cause follows the colon: patternInvalid true appends 无法编译, false appends 过于复杂.
    return QStringLiteral("正则表达式无法使用：") +
           (patternInvalid ? QStringLiteral("无法编译") : QStringLiteral("过于复杂"));
}
