// SPDX-License-Identifier: MIT
// The record of the last rename run that renamed anything: for every file the run moved, where
// it is now -> where it was. Ordered by plain UTF-16 code-unit comparison of the current path,
// which is the order undo works in. It holds only moves that completed.
#pragma once

#include <QMap>
#include <QString>

using UndoJournal = QMap<QString, QString>;
