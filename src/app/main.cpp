// SPDX-License-Identifier: MIT
// The window's process entry: checks that there is a display, loads Qt's Chinese texts, names
// the settings store, takes the files after "-f" from the command line and runs the main window.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/HelpAndVersion.h"
#include "dialog/CVeskRenameDlg.h"
#include "execute/PosixFileSystem.h"
#include "names/PathBytes.h"
#include "process/StartupPaths.h"
#include "prompts/FilePicker.h"
#include "prompts/Prompts.h"
#include "rules/Clock.h"
#include "uikit/QtChineseTexts.h"

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Whether Qt has somewhere to show the window: a platform named by QT_QPA_PLATFORM or
// "-platform" (offscreen, vnc, ...), or an X11 or Wayland display. Without one Qt would abort.
bool hasDisplay(char** optionsBegin, char** optionsEnd) {
    const bool platformOption = std::any_of(
        optionsBegin, optionsEnd, [](const char* a) { return std::strcmp(a, "-platform") == 0; });
    return platformOption || isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") ||
           isSet("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = answerHelpOrVersion(argc, argv)) {
        return *status;
    }
    // Everything after "-f" is a file: Qt's options are read only before it.
    char** const fileSwitch = std::find_if(argv + 1, argv + argc,
                                           [](const char* a) { return std::strcmp(a, "-f") == 0; });
    if (!hasDisplay(argv + 1, fileSwitch)) {
        std::fputs(
            "veskrename: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
            "unset); veskrename-cli renames files without a window.\n",
            stderr);
        return 1;
    }
    // The arguments as bytes, so a file name that is not valid UTF-8 still names its file.
    QStringList arguments;
    for (char** argument = argv + 1; argument != argv + argc; ++argument) {
        arguments.append(pathFromBytes(*argument));
    }
    int qtArgc = int(fileSwitch - argv);
    QApplication app(qtArgc, argv);
    installQtChineseTexts(app);
    QCoreApplication::setOrganizationName(QStringLiteral("VeskNebrik"));
    QCoreApplication::setApplicationName(QStringLiteral("veskrename"));
    // Lets Wayland desktops match the window to its desktop entry and show its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vesknebrik.veskrename"));

    MessageBoxPrompts prompts;
    DialogFilePicker filePicker;
    PosixFileSystem fileSystem;
    SystemClock clock;
    CVeskRenameDlg dialog(prompts, filePicker, fileSystem, clock);
    dialog.SetStartupPaths(startupPathsFromArguments(arguments));
    dialog.exec();
    return 0;
}
