/*
 * 429: Drives FileListModel, a Qt item model over the file list, through the plain list's cases
 * and through what a view sees. That covers cell text and check boxes by column, header titles
 * that carry a sort marker, sorting by header clicks, passes the model runs by itself, and the
 * signals each change sends. A RecordingNames object set as name computer logs the re-sort flag of
 * each pass, so cases can count the passes that adding, ticking and clicking start. QSignalSpy
 * counts signals, and QAbstractItemModelTester checks that every change keeps the model
 * consistent.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <set>

#include "filelist/FileFixtures.h"
#include "filelist/FileListModel.h"
#include "filelist/NaturalOrder.h"
#include "filelist/RecordingNames.h"

namespace {

// 441: Reads the display text of BaseNameColumn through data(), as a view would, rather than from
// the entries.
QStringList baseNamesByRow(const FileListModel& list) {
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row) {
        names.append(list.data(list.index(row, FileListModel::BaseNameColumn)).toString());
    }
    return names;
}

// 449: A title carries an arrow before the sort column's name, ↑ for ascending and ↓ for
// descending, so comparing titles checks the marker as well.
QStringList titles(const FileListModel& list) {
    QStringList result;
    for (int column = 0; column < list.columnCount(); ++column) {
        result.append(list.headerData(column, Qt::Horizontal).toString());
    }
    return result;
}

// 457: Returns -1 when no row has that base name, as QStringList::indexOf does.
int rowOfBaseName(const FileListModel& list, const QString& baseName) {
    return int(baseNamesByRow(list).indexOf(baseName));
}

// 461: Goes through setData on column 0 with CheckStateRole, the path a view's check box takes, so
// it can start a pass just as a click does.
void setChecked(FileListModel& list, int row, bool checked) {
    list.setData(list.index(row, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// Rows and entries are one to one, and every row's key is its entry's full path.
void verifyRowsMatchEntries(const FileListModel& list) {
    // 467: Counts first; then each row's key must lead back to its own entry through findEntry,
    // and every stored entry's path must be a row's key.
    QCOMPARE(list.rowCount(), list.entryCount());
    std::set<QString> keys;
    for (int row = 0; row < list.rowCount(); ++row) {
        const FileEntry* e = list.entryAtRow(row);
        QVERIFY(e != nullptr);
        QCOMPARE(list.RowKey(row), e->fullPath);
        QCOMPARE(list.findEntry(list.RowKey(row)), e);
        keys.insert(list.RowKey(row));
    }
    for (const FileEntry& e : list.entriesInStoreOrder()) {
        QVERIFY(keys.count(e.fullPath) == 1);
    }
}

}  // namespace

// 483: Each slot is a Qt Test case run after init; a slot ending in _data supplies its namesake's
// rows.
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
    void sortsByEachColumn_data();
    void sortsByEachColumn();
    void keepsDistinctPathsApart_data();
    void keepsDistinctPathsApart();
    void addsARowReadyToShow();
    void addsABatchWithOnePass();
    void addsABatchWithAResortingPass();
    void uncheckingMovesARowOnlyAtTheNextResort();
    void checkFlipsRunAPassWithoutResort_data();
    void checkFlipsRunAPassWithoutResort();
    void checksManyRowsWithOnePass();
    void refusesNestedPasses();
    void signalsColumnRangesAndMoves();
    void keepsPersistentIndexesOnTheirEntries();
    void dropsRows_data();
    void dropsRows();
    void removesEntriesOfRows_data();
    void removesEntriesOfRows();
    void removesManyScatteredRows();
    void clearsAndAddsAgain();
    void passesTheModelTester();

private:
    // Five files that differ in every column; names and folders in natural order puzzles.
    void makeFiveFiles();
    // 518: Kept for the whole test object, so files made by one case remain for later ones; each
    // case uses its own subfolder.
    QTemporaryDir dir_;
    // 519: Filled by the first makeFiveFiles call and reused after; empty means the files are not
    // made yet.
    QStringList five_;
};

void TestFileListModel::init() {
    QVERIFY(dir_.isValid());
}

// 526: Makes each file differ in name, extension, size, date and folder, so every column gives its
// own order. Sizes are 10, 9, 5e9, 3e9 and 0. Dates fall on 3, 5, 1, 4 and 2 January. Folders b,
// a10, a2, c and A3 test natural order without regard to case.
void TestFileListModel::makeFiveFiles() {
    if (!five_.isEmpty()) {
        return;
    }
    // 530: All files carry noon UTC, one day apart, so their date order is the same in any time
    // zone.
    const auto day = [](int d) { return QDateTime(QDate(2020, 1, d), QTime(12, 0), Qt::UTC); };
    const QString root = dir_.path() + "/five";
    five_ = {fixtures::makeFile(root, "b/file10.txt", 10, day(3)),
             fixtures::makeFile(root, "a10/file2.jpg", 9, day(5)),
             fixtures::makeFile(root, "a2/File3.png", 5000000000, day(1)),
             fixtures::makeFile(root, "c/img.gz", 3000000000, day(4)),
             fixtures::makeFile(root, "A3/zeta.Bmp", 0, day(2))};
    for (const QString& path : five_) {
        QVERIFY(!path.isEmpty());
    }
}

void TestFileListModel::showsColumnsOfARow_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    QTest::addRow("base name") << 0 << "report";
    QTest::addRow("extension") << 1 << "txt";
    QTest::addRow("new name") << 2 << "report.txt";
    QTest::addRow("size") << 3 << "123";
    // 550: The file's time is 00:09:10 UTC, so this expected text holds only where local time runs
    // eight hours ahead of UTC.
    QTest::addRow("date in local time") << 4 << "2023/07/01 08:09:10";
    // 551: <dir> stands for the temporary folder and is filled in by the case; the folder text
    // ends with a slash.
    QTest::addRow("folder") << 5 << "<dir>/cols/";
}

// 554: Adds one row and reads the given column as text. Only column 0 may carry a check state and
// the user-checkable flag, and the new row starts ticked.
void TestFileListModel::showsColumnsOfARow() {
    QFETCH(int, column);
    QFETCH(QString, text);
    const QString path = fixtures::makeFile(dir_.path() + "/cols", "report.txt", 123,
                                            QDateTime(QDate(2023, 7, 1), QTime(0, 9, 10), Qt::UTC));
    FileListModel list;
    QVERIFY(list.AddFileEntry(path));
    QCOMPARE(list.data(list.index(0, column)).toString(), text.replace("<dir>", dir_.path()));
    QCOMPARE(list.data(list.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(!list.data(list.index(0, column == 0 ? 1 : column), Qt::CheckStateRole).isValid());
    QCOMPARE(bool(list.flags(list.index(0, column)) & Qt::ItemIsUserCheckable), column == 0);
}

// 567: A click on the sort column flips its direction. A click on another column sorts that column
// ascending and moves the marker there. A click on column 2, the new name, is ignored.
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
    // 588: The clicks 4 and 4 give date descending, and the click on 2 leaves that as it is.
    QTest::addRow("the new-name column changes nothing")
        << QList<int>{4, 4, 2}
        << QStringList{"旧文件名", "扩展名", "新文件名", "大小", "↓日期", "位置"} << 4 << true;
    // 591: Size goes to descending; the folder click then starts ascending, however size stood.
    QTest::addRow("a descending column loses its marker to another")
        << QList<int>{3, 3, 5}
        << QStringList{"旧文件名", "扩展名", "新文件名", "大小", "日期", "↑位置"} << 5 << false;
}

// 596: Every click except one on column 2 sends headerDataChanged once: {4, 4, 2} gives two.
// Clicks alone add no rows.
void TestFileListModel::columnClicksMoveTheMarker() {
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, expectedTitles);
    QFETCH(int, sortColumn);
    QFETCH(bool, descending);

    FileListModel list;
    QSignalSpy headerChanges(&list, &QAbstractItemModel::headerDataChanged);
    for (int column : clicks) {
        list.OnFileListColumnClick(column);
    }
    QCOMPARE(titles(list), expectedTitles);
    QCOMPARE(list.sortColumn(), sortColumn);
    QCOMPARE(list.sortDescending(), descending);
    QCOMPARE(headerChanges.size(), int(clicks.size() - clicks.count(2)));
    QCOMPARE(list.rowCount(), 0);
}

// 614: Each row names the clicks that reach the same sort as setSort from the same start. setSort
// on one model and those clicks on another must then agree on titles, sort state and row order.
void TestFileListModel::setSortAgreesWithClicks_data() {
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QList<int>>("clicks");  // what reaches the same sort by clicking

    // 620: Size descending at once takes two clicks on column 3: one for ascending, one to flip.
    QTest::addRow("another column descending at once")
        << QList<int>{} << int(SizeColumn) << true << QList<int>{3, 3};
    QTest::addRow("the sort column flipped")
        << QList<int>{} << int(BaseNameColumn) << true << QList<int>{0};
    QTest::addRow("a descending column back to ascending")
        << QList<int>{1, 1} << int(ExtColumn) << false << QList<int>{1};
    QTest::addRow("the sort it has changes nothing")
        << QList<int>{4} << int(DateColumn) << false << QList<int>{};
    // 628: After folder ascending, setSort on the new-name column keeps the folder sort and needs
    // no clicks to match.
    QTest::addRow("the new-name column changes nothing")
        << QList<int>{5} << int(NewNameColumn) << true << QList<int>{};
}

void TestFileListModel::setSortAgreesWithClicks() {
    QFETCH(QList<int>, before);
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QList<int>, clicks);
    makeFiveFiles();

    // 639: Both models get the five files and the same earlier clicks, so the only difference left
    // is setSort against clicks.
    FileListModel set;
    FileListModel clicked;
    for (FileListModel* list : {&set, &clicked}) {
        list->addFileEntries(five_);
        for (int c : before) {
            list->OnFileListColumnClick(c);
        }
    }
    set.setSort(column, descending);
    for (int c : clicks) {
        clicked.OnFileListColumnClick(c);
    }
    QCOMPARE(titles(set), titles(clicked));
    QCOMPARE(set.sortColumn(), clicked.sortColumn());
    QCOMPARE(set.sortDescending(), clicked.sortDescending());
    QCOMPARE(baseNamesByRow(set), baseNamesByRow(clicked));
}

// 657: These rows hold the plain list's expected orders, with the sort reached by clicks. No click
// keeps old name ascending. One click on another column gives ascending, and a second gives
// descending. One click on column 0 flips the starting sort to descending.
void TestFileListModel::sortsByEachColumn_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("unticked");
    QTest::addColumn<QStringList>("expected");

    QTest::addRow("old name ascending")
        << QList<int>{} << QStringList{} << QStringList{"file2", "File3", "file10", "img", "zeta"};
    QTest::addRow("old name descending")
        << QList<int>{0} << QStringList{} << QStringList{"zeta", "img", "file10", "File3", "file2"};
    QTest::addRow("extension ascending")
        << QList<int>{1} << QStringList{} << QStringList{"zeta", "img", "file2", "File3", "file10"};
    QTest::addRow("extension descending") << QList<int>{1, 1} << QStringList{}
                                          << QStringList{"file10", "File3", "file2", "img", "zeta"};
    QTest::addRow("size ascending, 9 before 10 and 3e9 before 5e9")
        << QList<int>{3} << QStringList{} << QStringList{"zeta", "file2", "file10", "img", "File3"};
    QTest::addRow("size descending") << QList<int>{3, 3} << QStringList{}
                                     << QStringList{"File3", "img", "file10", "file2", "zeta"};
    QTest::addRow("date ascending")
        << QList<int>{4} << QStringList{} << QStringList{"File3", "zeta", "file10", "img", "file2"};
    QTest::addRow("date descending") << QList<int>{4, 4} << QStringList{}
                                     << QStringList{"file2", "img", "file10", "zeta", "File3"};
    QTest::addRow("folder ascending in natural order")
        << QList<int>{5} << QStringList{} << QStringList{"File3", "zeta", "file2", "file10", "img"};
    QTest::addRow("folder descending") << QList<int>{5, 5} << QStringList{}
                                       << QStringList{"img", "file10", "file2", "zeta", "File3"};
    QTest::addRow("unticked last by base name under size descending")
        << QList<int>{3, 3} << QStringList{"zeta", "file2"}
        << QStringList{"File3", "img", "file10", "file2", "zeta"};
    QTest::addRow("unticked last by base name under old name descending")
        << QList<int>{0} << QStringList{"img", "File3"}
        << QStringList{"zeta", "file10", "file2", "File3", "img"};
    QTest::addRow("all unticked by base name whatever the column")
        << QList<int>{4, 4} << QStringList{"file10", "file2", "File3", "img", "zeta"}
        << QStringList{"file2", "File3", "file10", "img", "zeta"};
    // 691: Clicking column 2 after column 3 leaves size ascending in force.
    QTest::addRow("the new-name column keeps the sort by size")
        << QList<int>{3, 2} << QStringList{}
        << QStringList{"zeta", "file2", "file10", "img", "File3"};
}

// 696: Unticks first, then clicks, then runs one pass with re-sorting. The order numbers must then
// run 1 to 5 down the rows, and each row must keep its check box.
void TestFileListModel::sortsByEachColumn() {
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, unticked);
    QFETCH(QStringList, expected);
    makeFiveFiles();

    FileListModel list;
    QCOMPARE(list.addFileEntries(five_), 5);
    for (const QString& name : unticked) {
        setChecked(list, rowOfBaseName(list, name), false);
    }
    for (int column : clicks) {
        list.OnFileListColumnClick(column);
    }
    list.RefreshPreview(true);
    QCOMPARE(baseNamesByRow(list), expected);
    for (int row = 0; row < list.rowCount(); ++row) {
        QCOMPARE(list.entryAtRow(row)->order, row + 1);
        QCOMPARE(list.isRowChecked(row), !unticked.contains(list.entryAtRow(row)->baseName));
    }
    verifyRowsMatchEntries(list);
}

void TestFileListModel::keepsDistinctPathsApart_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("storeOrder");

    QTest::addRow("names differing in case are two files")
        << QStringList{"photo.jpg", "Photo.JPG"} << QStringList{"Photo.JPG", "photo.jpg"};
    QTest::addRow("numbers differing in leading zeros are two files")
        << QStringList{"img01.jpg", "img1.jpg"} << QStringList{"img1.jpg", "img01.jpg"};
    QTest::addRow("the same path twice is one file")
        << QStringList{"same.txt", "same.txt"} << QStringList{"same.txt"};
    QTest::addRow("a quoted path is the same file")
        << QStringList{"same.txt", "\"same.txt\""} << QStringList{"same.txt"};
    // 731: F9 before f9 and f9 before f09 show how ties in natural value are broken.
    QTest::addRow("store order is natural order")
        << QStringList{"f10.txt", "f9.txt", "F9.txt", "f09.txt"}
        << QStringList{"F9.txt", "f9.txt", "f09.txt", "f10.txt"};
}

// 736: A quoted name is passed as the full path inside double quotes, and it must find the entry
// made from the unquoted one.
void TestFileListModel::keepsDistinctPathsApart() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, storeOrder);
    const QString folder = dir_.path() + "/ids/" + QTest::currentDataTag();
    for (const QString& name : names) {
        QVERIFY(!fixtures::makeFile(folder, QString(name).remove('"')).isEmpty());
    }
    FileListModel list;
    for (const QString& name : names) {
        const bool quoted = name.startsWith('"');
        list.AddFileEntry(quoted ? QString("\"" + folder + "/" + name.mid(1))
                                 : QString(folder + "/" + name));
    }
    QStringList stored;
    for (const FileEntry& e : list.entriesInStoreOrder()) {
        stored.append(e.baseName + "." + e.ext);
        QCOMPARE(e.folder, folder + "/");
    }
    QCOMPARE(stored, storeOrder);
    verifyRowsMatchEntries(list);
}

// 758: The recorder is set as name computer before any add, so it sees every pass the adds start.
// Rows still come in add order, each with an insertion signal of its own.
void TestFileListModel::addsARowReadyToShow() {
    makeFiveFiles();
    FileListModel list;
    RecordingNames names(list);
    list.setNameComputer(&names);
    QSignalSpy inserts(&list, &QAbstractItemModel::rowsInserted);

    QVERIFY(list.AddFileEntry(five_[0]));
    QVERIFY(list.AddFileEntry(five_[1]));
    // The tick of each new row ran a pass without re-sorting, which named the new row.
    QCOMPARE(names.passes, (QList<bool>{false, false}));
    QCOMPARE(list.data(list.index(1, FileListModel::NewNameColumn)).toString(), "pass2");
    QCOMPARE(list.entryAtRow(1)->order, 2);
    QCOMPARE(baseNamesByRow(list), (QStringList{"file10", "file2"}));
    QCOMPARE(inserts.size(), 2);

    // A file already listed changes nothing and runs no pass.
    setChecked(list, 0, false);
    // 776: Unticking row 0 ran the third pass. The repeated add runs none, keeps the untick and
    // adds no row.
    QVERIFY(!list.AddFileEntry(five_[0]));
    QCOMPARE(names.passes.size(), 3);
    QVERIFY(!list.isRowChecked(0));
    QCOMPARE(list.rowCount(), 2);
}

// 782: Of seven paths, one missing and one repeated, adding one by one runs five passes, one per
// row added. The batch adds the same five rows with one rowsInserted and a single pass without
// re-sorting.
void TestFileListModel::addsABatchWithOnePass() {
    makeFiveFiles();
    QStringList paths = five_;
    paths.insert(2, dir_.path() + "/missing.txt");
    paths.append(five_[1]);

    FileListModel oneByOne;
    RecordingNames oneByOneNames(oneByOne);
    oneByOne.setNameComputer(&oneByOneNames);
    for (const QString& path : paths) {
        oneByOne.AddFileEntry(path);
    }
    FileListModel batch;
    RecordingNames batchNames(batch);
    batch.setNameComputer(&batchNames);
    QSignalSpy inserts(&batch, &QAbstractItemModel::rowsInserted);
    QCOMPARE(batch.addFileEntries(paths), 5);

    QCOMPARE(oneByOneNames.passes.size(), 5);
    QCOMPARE(batchNames.passes, QList<bool>{false});
    QCOMPARE(inserts.size(), 1);
    QCOMPARE(batch.rowCount(), oneByOne.rowCount());
    for (int row = 0; row < batch.rowCount(); ++row) {
        QCOMPARE(batch.RowKey(row), oneByOne.RowKey(row));
        QCOMPARE(batch.entryAtRow(row)->order, oneByOne.entryAtRow(row)->order);
        QCOMPARE(batch.isRowChecked(row), oneByOne.isRowChecked(row));
    }
    // A batch of nothing new runs no pass, and says why each path was not added.
    std::vector<EntryProblem> problems;
    // 811: The third argument chooses whether the batch's pass re-sorts. problems holds one value
    // per input path, in input order: AlreadyListed, except NoSuchFile at index 2.
    QCOMPARE(batch.addFileEntries(paths, nullptr, false, &problems), 0);
    QCOMPARE(batchNames.passes.size(), 1);
    std::vector<EntryProblem> expected(std::size_t(paths.size()), EntryProblem::AlreadyListed);
    expected[2] = EntryProblem::NoSuchFile;
    QVERIFY(problems == expected);
}

// 818: With true as the third argument, the batch's one pass re-sorts, so the reversed input ends
// up in natural base-name order under the starting old-name sort. The repeat of five_[0] at the
// end reads AlreadyListed, and every other path reads None.
void TestFileListModel::addsABatchWithAResortingPass() {
    makeFiveFiles();
    QStringList paths = five_;
    std::reverse(paths.begin(), paths.end());
    paths.append(five_[0]);
    FileListModel list;
    RecordingNames names(list);
    list.setNameComputer(&names);
    std::vector<EntryProblem> problems;
    QCOMPARE(list.addFileEntries(paths, nullptr, true, &problems), 5);
    // One pass, with re-sorting: the rows stand in the list's order at once.
    QCOMPARE(names.passes, QList<bool>{true});
    QStringList sorted = baseNamesByRow(list);
    std::sort(sorted.begin(), sorted.end(), NaturalLess);
    QCOMPARE(baseNamesByRow(list), sorted);
    std::vector<EntryProblem> expected(std::size_t(paths.size()), EntryProblem::None);
    expected.back() = EntryProblem::AlreadyListed;
    QVERIFY(problems == expected);
    verifyRowsMatchEntries(list);
}

// 839: Unticking through setData runs a pass without re-sorting at once, so the entry's checked
// flag is already false while the row stays first. Only the next pass with re-sorting moves file2
// to the end.
void TestFileListModel::uncheckingMovesARowOnlyAtTheNextResort() {
    makeFiveFiles();
    FileListModel list;
    list.addFileEntries(five_);
    list.RefreshPreview(true);
    QCOMPARE(baseNamesByRow(list).first(), "file2");

    setChecked(list, 0, false);
    QCOMPARE(baseNamesByRow(list).first(), "file2");
    QVERIFY(!list.entryAtRow(0)->checked);
    list.RefreshPreview(true);
    QCOMPARE(baseNamesByRow(list), (QStringList{"File3", "file10", "img", "zeta", "file2"}));
    QVERIFY(!list.isRowChecked(4));
}

void TestFileListModel::checkFlipsRunAPassWithoutResort_data() {
    QTest::addColumn<QVariant>("state");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("passes");

    // 859: Qt::Unchecked is 0, so a plain 0 unticks as well, as the last row shows. Checked and
    // PartiallyChecked both leave a ticked row ticked and start no pass.
    QTest::addRow("unticking runs a pass") << QVariant(Qt::Unchecked) << false << 1;
    QTest::addRow("ticking a ticked row runs none") << QVariant(Qt::Checked) << true << 0;
    QTest::addRow("partly ticked counts as ticked") << QVariant(Qt::PartiallyChecked) << true << 0;
    QTest::addRow("a plain number is a state too") << QVariant(0) << false << 1;
}

// 865: The recorder is set after the first re-sort, so it counts only passes started by this
// setData. setData reports true even when the state was already set. The first dataChanged must
// cover row 2, column 0, for CheckStateRole only.
void TestFileListModel::checkFlipsRunAPassWithoutResort() {
    QFETCH(QVariant, state);
    QFETCH(bool, checked);
    QFETCH(int, passes);
    makeFiveFiles();
    FileListModel list;
    RecordingNames names(list);
    list.addFileEntries(five_);
    list.RefreshPreview(true);
    list.setNameComputer(&names);
    QSignalSpy changes(&list, &QAbstractItemModel::dataChanged);

    QVERIFY(list.setData(list.index(2, 0), state, Qt::CheckStateRole));
    QCOMPARE(list.isRowChecked(2), checked);
    QCOMPARE(names.passes, QList<bool>(passes, false));
    QCOMPARE(list.entryAtRow(2)->checked, checked);
    if (passes > 0) {
        QCOMPARE(changes.first().at(0).toModelIndex(), list.index(2, 0));
        QCOMPARE(changes.first().at(2).value<QList<int>>(), QList<int>{Qt::CheckStateRole});
    }
    // Only the check box of column 0 can be set.
    QVERIFY(!list.setData(list.index(2, 1), Qt::Unchecked, Qt::CheckStateRole));
    // 887: Text edits are refused as well; only the check state can be set.
    QVERIFY(!list.setData(list.index(2, 0), "x", Qt::EditRole));
}

// 890: Rows {3, 1, 3, 99, -1} untick only rows 1 and 3, in one pass without re-sorting, and no row
// moves. The first dataChanged spans column 0 from row 1 to row 3 in a single signal.
void TestFileListModel::checksManyRowsWithOnePass() {
    makeFiveFiles();
    FileListModel list;
    list.addFileEntries(five_);
    list.RefreshPreview(true);
    RecordingNames names(list);
    list.setNameComputer(&names);
    QSignalSpy changes(&list, &QAbstractItemModel::dataChanged);
    const QStringList before = baseNamesByRow(list);

    // Repeats and rows outside the list are passed over; the rows stay where they are.
    list.setRowsChecked({3, 1, 3, 99, -1}, false);
    QCOMPARE(names.passes, QList<bool>{false});
    QCOMPARE(baseNamesByRow(list), before);
    for (int row = 0; row < list.rowCount(); ++row) {
        QCOMPARE(list.isRowChecked(row), row != 1 && row != 3);
        QCOMPARE(list.entryAtRow(row)->checked, row != 1 && row != 3);
    }
    QCOMPARE(changes.first().at(0).toModelIndex(), list.index(1, 0));
    QCOMPARE(changes.first().at(1).toModelIndex(), list.index(3, 0));

    // Nothing to change runs no pass.
    list.setRowsChecked({1, 3}, false);
    QCOMPARE(names.passes.size(), 1);
    // 914: Ticking all five changes only rows 1 and 3 back, which takes one more pass.
    list.setRowsChecked({0, 1, 2, 3, 4}, true);
    QCOMPARE(names.passes, (QList<bool>{false, false}));
    QCOMPARE(list.isRowChecked(3), true);
}

// 919: The during hook runs inside the recorder's pass and makes every call that could start a
// pass. The log must still hold one pass with re-sorting, and the list must not be busy
// afterwards. Once the hook is cleared, a later call runs a pass as usual.
void TestFileListModel::refusesNestedPasses() {
    makeFiveFiles();
    FileListModel list;
    RecordingNames names(list);
    list.addFileEntries(five_);
    list.setNameComputer(&names);
    names.during = [](FileListModel& running) {
        // What the changes a pass makes could start: none may run a pass of its own.
        running.RefreshPreview(true);
        running.RefreshPreview(false);
        running.OnFileListColumnClick(3);
        setChecked(running, 0, false);
    };
    list.RefreshPreview(true);
    QCOMPARE(names.passes, QList<bool>{true});
    QVERIFY(names.busySeen);
    QVERIFY(!list.refreshBusy());
    // The click took effect on the sort state; its own pass did not run.
    QCOMPARE(list.sortColumn(), 3);
    names.during = nullptr;
    list.RefreshPreview(true);
    QCOMPARE(names.passes, (QList<bool>{true, true}));
}

// 943: The rows are already sorted. A pass without re-sorting and a pass with it each send one
// dataChanged over the new-name column, rows 0 to 4, and no layout change. A header click sends
// one layoutChanged and no dataChanged.
void TestFileListModel::signalsColumnRangesAndMoves() {
    makeFiveFiles();
    FileListModel list;
    list.addFileEntries(five_);
    list.RefreshPreview(true);
    QSignalSpy changes(&list, &QAbstractItemModel::dataChanged);
    QSignalSpy layouts(&list, &QAbstractItemModel::layoutChanged);

    list.RefreshPreview(false);
    list.RefreshPreview(true);
    QCOMPARE(layouts.size(), 0);
    QCOMPARE(changes.size(), 2);
    for (const QList<QVariant>& change : changes) {
        QCOMPARE(change.at(0).toModelIndex(), list.index(0, FileListModel::NewNameColumn));
        QCOMPARE(change.at(1).toModelIndex(), list.index(4, FileListModel::NewNameColumn));
    }

    changes.clear();
    list.OnFileListColumnClick(3);
    QCOMPARE(layouts.size(), 1);
    QCOMPARE(changes.size(), 0);
}

// 966: img's persistent index in column 4 must follow its entry through the layout change of a
// size click. It must also follow it through a drop to row 0, and keep its column both times.
void TestFileListModel::keepsPersistentIndexesOnTheirEntries() {
    makeFiveFiles();
    FileListModel list;
    list.addFileEntries(five_);
    list.RefreshPreview(true);
    const QPersistentModelIndex img = list.index(rowOfBaseName(list, "img"), 4);
    list.OnFileListColumnClick(3);
    QCOMPARE(img.row(), rowOfBaseName(list, "img"));
    QCOMPARE(img.column(), 4);
    list.DropRows({img.row()}, 0);
    QCOMPARE(img.row(), 0);
    QCOMPARE(rowOfBaseName(list, "img"), 0);
}

void TestFileListModel::dropsRows_data() {
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("dropIndex");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<int>>("movedTo");

    // 987: dropIndex is the row the moved rows go in front of, counted before the move, and -1
    // means the end. ABCD with {0} dropped at 2 gives BACD, with A at row 1.
    QTest::addRow("one row down") << 4 << QList<int>{0} << 2 << "BACD" << QList<int>{1};
    QTest::addRow("one row up") << 4 << QList<int>{3} << 1 << "ADBC" << QList<int>{1};
    QTest::addRow("one row onto itself") << 4 << QList<int>{1} << 1 << "ABCD" << QList<int>{1};
    QTest::addRow("two rows apart onto a later row")
        << 5 << QList<int>{1, 3} << 4 << "ACBDE" << QList<int>{2, 3};
    QTest::addRow("two rows onto one of them")
        << 5 << QList<int>{1, 2} << 2 << "ABCDE" << QList<int>{1, 2};
    QTest::addRow("below the last row to the end")
        << 5 << QList<int>{0, 2} << -1 << "BDEAC" << QList<int>{3, 4};
    QTest::addRow("no rows moves nothing") << 3 << QList<int>{} << 0 << "ABC" << QList<int>{};
}

// 999: The plain list's drops, made through the model. A is unticked, so the closing re-sort puts
// it last: with 4 rows, BCD and then A.
void TestFileListModel::dropsRows() {
    QFETCH(int, rowCount);
    QFETCH(QList<int>, rows);
    QFETCH(int, dropIndex);
    QFETCH(QString, expected);
    QFETCH(QList<int>, movedTo);

    FileListModel list;
    const QString folder = dir_.path() + "/drop";
    for (int i = 0; i < rowCount; ++i) {
        list.AddFileEntry(fixtures::makeFile(folder, QString(QChar('A' + i)) + ".txt"));
    }
    setChecked(list, 0, false);
    QCOMPARE(list.DropRows(rows, dropIndex), movedTo);
    QCOMPARE(baseNamesByRow(list).join(""), expected);
    // Rows keep their check boxes; entries keep their order.
    QVERIFY(!list.isRowChecked(int(expected.indexOf('A'))));
    QCOMPARE(list.findEntry(folder + "/A.txt")->order, 1);
    verifyRowsMatchEntries(list);
    list.RefreshPreview(true);
    QCOMPARE(baseNamesByRow(list).join(""), QString("BCDEF").left(rowCount - 1) + "A");
}

void TestFileListModel::removesEntriesOfRows_data() {
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("expected");

    QTest::addRow("two rows apart") << QList<int>{1, 4} << "ACDF";
    QTest::addRow("the last two rows") << QList<int>{5, 4} << "ABCD";
    QTest::addRow("every row") << QList<int>{0, 1, 2, 3, 4, 5} << "";
    // 1029: Rows out of range are passed over, so only C goes.
    QTest::addRow("rows out of range are passed over") << QList<int>{-1, 6, 2} << "ABDEF";
}

// 1032: A pass with re-sorting after removal keeps the row order and renumbers order from 1 with
// no gaps. A removed path can then be added again.
void TestFileListModel::removesEntriesOfRows() {
    QFETCH(QList<int>, rows);
    QFETCH(QString, expected);

    FileListModel list;
    const QString folder = dir_.path() + "/remove";
    for (const char* name : {"A.txt", "B.txt", "C.txt", "D.txt", "E.txt", "F.txt"}) {
        list.AddFileEntry(fixtures::makeFile(folder, name));
    }
    list.RefreshPreview(true);
    list.removeEntriesAtRows(rows);
    QCOMPARE(baseNamesByRow(list).join(""), expected);
    verifyRowsMatchEntries(list);
    list.RefreshPreview(true);
    QCOMPARE(baseNamesByRow(list).join(""), expected);
    for (int row = 0; row < list.rowCount(); ++row) {
        QCOMPARE(list.entryAtRow(row)->order, row + 1);
        QCOMPARE(list.entry(list.entryIdOfRow(row)).fullPath, list.RowKey(row));
    }
    // A removed file can be added again.
    QVERIFY(list.AddFileEntry(folder + "/B.txt") == !expected.contains('B'));
}

// 1055: Removing the 150 odd rows of 300 must send one modelReset. After re-sorting, row k holds
// f(2k) in natural order, so row 5 is f10.
void TestFileListModel::removesManyScatteredRows() {
    // Far more separate ranges than a removal signals one by one: the model resets instead.
    const QString folder = dir_.path() + "/scattered";
    QStringList paths;
    for (int i = 0; i < 300; ++i) {
        paths.append(fixtures::makeFile(folder, QStringLiteral("f%1.txt").arg(i)));
    }
    FileListModel list;
    // 1063: The tester watches every signal from here on, so the reset must also leave the model
    // consistent.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.addFileEntries(paths);
    list.RefreshPreview(true);
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    QList<int> odd;
    for (int row = 1; row < 300; row += 2) {
        odd.append(row);
    }
    list.removeEntriesAtRows(odd);
    QCOMPARE(resets.size(), 1);
    QCOMPARE(list.rowCount(), 150);
    verifyRowsMatchEntries(list);
    list.RefreshPreview(true);
    for (int row = 0; row < list.rowCount(); ++row) {
        QCOMPARE(list.entryAtRow(row)->baseName, QStringLiteral("f%1").arg(2 * row));
    }
}

// 1081: ClearList keeps the sort from the click on column 3, so adding again and re-sorting gives
// size ascending.
void TestFileListModel::clearsAndAddsAgain() {
    makeFiveFiles();
    FileListModel list;
    list.addFileEntries(five_);
    list.OnFileListColumnClick(3);
    list.ClearList();
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.entryCount(), 0);
    QCOMPARE(list.sortColumn(), 3);
    QCOMPARE(list.addFileEntries(five_), 5);
    list.RefreshPreview(true);
    QCOMPARE(baseNamesByRow(list), (QStringList{"zeta", "file2", "file10", "img", "File3"}));
    verifyRowsMatchEntries(list);
}

// 1096: Runs each kind of change in turn under the tester. That covers a single add and a batch
// that repeats it, which still ends with five rows. It also covers an untick, passes of both
// kinds, two clicks to date descending, a drop, a removal, a clear and a new batch.
void TestFileListModel::passesTheModelTester() {
    makeFiveFiles();
    FileListModel list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.AddFileEntry(five_[0]);
    list.addFileEntries(five_);
    setChecked(list, 1, false);
    list.RefreshPreview(true);
    list.OnFileListColumnClick(4);
    list.OnFileListColumnClick(4);
    list.DropRows({0, 3}, 2);
    list.RefreshPreview(false);
    list.RefreshPreview(true);
    list.removeEntriesAtRows({1, 3});
    list.RefreshPreview(true);
    list.ClearList();
    list.addFileEntries(five_);
    QCOMPARE(list.rowCount(), 5);
}

// 1116: QTEST_MAIN picks the application object to build from the Qt modules that are linked.
QTEST_MAIN(TestFileListModel)
#include "tst_filelistmodel.moc"
