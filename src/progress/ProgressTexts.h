// SPDX-License-Identifier: MIT
// The labels of the progress windows: a run, an undo, and long additions to the list.
#pragma once

#include <QString>

QString renamingProgressText();
QString undoingProgressText();
// The progress window of long additions to the list: files found by a folder scan, then files
// read into the list.
QString filesFoundText(qsizetype found);
QString filesReadText(qsizetype done, qsizetype total);
