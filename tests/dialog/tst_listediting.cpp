// SPDX-License-Identifier: MIT
// The window's list editing: adding files and folders through the choosers, files dropped from
// a file manager, the progress window of long additions and its Cancel, removing and clearing,
// and moving rows by dragging them within the list.
#include <QComboBox>
#include <QDrag>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

#include "DialogTestKit.h"
#include "ProgressWatcher.h"
#include "dialog/CVeskRenameDlg.h"
#include "execute/PosixFileSystem.h"
#include "filelist/FileFixtures.h"
#include "filelist/FolderScan.h"
#include "rules/Clock.h"
#include "support/ScriptedFilePicker.h"
#include "support/ScriptedPrompts.h"
#include "widgets/FileListView.h"

// Each test gets a fresh dialog built from scripted prompts, a scripted file picker, the POSIX
// file system and a fixed clock, and works on files in its own temporary folder.
class TestListEditing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void addsChosenFiles_data();
    void addsChosenFiles();
    void addsFolders_data();
    void addsFolders();
    void choosersOpenWhereTheUserLastChose();
    void addsDroppedFiles_data();
    void addsDroppedFiles();
    void cancelsLongAdditions_data();
    void cancelsLongAdditions();
    void removesSelectedRows_data();
    void removesSelectedRows();
    void deleteInAnotherFieldEditsText();
    void clearsAndAddsAgainWithUndo();
    void movesDraggedRows_data();
    void movesDraggedRows();
    void dragCarriesThePictureOfTheStartRow();

private:
    // Files <name>.txt in a folder of their own, in the order given; returns their paths.
    QStringList makeFiles(const QString& folder, const QString& names);
    // A column's texts from the top row down, joined by blanks.
    QString columnText(int column) const;
    QString rows() const { return columnText(BaseNameColumn); }
    QString newNames() const { return columnText(NewNameColumn); }
    QString selectedRows() const;
    // Adds the files through the add button, which sorts them by name.
    void addThroughButton(const QStringList& paths);
    void clickButton(const char* name);
    // Ctrl+clicks each of the rows, as a user selects several.
    void selectRows(const QList<int>& rowsToSelect);
    void typeNameMask(const QString& mask);
    QPoint rowCentre(int row) const;

    // Re-created in each init, so no test sees another's files.
    std::unique_ptr<QTemporaryDir> dir_;
    // The objects handed to the window are declared before window_, so they are built before it
    // and destroyed after it.
    ScriptedPrompts prompts_;
    ScriptedFilePicker picker_;
    PosixFileSystem fileSystem_;
    FixedClock clock_{QDateTime(QDate(2024, 3, 5), QTime(14, 15, 2))};
    std::unique_ptr<CVeskRenameDlg> window_;
    // Owned by the window and found again in each init. It is left dangling once cleanup resets
    // window_.
    FileListView* view_ = nullptr;
};

void TestListEditing::initTestCase() {
    dialogtest::useTestSettings();
}

void TestListEditing::init() {
    // Removes stored settings, such as the last chooser folder, under the application's
    // organisation and name, so every test starts with none.
    QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName()).clear();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Fresh scripted objects drop any queued choices and call counts left by the last test.
    prompts_ = ScriptedPrompts();
    picker_ = ScriptedFilePicker();
    window_ = std::make_unique<CVeskRenameDlg>(prompts_, picker_, fileSystem_, clock_);
    window_->show();
    // Waits until the window is active, so the clicks and key presses that follow reach it.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    view_ = window_->findChild<FileListView*>(QStringLiteral("fileList"));
    QVERIFY(view_ != nullptr);
}

void TestListEditing::cleanup() {
    window_.reset();
}

// Splits `names` on blanks, skipping empty parts: makeFiles("old", "m n") gives …/old/m.txt and
// …/old/n.txt.
QStringList TestListEditing::makeFiles(const QString& folder, const QString& names) {
    QStringList paths;
    for (const QString& name : names.split(u' ', Qt::SkipEmptyParts)) {
        paths.append(fixtures::makeFile(dir_->path() + u'/' + folder, name + ".txt"));
    }
    return paths;
}

