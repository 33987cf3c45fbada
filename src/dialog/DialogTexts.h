// SPDX-License-Identifier: MIT
// The main window's own texts that appear in more than one place or come from code: the title
// and its messages. Control captions live where the controls are made; progress labels in
// progress/ProgressTexts.h; the texts that the range picker shows too in uikit/SharedTexts.h.
#pragma once

#include <QString>

QString windowTitleText();  // "批量重命名软件"
QString enterIntegerMessage();
// "请输入一个 %1 至 %2 之间的整数。" with the bounds filled in.
QString enterIntegerBetweenMessage(int min, int max);
QString emptyListForRangeMessage();
// Said when the start button finds the find pattern unusable ("正则表达式无法使用：…"):
// `patternInvalid`, it does not compile; otherwise the engine gave up on it.
QString regexUnusableMessage(bool patternInvalid);
// Said when the start button's reading of the dates the masks use was cancelled: nothing is
// renamed with a date that was not read.
QString datesUnreadMessage();
