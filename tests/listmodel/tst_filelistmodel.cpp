// SPDX-License-Identifier: MIT
// The list's Qt model: the cells and titles a view shows, check boxes ticked through it, clicks
// on column titles, the signals that a pass and the list's changes give, persistent indexes
// through sorts and drags, and the red marks asked of the disk for the rows on screen only.
#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>
#include <QtTest>

#include "ShownList.h"
#include "disks/RenameProblem.h"
#include "filelist/FileFixtures.h"

namespace {

QStringList baseNamesByRow(const FileListModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        names.append(model.data(model.index(row, BaseNameColumn)).toString());
    }
    return names;
}

// Collects each column's horizontal header text in column order; the sort marker is an arrow put
// in front of the sort column's title, so comparing these lists checks both which column holds the
// marker and which way it points.
QStringList titles(const FileListModel& model) {
    QStringList result;
    for (int column = 0; column < model.columnCount(); ++column) {
        result.append(model.headerData(column, Qt::Horizontal).toString());
    }
    return result;
}

// Gives -1 when no row has that base name, as QStringList::indexOf does; the int cast narrows its
// qsizetype result.
int rowOfBaseName(const FileListModel& model, const QString& baseName) {
    return int(baseNamesByRow(model).indexOf(baseName));
}

}  // namespace

// QtTest runs each private slot as a test, feeding the ones with a _data partner once per table
// row, and calls init before each of them; dir_ lives as long as the test object, so files made by
// one test stay there for the next.
class TestFileListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void showsColumnsOfARow_data();
    void showsColumnsOfARow();
    void columnClicksMoveTheMarker_data();
    void columnClicksMoveTheMarker();
    void setSortAgreesWithClicks_data();
    void setSortAgreesWithClicks();
    void checkFlipsRunAPassWithoutResort_data();
    void checkFlipsRunAPassWithoutResort();
    void checksManyRowsWithOnePass();
    void refusesNestedPasses();
    void signalsColumnRangesAndMoves();
    void keepsPersistentIndexesOnTheirEntries();
    void resetsForManyScatteredRows();
    void marksOnlyTheNewNameColumn();
    void asksTheDiskOnlyForRowsOnScreen();
    void passesTheModelTester();

private:
    // Five files that differ in every column; names and folders in natural order puzzles.
    void makeFiveFiles();
    QTemporaryDir dir_;
    QStringList five_;
};

void TestFileListModel::init() {
    QVERIFY(dir_.isValid());
}

// Builds the five files once per test object and reuses them afterwards; the fixture hands back an
// empty path for a file it could not make, which the QVERIFY turns into a failure.
void TestFileListModel::makeFiveFiles() {
    if (!five_.isEmpty()) {
        return;
    }
    five_ = fixtures::makeFiveFiles(dir_.path() + "/five");
    for (const QString& path : five_) {
        QVERIFY(!path.isEmpty());
    }
}

// One table row per column, giving the text a single file shows there; the expected 08:09:10 is
// eight hours after the 00:09:10 UTC stamp made below, and "<dir>" stands for the temporary
// folder, so the folder column reads as that path with a trailing slash.
void TestFileListModel::showsColumnsOfARow_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    QTest::addRow("base name") << 0 << "report";
    QTest::addRow("extension") << 1 << "txt";
    QTest::addRow("new name") << 2 << "report.txt";
    QTest::addRow("size") << 3 << "123";
    QTest::addRow("date in local time") << 4 << "2023/07/01 08:09:10";
    QTest::addRow("folder") << 5 << "<dir>/cols/";
}

