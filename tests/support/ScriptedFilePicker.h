// SPDX-License-Identifier: MIT
// File and folder choosers answered by the test: each call takes the next scripted choice; an
// empty choice, or none left, is a cancel. The calls are counted, and the folders the choosers
// were asked to open in are kept in call order.
#pragma once

#include <QList>
#include <QStringList>

#include "prompts/FilePicker.h"

class ScriptedFilePicker final : public FilePicker {
public:
    QList<QStringList> fileChoices;
    QList<QStringList> folderChoices;
    int fileCalls = 0;
    int folderCalls = 0;
    QStringList startFolders;

    QStringList chooseFiles(QWidget*, const QString& startFolder) override {
        ++fileCalls;
        startFolders.append(startFolder);
        return fileChoices.isEmpty() ? QStringList() : fileChoices.takeFirst();
    }
    QStringList chooseFolders(QWidget*, const QString& startFolder) override {
        ++folderCalls;
        startFolders.append(startFolder);
        return folderChoices.isEmpty() ? QStringList() : folderChoices.takeFirst();
    }
};
