// SPDX-License-Identifier: MIT
// The range buttons of the main window: which sample the picker gets, the message for an empty
// list, and where the picked range lands in the masks, with the new names shown at once.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "DialogTestKit.h"
#include "dialog/CVeskRenameDlg.h"
#include "dialog/DialogTexts.h"
#include "execute/PosixFileSystem.h"
#include "prompts/RangePicker.h"
#include "rules/Clock.h"
#include "support/ScriptedFilePicker.h"
#include "support/ScriptedPrompts.h"
#include "support/TestSupport.h"

namespace {

// Answers every pick with `answer` and records the samples it was shown.
class ScriptedRangePicker final : public RangePicker {
public:
    // Records every sample shown, so tests can count calls and check what the button passed.
    std::optional<QString> pickRange(QWidget*, const QString& sample) override {
        samples.append(sample);
        return answer;
    }
    std::optional<QString> answer;
    QStringList samples;
};

// The dialog is declared last because it takes the other members by reference. It is therefore
// constructed after them and destroyed before them.
struct Window {
    ScriptedPrompts prompts;
    ScriptedFilePicker filePicker;
    PosixFileSystem fileSystem;
    // A fixed clock keeps any date-based new names the same on every run.
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 15, 2))};
    ScriptedRangePicker picker;
    QTemporaryDir folder;
    CVeskRenameDlg dialog{prompts, filePicker, fileSystem, clock};

    bool open(const QStringList& files) {
        dialog.setRangePicker(&picker);
        dialog.show();
        // The temporary folder is checked here, because every file is created inside it.
        if (!QTest::qWaitForWindowExposed(&dialog) || !folder.isValid()) {
            return false;
        }
        QStringList paths;
        for (const QString& file : files) {
            paths.append(folder.filePath(file));
            if (!testsupport::writeFile(paths.last())) {
                return false;
            }
        }
        // addFileEntries returns how many files it took, so open succeeds only if the list
        // accepted every file.
        return dialog.fileList().addFileEntries(paths) == files.size();
    }

    template <typename T>
    T* control(const char* name) const {
        T* found = dialog.findChild<T*>(QLatin1String(name));
        if (!found) {
            // qFatal stops the whole test run, not only the current row.
            qFatal("no control named %s", name);
        }
        return found;
    }

    QLineEdit* nameMask() const { return control<QComboBox>("nameMaskCombo")->lineEdit(); }
    QLineEdit* extMask() const { return control<QLineEdit>("extMaskEdit"); }

    // Ctrl+clicks the rows with these base names, as a user selects them.
    void selectRows(const QStringList& baseNames) const {
        auto* view = control<QTableView>("fileList");
        const FileListModel& list = const_cast<CVeskRenameDlg&>(dialog).listModel();
        for (int row = 0; row < list.rowCount(); ++row) {
            if (baseNames.contains(list.index(row, BaseNameColumn).data().toString())) {
                // Clicks the size cell of each matching row. Ctrl+click adds each row to the
                // selection instead of replacing it.
                const QRect cell = view->visualRect(list.index(row, SizeColumn));
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  cell.center());
            }
        }
    }

    QStringList newNames() {
        QStringList names;
        const FileListModel& list = dialog.listModel();
        for (int row = 0; row < list.rowCount(); ++row) {
            names.append(list.data(list.index(row, NewNameColumn)).toString());
        }
        return names;
    }

    // Replaces a mask's text by typing, then leaves the caret at `caret`.
    static void typeMask(QLineEdit* edit, const QString& text, int caret) {
        edit->setFocus(Qt::MouseFocusReason);
        // Ctrl+A then Delete clears the field before typing, whatever it held.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        // Counting Right presses from Home makes `caret` a character offset; caret 3 in "<E>_<E>"
        // sits after the first <E>.
        QTest::keyClick(edit, Qt::Key_Home);
        for (int i = 0; i < caret; ++i) {
            QTest::keyClick(edit, Qt::Key_Right);
        }
    }
};

const char* buttonName(bool extension) {
    // true selects the extension button, false the name button.
    return extension ? "extRangeButton" : "nameRangeButton";
}

}  // namespace

class TestRangeButtons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void showsTheSample_data();
    void showsTheSample();
    void refusesAnEmptySample_data();
    void refusesAnEmptySample();
    void insertsTheRange_data();
    void insertsTheRange();
};

void TestRangeButtons::initTestCase() {
    dialogtest::useTestSettings();
}

void TestRangeButtons::showsTheSample_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("selected");  // base names
    QTest::addColumn<bool>("extension");
    QTest::addColumn<QString>("sample");
    const QStringList files = {"xy.jpeg", "ab.png", "longest.xhtml"};
    // Among the selected rows the sample is the longest base name. The tie between xy and ab goes
    // to ab.
    QTest::addRow("two selected rows ab and xy give ab")
        << files << QStringList{"xy", "ab"} << false << "ab";
    // With nothing selected every row counts: "longest" beats xy and ab.
    QTest::addRow("no selected row: the longest base name of all")
        << files << QStringList{} << false << "longest";
    QTest::addRow("the extension button takes extensions of the selected rows")
        << files << QStringList{"xy", "ab"} << true << "jpeg";
    QTest::addRow("the extension button with no selected row")
        << files << QStringList{} << true << "xhtml";
}

