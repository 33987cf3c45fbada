// SPDX-License-Identifier: MIT
// The plain file list: entries and rows one to one, the store order, adding one file or a batch,
// the sort that a pass with re-sorting applies, check boxes taken at the next pass, dropping and
// removing rows, and what a listener hears of each change.
#include <QtTest>
#include <set>

#include "filelist/FileFixtures.h"
#include "filelist/FileList.h"
#include "filelist/ListColumns.h"
#include "names/NaturalOrder.h"
#include "support/PassRecorder.h"

namespace {

QStringList baseNamesByRow(const FileList& list) {
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row) {
        names.append(list.entryAtRow(row)->baseName);
    }
    return names;
}

// 25: Returns -1 when no row has the base name, as QStringList::indexOf does. With two rows of the
// same base name it gives the first.
int rowOfBaseName(const FileList& list, const QString& baseName) {
    return int(baseNamesByRow(list).indexOf(baseName));
}

// What a preview pass does to the list around its naming, without any names.
void runPass(FileList& list, bool resort) {
    // 31: beginPass and endPass take the same flag, in this order. With true the rows are
    // re-sorted and their order numbers renumbered. With false the rows stay put, but each entry
    // still takes its row's check box, as uncheckingMovesARowOnlyAtTheNextResort shows.
    list.beginPass(resort);
    list.endPass(resort);
}

// Rows and entries are one to one, and every row's key is its entry's full path.
void verifyRowsMatchEntries(const FileList& list) {
    // 37: Counts come first. Then each row's key must lead back to that very entry, by pointer,
    // through findEntry. Last, every stored entry's path must be some row's key, so no entry is
    // left without a row and no key is shared.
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

// 53: Each slot is a Qt Test case, and init runs before each of them. A slot ending in _data feeds
// its namesake one row at a time.
class TestFileList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void sortsByEachColumn_data();
    void sortsByEachColumn();
    void keepsDistinctPathsApart_data();
    void keepsDistinctPathsApart();
    void addsATickedRowAtTheEnd();
    void addsABatchAsOneByOne();
    void aResortingPassSortsANewBatch();
    void uncheckingMovesARowOnlyAtTheNextResort();
    void numbersEachFolderOnce();
    void dropsRows_data();
    void dropsRows();
    void removesEntriesOfRows_data();
    void removesEntriesOfRows();
    void removesManyScatteredRowsWithOneReset();
    void clearsAndAddsAgain();

private:
    // Five files that differ in every column; names and folders in natural order puzzles.
    void makeFiveFiles();
    // 76: Lives as long as the test object, so files made in one case are still there in later
    // ones. Each case writes under a subfolder of its own.
    QTemporaryDir dir_;
    // 77: Filled once by makeFiveFiles and reused by later cases; an empty list means the files
    // are not made yet.
    QStringList five_;
};

void TestFileList::init() {
    QVERIFY(dir_.isValid());
}

// 84: Builds the five files on the first call only; a later call returns at once, so any case may
// call it. Any empty path that the fixture returns fails the case.
void TestFileList::makeFiveFiles() {
    if (!five_.isEmpty()) {
        return;
    }
    five_ = fixtures::makeFiveFiles(dir_.path() + "/five");
    for (const QString& path : five_) {
        QVERIFY(!path.isEmpty());
    }
}