// Makes a 123-byte report.txt with a fixed UTC modification time, lists it alone and runs one pass
// without re-sorting, so the new name is the old one under the plain rules.
void TestFileListModel::showsColumnsOfARow() {
    QFETCH(int, column);
    QFETCH(QString, text);
    const QString path = fixtures::makeFile(dir_.path() + "/cols", "report.txt", 123,
                                            QDateTime(QDate(2023, 7, 1), QTime(0, 9, 10), Qt::UTC));
    ShownList shown;
    const FileListModel& model = shown.model;
    QVERIFY(shown.list.AddFileEntry(path));
    shown.pass.RefreshPreview(false);
    QCOMPARE(model.data(model.index(0, column)).toString(), text.replace("<dir>", dir_.path()));
    QCOMPARE(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Takes column 1 when the row under test is column 0, so every table row checks that some
    // column other than 0 has no check state at all.
    QVERIFY(!model.data(model.index(0, column == 0 ? 1 : column), Qt::CheckStateRole).isValid());
    QCOMPARE(bool(model.flags(model.index(0, column)) & Qt::ItemIsUserCheckable), column == 0);
}

// Clicks are column numbers fed to sortByColumnClick in order: a new column takes the marker
// ascending, the same column flips direction, and column 2 is ignored. For {4, 4, 2}: 4 goes
// ascending, 4 again goes descending, 2 leaves it, so the titles show the downward arrow on column
// 4.
void TestFileListModel::columnClicksMoveTheMarker_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("expectedTitles");
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<bool>("descending");

    QTest::addRow("the initial sort is by old name, ascending")
        << QList<int>{} << QStringList{"↑旧文件名", "扩展名", "新文件名", "大小", "日期", "位置"}
        << 0 << false;
    QTest::addRow("another column starts ascending and takes the marker")
        << QList<int>{1} << QStringList{"旧文件名", "↑扩展名", "新文件名", "大小", "日期", "位置"}
        << 1 << false;
    QTest::addRow("a second click flips to descending")
        << QList<int>{1, 1}
        << QStringList{"旧文件名", "↓扩展名", "新文件名", "大小", "日期", "位置"} << 1 << true;
    QTest::addRow("a third click flips back")
        << QList<int>{1, 1, 1}
        << QStringList{"旧文件名", "↑扩展名", "新文件名", "大小", "日期", "位置"} << 1 << false;
    QTest::addRow("clicking the sort column at start flips it")
        << QList<int>{0} << QStringList{"↓旧文件名", "扩展名", "新文件名", "大小", "日期", "位置"}
        << 0 << true;
    QTest::addRow("the new-name column changes nothing")
        << QList<int>{4, 4, 2}
        << QStringList{"旧文件名", "扩展名", "新文件名", "大小", "↓日期", "位置"} << 4 << true;
    QTest::addRow("a descending column loses its marker to another")
        << QList<int>{3, 3, 5}
        << QStringList{"旧文件名", "扩展名", "新文件名", "大小", "日期", "↑位置"} << 5 << false;
}

// Runs on an empty list, so the clicks change only the sort state and the titles; no rows are
// needed for either.
void TestFileListModel::columnClicksMoveTheMarker() {
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, expectedTitles);
    QFETCH(int, sortColumn);
    QFETCH(bool, descending);

    ShownList shown;
    QSignalSpy headerChanges(&shown.model, &QAbstractItemModel::headerDataChanged);
    for (int column : clicks) {
        shown.model.sortByColumnClick(column);
    }
    QCOMPARE(titles(shown.model), expectedTitles);
    QCOMPARE(shown.list.sortColumn(), sortColumn);
    QCOMPARE(shown.list.sortDescending(), descending);
    // Each click outside column 2 changes the header once; for {4, 4, 2} that is 3 - 1 = 2 signals
    // and two re-sorting passes.
    QCOMPARE(headerChanges.size(), int(clicks.size() - clicks.count(2)));
    // Every click that sorts runs a pass with re-sorting.
    QCOMPARE(shown.recorder.passes, QList<bool>(clicks.size() - clicks.count(2), true));
    QCOMPARE(shown.model.rowCount(), 0);
}

// "before" sets up a starting sort by clicks; setSort(column, descending) on one list must end
// where "clicks" ends on the other. For example, size descending straight from the start takes two
// clicks on column 3.
void TestFileListModel::setSortAgreesWithClicks_data() {
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QList<int>>("clicks");  // what reaches the same sort by clicking

    QTest::addRow("another column descending at once")
        << QList<int>{} << int(SizeColumn) << true << QList<int>{3, 3};
    QTest::addRow("the sort column flipped")
        << QList<int>{} << int(BaseNameColumn) << true << QList<int>{0};
    QTest::addRow("a descending column back to ascending")
        << QList<int>{1, 1} << int(ExtColumn) << false << QList<int>{1};
    QTest::addRow("the sort it has changes nothing")
        << QList<int>{4} << int(DateColumn) << false << QList<int>{};
    // Starting from folder ascending, asking for the new-name column must leave the sort alone,
    // just as clicking column 2 does.
    QTest::addRow("the new-name column changes nothing")
        << QList<int>{5} << int(NewNameColumn) << true << QList<int>{};
}

