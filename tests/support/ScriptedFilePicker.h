// File and folder choosers answered by the test: each call takes the next scripted choice; an
// empty choice, or none left, is a cancel. The calls are counted.
#pragma once

#include <QList>
#include <QStringList>

#include "dialog/FilePicker.h"

class ScriptedFilePicker final : public FilePicker {
public:
    QList<QStringList> fileChoices;
    QList<QStringList> folderChoices;
    int fileCalls = 0;
    int folderCalls = 0;

    QStringList chooseFiles(QWidget*) override {
        ++fileCalls;
        return fileChoices.isEmpty() ? QStringList() : fileChoices.takeFirst();
    }
    QStringList chooseFolders(QWidget*) override {
        ++folderCalls;
        return folderChoices.isEmpty() ? QStringList() : folderChoices.takeFirst();
    }
};
