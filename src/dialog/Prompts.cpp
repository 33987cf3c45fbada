/*
 * Shows the dialog's messages and yes-or-no questions as modal boxes without an icon, under the
 * shared caption.
 */
#include "dialog/Prompts.h"

#include <QMessageBox>

#include "uikit/SharedTexts.h"

void MessageBoxPrompts::message(QWidget* parent, const QString& text, const QString& details) {
    QMessageBox box(QMessageBox::NoIcon, messageCaption(), text, QMessageBox::Ok, parent);
    if (!details.isEmpty()) {
        box.setDetailedText(details);
    }
    box.exec();
}

bool MessageBoxPrompts::ask(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::NoIcon, messageCaption(), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Anything but Yes, closing the box included, counts as no.
    return box.exec() == QMessageBox::Yes;
}