// Two lists hold the same files and the same starting clicks; one list then gets setSort and the
// other the clicks, and each is followed by a re-sorting pass before the titles, the sort state
// and the row order are compared.
void TestFileListModel::setSortAgreesWithClicks() {
    QFETCH(QList<int>, before);
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QList<int>, clicks);
    makeFiveFiles();

    ShownList set;
    ShownList clicked;
    for (ShownList* shown : {&set, &clicked}) {
        shown->list.addFileEntries(five_);
        for (int c : before) {
            shown->model.sortByColumnClick(c);
        }
    }
    set.list.setSort(column, descending);
    set.pass.RefreshPreview(true);
    for (int c : clicks) {
        clicked.model.sortByColumnClick(c);
    }
    clicked.pass.RefreshPreview(true);
    QCOMPARE(titles(set.model), titles(clicked.model));
    QCOMPARE(set.list.sortColumn(), clicked.list.sortColumn());
    QCOMPARE(set.list.sortDescending(), clicked.list.sortDescending());
    QCOMPARE(baseNamesByRow(set.model), baseNamesByRow(clicked.model));
}

// A check state goes in as a QVariant: a partly ticked state counts as ticked, so it changes
// nothing on an already ticked row, and the plain 0 equals Qt::Unchecked, so it unticks.
void TestFileListModel::checkFlipsRunAPassWithoutResort_data() {
    QTest::addColumn<QVariant>("state");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("passes");

    QTest::addRow("unticking runs a pass") << QVariant(Qt::Unchecked) << false << 1;
    QTest::addRow("ticking a ticked row runs none") << QVariant(Qt::Checked) << true << 0;
    QTest::addRow("partly ticked counts as ticked") << QVariant(Qt::PartiallyChecked) << true << 0;
    QTest::addRow("a plain number is a state too") << QVariant(0) << false << 1;
}

// Ticks row 2 through setData; a real change must run one pass without re-sorting and give a
// dataChanged for that one cell with CheckStateRole as its only role.
void TestFileListModel::checkFlipsRunAPassWithoutResort() {
    QFETCH(QVariant, state);
    QFETCH(bool, checked);
    QFETCH(int, passes);
    makeFiveFiles();
    ShownList shown;
    FileListModel& model = shown.model;
    shown.show(five_);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    QVERIFY(model.setData(model.index(2, 0), state, Qt::CheckStateRole));
    QCOMPARE(shown.list.isRowChecked(2), checked);
    QCOMPARE(shown.recorder.passes, QList<bool>(passes, false));
    QCOMPARE(shown.list.entryAtRow(2)->checked, checked);
    if (passes > 0) {
        // dataChanged carries top-left, bottom-right and the role list in that order.
        QCOMPARE(changes.first().at(0).toModelIndex(), model.index(2, 0));
        QCOMPARE(changes.first().at(2).value<QList<int>>(), QList<int>{Qt::CheckStateRole});
    }
    // Only the check box of column 0 can be set.
    QVERIFY(!model.setData(model.index(2, 1), Qt::Unchecked, Qt::CheckStateRole));
    // An edit of the cell text is refused, so the names cannot be typed in through the model.
    QVERIFY(!model.setData(model.index(2, 0), "x", Qt::EditRole));
}

void TestFileListModel::checksManyRowsWithOnePass() {
    makeFiveFiles();
    ShownList shown;
    FileListModel& model = shown.model;
    shown.show(five_);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    const QStringList before = baseNamesByRow(model);

    // Repeats and rows outside the list are passed over; the rows stay where they are.
    model.setRowsChecked({3, 1, 3, 99, -1}, false);
    // The two real changes among the five requested rows share a single pass without re-sorting.
    QCOMPARE(shown.recorder.passes, QList<bool>{false});
    QCOMPARE(baseNamesByRow(model), before);
    for (int row = 0; row < model.rowCount(); ++row) {
        QCOMPARE(shown.list.isRowChecked(row), row != 1 && row != 3);
        QCOMPARE(shown.list.entryAtRow(row)->checked, row != 1 && row != 3);
    }
    // The first change signal spans rows 1 to 3 of column 0, a range that includes row 2 even
    // though row 2 kept its tick.
    QCOMPARE(changes.first().at(0).toModelIndex(), model.index(1, 0));
    QCOMPARE(changes.first().at(1).toModelIndex(), model.index(3, 0));

    // Nothing to change runs no pass.
    model.setRowsChecked({1, 3}, false);
    QCOMPARE(shown.recorder.passes.size(), 1);
    // Only rows 1 and 3 actually flip back to ticked, and they add one more pass.
    model.setRowsChecked({0, 1, 2, 3, 4}, true);
    QCOMPARE(shown.recorder.passes, (QList<bool>{false, false}));
    QCOMPARE(shown.list.isRowChecked(3), true);
}