void TestRangeButtons::showsTheSample() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, selected);
    QFETCH(bool, extension);
    QFETCH(QString, sample);
    Window window;
    QVERIFY(window.open(files));
    window.selectRows(selected);
    QTest::mouseClick(window.control<QPushButton>(buttonName(extension)), Qt::LeftButton);
    QCOMPARE(window.picker.samples, QStringList{sample});
    QCOMPARE(window.prompts.messages, QStringList());
}

void TestRangeButtons::refusesAnEmptySample_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("extension");
    QTest::addRow("empty list, name button") << QStringList{} << false;
    QTest::addRow("empty list, extension button") << QStringList{} << true;
    // Names ending in a dot have empty extensions, so the extension button has no sample even
    // though the list has rows.
    QTest::addRow("only empty extensions, extension button")
        << QStringList{"notes.", "draft."} << true;
}

void TestRangeButtons::refusesAnEmptySample() {
    QFETCH(QStringList, files);
    QFETCH(bool, extension);
    Window window;
    QVERIFY(window.open(files));
    // An answer is set so that, had the picker been called, the masks would change. Unchanged
    // masks and no samples show it was never asked.
    window.picker.answer = QStringLiteral("1");
    const QString nameMask = window.nameMask()->text();
    const QString extMask = window.extMask()->text();
    QTest::mouseClick(window.control<QPushButton>(buttonName(extension)), Qt::LeftButton);
    QCOMPARE(window.prompts.messages, QStringList{emptyListForRangeMessage()});
    QCOMPARE(window.picker.samples, QStringList());
    QCOMPARE(window.nameMask()->text(), nameMask);
    QCOMPARE(window.extMask()->text(), extMask);
}

void TestRangeButtons::insertsTheRange_data() {
    QTest::addColumn<bool>("extension");
    QTest::addColumn<QString>("nameMask");
    QTest::addColumn<int>("nameCaret");
    QTest::addColumn<QString>("extMask");
    QTest::addColumn<int>("extCaret");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("expectedNameMask");
    QTest::addColumn<QString>("expectedExtMask");
    QTest::addColumn<QString>("newName");  // of abcdef.txt
    const std::optional<QString> cancel;
    // The name button appends even though the caret is at 0. Letters 2 to 3 of abcdef are bc,
    // giving x_abcdefbc.txt.
    QTest::addRow("name button: at the end though the caret is at the start")
        << false << "x_<N>" << 0 << "<E>" << 3 << std::optional<QString>("2-3") << "x_<N><N2-3>"
        << "<E>"
        << "x_abcdefbc.txt";
    // Negative positions count from the end: -3 to -1 of abcdef is def.
    QTest::addRow("name button: counted from the end")
        << false << "<N>" << 1 << "<E>" << 3 << std::optional<QString>("-3--1") << "<N><N-3--1>"
        << "<E>"
        << "abcdefdef.txt";
    // The extension button inserts at the caret, after the first <E>. Letters 1 and 2 of txt are
    // tx, so the extension becomes txttx_txt.
    QTest::addRow("extension button: at the caret")
        << true << "<N>" << 3 << "<E>_<E>" << 3 << std::optional<QString>("1,2") << "<N>"
        << "<E><E1,2>_<E>"
        << "abcdef.txttx_txt";
    // -1 is the last letter of txt, t, placed before the whole extension at caret 0, giving ttxt.
    QTest::addRow("extension button: caret at the start")
        << true << "<N>" << 3 << "<E>" << 0 << std::optional<QString>("-1") << "<N>"
        << "<E-1><E>"
        << "abcdef.ttxt";
    QTest::addRow("Cancel changes nothing")
        << false << "x_<N>" << 0 << "<E>" << 3 << cancel << "x_<N>"
        << "<E>"
        << "x_abcdef.txt";
    // An empty answer means OK with nothing selected. It inserts nothing, like a cancel.
    QTest::addRow("OK with nothing selected changes nothing")
        << true << "<N>" << 3 << "<E>" << 0 << std::optional<QString>("") << "<N>"
        << "<E>"
        << "abcdef.txt";
}

void TestRangeButtons::insertsTheRange() {
    QFETCH(bool, extension);
    QFETCH(QString, nameMask);
    QFETCH(int, nameCaret);
    QFETCH(QString, extMask);
    QFETCH(int, extCaret);
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, expectedNameMask);
    QFETCH(QString, expectedExtMask);
    QFETCH(QString, newName);
    Window window;
    QVERIFY(window.open({QStringLiteral("abcdef.txt")}));
    Window::typeMask(window.nameMask(), nameMask, nameCaret);
    Window::typeMask(window.extMask(), extMask, extCaret);
    window.picker.answer = answer;
    QTest::mouseClick(window.control<QPushButton>(buttonName(extension)), Qt::LeftButton);
    // With nothing selected and one file, the sample is that file's whole base name or its
    // extension.
    QCOMPARE(window.picker.samples,
             QStringList{extension ? QStringLiteral("txt") : QStringLiteral("abcdef")});
    QCOMPARE(window.nameMask()->text(), expectedNameMask);
    QCOMPARE(window.extMask()->text(), expectedExtMask);
    QCOMPARE(window.dialog.rules().namePat, expectedNameMask);
    QCOMPARE(window.dialog.rules().extNamePat, expectedExtMask);
    // The new name updates from the inserted range with no further action by the user.
    QCOMPARE(window.newNames(), QStringList{newName});
    QCOMPARE(window.prompts.messages, QStringList());
}

QTEST_MAIN(TestRangeButtons)
#include "tst_rangebuttons.moc"
