// SPDX-License-Identifier: MIT
#include "widgets/CounterArrows.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

CounterArrows::CounterArrows(QWidget* parent) : QWidget(parent) {
    // Without Tab focus, the Up and Down keys reach keyPressEvent only after the control has been
    // clicked.
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CounterArrows::sizeHint() const {
    // The control is one line height wide and one and a half high: a font height of 16 gives 16 by
    // 24, and each half is 12 high.
    const int unit = fontMetrics().height();
    return {unit, unit + unit / 2};
}

QSize CounterArrows::minimumSizeHint() const {
    // With the Fixed size policy, layouts never make it smaller than its preferred size.
    return sizeHint();
}

QRect CounterArrows::upperHalf() const {
    return {0, 0, width(), height() / 2};
}

QRect CounterArrows::lowerHalf() const {
    // The lower half takes what is left, so an odd height of 25 gives the upper half 12 pixels and
    // the lower 13, and every pixel belongs to one half.
    return {0, height() / 2, width(), height() - height() / 2};
}

void CounterArrows::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    const struct {
        QRect rect;
        int sign;
        QStyle::PrimitiveElement arrow;
    } halves[] = {{upperHalf(), +1, QStyle::PE_IndicatorArrowUp},
                  {lowerHalf(), -1, QStyle::PE_IndicatorArrowDown}};
    for (const auto& half : halves) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = half.rect;
        // Only the half whose sign equals pressed_ is drawn sunken; with pressed_ at 0 both are
        // raised.
        button.state |= pressed_ == half.sign ? QStyle::State_Sunken : QStyle::State_Raised;
        // The focus state is cleared for each half so that no per-half focus frame is drawn; the
        // single frame around the whole control follows the loop.
        button.state &= ~QStyle::State_HasFocus;
        painter.drawPrimitive(QStyle::PE_PanelButtonBevel, button);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = half.rect.adjusted(3, 2, -3, -2);
        painter.drawPrimitive(half.arrow, arrow);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void CounterArrows::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Any point outside the upper half counts as the lower arrow, and that includes the row at
    // height/2.
    pressed_ = upperHalf().contains(event->position().toPoint()) ? +1 : -1;
    update();
    // One step is sent per press; holding the button only keeps its half drawn sunken.
    Q_EMIT stepRequested(pressed_);
}

void CounterArrows::mouseReleaseEvent(QMouseEvent* event) {
    // A release of any button clears the pressed look.
    pressed_ = 0;
    update();
    QWidget::mouseReleaseEvent(event);
}

void CounterArrows::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) {
        Q_EMIT stepRequested(+1);
    } else if (event->key() == Qt::Key_Down) {
        Q_EMIT stepRequested(-1);
    } else {
        QWidget::keyPressEvent(event);
    }
}
