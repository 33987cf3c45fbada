// SPDX-License-Identifier: MIT
// The application's icon, drawn for this program, at the sizes the title bar, the task bar and
// the desktop use.
#pragma once

#include <QIcon>

QIcon applicationIcon();
