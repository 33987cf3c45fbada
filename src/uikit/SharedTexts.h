// SPDX-License-Identifier: MIT
// The texts that the main window and the range picker both show: the caption of their message
// boxes and small windows, and the captions of the OK and Cancel buttons.
#pragma once

#include <QString>

QString messageCaption();    // "批量重命名"
QString okButtonText();      // "确定"
QString cancelButtonText();  // "取消"
