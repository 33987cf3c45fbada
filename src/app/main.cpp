// The window's process entry: names the settings store, takes the files after "-f" from the
// command line and runs the main window.
#include <QApplication>

#include "app/HelpAndVersion.h"
#include "dialog/CVeskRenameDlg.h"
#include "dialog/FilePicker.h"
#include "dialog/Prompts.h"
#include "execute/PosixFileSystem.h"
#include "filelist/PathBytes.h"
#include "filelist/StartupPaths.h"
#include "rules/Clock.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = answerHelpOrVersion(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VeskNebrik"));
    QCoreApplication::setApplicationName(QStringLiteral("veskrename"));
    // Lets Wayland desktops match the window to its desktop entry and show its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vesknebrik.veskrename"));

    // The arguments as bytes (Qt has taken its own options out of argv by now), so a file name
    // that is not valid UTF-8 still names its file.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(pathFromBytes(argv[i]));
    }
    MessageBoxPrompts prompts;
    DialogFilePicker filePicker;
    PosixFileSystem fileSystem;
    SystemClock clock;
    CVeskRenameDlg dialog(prompts, filePicker, fileSystem, clock);
    dialog.SetStartupPaths(ParseFileArgs(commandLineText(arguments)));
    dialog.exec();
    return 0;
}