// The recorder's during callback runs while a pass is in progress (busySeen proves refreshBusy is
// true then), and it tries every way of starting another pass from inside that pass.
void TestFileListModel::refusesNestedPasses() {
    makeFiveFiles();
    ShownList shown;
    shown.list.addFileEntries(five_);
    bool busySeen = false;
    shown.recorder.during = [&] {
        busySeen = shown.pass.refreshBusy();
        // What the changes a pass makes could start: none may run a pass of its own.
        shown.pass.RefreshPreview(true);
        shown.pass.RefreshPreview(false);
        shown.model.sortByColumnClick(3);
        shown.setChecked(0, false);
    };
    shown.pass.RefreshPreview(true);
    QCOMPARE(shown.recorder.passes, QList<bool>{true});
    QVERIFY(busySeen);
    QVERIFY(!shown.pass.refreshBusy());
    // The click took effect on the sort state; its own pass did not run.
    QCOMPARE(shown.list.sortColumn(), 3);
    // With the callback gone, a pass runs and is recorded normally, so refusing nested passes
    // leaves no lasting block behind.
    shown.recorder.during = nullptr;
    shown.pass.RefreshPreview(true);
    QCOMPARE(shown.recorder.passes, (QList<bool>{true, true}));
}

// The files are already in sorted order after show, so both passes, even the re-sorting one, only
// rename: each gives one dataChanged over the new-name column for rows 0 to 4 and no layout
// change. A sort click that moves rows gives a layoutChanged and no dataChanged.
void TestFileListModel::signalsColumnRangesAndMoves() {
    makeFiveFiles();
    ShownList shown;
    FileListModel& model = shown.model;
    shown.show(five_);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);

    shown.pass.RefreshPreview(false);
    shown.pass.RefreshPreview(true);
    QCOMPARE(layouts.size(), 0);
    QCOMPARE(changes.size(), 2);
    for (const QList<QVariant>& change : changes) {
        QCOMPARE(change.at(0).toModelIndex(), model.index(0, NewNameColumn));
        QCOMPARE(change.at(1).toModelIndex(), model.index(4, NewNameColumn));
    }

    changes.clear();
    model.sortByColumnClick(3);
    QCOMPARE(layouts.size(), 1);
    QCOMPARE(changes.size(), 0);
}

// A persistent index on the img row, date column, must follow that entry when a size sort moves it
// and when DropRows moves it to the front.
void TestFileListModel::keepsPersistentIndexesOnTheirEntries() {
    makeFiveFiles();
    ShownList shown;
    FileListModel& model = shown.model;
    shown.show(five_);
    const QPersistentModelIndex img = model.index(rowOfBaseName(model, "img"), 4);
    model.sortByColumnClick(3);
    QCOMPARE(img.row(), rowOfBaseName(model, "img"));
    QCOMPARE(img.column(), 4);
    shown.list.DropRows({img.row()}, 0);
    QCOMPARE(img.row(), 0);
    QCOMPARE(rowOfBaseName(model, "img"), 0);
}

