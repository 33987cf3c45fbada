#include <QtTest>
#include <algorithm>

#include "filelist/EntryMap.h"
#include "filelist/EntrySort.h"
#include "filelist/FileFixtures.h"
#include "filelist/MakeFileEntry.h"

// SortEntries sorts packed copies of the sort keys, ranking repeated texts; it must order the
// entries exactly as a stable sort of the store order with EntryLess does.
class TestEntrySort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void agreesWithEntryLess_data();
    void agreesWithEntryLess();

private:
    QTemporaryDir dir_;
    EntryMap entryMap_;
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
            entryMap_.insert(std::move(e));
            ++i;
        }
    }
}

void TestEntrySort::agreesWithEntryLess_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    for (int column : {0, 1, 3, 4, 5}) {
        QTest::addRow("column %d ascending", column) << column << false;
        QTest::addRow("column %d descending", column) << column << true;
    }
    QTest::addRow("the new-name column keeps store order within each group") << 2 << false;
}

void TestEntrySort::agreesWithEntryLess() {
    QFETCH(int, column);
    QFETCH(bool, descending);

    std::vector<EntryId> expected = entryMap_.storeOrder();
    std::stable_sort(expected.begin(), expected.end(), [&](EntryId a, EntryId b) {
        return EntryLess(entryMap_[a], entryMap_[b], column, descending);
    });
    SortEntries(entryMap_, column, descending);
    std::vector<EntryId> sorted = entryMap_.storeOrder();
    std::sort(sorted.begin(), sorted.end(),
              [&](EntryId a, EntryId b) { return entryMap_[a].order < entryMap_[b].order; });
    QCOMPARE(sorted, expected);
    QCOMPARE(entryMap_[sorted.front()].order, 1);
    QCOMPARE(entryMap_[sorted.back()].order, entryMap_.size());
}

QTEST_APPLESS_MAIN(TestEntrySort)
#include "tst_entrysort.moc"
