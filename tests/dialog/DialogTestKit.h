// SPDX-License-Identifier: MIT
// What the window's tests share: scripted message boxes and file choosers, and a window made
// with them over the real file system, with settings in the test location.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "dialog/CVeskRenameDlg.h"
#include "prompts/FilePicker.h"
#include "prompts/Prompts.h"
#include "rules/Clock.h"
#include "support/FaultyFileSystem.h"
#include "support/ScriptedFilePicker.h"
#include "support/ScriptedPrompts.h"

namespace dialogtest {

// Names the settings store as the program does, in a folder of this test process's own, and
// gives the process a home folder of its own too: in test mode the window's undo journal lives
// under the home folder (~/.qttest/share/veskrename), and test programs running side by side
// (ctest -j) must not remove or take each other's journal and lock.
inline void useTestSettings() {
    static QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("VeskNebrik"));
    QCoreApplication::setApplicationName(QStringLiteral("veskrename"));
    static QTemporaryDir configFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configFolder.path());
}

inline void clearSettings() {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VeskNebrik"),
              QStringLiteral("veskrename"))
        .clear();
}

// A window with its seams; the time is fixed so that date and time placeholders are exact.
struct Window {
    ScriptedPrompts prompts;
    ScriptedFilePicker picker;
    // Real moves, unless a test makes some of them fail.
    testsupport::FaultyFileSystem fileSystem;
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    std::unique_ptr<CVeskRenameDlg> dialog =
        std::make_unique<CVeskRenameDlg>(prompts, picker, fileSystem, clock);

    // Shows the window (which opens it: start-up paths, settings, first pass, placement).
    bool open() {
        dialog->show();
        return QTest::qWaitForWindowExposed(dialog.get());
    }

    template <typename T>
    T* find(const char* name) const {
        return dialog->findChild<T*>(QLatin1String(name));
    }

    // The new-name column, top to bottom.
    QStringList newNames() const {
        QStringList names;
        const FileListModel& list = dialog->listModel();
        for (int row = 0; row < list.rowCount(); ++row) {
            names.append(list.index(row, NewNameColumn).data().toString());
        }
        return names;
    }
};

}  // namespace dialogtest