// Removing 150 scattered rows, every odd row of 300, gives a single model reset instead of 150
// separate removal signals.
void TestFileListModel::resetsForManyScatteredRows() {
    const QString folder = dir_.path() + "/scattered";
    QStringList paths;
    for (int i = 0; i < 300; ++i) {
        paths.append(fixtures::makeFile(folder, QStringLiteral("f%1.txt").arg(i)));
    }
    ShownList shown;
    QAbstractItemModelTester tester(&shown.model,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    shown.show(paths);
    QSignalSpy resets(&shown.model, &QAbstractItemModel::modelReset);
    QSignalSpy removals(&shown.model, &QAbstractItemModel::rowsRemoved);
    QList<int> odd;
    for (int row = 1; row < 300; row += 2) {
        odd.append(row);
    }
    shown.list.removeEntriesAtRows(odd);
    QCOMPARE(resets.size(), 1);
    QCOMPARE(removals.size(), 0);
    QCOMPARE(shown.model.rowCount(), 150);
    // A few ranges are announced one by one.
    shown.list.removeEntriesAtRows({0, 1, 5});
    QCOMPARE(removals.size(), 2);
    QCOMPARE(shown.model.rowCount(), 147);
}

// The pattern "x" gives both files the same new name; the b row is the one marked, with the
// problem text as tooltip and red text in the new-name column only.
void TestFileListModel::marksOnlyTheNewNameColumn() {
    const QString a = fixtures::makeFile(dir_.path() + "/columns", "a.txt");
    const QString b = fixtures::makeFile(dir_.path() + "/columns", "b.txt");
    ShownList shown;
    FileListModel& model = shown.model;
    shown.pass.rules().namePat = QStringLiteral("x");
    // addFileEntries returns how many entries it added, two here.
    QCOMPARE(shown.list.addFileEntries({a, b}), 2);
    shown.pass.RefreshPreview(true);
    const int marked = rowOfBaseName(model, "b");
    QCOMPARE(model.data(model.index(marked, NewNameColumn), Qt::ToolTipRole).toString(),
             problemText(RenameProblem::SameNewName));
    QCOMPARE(model.data(model.index(marked, NewNameColumn), Qt::ForegroundRole).value<QColor>(),
             QColor(Qt::red));
    for (int column = 0; column < ColumnCount; ++column) {
        if (column != NewNameColumn) {
            QVERIFY(!model.data(model.index(marked, column), Qt::ToolTipRole).isValid());
            QVERIFY(!model.data(model.index(marked, column), Qt::ForegroundRole).isValid());
        }
    }
    const int clean = rowOfBaseName(model, "a");
    QVERIFY(!model.data(model.index(clean, NewNameColumn), Qt::ToolTipRole).isValid());
    QVERIFY(!model.data(model.index(clean, NewNameColumn), Qt::ForegroundRole).isValid());
}

void TestFileListModel::asksTheDiskOnlyForRowsOnScreen() {
    // Four files renamed to names that other files hold: every row is a conflict on disk.
    const QString folder = dir_.path() + "/screen";
    QStringList paths;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        paths.append(fixtures::makeFile(folder, name));
        QVERIFY(!fixtures::makeFile(folder, QStringLiteral("new_") + name).isEmpty());
    }
    ShownList shown;
    FileListModel& model = shown.model;
    shown.pass.rules().namePat = QStringLiteral("new_<N>");
    shown.list.addFileEntries(paths);
    const auto marked = [&] {
        QString rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            rows +=
                model.data(model.index(row, NewNameColumn), Qt::ToolTipRole).isValid() ? 'x' : '-';
        }
        return rows;
    };
    // A pass alone does not ask the disk, so no row is marked yet even though every target name
    // exists.
    shown.pass.RefreshPreview(true);
    QCOMPARE(marked(), QString("----"));

    // The view shows rows 1 and 2: those are asked about, and the view hears of them.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Both the first and last row numbers are inclusive; the answers come back as a single
    // dataChanged over the new-name column for exactly those rows.
    model.checkRowsOnScreen(1, 2);
    QCOMPARE(marked(), QString("-xx-"));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().at(0).toModelIndex(), model.index(1, NewNameColumn));
    QCOMPARE(changes.first().at(1).toModelIndex(), model.index(2, NewNameColumn));

    // The answers hold until the next pass, which asks again for the same rows.
    QVERIFY(QFile::remove(folder + "/new_b.txt"));
    QCOMPARE(marked(), QString("-xx-"));
    shown.pass.RefreshPreview(false);
    QCOMPARE(marked(), QString("--x-"));
    // Rows past the end of the list are passed over.
    model.checkRowsOnScreen(2, 40);
    QCOMPARE(marked(), QString("--xx"));
}

// QAbstractItemModelTester checks the model's signals and answers after each step of this mixed
// run: an entry added twice, passes both ways, a tick change, two sort clicks, a drop, screen
// checks, removal, clearing and refilling; the final count after refilling is the five files.
void TestFileListModel::passesTheModelTester() {
    makeFiveFiles();
    ShownList shown;
    FileListModel& model = shown.model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    shown.list.AddFileEntry(five_[0]);
    shown.list.addFileEntries(five_);
    shown.pass.RefreshPreview(false);
    shown.setChecked(1, false);
    shown.pass.RefreshPreview(true);
    model.sortByColumnClick(4);
    model.sortByColumnClick(4);
    shown.list.DropRows({0, 3}, 2);
    shown.pass.RefreshPreview(false);
    shown.pass.RefreshPreview(true);
    model.checkRowsOnScreen(0, 10);
    shown.list.removeEntriesAtRows({1, 3});
    shown.pass.RefreshPreview(true);
    shown.list.ClearList();
    shown.list.addFileEntries(five_);
    QCOMPARE(model.rowCount(), 5);
}

QTEST_MAIN(TestFileListModel)
#include "tst_filelistmodel.moc"
