// SPDX-License-Identifier: MIT
#include "rangepicker/CROEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

CROEdit::CROEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    // Black on white like an editable box, and the selection in the same colours whether or not
    // the box has the focus, so the chosen characters stay plain to see.
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::white);
        colours.setColor(group, QPalette::Text, Qt::black);
    }
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    connect(this, &QLineEdit::selectionChanged, this, &CROEdit::selectionMayHaveChanged);
}

void CROEdit::mouseReleaseEvent(QMouseEvent* event) {
    // After the line edit's own handling: a click inside a selection clears it only on release.
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        Q_EMIT selectionMayHaveChanged();
    }
}

void CROEdit::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    switch (event->key()) {
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // Also a caret move without a selection, which the length form writes as "n,0".
            Q_EMIT selectionMayHaveChanged();
            break;
        default:
            break;
    }
}

void CROEdit::focusOutEvent(QFocusEvent* event) {
    // A line edit drops its selection when the focus goes to another control of its window;
    // for a popup it keeps it. Losing the focus to a check box of the picker must keep it too.
    QFocusEvent keepSelection(event->type(), Qt::PopupFocusReason);
    QLineEdit::focusOutEvent(&keepSelection);
}
