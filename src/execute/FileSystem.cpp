#include "execute/FileSystem.h"

MoveResult moveError(int error) {
    return MoveResult{error, qt_error_string(error)};
}
