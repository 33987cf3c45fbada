// SPDX-License-Identifier: MIT
// The main window's own texts that appear in more than one place or come from code: validation
// messages, progress labels and the add-files filters. Control captions live where the controls
// are made; the texts that the range picker shows too are in uikit/SharedTexts.h.
#pragma once

#include <QString>
#include <QStringList>

QString windowTitleText();  // "批量重命名软件"
QString enterIntegerMessage();
// "请输入一个 %1 至 %2 之间的整数。" with the bounds filled in.
QString enterIntegerBetweenMessage(int min, int max);
QString emptyListForRangeMessage();
// The labels of the progress dialogs of a run and of an undo.
QString renamingProgressText();
QString undoingProgressText();
// Said when the start button finds the find pattern unusable ("正则表达式无法使用：…"):
// `patternInvalid`, it does not compile; otherwise the engine gave up on it.
QString regexUnusableMessage(bool patternInvalid);
// Said when the start button's reading of the dates the masks use was cancelled: nothing is
// renamed with a date that was not read.
QString datesUnreadMessage();
// The filters of the add-files chooser; the first is selected.
QStringList addFilesFilters();
// The progress window of long additions to the list.
QString filesFoundText(qsizetype found);
QString filesReadText(qsizetype done, qsizetype total);