QString TestListEditing::columnText(int column) const {
    QStringList texts;
    const FileListModel& list = window_->listModel();
    for (int row = 0; row < list.rowCount(); ++row) {
        // data() with no role reads the display text of each cell.
        texts.append(list.data(list.index(row, column)).toString());
    }
    return texts.join(u' ');
}

QString TestListEditing::selectedRows() const {
    QList<int> selected;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows()) {
        selected.append(index.row());
    }
    // Selection order follows the clicks, so the rows are sorted to report names from the top
    // down.
    std::sort(selected.begin(), selected.end());
    QStringList names;
    const FileListModel& list = window_->listModel();
    for (int row : selected) {
        names.append(list.data(list.index(row, BaseNameColumn)).toString());
    }
    return names.join(u' ');
}

void TestListEditing::clickButton(const char* name) {
    auto* button = window_->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(button != nullptr, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestListEditing::addThroughButton(const QStringList& paths) {
    // Queues the paths as the picker's next answer. An add with nothing queued stands for a
    // cancelled chooser, as the later tests rely on.
    picker_.fileChoices.append(paths);
    clickButton("addFilesButton");
}

QPoint TestListEditing::rowCentre(int row) const {
    return view_->visualRect(window_->listModel().index(row, 1)).center();
}

void TestListEditing::selectRows(const QList<int>& rowsToSelect) {
    view_->setFocus();
    // Clears first so that only the listed rows end up selected. Each Ctrl+click adds one row, and
    // an empty list leaves nothing selected.
    view_->clearSelection();
    for (int row : rowsToSelect) {
        QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(row));
    }
}

void TestListEditing::typeNameMask(const QString& mask) {
    auto* combo = window_->findChild<QComboBox*>(QStringLiteral("nameMaskCombo"));
    // Selects the old mask so that the typed text replaces it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), mask);
}

void TestListEditing::addsChosenFiles_data() {
    QTest::addColumn<QStringList>("files");     // made in this order
    QTest::addColumn<QStringList>("chosen");    // relative to the temporary folder
    QTest::addColumn<QString>("expectedRows");  // after the add's re-sorting pass

    QTest::addRow("chosen files are listed in sorted order")
        << QStringList{"c.txt", "a.txt", "b.txt"} << QStringList{"c.txt", "a.txt", "b.txt"}
        << "a b c";
    QTest::addRow("a file chosen twice is listed once")
        << QStringList{"a.txt"} << QStringList{"a.txt", "a.txt"} << "a";
    // Paths that differ only in letter case become two rows, listed as Photo then photo.
    QTest::addRow("files that differ in letter case are two files")
        << QStringList{"Photo.JPG", "photo.jpg"} << QStringList{"photo.jpg", "Photo.JPG"}
        << "Photo photo";
    QTest::addRow("a path that names nothing is passed over")
        << QStringList{"a.txt"} << QStringList{"gone.txt", "a.txt"} << "a";
}

void TestListEditing::addsChosenFiles() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, chosen);
    QFETCH(QString, expectedRows);

    for (const QString& file : files) {
        QVERIFY(!fixtures::makeFile(dir_->path(), file).isEmpty());
    }
    typeNameMask("<C>_<N>");
    QStringList paths;
    for (const QString& file : chosen) {
        paths.append(dir_->path() + u'/' + file);
    }
    addThroughButton(paths);
    QCOMPARE(picker_.fileCalls, 1);
    QCOMPARE(rows(), expectedRows);
    // The names are those of the rules in the controls, counted in the sorted order.
    QStringList expectedNames;
    const QStringList bases = expectedRows.split(u' ');
    for (int i = 0; i < bases.size(); ++i) {
        const FileEntry* e = window_->fileList().entryAtRow(i);
        // Builds each expected name as counter, "_", base and the row's own extension. For "a b c"
        // this gives 1_a.txt 2_b.txt 3_c.txt.
        expectedNames.append(QString::number(i + 1) + u'_' + bases[i] + u'.' + e->ext);
    }
    QCOMPARE(newNames(), expectedNames.join(u' '));
    QCOMPARE(window_->findChild<QComboBox*>("nameMaskCombo")->currentText(), QString("<C>_<N>"));

    // Cancelling the chooser changes nothing, not even the order that a drag left.
    window_->fileList().DropRows({0}, -1);
    const QString before = rows();
    clickButton("addFilesButton");
    QCOMPARE(picker_.fileCalls, 2);
    QCOMPARE(rows(), before);
}

