// SPDX-License-Identifier: MIT
// The add-files chooser's filters: shown as written, and each matches the files it names,
// "图纸(*.dwg;*.dwf)" both kinds of drawing and "所有文件(*.*)" every file, also one without a dot.
// The choosers run in a Chinese locale, as on a user's desktop, where their dates are longer.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTreeView>
#include <QtTest>

#include "prompts/FilePicker.h"
#include "support/TestSupport.h"

class TestFilePicker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsPatternsOfAFilter_data();
    void readsPatternsOfAFilter();
    void dialogShowsTheFilesOfEachFilter_data();
    void dialogShowsTheFilesOfEachFilter();
    void folderDialogTakesSeveralFolders();
    void detailViewShowsWholeTexts_data();
    void detailViewShowsWholeTexts();
};

// namePatterns takes the text inside the last pair of parentheses and splits it on semicolons or
// blanks; "*.*" becomes "*", so a name without a dot also matches.
void TestFilePicker::readsPatternsOfAFilter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("patterns");

    QTest::addRow("star dot star is every file") << "所有文件(*.*)" << QStringList{"*"};
    QTest::addRow("one pattern") << "PDF文件(*.pdf)" << QStringList{"*.pdf"};
    QTest::addRow("patterns separated by semicolons")
        << "图纸(*.dwg;*.dwf)" << QStringList{"*.dwg", "*.dwf"};
    QTest::addRow("patterns separated by blanks")
        << "Images (*.png *.jpg)" << QStringList{"*.png", "*.jpg"};
    // Earlier parentheses belong to the description and are skipped.
    QTest::addRow("the last parentheses hold the patterns")
        << "Notes (old) (*.txt)" << QStringList{"*.txt"};
}

void TestFilePicker::readsPatternsOfAFilter() {
    QFETCH(QString, filter);
    QFETCH(QStringList, patterns);
    QCOMPARE(namePatterns(filter), patterns);
}

void TestFilePicker::dialogShowsTheFilesOfEachFilter_data() {
    // downPresses counts from the first filter, so the rows rely on the filter order the test
    // checks right after setting the dialog up.
    QTest::addColumn<int>("downPresses");  // in the filter list, from the first filter
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");

    QTest::addRow("all files") << 0 << "所有文件(*.*)"
                               << QStringList{"README", "a.pdf", "b.dwg", "c.dwf", "d.txt"};
    QTest::addRow("PDF files") << 1 << "PDF文件(*.pdf)" << QStringList{"a.pdf"};
    QTest::addRow("drawings") << 2 << "图纸(*.dwg;*.dwf)" << QStringList{"b.dwg", "c.dwf"};
}

void TestFilePicker::dialogShowsTheFilesOfEachFilter() {
    QFETCH(int, downPresses);
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);

    // README has no dot: only the catch-all filter may list it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : {"README", "a.pdf", "b.dwg", "c.dwf", "d.txt"}) {
        QVERIFY(testsupport::writeFile(dir.path() + u'/' + QLatin1String(name)));
    }
    QFileDialog dialog;
    setUpAddFilesDialog(dialog);
    // ExistingFiles lets the user choose several files that must already exist.
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFiles);
    QCOMPARE(dialog.nameFilters(),
             (QStringList{"所有文件(*.*)", "PDF文件(*.pdf)", "图纸(*.dwg;*.dwf)"}));
    dialog.setDirectory(dir.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Looked up by the object names of the widget-based dialog's children; each lookup is checked
    // before use.
    auto* filters = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(filters != nullptr);
    // Down on the focused combo box steps to the next filter and applies it.
    filters->setFocus();
    for (int i = 0; i < downPresses; ++i) {
        QTest::keyClick(filters, Qt::Key_Down);
    }
    QCOMPARE(filters->currentText(), filter);

    auto* files = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QVERIFY(files != nullptr);
    // Reads the names under the view's root index and sorts them, so the model's own order plays
    // no part.
    const auto listed = [files] {
        QStringList names;
        for (int row = 0; row < files->model()->rowCount(files->rootIndex()); ++row) {
            names.append(files->model()->index(row, 0, files->rootIndex()).data().toString());
        }
        names.sort();
        return names;
    };
    // Retried, as the file system model fills and filters its rows in the background.
    QTRY_COMPARE(listed(), shown);
}

