// SPDX-License-Identifier: MIT
#include "execute/FileSystem.h"

MoveResult moveError(int error) {
    return MoveResult{error, qt_error_string(error)};
}

MoveResult moveError(int error, const QString& text) {
    return MoveResult{error, text};
}