void TestListEditing::addsFolders_data() {
    QTest::addColumn<QStringList>("files");     // below the temporary folder
    QTest::addColumn<QStringList>("chosen");    // folders, relative to it
    QTest::addColumn<QStringList>("expected");  // the files that become rows, in row order

    // Files in hidden folders, hidden files and files without an extension (README) are left out.
    // Files in ordinary subfolders are taken.
    QTest::addRow("visible files with extensions, subfolders included")
        << QStringList{"one/a.txt", "one/.b.txt", "one/sub/c.txt", "one/README",
                       "one/.hidden/d.txt"}
        << QStringList{"one"} << QStringList{"one/a.txt", "one/sub/c.txt"};
    QTest::addRow("a folder's files in name order, not in the order they were made")
        << QStringList{"one/c.txt", "one/a.txt", "one/e.txt", "one/b.txt", "one/d.txt"}
        << QStringList{"one"}
        << QStringList{"one/a.txt", "one/b.txt", "one/c.txt", "one/d.txt", "one/e.txt"};
    QTest::addRow("two folders in one choice, the first one first")
        << QStringList{"two/x.txt", "one/b.txt", "one/a.txt"} << QStringList{"two", "one"}
        << QStringList{"two/x.txt", "one/a.txt", "one/b.txt"};
}

void TestListEditing::addsFolders() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, expected);

    const QString root = dir_->path();
    for (const QString& file : files) {
        QVERIFY(!fixtures::makeFile(root, file).isEmpty());
    }
    // A row already listed that sorts after every new one.
    addThroughButton(makeFiles("old", "zz"));
    typeNameMask("<C>");
    QStringList folders;
    for (const QString& folder : chosen) {
        folders.append(root + u'/' + folder);
    }
    QStringList expectedPaths;
    for (const QString& file : expected) {
        expectedPaths.append(root + u'/' + file);
    }
    picker_.folderChoices.append(folders);
    clickButton("addFolderButton");

    // At the end in the scan's order, not re-sorted, each named as counting down the rows gives.
    const FileList& list = window_->fileList();
    // Checks that the scanned files are appended after the old row in scan order, and that the
    // counter runs down the rows: zz gets 1.txt, then 2.txt, 3.txt and so on.
    QCOMPARE(list.rowCount(), 1 + expected.size());
    QCOMPARE(list.RowKey(0), root + "/old/zz.txt");
    QStringList counters{"1.txt"};
    for (int i = 0; i < expectedPaths.size(); ++i) {
        QCOMPARE(list.RowKey(1 + i), expectedPaths[i]);
        counters.append(QString::number(i + 2) + ".txt");
    }
    QCOMPARE(newNames(), counters.join(u' '));
    // The next rule change sorts them in.
    typeNameMask("<C><N>");
    QVERIFY(rows().endsWith("zz"));
}

