/*
 * Writes the window's frame rectangle and its maximised and minimised states to the settings
 * store, and turns them back into a size and position when the window opens. placementActionFor
 * picks the action. applyTarget bounds the inside size with boundedWindowSize, fixes it and moves
 * the frame. ApplyWhenExposed repeats applyTarget on the first expose, once the window manager has
 * framed the window and the decoration is known.
 */
#include "dialog/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#include "dialog/SettingsStore.h"

namespace {

// Where the window goes: a frame rectangle, or a size centred on the screen.
struct WindowTarget {
    QSize size;
    bool sizeIsFrame = false;  // else `size` is the inside size
    bool centred = true;
    QPoint frameTopLeft;  // when not centred
};

// The title bar and borders, as frame size less inside size; zero while the window has no frame
// yet, which is why the target is applied again on expose.
QSize decorationOf(const QWidget& window) {
    return window.frameGeometry().size() - window.size();
}

// The area of the screen that the window goes to: the one under the middle of a stored frame,
// else the window's own.
QRect availableAreaFor(const QWidget& window, const WindowTarget& target) {
    const QScreen* screen = nullptr;
    if (!target.centred) {
        screen = QGuiApplication::screenAt(QRect(target.frameTopLeft, target.size).center());
    }
    // A stored frame whose middle lies on no screen falls back to the window's screen, then the
    // primary one; with no screen the area is empty.
    if (screen == nullptr) {
        screen = window.screen();
    }
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void applyTarget(QWidget& window, const WindowTarget& target, bool canPosition) {
    const QSize decoration = decorationOf(window);
    const QRect available = availableAreaFor(window, target);
    // A stored frame's size includes the decoration, so that is taken off to get the inside size
    // that setFixedSize wants.
    const QSize wanted = target.sizeIsFrame ? target.size - decoration : target.size;
    // The window is not resizable by the user, so its fixed size is what changes.
    const QSize inside =
        boundedWindowSize(wanted, window.minimumSizeHint(), available.size(), decoration);
    window.setFixedSize(inside);
    if (!canPosition) {
        return;
    }
    // A window's position is its frame's (QWidget::move), as soon as the frame is known.
    if (target.centred) {
        // Centres the whole frame: in an available area 0,0 1920x1040 a frame of 800x600 gets its
        // top left at 560,220.
        window.move(available.center() - QRect(QPoint(), inside + decoration).center());
    } else {
        window.move(target.frameTopLeft);
    }
}

// Applies the target once more when the window is first exposed: by then the window manager
// has framed it and the frame's size is known.
class ApplyWhenExposed final : public QObject {
public:
    ApplyWhenExposed(QWidget& window, const WindowTarget& target, bool canPosition)
        : QObject(&window), window_(window), target_(target), canPosition_(canPosition) {
        window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Expose also arrives when a window stops being exposed, so only the first one that leaves
        // the window exposed counts.
        if (event->type() == QEvent::Expose && window_.windowHandle()->isExposed()) {
            // The filter goes before anything else, so each object applies the target at most
            // once.
            watched->removeEventFilter(this);
            if (!window_.isMaximized() && !window_.isMinimized()) {
                applyTarget(window_, target_, canPosition_);
            }
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    WindowTarget target_;
    bool canPosition_;
};

}  // namespace

PlacementAction placementActionFor(const StoredPlacement& stored, const QList<QRect>& screens) {
    if (stored.iconic) {
        return {stored.zoomed ? PlacementAction::Maximise : PlacementAction::KeepCentred, {}};
    }
    if (stored.zoomed) {
        return {PlacementAction::Maximise, {}};
    }
    // Absolute differences give the size even when left and right, or top and bottom, are stored
    // swapped; qint64 keeps the subtraction from overflowing.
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
    // No screen overlaps the frame, e.g. a frame at left 3000 with one 1920-wide screen at 0: only
    // its size is kept.
    return {PlacementAction::Resize, frame};
}

QSize boundedWindowSize(QSize wanted, QSize layoutMinimum, QSize available, QSize decoration) {
    // Never below 1x1, and the screen bound is applied last: an area 1920x1040 with a 2x30
    // decoration allows 1918x1010, so wanted 2000x900 over a 600x400 minimum becomes 1918x900.
    const QSize largest = (available - decoration).expandedTo(QSize(1, 1));
    return wanted.expandedTo(layoutMinimum).boundedTo(largest);
}

void SavePlacement(const QWidget& window, SettingsStore& store) {
    const QRect frame = window.frameGeometry();
    store.writeInt(settingsEntry::wndLeft, frame.left());
    // Bottom and right are one past the frame, the exclusive edges that placementActionFor
    // subtracts.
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
    WindowTarget target;
    switch (action.kind) {
        case PlacementAction::Maximise:
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
            return;
        case PlacementAction::KeepCentred:
            target.size = window.size();
            break;
        case PlacementAction::Place:
            target.size = action.frame.size();
            target.sizeIsFrame = true;
            target.centred = false;
            target.frameTopLeft = action.frame.topLeft();
            break;
        case PlacementAction::Resize:
            target.size = action.frame.size();
            target.sizeIsFrame = true;
            break;
    }
    applyTarget(window, target, canPosition);
    // The filter needs a native window to watch; as the window's child it goes with the window if
    // no expose ever comes.
    if (window.windowHandle() != nullptr) {
        new ApplyWhenExposed(window, target, canPosition);
    }
    window.raise();
}
