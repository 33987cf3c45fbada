// SPDX-License-Identifier: MIT
// Qt's own texts in Chinese: the file and folder choosers ("查看:", "选择", "取消"), the fields'
// context menus and the message boxes' buttons ("确定", "是", "否"). The window speaks Chinese
// whatever the locale, so Qt's parts of it must too.
#pragma once

class QCoreApplication;

// Loads Qt's Chinese translation (qtbase_zh_CN.qm, Debian package qt6-translations-l10n) into
// `app`; false when it is not installed, and Qt's texts stay English.
bool installQtChineseTexts(QCoreApplication& app);
