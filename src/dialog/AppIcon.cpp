// SPDX-License-Identifier: MIT
#include "dialog/AppIcon.h"

#include <QDir>

// The icon's pictures live in veskgui, a static library: its resources must be registered by
// hand before the first lookup, and the registration function lives outside any namespace.
static void registerIconResource() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(veskrename);
        return true;
    }();
    Q_UNUSED(registered);
}

QIcon applicationIcon() {
    registerIconResource();
    // Every rendered size in the resource folder; QIcon picks the nearest one for each use.
    const QDir folder(QStringLiteral(":/icons"));
    QIcon icon;
    for (const QString& name : folder.entryList({QStringLiteral("veskrename-*.png")}, QDir::Files))
        icon.addFile(folder.filePath(name));
    return icon;
}
