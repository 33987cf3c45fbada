// SPDX-License-Identifier: MIT
// The context menu of the two mask fields: the field's own editing entries, then "插入占位符"
// with every placeholder the mask knows, each behind a one-line description (as shortcuts stand
// behind the editing entries). Choosing a placeholder
// inserts it as the placeholder buttons do; the range entry opens the range picker as the range
// button does. The window's layout stays as it is: the menu is where the placeholders without a
// button of their own are found.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QLineEdit;

struct PlaceholderItem {
    QString token;        // what is inserted, or the range button's caption for the range entry
    QString description;  // one line
    bool range = false;   // the range entry: picks the characters first
};

// The placeholders of the name mask (`extension` false) or of the extension mask, in menu order.
QList<PlaceholderItem> placeholderItems(bool extension);

// Gives `edit` that context menu. `insert` gets the chosen placeholder; `pickRange` is called for
// the range entry.
void addPlaceholderMenu(QLineEdit* edit, bool extension,
                        const std::function<void(const QString&)>& insert,
                        const std::function<void()>& pickRange);