void TestListEditing::choosersOpenWhereTheUserLastChose() {
    const QString root = dir_->path();
    const QStringList photos = makeFiles("photos", "a b");
    QVERIFY(!fixtures::makeFile(root, "music/rock/x.txt").isEmpty());

    // Nothing stored yet: the chooser picks its own folder.
    addThroughButton(photos);
    // Files chosen from a folder: both choosers open there next.
    clickButton("addFilesButton");
    picker_.folderChoices.append({root + "/music/rock"});
    clickButton("addFolderButton");
    // A folder chosen: the folder it was chosen from. A cancel changes nothing.
    clickButton("addFolderButton");
    clickButton("addFilesButton");
    // The five start folders in click order: none, photos twice (after the file choice), then
    // music twice. After a folder is chosen, the start is the folder it was picked from, and the
    // cancel in between keeps it.
    QCOMPARE(picker_.startFolders, (QStringList{QString(), root + "/photos", root + "/photos",
                                                root + "/music", root + "/music"}));

    // Kept in the settings file: the next start opens there too, and an older file without the
    // entry opens where the chooser likes.
    window_.reset();
    const QString settingsFile =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VeskNebrik"),
                  QStringLiteral("veskrename"))
            .fileName();
    QSettings stored(settingsFile, QSettings::NativeFormat);
    QCOMPARE(stored.value("VeskNebrik/CRenameDlg/LastFolder").toString(), root + "/music");
    // The first pass expects the stored folder. Each pass then removes the entry, so the second
    // pass opens a window with none stored and expects an empty start folder.
    for (const QString& expected : QStringList{root + "/music", QString()}) {
        picker_ = ScriptedFilePicker();
        CVeskRenameDlg window(prompts_, picker_, fileSystem_, clock_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("addFilesButton")),
                          Qt::LeftButton);
        QCOMPARE(picker_.startFolders, QStringList{expected});
        window.reject();
        QSettings older(settingsFile, QSettings::NativeFormat);
        older.remove("VeskNebrik/CRenameDlg/LastFolder");
    }
}

void TestListEditing::addsDroppedFiles_data() {
    QTest::addColumn<QString>("target");  // where the drop lands: the window or the list
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QString>("expectedRows");

    // "deep/" plus two 200-character folders makes the dropped path longer than 259 characters.
    const QString longFolder = QString("deep/") + QString(200, u'd') + u'/' + QString(200, u'e');
    // Each case is added twice, once dropped on the window and once on the list, giving eight rows
    // in all.
    for (const QString target : {"window", "list"}) {
        QTest::addRow("files on the %s, sorted after", qPrintable(target))
            << target << QStringList{"file:b.txt", "file:a.txt"} << "a b";
        // The folder photos.2022 becomes one row named photos. The folder photos, which has no
        // extension, is left out.
        QTest::addRow("folders on the %s: only one with an extension", qPrintable(target))
            << target << QStringList{"file:photos", "file:photos.2022", "file:a.txt"} << "a photos";
        QTest::addRow("URLs that are not local files on the %s", qPrintable(target))
            << target << QStringList{"https://example.org/x.txt", "file:a.txt"} << "a";
        QTest::addRow("a path longer than 259 characters on the %s", qPrintable(target))
            << target << QStringList{"file:" + longFolder + "/long.txt"} << "long";
    }
}

void TestListEditing::addsDroppedFiles() {
    QFETCH(QString, target);
    QFETCH(QStringList, dropped);
    QFETCH(QString, expectedRows);

    const QString root = dir_->path();
    for (const char* file : {"a.txt", "b.txt", "photos/in.txt", "photos.2022/in.txt"}) {
        QVERIFY(!fixtures::makeFile(root, file).isEmpty());
    }
    QList<QUrl> urls;
    for (const QString& item : dropped) {
        // Entries starting with "file:" name a path under the temporary folder. Anything else is
        // passed as a URL, such as a web address, that is not a local file.
        if (item.startsWith("file:")) {
            const QString path = root + u'/' + item.mid(5);
            if (item.endsWith("long.txt")) {
                // The long file is made only for the row that drops it, below the long folder.
                QVERIFY(!fixtures::makeFile(QFileInfo(path).path(), "long.txt").isEmpty());
                QVERIFY(path.size() > 259);
            }
            urls.append(QUrl::fromLocalFile(path));
        } else {
            urls.append(QUrl(item));
        }
    }
    QMimeData data;
    data.setUrls(urls);
    QWidget* receiver = target == "list" ? view_->viewport() : static_cast<QWidget*>(window_.get());
    const QPoint at = target == "list" ? QPoint(5, 5) : QPoint(2, 2);
    // The enter event must be accepted before the drop is sent, as with a real drag.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &drop);
    QVERIFY(drop.isAccepted());
    // QTRY waits in case the rows are added only after the event loop runs.
    QTRY_COMPARE(rows(), expectedRows);
}

