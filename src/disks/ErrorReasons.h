// SPDX-License-Identifier: MIT
// Why the system refused something, in Chinese: one table of the reasons a rename, an undo or
// the disk checks of the list run into, shared by the window and veskrename-cli so that both
// say the same. The system's own texts are English.
#pragma once

#include <QString>

// The Chinese reason for the errno value `error`; for a value the table does not hold, the
// system's own text (`systemText`, or the system's text for `error` when that is empty).
QString errorReason(int error, const QString& systemText = QString());
