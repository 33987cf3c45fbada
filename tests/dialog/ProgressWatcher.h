// SPDX-License-Identifier: MIT
// Watching the window's progress windows from a test: each one that shows is counted, its first
// label kept, and something done to it, such as a click on 取消.
#pragma once

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QString>
#include <QtTest>
#include <functional>

namespace dialogtest {

// Install with qApp->installEventFilter(&watcher).
class ProgressWatcher final : public QObject {
public:
    // Done to every progress window that shows; nothing when empty.
    std::function<void(QProgressDialog*)> action;
    int shown = 0;
    QString labelSeen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (dialog != nullptr && event->type() == QEvent::Show) {
            ++shown;
            // Queued: it runs when the waiting work lets the window take its events.
            QMetaObject::invokeMethod(
                this,
                [this, dialog] {
                    labelSeen = dialog->labelText();
                    if (action) {
                        action(dialog);
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

inline void clickCancel(QProgressDialog* dialog) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
}

}  // namespace dialogtest