void TestListEditing::cancelsLongAdditions_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("expectedLabel");

    // `expectedLabel` is the progress text the watcher saw when it clicked Cancel. The last row
    // installs no watcher, so nothing is seen and the text stays empty.
    QTest::addRow("Cancel during a folder scan adds nothing")
        << "folder" << true << QString("已找到 3 个文件");
    QTest::addRow("Cancel while chosen files are read adds nothing")
        << "files" << true << QString("正在添加文件 1 / 3");
    QTest::addRow("Cancel while dropped files are read adds nothing")
        << "drop" << true << QString("正在添加文件 1 / 3");
    QTest::addRow("the progress window without Cancel lets everything in")
        << "folder" << false << QString();
}

void TestListEditing::cancelsLongAdditions() {
    QFETCH(QString, way);
    QFETCH(bool, cancel);
    QFETCH(QString, expectedLabel);

    addThroughButton(makeFiles("old", "m n"));
    // Rows in an order that only a drag gives: a pass with re-sorting would change it.
    window_->fileList().DropRows({0}, -1);
    const QString before = rows();
    const QStringList paths = makeFiles("new", "a b c");
    // A zero delay makes the progress window appear at once, so the watcher can press its Cancel.
    window_->setProgressDelay(0);
    dialogtest::ProgressWatcher canceller;
    canceller.action = dialogtest::clickCancel;
    if (cancel) {
        // Installed only when cancelling. The watcher acts on every event the application passes
        // through it.
        qApp->installEventFilter(&canceller);
    }
    if (way == "folder") {
        picker_.folderChoices.append({dir_->path() + "/new"});
        clickButton("addFolderButton");
    } else if (way == "files") {
        addThroughButton(paths);
    } else {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1]),
                      QUrl::fromLocalFile(paths[2])});
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &enter);
        QDropEvent drop(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &drop);
        QVERIFY(drop.isAccepted());
        // After a drop, the adding may still be running when sendEvent returns, so the test waits
        // until the watcher has cancelled.
        QTRY_COMPARE(canceller.labelSeen, expectedLabel);
    }
    qApp->removeEventFilter(&canceller);
    QCOMPARE(canceller.labelSeen, expectedLabel);
    QStringList added;
    // A folder addition follows ScanFolder's order, and the other ways follow the given paths.
    // Without a cancel the new base names are appended after the old rows.
    for (const QString& path : way == "folder" ? ScanFolder(dir_->path() + "/new") : paths) {
        added.append(QFileInfo(path).completeBaseName());
    }
    QCOMPARE(rows(), cancel ? before : before + u' ' + added.join(u' '));
    // The progress window is gone either way.
    QTRY_VERIFY(window_->findChild<QProgressDialog*>() == nullptr);
}

