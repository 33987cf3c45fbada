// SPDX-License-Identifier: MIT
#include "settings/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#include "settings/SettingsStore.h"

namespace {

// The free area of the screen that shows most of `frame`, else of the window's own screen.
QRect availableAreaFor(const QWidget& window, const QRect& frame) {
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->geometry().intersected(frame);
        const qint64 area = qint64(shared.width()) * shared.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (best == nullptr) {
        best = window.screen();
    }
    return best != nullptr ? best->availableGeometry() : QRect();
}

// Once the window is first exposed its frame is known; where the frame is then larger than the
// screen's free area (a store without the frame extra, or the first start), the inside shrinks
// so that the frame fits, and a centred window is centred again.
class FitWhenExposed final : public QObject {
public:
    FitWhenExposed(QWidget& window, bool centred)
        : QObject(&window), window_(window), centred_(centred) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window's handle exists once it is shown; its exposure comes after.
        if (watched == &window_ && event->type() == QEvent::Show) {
            window_.removeEventFilter(this);
            window_.windowHandle()->installEventFilter(this);
        } else if (event->type() == QEvent::Expose && window_.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            fit();
            deleteLater();
        }
        return false;
    }

private:
    void fit() {
        const QRect frame = window_.frameGeometry();
        const QRect inside = window_.geometry();
        // Only a frame that is really known: around the inside, on every side.
        if (window_.isMaximized() || window_.isMinimized() || !frame.contains(inside) ||
            frame == inside) {
            return;
        }
        const QRect available = availableAreaFor(window_, frame);
        const QSize excess = (frame.size() - available.size()).expandedTo(QSize(0, 0));
        if (excess.isNull()) {
            return;
        }
        window_.setFixedSize(window_.size() - excess);
        if (centred_) {
            window_.move(available.center() -
                         QRect(QPoint(), window_.frameGeometry().size()).center());
        }
    }

    QWidget& window_;
    bool centred_;
};

}  // namespace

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

QSize boundedWindowSize(QSize wanted, QSize layoutMinimum, QSize available, QSize decoration) {
    const QSize largest = (available - decoration).expandedTo(QSize(1, 1));
    return wanted.expandedTo(layoutMinimum).boundedTo(largest);
}

void SavePlacement(const QWidget& window, SettingsStore& store) {
    const QRect frame = window.frameGeometry();
    store.writeInt(settingsEntry::wndLeft, frame.left());
    store.writeInt(settingsEntry::wndBottom, frame.top() + frame.height());
    store.writeInt(settingsEntry::wndRight, frame.left() + frame.width());
    store.writeInt(settingsEntry::wndTop, frame.top());
    store.writeInt(settingsEntry::isZoomed, window.isMaximized() ? 1 : 0);
    store.writeInt(settingsEntry::isIconic, window.isMinimized() ? 1 : 0);
    // Measured with the frame, so the two always fit together.
    store.writeInt(settingsEntry::frameExtraWidth, frame.width() - window.width());
    store.writeInt(settingsEntry::frameExtraHeight, frame.height() - window.height());
}

void RestorePlacement(QWidget& window, SettingsStore& store, bool canPosition) {
    StoredPlacement stored;
    stored.left = store.readInt(settingsEntry::wndLeft, 0);
    stored.bottom = store.readInt(settingsEntry::wndBottom, 0);
    stored.right = store.readInt(settingsEntry::wndRight, 0);
    stored.top = store.readInt(settingsEntry::wndTop, 0);
    stored.zoomed = store.readInt(settingsEntry::isZoomed, 0) != 0;
    stored.iconic = store.readInt(settingsEntry::isIconic, 0) != 0;
    const QSize decoration = QSize(store.readInt(settingsEntry::frameExtraWidth, 0),
                                   store.readInt(settingsEntry::frameExtraHeight, 0))
                                 .expandedTo(QSize(0, 0));

    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->geometry());
    }
    const PlacementAction action = placementActionFor(stored, screens);
    if (action.kind == PlacementAction::Maximise) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        return;
    }
    const bool hasFrame = action.kind != PlacementAction::KeepCentred;
    const QRect frame = hasFrame ? action.frame : window.frameGeometry();
    const QSize wanted = hasFrame ? frame.size() - decoration : window.size();
    // The window is not resizable by the user, so its fixed size is what changes.
    window.setFixedSize(boundedWindowSize(wanted, window.minimumSizeHint(),
                                          availableAreaFor(window, frame).size(), decoration));
    // Given before the window exists, the position is the frame's. Without it the window is
    // centred when it is shown.
    if (action.kind == PlacementAction::Place && canPosition) {
        window.move(frame.topLeft());
    }
    new FitWhenExposed(window, action.kind != PlacementAction::Place && canPosition);
}
