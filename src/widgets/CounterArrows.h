// SPDX-License-Identifier: MIT
// The up-down arrows beside a counter field: a small control with an upper and a lower arrow,
// attached to no edit box and keeping no number of its own. The upper arrow and the Up key ask
// for +1, the lower arrow and the Down key for -1; the window changes the counter itself.
// It takes the focus when clicked, not by Tab.
#pragma once

#include <QWidget>

class CounterArrows final : public QWidget {
    Q_OBJECT
public:
    explicit CounterArrows(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void stepRequested(int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect upperHalf() const;
    QRect lowerHalf() const;

    int pressed_ = 0;  // +1 while the upper arrow is held, -1 for the lower, 0 otherwise
};