void TestListEditing::removesSelectedRows_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("expectedRows");
    QTest::addColumn<QString>("expectedSelection");  // also the focused row

    // Each removal way is tried with the same three selections. The last row has nothing selected
    // and removes nothing.
    for (const QString how : {"button", "Delete key", "repeated Delete key"}) {
        // Removing B and E moves the selection and focus to C, the row that followed the first
        // removed one.
        QTest::addRow("B and E by %s", qPrintable(how)) << how << QList<int>{1, 4} << "A C D F"
                                                        << "C";
        // When nothing follows the removed rows, the selection moves to the row before them: D.
        QTest::addRow("E and F by %s", qPrintable(how)) << how << QList<int>{4, 5} << "A B C D"
                                                        << "D";
        QTest::addRow("all rows by %s", qPrintable(how))
            << how << QList<int>{0, 1, 2, 3, 4, 5} << ""
            << "";
    }
    QTest::addRow("nothing selected") << "button" << QList<int>{} << "A B C D E F"
                                      << "";
}

void TestListEditing::removesSelectedRows() {
    QFETCH(QString, how);
    QFETCH(QList<int>, selected);
    QFETCH(QString, expectedRows);
    QFETCH(QString, expectedSelection);

    const QStringList paths = makeFiles("six", "A B C D E F");
    addThroughButton(paths);
    typeNameMask("<C>");
    selectRows(selected);
    if (how == "button") {
        clickButton("removeButton");
    } else if (how == "Delete key") {
        QTest::keyClick(view_, Qt::Key_Delete);
    } else {
        // A key press marked auto-repeat must still remove the rows.
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(view_, &repeated);
    }
    QCOMPARE(rows(), expectedRows);
    // After removal, no entry may remain without a row.
    QCOMPARE(window_->fileList().entryCount(), window_->fileList().rowCount());
    // With no row left, nothing can be selected or counted.
    if (!expectedRows.isEmpty()) {
        QCOMPARE(selectedRows(), expectedSelection);
        if (!expectedSelection.isEmpty()) {
            QCOMPARE(window_->listModel().data(view_->currentIndex().siblingAtColumn(0)).toString(),
                     expectedSelection);
            QVERIFY(view_->hasFocus());
        }
        // The counter closes up.
        QStringList counters;
        for (int i = 1; i <= window_->fileList().rowCount(); ++i) {
            counters.append(QString::number(i) + ".txt");
        }
        QCOMPARE(newNames(), counters.join(u' '));
    }
    // The files stay on disk.
    for (const QString& path : paths) {
        QVERIFY(QFile::exists(path));
    }
}

void TestListEditing::deleteInAnotherFieldEditsText() {
    addThroughButton(makeFiles("two", "A B"));
    selectRows({0, 1});
    auto* mask = window_->findChild<QComboBox*>(QStringLiteral("nameMaskCombo"))->lineEdit();
    mask->setFocus();
    mask->setText(QStringLiteral("<N>x"));
    // With the caret before "x", Delete removes that character, not the two selected rows.
    mask->setCursorPosition(3);
    QTest::keyClick(mask, Qt::Key_Delete);
    QCOMPARE(mask->text(), QString("<N>"));
    QCOMPARE(rows(), QString("A B"));
}

