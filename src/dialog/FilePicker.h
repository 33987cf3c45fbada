// The file and folder choosers of the add buttons, behind an interface so that tests can
// answer them.
#pragma once

#include <QStringList>

class QWidget;

class FilePicker {
public:
    virtual ~FilePicker() = default;
    // Existing files chosen by the user, in the chooser's order; empty when cancelled.
    virtual QStringList chooseFiles(QWidget* parent) = 0;
    // Folders chosen by the user (several at once), in the chooser's order; empty when
    // cancelled.
    virtual QStringList chooseFolders(QWidget* parent) = 0;
};

// Qt's file dialogs.
class DialogFilePicker final : public FilePicker {
public:
    QStringList chooseFiles(QWidget* parent) override;
    QStringList chooseFolders(QWidget* parent) override;
};
