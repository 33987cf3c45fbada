// SPDX-License-Identifier: MIT
#include "progress/HeldKeys.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

HeldKeys::HeldKeys(QWidget* window) : window_(window) {
    qApp->installEventFilter(this);
}

HeldKeys::~HeldKeys() {
    qApp->removeEventFilter(this);
    if (window_.isNull()) {
        return;
    }
    QWidget* target = window_->focusWidget() != nullptr ? window_->focusWidget() : window_.data();
    for (std::unique_ptr<QEvent>& event : held_) {
        // Posted: the field takes them after the work's caller has made its names.
        QCoreApplication::postEvent(target, event.release());
    }
}

bool HeldKeys::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
            held_.emplace_back(event->clone());
            return true;
        case QEvent::ShortcutOverride:
            // Accepted: the key is a key like any other, not a shortcut of some button.
            event->accept();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Close:
            // Only the progress window answers the mouse while the work runs.
            if (!window_.isNull() && static_cast<QWidget*>(watched)->window() == window_) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
    }
}
