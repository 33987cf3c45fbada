// SPDX-License-Identifier: MIT
// Long additions to the list report how far they are and can be stopped: the folder scan
// counts the files it finds, the batch add the paths it reads, and a stop leaves everything as
// it was.
#include <QtTest>

#include "filelist/FileFixtures.h"
#include "filelist/FileList.h"
#include "filelist/FolderScan.h"
#include "support/PassRecorder.h"
#include "support/RecordingProgress.h"

using testsupport::RecordingProgress;

class TestAddProgress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void scanReportsAndStops_data();
    void scanReportsAndStops();
    void addReportsAndStops_data();
    void addReportsAndStops();

private:
    QTemporaryDir dir_;
};

void TestAddProgress::init() {
    QVERIFY(dir_.isValid());
}

void TestAddProgress::scanReportsAndStops_data() {
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<int>("expectedFiles");

    QTest::addRow("never stopped finds every file") << 0 << 4;
    QTest::addRow("stopped after the top folder gives nothing") << 1 << 0;
    QTest::addRow("stopped inside a subfolder gives nothing") << 2 << 0;
    QTest::addRow("stopped at the last folder gives nothing") << 3 << 0;
}

void TestAddProgress::scanReportsAndStops() {
    QFETCH(int, stopAt);
    QFETCH(int, expectedFiles);

    const QString root = dir_.path() + "/scan";
    for (const char* name : {"a.txt", "b.txt", "sub/c.txt", "sub/deeper/d.txt", ".hidden.txt"}) {
        QVERIFY(!fixtures::makeFile(root, QString::fromLatin1(name)).isEmpty());
    }
    RecordingProgress progress(stopAt);
    QCOMPARE(ScanFolder(root, &progress).size(), expectedFiles);
    // The files found so far, with no total, after each level of the tree (the top folder,
    // "sub", "sub/deeper"); none after the stop.
    const QList<QPair<qsizetype, qsizetype>> levels = {{2, 0}, {3, 0}, {4, 0}};
    QCOMPARE(progress.reports, stopAt == 0 ? levels : levels.first(stopAt));
}

void TestAddProgress::addReportsAndStops_data() {
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<QString>("expectedRows");

    QTest::addRow("never stopped adds every file") << 0 << "oldxyz";
    QTest::addRow("stopped at the first path adds nothing") << 1 << "old";
    QTest::addRow("stopped at the last path adds nothing") << 4 << "old";
}

void TestAddProgress::addReportsAndStops() {
    QFETCH(int, stopAt);
    QFETCH(QString, expectedRows);

    const QString folder = dir_.path() + "/add";
    FileList list;
    list.AddFileEntry(fixtures::makeFile(folder, "old.txt"));
    PassRecorder heard(list);
    // A path that makes no entry is read and reported like the others.
    const QStringList paths = {fixtures::makeFile(folder, "x.txt"), folder + "/missing.txt",
                               fixtures::makeFile(folder, "y.txt"),
                               fixtures::makeFile(folder, "z.txt")};

    RecordingProgress progress(stopAt);
    list.addFileEntries(paths, &progress);
    QString rows;
    for (int row = 0; row < list.rowCount(); ++row) {
        rows += list.entryAtRow(row)->baseName;
    }
    QCOMPARE(rows, expectedRows);
    QCOMPARE(list.entryCount(), list.rowCount());
    // A stopped add announces no rows; a finished one announces them once.
    QCOMPARE(heard.insertions, stopAt == 0 ? 1 : 0);
    const int reported = stopAt == 0 ? 4 : stopAt;
    QCOMPARE(progress.reports.size(), reported);
    for (int i = 0; i < reported; ++i) {
        QCOMPARE(progress.reports[i], (QPair<qsizetype, qsizetype>(i + 1, 4)));
    }
}

QTEST_GUILESS_MAIN(TestAddProgress)
#include "tst_addprogress.moc"
