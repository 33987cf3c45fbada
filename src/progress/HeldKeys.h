// SPDX-License-Identifier: MIT
// Keys typed while the window works without a modal block, held back and given to the field
// that has the focus once the work is done: a user who types a mask and the Return or space
// after it while a progress window opens gets every key in the mask, and no key presses a
// button of the progress window. While it lives, clicks, wheel turns and closing are kept from
// `window` (the progress window still takes its clicks, so 取消 works).
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QEvent;
class QWidget;

class HeldKeys final : public QObject {
public:
    explicit HeldKeys(QWidget* window);
    // Posts the held keys, in the order typed, to the widget of `window` that has the focus then.
    ~HeldKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    std::vector<std::unique_ptr<QEvent>> held_;
};
