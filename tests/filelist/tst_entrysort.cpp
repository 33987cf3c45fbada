// SPDX-License-Identifier: MIT
#include <QtTest>
#include <algorithm>

#include "filelist/EntryMap.h"
#include "filelist/EntrySort.h"
#include "filelist/FileFixtures.h"
#include "filelist/MakeFileEntry.h"

// SortEntries sorts packed copies of the sort keys, ranking repeated texts and merging runs of
// items already in order; it must order the entries exactly as a stable sort of the store order
// with EntryLess does.
class TestEntrySort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void agreesWithEntryLess_data();
    void agreesWithEntryLess();

private:
    QTemporaryDir dir_;
    EntryMap mixed_;  // every column a puzzle, in no order
    EntryMap runs_;   // folders of files in name order, base names repeating across folders
};

void TestEntrySort::initTestCase() {
    QVERIFY(dir_.isValid());
    const QStringList folders = {"a2", "A2", "a10", "a010", "b"};
    const QStringList names = {"x1.JPG", "X1.jpg", "x01.jpg", "x10.Jpg", "y.tar.gz", "Y.jpg"};
    const qint64 sizes[] = {0, 9, 10, 3000000000, 5000000000};
    const QDateTime times[] = {QDateTime(QDate(2021, 5, 1), QTime(1, 2, 3), Qt::UTC),
                               QDateTime(QDate(2019, 12, 31), QTime(23, 59, 59), Qt::UTC)};
    int i = 0;
    for (const QString& folder : folders) {
        for (const QString& name : names) {
            const QString path =
                fixtures::makeFile(dir_.path() + "/" + folder, name, sizes[i % 5], times[i % 2]);
            FileEntry e = MakeFileEntry(path);
            QVERIFY(e.found);
            e.checked = i % 7 != 3 && i % 11 != 5;
            mixed_.insert(std::move(e));
            ++i;
        }
    }
    // Long enough runs to be merged rather than sorted: 12 folders of 50 files.
    for (int folder = 0; folder < 12; ++folder) {
        for (int file = 0; file < 50; ++file) {
            const QString name = QStringLiteral("IMG_%1.jpg").arg(folder * 20 + file);
            const QString path = fixtures::makeFile(
                dir_.path() + QStringLiteral("/runs/f%1").arg(folder), name, file % 3);
            FileEntry e = MakeFileEntry(path);
            QVERIFY(e.found);
            e.checked = file % 13 != 4;
            runs_.insert(std::move(e));
        }
    }
}

void TestEntrySort::agreesWithEntryLess_data() {
    QTest::addColumn<bool>("runs");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    for (int column : {0, 1, 3, 4, 5}) {
        QTest::addRow("column %d ascending", column) << false << column << false;
        QTest::addRow("column %d descending", column) << false << column << true;
    }
    QTest::addRow("the new-name column keeps store order within each group") << false << 2 << false;
    QTest::addRow("runs by name ascending, equal names in store order") << true << 0 << false;
    QTest::addRow("runs by name descending, equal names in store order") << true << 0 << true;
    QTest::addRow("runs by size") << true << 3 << false;
}

void TestEntrySort::agreesWithEntryLess() {
    QFETCH(bool, runs);
    QFETCH(int, column);
    QFETCH(bool, descending);
    EntryMap& entryMap = runs ? runs_ : mixed_;

    std::vector<EntryId> expected = entryMap.storeOrder();
    std::stable_sort(expected.begin(), expected.end(), [&](EntryId a, EntryId b) {
        return EntryLess(entryMap[a], entryMap[b], column, descending);
    });
    SortEntries(entryMap, column, descending);
    std::vector<EntryId> sorted = entryMap.storeOrder();
    std::sort(sorted.begin(), sorted.end(),
              [&](EntryId a, EntryId b) { return entryMap[a].order < entryMap[b].order; });
    QCOMPARE(sorted, expected);
    QCOMPARE(entryMap[sorted.front()].order, 1);
    QCOMPARE(entryMap[sorted.back()].order, entryMap.size());
}

QTEST_APPLESS_MAIN(TestEntrySort)
#include "tst_entrysort.moc"
