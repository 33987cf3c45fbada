// The start button's road through the real file list and rules: the run renames every ticked
// file to exactly the new name that the list shows, and undo brings every file back.
#include <QtTest>

#include "execute/PosixFileSystem.h"
#include "execute/RenamePlan.h"
#include "execute/RenameSession.h"
#include "filelist/FileList.h"
#include "filelist/ListColumns.h"
#include "rules/PreviewPass.h"
#include "support/FileTree.h"

class TestRenameFromList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startAndUndo_data();
    void startAndUndo();
};

void TestRenameFromList::startAndUndo_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("nameMask");
    QTest::addColumn<int>("counterStart");
    QTest::addColumn<int>("counterStep");
    QTest::addColumn<int>("wordCase");
    QTest::addColumn<int>("sortClicks");       // clicks on the base-name title
    QTest::addColumn<QList<int>>("unticked");  // rows unticked before the start
    QTest::addColumn<QStringList>("afterRun");

    QTest::addRow("counter names in list order")
        << QStringList{"b.txt", "a.txt", "c.txt"} << QStringLiteral("IMG_<C>") << 1 << 1 << 0 << 0
        << QList<int>{} << QStringList{"IMG_1.txt=a.txt", "IMG_2.txt=b.txt", "IMG_3.txt=c.txt"};
    QTest::addRow("a descending sort reorders the rows, the counter keeps store order")
        << QStringList{"b.txt", "a.txt", "c.txt"} << QStringLiteral("IMG_<C>") << 1 << 1 << 0 << 2
        << QList<int>{} << QStringList{"IMG_1.txt=a.txt", "IMG_2.txt=b.txt", "IMG_3.txt=c.txt"};
    QTest::addRow("two files exchange names through a falling counter")
        << QStringList{"1.txt", "2.txt"} << QStringLiteral("<C>") << 2 << -1 << 0 << 0
        << QList<int>{} << QStringList{"1.txt=2.txt", "2.txt=1.txt"};
    QTest::addRow("file1 to file5 shift onto file2 to file6")
        << QStringList{"file1.txt", "file2.txt", "file3.txt", "file4.txt", "file5.txt"}
        << QStringLiteral("file<C>") << 2 << 1 << 0 << 0 << QList<int>{}
        << QStringList{"file2.txt=file1.txt", "file3.txt=file2.txt", "file4.txt=file3.txt",
                       "file5.txt=file4.txt", "file6.txt=file5.txt"};
    QTest::addRow("upper case changes only letter case")
        << QStringList{"a.txt", "b.txt"} << QStringLiteral("<N>") << 1 << 1
        << int(WordCase::AllUpper) << 0 << QList<int>{}
        << QStringList{"A.TXT=a.txt", "B.TXT=b.txt"};
    QTest::addRow("an unticked row keeps its file")
        << QStringList{"a.txt", "b.txt", "c.txt"} << QStringLiteral("x<C>") << 1 << 1 << 0 << 0
        << QList<int>{1} << QStringList{"b.txt=b.txt", "x1.txt=a.txt", "x2.txt=c.txt"};
}

void TestRenameFromList::startAndUndo() {
    QFETCH(QStringList, files);
    QFETCH(QString, nameMask);
    QFETCH(int, counterStart);
    QFETCH(int, counterStep);
    QFETCH(int, wordCase);
    QFETCH(int, sortClicks);
    QFETCH(QList<int>, unticked);
    QFETCH(QStringList, afterRun);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QStringList paths;
    for (const QString& name : files) {
        QVERIFY(testsupport::writeText(root.filePath(name), name.toUtf8()));
        paths.append(root.filePath(name));
    }
    const QStringList original = testsupport::describeTree(root.path());

    const FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 15, 2)));
    FileList list;
    PreviewPass preview(list, clock);
    preview.rules().namePat = nameMask;
    preview.rules().counterStart = counterStart;
    preview.rules().counterStep = counterStep;
    preview.rules().wordCase = WordCase(wordCase);
    QCOMPARE(list.addFileEntries(paths), files.size());
    preview.RefreshPreview(true);
    // Every click on the old-name column flips its direction.
    list.setSort(BaseNameColumn, sortClicks % 2 == 1);
    preview.RefreshPreview(true);
    for (const int row : unticked) {
        QVERIFY(list.setRowChecked(row, false));
        preview.RefreshPreview(false);
    }

    // What the list shows is what the run must apply.
    QStringList shown;
    for (int row = 0; row < list.rowCount(); ++row) {
        const FileEntry& e = *list.entryAtRow(row);
        const QString folder = columnText(e, FolderColumn);
        const QString newName = columnText(e, NewNameColumn);
        const QString oldName =
            columnText(e, BaseNameColumn) + QLatin1Char('.') + columnText(e, ExtColumn);
        QCOMPARE(folder, root.path() + QLatin1Char('/'));
        shown.append((list.isRowChecked(row) ? newName : oldName) + QLatin1Char('=') + oldName);
    }
    shown.sort();
    QCOMPARE(shown, afterRun);

    const std::vector<FileEntry> entries = list.entriesInStoreOrder();
    QVERIFY(!findRepeatedNewName(entries));
    PosixFileSystem fileSystem;
    RenameSession session(fileSystem);
    const RunReport report = session.run(entries);
    QVERIFY(report.failures.empty());
    QCOMPARE(testsupport::describeTree(root.path()), afterRun);

    const RunReport undoReport = session.undo();
    QVERIFY(undoReport.failures.empty());
    QCOMPARE(undoReport.successCount, report.successCount);
    QCOMPARE(testsupport::describeTree(root.path()), original);
}

QTEST_APPLESS_MAIN(TestRenameFromList)
#include "tst_renamefromlist.moc"