void TestFileList::sortsByEachColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("unticked");
    QTest::addColumn<QStringList>("expected");

    // 100: Old names sort in natural order, case aside: file2, File3, file10. A plain text
    // comparison would put file10 before file2 and File3 before both.
    QTest::addRow("old name ascending")
        << 0 << false << QStringList{} << QStringList{"file2", "File3", "file10", "img", "zeta"};
    QTest::addRow("old name descending")
        << 0 << true << QStringList{} << QStringList{"zeta", "img", "file10", "File3", "file2"};
    QTest::addRow("extension ascending")
        << 1 << false << QStringList{} << QStringList{"zeta", "img", "file2", "File3", "file10"};
    QTest::addRow("extension descending")
        << 1 << true << QStringList{} << QStringList{"file10", "File3", "file2", "img", "zeta"};
    // 108: The tag's numbers are the fixture sizes the order rests on. They are compared as
    // numbers: 9 comes before 10, and 3e9 before 5e9, both beyond a 32-bit int.
    QTest::addRow("size ascending, 9 before 10 and 3e9 before 5e9")
        << 3 << false << QStringList{} << QStringList{"zeta", "file2", "file10", "img", "File3"};
    QTest::addRow("size descending")
        << 3 << true << QStringList{} << QStringList{"File3", "img", "file10", "file2", "zeta"};
    QTest::addRow("date ascending")
        << 4 << false << QStringList{} << QStringList{"File3", "zeta", "file10", "img", "file2"};
    QTest::addRow("date descending")
        << 4 << true << QStringList{} << QStringList{"file2", "img", "file10", "zeta", "File3"};
    QTest::addRow("folder ascending in natural order")
        << 5 << false << QStringList{} << QStringList{"File3", "zeta", "file2", "file10", "img"};
    QTest::addRow("folder descending")
        << 5 << true << QStringList{} << QStringList{"img", "file10", "file2", "zeta", "File3"};
    // 120: Unticked rows go after every ticked one. The ticked File3, img and file10 keep size
    // descending. The unticked file2 and zeta follow in ascending base-name order, although the
    // sort is descending.
    QTest::addRow("unticked last by base name under size descending")
        << 3 << true << QStringList{"zeta", "file2"}
        << QStringList{"File3", "img", "file10", "file2", "zeta"};
    // 123: The same rule under old name descending: zeta, file10 and file2 descend, then the
    // unticked File3 and img come last, ascending.
    QTest::addRow("unticked last by base name under old name descending")
        << 0 << true << QStringList{"img", "File3"}
        << QStringList{"zeta", "file10", "file2", "File3", "img"};
    // 126: With every row unticked the date column plays no part, and the rows come out in
    // ascending natural base-name order.
    QTest::addRow("all unticked by base name whatever the column")
        << 4 << true << QStringList{"file10", "file2", "File3", "img", "zeta"}
        << QStringList{"file2", "File3", "file10", "img", "zeta"};
}

// 131: Unticks rows before the sort is set, so the one pass with re-sorting sees both. The case
// then checks three things: the row order, order numbers running 1 to 5 down the rows, and that
// each row kept its check box through the move.
void TestFileList::sortsByEachColumn() {
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QStringList, unticked);
    QFETCH(QStringList, expected);
    makeFiveFiles();

    FileList list;
    QCOMPARE(list.addFileEntries(five_), 5);
    for (const QString& name : unticked) {
        QVERIFY(list.setRowChecked(rowOfBaseName(list, name), false));
    }
    list.setSort(column, descending);
    // The new-name column never sorts: asking for it keeps the sort there is.
    list.setSort(NewNameColumn, !descending);
    QCOMPARE(list.sortColumn(), column);
    QCOMPARE(list.sortDescending(), descending);
    runPass(list, true);
    QCOMPARE(baseNamesByRow(list), expected);
    for (int row = 0; row < list.rowCount(); ++row) {
        // 151: Order numbers follow the rows after re-sorting: row 0 holds 1 and row 4 holds 5.
        QCOMPARE(list.entryAtRow(row)->order, row + 1);
        QCOMPARE(list.isRowChecked(row), !unticked.contains(list.entryAtRow(row)->baseName));
    }
    verifyRowsMatchEntries(list);
}

