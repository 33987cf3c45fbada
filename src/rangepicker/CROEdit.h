// SPDX-License-Identifier: MIT
// The range picker's sample box: a read-only line edit that looks like an ordinary white edit
// box, keeps showing its selection while the user clicks elsewhere in the picker, and says
// whenever its selection may have changed.
#pragma once

#include <QLineEdit>

class CROEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit CROEdit(QWidget* parent = nullptr);

Q_SIGNALS:
    // After a release of the left mouse button, a key release of End, Home or an arrow key
    // (with or without Shift), and any other change of the selection (Ctrl+A, the context menu).
    void selectionMayHaveChanged();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
