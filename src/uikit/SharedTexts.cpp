// SPDX-License-Identifier: MIT
#include "uikit/SharedTexts.h"

// These are fixed Chinese texts that stay the same whatever the locale, and none of them goes
// through a translator.
QString messageCaption() {
    return QStringLiteral("批量重命名");
}

QString okButtonText() {
    return QStringLiteral("确定");
}

QString cancelButtonText() {
    return QStringLiteral("取消");
}
