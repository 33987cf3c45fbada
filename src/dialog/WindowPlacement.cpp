#include "dialog/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

#include "dialog/SettingsStore.h"

PlacementAction placementActionFor(const StoredPlacement& stored, const QList<QRect>& screens) {
    if (stored.iconic) {
        return {stored.zoomed ? PlacementAction::Maximise : PlacementAction::KeepCentred, {}};
    }
    if (stored.zoomed) {
        return {PlacementAction::Maximise, {}};
    }
    const qint64 width = std::llabs(qint64(stored.right) - stored.left);
    const qint64 height = std::llabs(qint64(stored.bottom) - stored.top);
    if (width < 1 || height < 1 || width > INT_MAX || height > INT_MAX) {
        return {PlacementAction::KeepCentred, {}};
    }
    const QRect frame(stored.left, stored.top, int(width), int(height));
    for (const QRect& screen : screens) {
        if (screen.intersects(frame)) {
            return {PlacementAction::Place, frame};
        }
    }
    return {PlacementAction::Resize, frame};
}

void SavePlacement(const QWidget& window, SettingsStore& store) {
    const QRect frame = window.frameGeometry();
    store.writeInt(settingsEntry::wndLeft, frame.left());
    store.writeInt(settingsEntry::wndBottom, frame.top() + frame.height());
    store.writeInt(settingsEntry::wndRight, frame.left() + frame.width());
    store.writeInt(settingsEntry::wndTop, frame.top());
    store.writeInt(settingsEntry::isZoomed, window.isMaximized() ? 1 : 0);
    store.writeInt(settingsEntry::isIconic, window.isMinimized() ? 1 : 0);
}

void RestorePlacement(QWidget& window, SettingsStore& store, bool canPosition) {
    StoredPlacement stored;
    stored.left = store.readInt(settingsEntry::wndLeft, 0);
    stored.bottom = store.readInt(settingsEntry::wndBottom, 0);
    stored.right = store.readInt(settingsEntry::wndRight, 0);
    stored.top = store.readInt(settingsEntry::wndTop, 0);
    stored.zoomed = store.readInt(settingsEntry::isZoomed, 0) != 0;
    stored.iconic = store.readInt(settingsEntry::isIconic, 0) != 0;

    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->geometry());
    }
    const PlacementAction action = placementActionFor(stored, screens);
    switch (action.kind) {
        case PlacementAction::KeepCentred:
            return;
        case PlacementAction::Maximise:
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
            return;
        case PlacementAction::Place:
        case PlacementAction::Resize: {
            // The window is not resizable by the user, so its fixed size is what changes. The
            // stored rectangle is the frame; the decoration's share stays as it is now.
            const QSize decoration = window.frameGeometry().size() - window.size();
            window.setFixedSize((action.frame.size() - decoration).expandedTo(QSize(1, 1)));
            if (action.kind == PlacementAction::Place && canPosition) {
                window.move(action.frame.topLeft());
            } else if (const QScreen* screen = window.screen()) {
                const QRect area = screen->availableGeometry();
                window.move(area.center() -
                            QRect(QPoint(), window.frameGeometry().size()).center());
            }
            window.raise();
            return;
        }
    }
}
