// SPDX-License-Identifier: MIT
#include "execute/FileSystem.h"

MoveResult moveError(int error) {
    return MoveResult{error, qt_error_string(error)};
}

MoveResult moveError(int error, const QString& text) {
    return MoveResult{error, text};
}

bool isSameFile(const FileIdentity& recorded, const FileIdentity& found) {
    using Kind = FileIdentity::Kind;
    if ((recorded.kind != Kind::File && recorded.kind != Kind::Link) ||
        found.kind != recorded.kind || found.size != recorded.size ||
        found.modified != recorded.modified) {
        return false;
    }
    return !recorded.inodeLasts || !found.inodeLasts || found.inode == recorded.inode;
}
