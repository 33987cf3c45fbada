// SPDX-License-Identifier: MIT
// The window at scale: a keystroke in the name mask with 100,000 files listed, from the key
// press to the list's visible rows painted again, with a plain mask and with one that uses the
// date taken (read once before the keystrokes). Runs on the offscreen platform; the files are
// made once on /dev/shm (or the temporary folder): 400 folders of camera-style names, each file a
// small JPEG with its Exif date.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include "BenchFolder.h"
#include "dialog/CVeskRenameDlg.h"
#include "execute/PosixFileSystem.h"
#include "prompts/FilePicker.h"
#include "prompts/Prompts.h"
#include "rules/Clock.h"
#include "support/PhotoFixtures.h"

namespace {

constexpr int fileCount = 100000;
constexpr int folderCount = 400;

class SilentPrompts final : public Prompts {
public:
    void message(QWidget*, const QString&, const QString&) override {}
    bool ask(QWidget*, const QString&) override { return true; }
    std::optional<QString> askText(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
};

class NoFilePicker final : public FilePicker {
public:
    QStringList chooseFiles(QWidget*, const QString&) override { return {}; }
    QStringList chooseFolders(QWidget*, const QString&) override { return {}; }
    QString choosePresetToImport(QWidget*) override { return {}; }
    QString choosePresetExportPath(QWidget*, const QString&) override { return {}; }
};

QStringList makeFiles(const QString& root) {
    const QString model = root + "/model.jpg";
    testsupport::writePhoto(model, testsupport::PhotoKind::Jpeg, "2019:07:04 10:11:12");
    QFile modelFile(model);
    modelFile.open(QIODevice::ReadOnly);
    const QByteArray photo = modelFile.readAll();
    QStringList paths;
    paths.reserve(fileCount);
    for (int f = 0; f < folderCount; ++f) {
        const QString folder = QStringLiteral("%1/day %2/").arg(root).arg(f);
        QDir().mkpath(folder);
        for (int i = f; i < fileCount; i += folderCount) {
            const QString path =
                folder + QStringLiteral("DSC_%1_holiday.jpg").arg(i, 6, 10, QChar(u'0'));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(photo);
            paths.append(path);
        }
    }
    return paths;
}

void sendKey(QWidget* target, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void BM_KeystrokeInNameMask(benchmark::State& state) {
    QTemporaryDir root(benchFolderTemplate(QStringLiteral("vesk-bench")));
    const QStringList paths = makeFiles(root.path());
    SilentPrompts prompts;
    NoFilePicker picker;
    PosixFileSystem fileSystem;
    SystemClock clock;
    CVeskRenameDlg dialog(prompts, picker, fileSystem, clock);
    dialog.show();
    dialog.fileList().addFileEntries(paths);
    auto* nameMask = dialog.findChild<QComboBox*>(QStringLiteral("nameMaskCombo"));
    auto* view = dialog.findChild<QTableView*>(QStringLiteral("fileList"));
    QLineEdit* edit = nameMask->lineEdit();
    const bool dateTaken = state.range(0) != 0;
    edit->setText(dateTaken ? QStringLiteral("<XYMD>_<Xhms>_<C>_<N5-10>")
                            : QStringLiteral("IMG_<C>_<N5-10>"));
    edit->setFocus();
    // A first keystroke and its undoing, untimed: with the date taken in the mask, the window
    // reads every file's date then, once.
    sendKey(edit, Qt::Key_X, QStringLiteral("x"));
    sendKey(edit, Qt::Key_Backspace, QString());
    QApplication::processEvents();
    bool typeLetter = true;
    for (auto _ : state) {
        if (typeLetter) {
            sendKey(edit, Qt::Key_X, QStringLiteral("x"));
        } else {
            sendKey(edit, Qt::Key_Backspace, QString());
        }
        typeLetter = !typeLetter;
        view->viewport()->repaint();
    }
    if (dialog.fileList().rowCount() != fileCount) {
        state.SkipWithError("not every file was listed");
    } else if (dateTaken && !dialog.fileList().entryAtRow(0)->newName.startsWith(u"20190704_")) {
        state.SkipWithError("the dates taken were not read");
    }
}
BENCHMARK(BM_KeystrokeInNameMask)
    ->ArgName("dateTaken")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VeskNebrik"));
    QCoreApplication::setApplicationName(QStringLiteral("veskrename-bench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