// 157: Paths are compared exactly, so names that differ in case or in leading zeros are separate
// files. The store still keeps them in natural order, and the expected lists show how ties fall:
// Photo.JPG before photo.jpg, img1 before img01.
void TestFileList::keepsDistinctPathsApart_data() {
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
    // 169: Ties in natural value fall to finer rules. F9 before f9 puts upper case first. f9
    // before f09 puts fewer leading zeros first. f10 comes after all three because 10 is more than
    // 9.
    QTest::addRow("store order is natural order")
        << QStringList{"f10.txt", "f9.txt", "F9.txt", "f09.txt"}
        << QStringList{"F9.txt", "f9.txt", "f09.txt", "f10.txt"};
}

// 174: Files are made with the quotes removed. A quoted name is then passed as the whole path
// inside double quotes: for "same.txt", mid(1) keeps the closing quote, giving
// "<folder>/same.txt". That path must find the unquoted entry and add nothing.
void TestFileList::keepsDistinctPathsApart() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, storeOrder);
    // 177: The data tag names the subfolder, so each row works in a folder of its own and files
    // from other rows never mix in.
    const QString folder = dir_.path() + "/ids/" + QTest::currentDataTag();
    for (const QString& name : names) {
        QVERIFY(!fixtures::makeFile(folder, QString(name).remove('"')).isEmpty());
    }
    FileList list;
    for (const QString& name : names) {
        const bool quoted = name.startsWith('"');
        list.AddFileEntry(quoted ? QString("\"" + folder + "/" + name.mid(1))
                                 : QString(folder + "/" + name));
    }
    QStringList stored;
    for (const FileEntry& e : list.entriesInStoreOrder()) {
        stored.append(e.baseName + "." + e.ext);
        // 190: An entry's folder is its directory with a trailing slash.
        QCOMPARE(e.folder, folder + "/");
    }
    QCOMPARE(stored, storeOrder);
    verifyRowsMatchEntries(list);
}

// 196: Rows are added at the end in add order and are not sorted, so file10 comes before file2.
// Each starts ticked, order numbers count from 1, and each single add announces one insertion.
void TestFileList::addsATickedRowAtTheEnd() {
    makeFiveFiles();
    FileList list;
    PassRecorder heard(list);

    QVERIFY(list.AddFileEntry(five_[0]));
    QVERIFY(list.AddFileEntry(five_[1]));
    QCOMPARE(heard.insertions, 2);
    QCOMPARE(list.entryAtRow(1)->order, 2);
    QCOMPARE(baseNamesByRow(list), (QStringList{"file10", "file2"}));
    QVERIFY(list.isRowChecked(0));
    QVERIFY(list.isRowChecked(1));
    // Adding runs no pass: the front end names the list when it is done adding.
    QVERIFY(heard.passes.isEmpty());

    // A file already listed changes nothing.
    QVERIFY(list.setRowChecked(0, false));
    // 213: The untick on row 0 stays. A repeated add neither ticks the row again nor announces
    // anything.
    QVERIFY(!list.AddFileEntry(five_[0]));
    QVERIFY(!list.isRowChecked(0));
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(heard.insertions, 2);
}

// 219: There are seven paths: the five files, a missing file at index 2, and five_[1] once more at
// the end. Both ways add 5 rows and must agree row for row on keys, order numbers and check boxes.
void TestFileList::addsABatchAsOneByOne() {
    makeFiveFiles();
    QStringList paths = five_;
    paths.insert(2, dir_.path() + "/missing.txt");
    paths.append(five_[1]);

    FileList oneByOne;
    for (const QString& path : paths) {
        oneByOne.AddFileEntry(path);
    }
    FileList batch;
    PassRecorder heard(batch);
    QCOMPARE(batch.addFileEntries(paths), 5);

    // The rows are announced once.
    QCOMPARE(heard.insertions, 1);
    QCOMPARE(batch.rowCount(), oneByOne.rowCount());
    for (int row = 0; row < batch.rowCount(); ++row) {
        QCOMPARE(batch.RowKey(row), oneByOne.RowKey(row));
        QCOMPARE(batch.entryAtRow(row)->order, oneByOne.entryAtRow(row)->order);
        QCOMPARE(batch.isRowChecked(row), oneByOne.isRowChecked(row));
    }
    // A batch of nothing new announces nothing, and says why each path was not added.
    std::vector<EntryProblem> problems;
    // 243: problems gets one value per input path, in input order. Here the six listed paths read
    // AlreadyListed and index 2 reads NoSuchFile.
    QCOMPARE(batch.addFileEntries(paths, nullptr, &problems), 0);
    QCOMPARE(heard.insertions, 1);
    std::vector<EntryProblem> expected(std::size_t(paths.size()), EntryProblem::AlreadyListed);
    expected[2] = EntryProblem::NoSuchFile;
    QVERIFY(problems == expected);
}