void TestListEditing::clearsAndAddsAgainWithUndo() {
    const QStringList paths = makeFiles("run", "a b");
    addThroughButton(paths);
    // Clicks header section 1 to sort by that column. The later header text and sortColumn() == 1
    // confirm it.
    QTest::mouseClick(view_->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(view_->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    typeNameMask("X<C>");
    // Renames a and b to X1 and X2, which gives undo a run to move back.
    clickButton("startButton");
    QVERIFY(QFile::exists(dir_->path() + "/run/X1.txt"));

    clickButton("clearListButton");
    QCOMPARE(window_->fileList().rowCount(), 0);
    QCOMPARE(window_->fileList().entryCount(), 0);
    // Sort state and rules stay.
    QCOMPARE(window_->fileList().sortColumn(), 1);
    QCOMPARE(window_->listModel().headerData(1, Qt::Horizontal).toString(), QString("↑扩展名"));
    QCOMPARE(window_->rules().namePat, QString("X<C>"));

    // The renamed files come in again like any others, with the rules in force.
    addThroughButton({dir_->path() + "/run/X1.txt", dir_->path() + "/run/X2.txt"});
    // The renamed files, added again, already match the mask, so the new names equal the current
    // ones.
    QCOMPARE(rows(), QString("X1 X2"));
    QCOMPARE(newNames(), QString("X1.txt X2.txt"));
    // Undo still moves back the files of the last run.
    clickButton("undoButton");
    for (const QString& path : paths) {
        QVERIFY(QFile::exists(path));
    }
    QVERIFY(!QFile::exists(dir_->path() + "/run/X1.txt"));
}

void TestListEditing::movesDraggedRows_data() {
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QList<int>>("dragged");
    // −1 drops in the empty space below the rows. −2 drags over the list, then leaves it and drops
    // on the start button.
    QTest::addColumn<int>("target");  // the row under the mouse; -1 below the rows; -2 outside
    QTest::addColumn<QString>("expectedRows");

    // The moved rows go in before the row under the mouse: A onto C gives B A C D.
    QTest::addRow("A onto C") << 4 << QList<int>{0} << 2 << "B A C D";
    QTest::addRow("D onto B") << 4 << QList<int>{3} << 1 << "A D B C";
    QTest::addRow("B onto B") << 4 << QList<int>{1} << 1 << "A B C D";
    // Several rows keep their order and go in together before the target row: B and D onto E give
    // A C B D E.
    QTest::addRow("B and D onto E") << 5 << QList<int>{1, 3} << 4 << "A C B D E";
    // Dropping onto a row that is part of the drag leaves the order as it was.
    QTest::addRow("B and C onto C") << 5 << QList<int>{1, 2} << 2 << "A B C D E";
    QTest::addRow("below the last row") << 5 << QList<int>{0, 2} << -1 << "B D E A C";
    QTest::addRow("released over another control") << 4 << QList<int>{0} << -2 << "A B C D";
    QTest::addRow("ticked and unticked rows together") << 5 << QList<int>{0, 1} << 4 << "C D A B E";
}

void TestListEditing::movesDraggedRows() {
    QFETCH(int, rowCount);
    QFETCH(QList<int>, dragged);
    QFETCH(int, target);
    QFETCH(QString, expectedRows);

    // Takes 2·rowCount − 1 characters of "A B C D E": for 4 rows, "A B C D".
    addThroughButton(makeFiles("drag", QString("A B C D E").left(2 * rowCount - 1)));
    typeNameMask("<C><N>");
    // Row A unticked: it goes below the others, its counter is left out.
    FileListModel& model = window_->listModel();
    FileList& list = window_->fileList();
    model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    // Changing the extension mask is a rule change, which re-sorts and sends the unticked A below
    // the others.
    window_->findChild<QLineEdit*>(QStringLiteral("extMaskEdit"))->setText(QStringLiteral("t"));
    // Rows A..: ticked ones sorted by name, then A.
    QStringList order = QString("B C D E").left(2 * rowCount - 3).split(u' ');
    order.append("A");
    QCOMPARE(rows(), order.join(u' '));
    // Drag the rows that stand at `dragged` when the rows are called A, B, ... from the top.
    // Put A back on top first so that the letters are the row numbers.
    list.DropRows({rowCount - 1}, 0);
    QCOMPARE(rows(), QString("A B C D E").left(2 * rowCount - 1));

    selectRows(dragged);
    std::unique_ptr<QDrag> drag(view_->createRowDrag(dragged.first()));
    QVERIFY(drag != nullptr);
    QMimeData* data = drag->mimeData();
    QWidget* viewport = view_->viewport();
    const QPoint start = rowCentre(dragged.first());
    QDragEnterEvent enter(start, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    // The last row's top plus two row heights and 4 pixels lies below every row, in the empty part
    // of the viewport.
    const QPoint below(start.x(),
                       view_->rowViewportPosition(rowCount - 1) + 2 * view_->rowHeight(0) + 4);
    const QPoint at = target >= 0 ? rowCentre(target) : below;
    QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QVERIFY(move.isAccepted());
    // While over a row, that row is the drop target. Below the rows, and when leaving, no row is
    // the target (−1).
    QCOMPARE(view_->dropTargetRow(), target >= 0 ? target : -1);
    if (target == -2) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(viewport, &leave);
        auto* other = window_->findChild<QPushButton*>(QStringLiteral("startButton"));
        QDragEnterEvent enterOther(QPoint(2, 2), Qt::MoveAction, data, Qt::LeftButton,
                                   Qt::NoModifier);
        QCoreApplication::sendEvent(other, &enterOther);
        // The button accepts neither the enter nor the drop, so the rows stay where they were.
        QVERIFY(!enterOther.isAccepted());
        QDropEvent dropOther(QPoint(2, 2), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(other, &dropOther);
        QVERIFY(!dropOther.isAccepted());
    } else {
        QDropEvent drop(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        QVERIFY(drop.isAccepted());
    }
    // The drop target is cleared after a drop and after a leave.
    QCOMPARE(view_->dropTargetRow(), -1);
    QCOMPARE(rows(), expectedRows);

    // The moved rows stay selected, each keeps its check box, and the counter follows the
    // rows as they stand now.
    QStringList draggedNames;
    for (int row : dragged) {
        // The letters of the dragged rows, taken from before the drag, when letter and row number
        // matched.
        draggedNames.append(QString(QChar('A' + row)));
    }
    QCOMPARE(selectedRows(), draggedNames.join(u' '));
    QStringList expectedNames;
    int counter = 0;
    for (int row = 0; row < list.rowCount(); ++row) {
        const QString base = list.entryAtRow(row)->baseName;
        QCOMPARE(list.isRowChecked(row), base != "A");
        // A stays unticked and keeps "A.txt". Each ticked row gets the next counter, its base and
        // the extension "t": for "B A C D" this gives 1B.t A.txt 2C.t 3D.t.
        expectedNames.append(base == "A" ? QString("A.txt")
                                         : QString::number(++counter) + base + ".t");
    }
    QCOMPARE(newNames(), expectedNames.join(u' '));

    // The next rule change puts the rows back in sorted order, and the counter with them.
    window_->findChild<QLineEdit*>(QStringLiteral("extMaskEdit"))->setText(QStringLiteral("u"));
    QCOMPARE(rows(), order.join(u' '));
    QCOMPARE(newNames().split(u' ').first(), QString("1B.u"));
}

void TestListEditing::dragCarriesThePictureOfTheStartRow() {
    addThroughButton(makeFiles("pic", "A B C"));
    selectRows({0, 2});
    // Rows 0 and 2 are selected, but the drag starts from row 2, so only row 2 is drawn.
    std::unique_ptr<QDrag> drag(view_->createRowDrag(2));
    QVERIFY(drag != nullptr);
    // The picture of the row where the drag began, only that row, beside the mouse.
    QCOMPARE(drag->pixmap().height() / drag->pixmap().devicePixelRatio(), view_->rowHeight(2));
    // A hot spot of (−2, −6) places the picture below and to the right of the mouse, not under it.
    QCOMPARE(drag->hotSpot(), QPoint(-2, -6));
    QCOMPARE(drag->pixmap().toImage(),
             view_->viewport()
                 ->grab(QRect(0, view_->rowViewportPosition(2), view_->viewport()->width(),
                              view_->rowHeight(2)))
                 .toImage());
    // The hand over the list; elsewhere nothing takes the rows, which shows the no-entry sign.
    QVERIFY(!drag->dragCursor(Qt::MoveAction).isNull());
    // The drag carries no file URLs, so the window's drop handling for files does not take the
    // rows.
    QVERIFY(!drag->mimeData()->hasUrls());
}

QTEST_MAIN(TestListEditing)
#include "tst_listediting.moc"