void TestFilePicker::folderDialogTakesSeveralFolders() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Three folders and one file: the count of 3 below shows the file is hidden.
    for (const char* name : {"one", "three", "two"}) {
        QVERIFY(QDir(dir.path()).mkdir(QLatin1String(name)));
    }
    QVERIFY(testsupport::writeFile(dir.path() + "/file.txt"));
    QFileDialog dialog;
    setUpAddFolderDialog(dialog);
    dialog.setDirectory(dir.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto* folders = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QVERIFY(folders != nullptr);
    // rowOf returns an invalid index when no row carries the name.
    const auto rowOf = [folders](const QString& name) {
        for (int row = 0; row < folders->model()->rowCount(folders->rootIndex()); ++row) {
            const QModelIndex index = folders->model()->index(row, 0, folders->rootIndex());
            if (index.data().toString() == name) {
                return index;
            }
        }
        return QModelIndex();
    };
    // Only the folders are offered.
    QTRY_COMPARE(folders->model()->rowCount(folders->rootIndex()), 3);
    for (const QString name : {"one", "two"}) {
        // Control-click adds each folder to the selection instead of replacing it.
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          folders->visualRect(rowOf(name)).center());
    }
    QSignalSpy chosen(&dialog, &QFileDialog::filesSelected);
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(buttons != nullptr);
    // The test expects the click to have accepted the dialog by the time it returns, so the result
    // is read straight after.
    QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QStringList selected = dialog.selectedFiles();
    selected.sort();
    // Sorted first, as the order of the selection is not part of the check; full paths are
    // expected.
    QCOMPARE(selected, (QStringList{dir.path() + "/one", dir.path() + "/two"}));
}

void TestFilePicker::detailViewShowsWholeTexts_data() {
    QTest::addColumn<bool>("folders");

    QTest::addRow("the add-files chooser") << false;
    QTest::addRow("the add-folder chooser") << true;
}

void TestFilePicker::detailViewShowsWholeTexts() {
    QFETCH(bool, folders);

    // The locale is set by main; without it the dates and kinds measured below would be other
    // texts.
    QCOMPARE(QLocale::system().name(), QStringLiteral("zh_CN"));
    // Qt's choosers keep their state, column widths among it: each row starts as the first.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).clear();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("photos")));
    QVERIFY(testsupport::writeFile(dir.path() + "/a.txt"));
    QFileDialog dialog;
    if (folders) {
        setUpAddFolderDialog(dialog);
    } else {
        setUpAddFilesDialog(dialog);
    }
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setDirectory(dir.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(details != nullptr);
    // The folder chooser lists only "photos"; the file chooser also lists "a.txt".
    const int rows = folders ? 1 : 2;
    QTRY_COMPARE(details->model()->rowCount(details->rootIndex()), rows);
    // Each text as wide as the view's own delegate asks for it, in the size, type and date
    // columns: a kind such as "纯文本文档" and a date such as "2024/03/05 14:15".
    QStyleOptionViewItem option;
    // The option is built as the view would paint with it, with its font, so the delegate's size
    // hint matches what is drawn.
    option.initFrom(details);
    option.font = details->font();
    // Columns 1 to 3 are size, type and date; column 0, the name, is left out.
    for (int column = 1; column <= 3; ++column) {
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = details->model()->index(row, column, details->rootIndex());
            const int needed = details->itemDelegate()->sizeHint(option, index).width();
            // Retried, since the header sizes its sections after the rows arrive.
            QTRY_VERIFY2(details->header()->sectionSize(column) >= needed,
                         qPrintable(index.data().toString()));
        }
    }
}

// A main of its own, so the locale and configuration folder are in the environment before
// QApplication is built.
int main(int argc, char* argv[]) {
    qputenv("LC_ALL", "zh_CN.UTF-8");
    // Qt's choosers keep their state in the user's configuration folder: one of this test's own.
    QTemporaryDir configFolder;
    // QFile::encodeName gives the path in the bytes the system expects for file names.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder.path()));
    QApplication app(argc, argv);
    // The font that Debian gives a Chinese desktop.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    TestFilePicker test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_filepicker.moc"