// 250: The five paths come in reverse, with five_[0] again at the end. The batch reports None for
// each added path and AlreadyListed for the repeat. One pass with re-sorting under the list's
// starting sort must then put the rows in NaturalLess order of base names, whatever order they
// arrived in.
void TestFileList::aResortingPassSortsANewBatch() {
    makeFiveFiles();
    QStringList paths = five_;
    std::reverse(paths.begin(), paths.end());
    paths.append(five_[0]);
    FileList list;
    std::vector<EntryProblem> problems;
    QCOMPARE(list.addFileEntries(paths, nullptr, &problems), 5);
    runPass(list, true);
    QStringList sorted = baseNamesByRow(list);
    std::sort(sorted.begin(), sorted.end(), NaturalLess);
    QCOMPARE(baseNamesByRow(list), sorted);
    std::vector<EntryProblem> expected(std::size_t(paths.size()), EntryProblem::None);
    expected.back() = EntryProblem::AlreadyListed;
    QVERIFY(problems == expected);
    verifyRowsMatchEntries(list);
}

// 268: setRowChecked returns true only when the box changes, so a second untick of the same row
// returns false. The row's box changes at once, the entry's checked flag only at the next pass.
// Only a pass with re-sorting then moves the unticked file2 from first to last.
void TestFileList::uncheckingMovesARowOnlyAtTheNextResort() {
    makeFiveFiles();
    FileList list;
    list.addFileEntries(five_);
    runPass(list, true);
    QCOMPARE(baseNamesByRow(list).first(), "file2");

    QVERIFY(list.setRowChecked(0, false));
    QVERIFY(!list.setRowChecked(0, false));
    QCOMPARE(baseNamesByRow(list).first(), "file2");
    // The entry takes its row's check box at the next pass, which moves it only when it sorts.
    QVERIFY(list.entryAtRow(0)->checked);
    runPass(list, false);
    QVERIFY(!list.entryAtRow(0)->checked);
    QCOMPARE(baseNamesByRow(list).first(), "file2");
    runPass(list, true);
    QCOMPARE(baseNamesByRow(list), (QStringList{"File3", "file10", "img", "zeta", "file2"}));
    QVERIFY(!list.isRowChecked(4));
}

// 288: Every entry of a folder shares one folder number, whether it came in a batch (a, b, c) or
// alone later (d). Different folders get different numbers.
void TestFileList::numbersEachFolderOnce() {
    const QString root = dir_.path() + "/numbers";
    FileList list;
    list.addFileEntries({fixtures::makeFile(root + "/one", "a.txt"),
                         fixtures::makeFile(root + "/two", "b.txt"),
                         fixtures::makeFile(root + "/one", "c.txt")});
    list.AddFileEntry(fixtures::makeFile(root + "/two", "d.txt"));
    QCOMPARE(list.findEntry(root + "/one/a.txt")->folderNumber,
             list.findEntry(root + "/one/c.txt")->folderNumber);
    QCOMPARE(list.findEntry(root + "/two/b.txt")->folderNumber,
             list.findEntry(root + "/two/d.txt")->folderNumber);
    QVERIFY(list.findEntry(root + "/one/a.txt")->folderNumber !=
            list.findEntry(root + "/two/b.txt")->folderNumber);
    // Numbers stay with their entries when entries move in the store.
    list.removeEntriesAtRows({0});
    // 303: Re-sorting after the removal moves entries in the store; the two entries of folder two
    // must still share one number.
    runPass(list, true);
    QCOMPARE(list.findEntry(root + "/two/b.txt")->folderNumber,
             list.findEntry(root + "/two/d.txt")->folderNumber);
}

// 308: dropIndex is the row the moved rows go in front of, counted before the move; -1 means after
// the last row. movedTo lists where the moved rows end up, in order. For example, ABCD with rows
// {0} dropped at 2: A goes in front of C, giving BACD, with A now at row 1.
void TestFileList::dropsRows_data() {
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("dropIndex");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<int>>("movedTo");

    QTest::addRow("one row down") << 4 << QList<int>{0} << 2 << "BACD" << QList<int>{1};
    QTest::addRow("one row up") << 4 << QList<int>{3} << 1 << "ADBC" << QList<int>{1};
    QTest::addRow("one row onto itself") << 4 << QList<int>{1} << 1 << "ABCD" << QList<int>{1};
    // 318: B and D go in front of E and keep their own order, giving A C B D E with the two at
    // rows 2 and 3.
    QTest::addRow("two rows apart onto a later row")
        << 5 << QList<int>{1, 3} << 4 << "ACBDE" << QList<int>{2, 3};
    // 320: Dropping onto a row that is itself being moved leaves the order as it was.
    QTest::addRow("two rows onto one of them")
        << 5 << QList<int>{1, 2} << 2 << "ABCDE" << QList<int>{1, 2};
    QTest::addRow("below the last row to the end")
        << 5 << QList<int>{0, 2} << -1 << "BDEAC" << QList<int>{3, 4};
    QTest::addRow("no rows moves nothing") << 3 << QList<int>{} << 0 << "ABC" << QList<int>{};
}

// 327: Files A, B and so on are added in order, and A is then unticked. A drop announces one
// rearrangement unless it moves nothing. A later pass with re-sorting undoes the drop: ticked rows
// in name order, then the unticked A. With 4 rows that gives "BCD" followed by "A".
void TestFileList::dropsRows() {
    QFETCH(int, rowCount);
    QFETCH(QList<int>, rows);
    QFETCH(int, dropIndex);
    QFETCH(QString, expected);
    QFETCH(QList<int>, movedTo);

    FileList list;
    PassRecorder heard(list);
    const QString folder = dir_.path() + "/drop";
    for (int i = 0; i < rowCount; ++i) {
        list.AddFileEntry(fixtures::makeFile(folder, QString(QChar('A' + i)) + ".txt"));
    }
    list.setRowChecked(0, false);
    QCOMPARE(list.DropRows(rows, dropIndex), movedTo);
    QCOMPARE(baseNamesByRow(list).join(""), expected);
    QCOMPARE(heard.rearrangements, rows.isEmpty() ? 0 : 1);
    // Rows keep their check boxes; entries keep their order.
    QVERIFY(!list.isRowChecked(int(expected.indexOf('A'))));
    // 346: A drop never touches order numbers: A keeps 1 wherever its row went.
    QCOMPARE(list.findEntry(folder + "/A.txt")->order, 1);
    verifyRowsMatchEntries(list);
    runPass(list, true);
    QCOMPARE(baseNamesByRow(list).join(""), QString("BCDEF").left(rowCount - 1) + "A");
}

void TestFileList::removesEntriesOfRows_data() {
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("expected");

    // 356: Rows may come in any order. Out-of-range rows are passed over, so {-1, 6, 2} removes
    // only C from ABCDEF.
    QTest::addRow("two rows apart") << QList<int>{1, 4} << "ACDF";
    QTest::addRow("the last two rows") << QList<int>{5, 4} << "ABCD";
    QTest::addRow("every row") << QList<int>{0, 1, 2, 3, 4, 5} << "";
    QTest::addRow("rows out of range are passed over") << QList<int>{-1, 6, 2} << "ABDEF";
}

// 362: Removal keeps the order of the rows that are left. A later pass with re-sorting keeps that
// order but renumbers order from 1 with no gaps. entryIdOfRow must lead back to the entry whose
// path is that row's key.
void TestFileList::removesEntriesOfRows() {
    QFETCH(QList<int>, rows);
    QFETCH(QString, expected);

    FileList list;
    const QString folder = dir_.path() + "/remove";
    for (const char* name : {"A.txt", "B.txt", "C.txt", "D.txt", "E.txt", "F.txt"}) {
        list.AddFileEntry(fixtures::makeFile(folder, name));
    }
    runPass(list, true);
    list.removeEntriesAtRows(rows);
    QCOMPARE(baseNamesByRow(list).join(""), expected);
    verifyRowsMatchEntries(list);
    runPass(list, true);
    QCOMPARE(baseNamesByRow(list).join(""), expected);
    for (int row = 0; row < list.rowCount(); ++row) {
        QCOMPARE(list.entryAtRow(row)->order, row + 1);
        QCOMPARE(list.entry(list.entryIdOfRow(row)).fullPath, list.RowKey(row));
    }
    // A removed file can be added again.
    QVERIFY(list.AddFileEntry(folder + "/B.txt") == !expected.contains('B'));
}

// 385: Removing the 150 odd rows of 300 gives 150 one-row ranges, far above what a removal
// announces one by one.
void TestFileList::removesManyScatteredRowsWithOneReset() {
    // Far more separate ranges than a removal announces one by one: the list resets instead.
    const QString folder = dir_.path() + "/scattered";
    QStringList paths;
    for (int i = 0; i < 300; ++i) {
        paths.append(fixtures::makeFile(folder, QStringLiteral("f%1.txt").arg(i)));
    }
    FileList list;
    list.addFileEntries(paths);
    runPass(list, true);
    // 395: The recorder is attached only after setup, so its counts cover the removal alone.
    PassRecorder heard(list);
    QList<int> odd;
    for (int row = 1; row < 300; row += 2) {
        odd.append(row);
    }
    list.removeEntriesAtRows(odd);
    QCOMPARE(heard.resets, 1);
    QCOMPARE(heard.removals, 0);
    QCOMPARE(list.rowCount(), 150);
    verifyRowsMatchEntries(list);
    // 405: After re-sorting, the rows run f0, f2, f4 and so on in natural order, so row k holds
    // f(2k): row 5 is f10.
    runPass(list, true);
    for (int row = 0; row < list.rowCount(); ++row) {
        QCOMPARE(list.entryAtRow(row)->baseName, QStringLiteral("f%1").arg(2 * row));
    }
}

// 411: ClearList empties rows and entries but keeps the sort. After adding again, a pass with
// re-sorting sorts by size ascending: zeta, file2, file10, img, File3.
void TestFileList::clearsAndAddsAgain() {
    makeFiveFiles();
    FileList list;
    list.addFileEntries(five_);
    list.setSort(SizeColumn, false);
    list.ClearList();
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.entryCount(), 0);
    QCOMPARE(list.sortColumn(), int(SizeColumn));
    QCOMPARE(list.addFileEntries(five_), 5);
    runPass(list, true);
    QCOMPARE(baseNamesByRow(list), (QStringList{"zeta", "file2", "file10", "img", "File3"}));
    verifyRowsMatchEntries(list);
}

// 426: QTEST_GUILESS_MAIN builds a main around a QCoreApplication, so these cases need no GUI.
QTEST_GUILESS_MAIN(TestFileList)
#include "tst_filelist.moc"
