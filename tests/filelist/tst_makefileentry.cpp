// SPDX-License-Identifier: MIT
#include <QtTest>

#include "filelist/FileFixtures.h"
#include "filelist/MakeFileEntry.h"
#include "names/NaturalOrder.h"

// Paths in the tables are written with "<tmp>" for the test's temporary folder.
class TestMakeFileEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other slots and makes the files and folders that the tables refer to
    // through "<tmp>".
    void initTestCase();
    void splitsPaths_data();
    void splitsPaths();
    void refusesPaths_data();
    void refusesPaths();
    void readsSizeAndDate_data();
    void readsSizeAndDate();
    void acceptsAFileDirectlyInTheRoot();
    void givesInitialValuesWithoutAPath();
    void sharesExtensionTextsAmongEntries();

private:
    // Replaces every "<tmp>" with the folder that dir_ keeps for the whole test object.
    QString withTemp(QString path) const { return path.replace("<tmp>", dir_.path()); }
    QTemporaryDir dir_;
};

void TestMakeFileEntry::initTestCase() {
    QVERIFY(dir_.isValid());
    for (const char* name :
         {"a.txt", "dir/archive.tar.gz", "dir/README", "dir/.profile", "dir/trailing.",
          "dir/with space.TXT", "dir/a.b.c", "dir/said.txt\""}) {
        // The 3 is the byte count, which the splitsPaths rows expect as sizeText "3".
        QVERIFY(!fixtures::makeFile(dir_.path(), name, 3).isEmpty());
    }
    // Two folders, one with a dot in its name and one without, for the folder rows in both tables.
    QVERIFY(QDir(dir_.path()).mkpath("photos"));
    QVERIFY(QDir(dir_.path()).mkpath("photos.2022"));
}

void TestMakeFileEntry::splitsPaths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fullPath");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("sizeText");

    QTest::addRow("a plain file") << "<tmp>/a.txt"
                                  << "<tmp>/a.txt"
                                  << "<tmp>/"
                                  << "a"
                                  << "txt"
                                  << "3";
    // archive.tar.gz gives base "archive.tar" and extension "gz".
    QTest::addRow("only the last dot splits") << "<tmp>/dir/archive.tar.gz"
                                              << "<tmp>/dir/archive.tar.gz"
                                              << "<tmp>/dir/"
                                              << "archive.tar"
                                              << "gz"
                                              << "3";
    QTest::addRow("a name ending in a dot has an empty extension") << "<tmp>/dir/trailing."
                                                                   << "<tmp>/dir/trailing."
                                                                   << "<tmp>/dir/"
                                                                   << "trailing"
                                                                   << ""
                                                                   << "3";
    QTest::addRow("surrounding quotes are dropped") << "\"<tmp>/dir/with space.TXT\""
                                                    << "<tmp>/dir/with space.TXT"
                                                    << "<tmp>/dir/"
                                                    << "with space"
                                                    << "TXT"
                                                    << "3";
    // A lone leading quote is removed, and "a.b.c" then splits into "a.b" and "c".
    QTest::addRow("a leading quote alone is dropped") << "\"<tmp>/dir/a.b.c"
                                                      << "<tmp>/dir/a.b.c"
                                                      << "<tmp>/dir/"
                                                      << "a.b"
                                                      << "c"
                                                      << "3";
    // The file really ends in a quote, so the quote stays in the extension "txt\"".
    QTest::addRow("a name ending in a quote keeps it") << "<tmp>/dir/said.txt\""
                                                       << "<tmp>/dir/said.txt\""
                                                       << "<tmp>/dir/"
                                                       << "said"
                                                       << "txt\""
                                                       << "3";
    // photos.2022 is split like a file name and reports a size of 0.
    QTest::addRow("a folder with a dot is taken as a file of size 0") << "<tmp>/photos.2022"
                                                                      << "<tmp>/photos.2022"
                                                                      << "<tmp>/"
                                                                      << "photos"
                                                                      << "2022"
                                                                      << "0";
}

void TestMakeFileEntry::splitsPaths() {
    QFETCH(QString, path);
    QFETCH(QString, fullPath);
    QFETCH(QString, folder);
    QFETCH(QString, baseName);
    QFETCH(QString, ext);
    QFETCH(QString, sizeText);

    const FileEntry e = MakeFileEntry(withTemp(path));
    QVERIFY(e.found);
    QCOMPARE(e.fullPath, withTemp(fullPath));
    QCOMPARE(e.folder, withTemp(folder));
    QCOMPARE(e.baseName, baseName);
    QCOMPARE(e.ext, ext);
    QCOMPARE(e.sizeText(), sizeText);
    // The parts always rebuild the full path, because folder keeps its trailing slash.
    QCOMPARE(e.fullPath, e.folder + e.baseName + "." + e.ext);
    QVERIFY(e.checked);
    QCOMPARE(e.order, 0);
    QVERIFY(e.newName.isEmpty());
    // The folder key followed by the name key must equal the key of the whole path, so keys of
    // path parts join by plain concatenation.
    QCOMPARE(e.folderKey().toByteArray() + e.nameNaturalKey, naturalKey(e.fullPath));
    QCOMPARE(e.folderKey(), naturalKey(e.folder));
    QCOMPARE(e.baseNameKey(), naturalKey(e.baseName));
    QCOMPARE(e.extKey(), naturalKey(e.ext));
}

void TestMakeFileEntry::refusesPaths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<EntryProblem>("problem");

    QTest::addRow("a file without an extension") << "<tmp>/dir/README" << EntryProblem::NoExtension;
    QTest::addRow("a name whose only dot is its first character")
        << "<tmp>/dir/.profile" << EntryProblem::NoExtension;
    // With no "<tmp>" this path stays relative, and it is refused as NoSuchFile.
    QTest::addRow("a name without any slash") << "a.txt" << EntryProblem::NoSuchFile;
    QTest::addRow("a path that names nothing")
        << "<tmp>/dir/missing.txt" << EntryProblem::NoSuchFile;
    QTest::addRow("a path without a dot that names nothing")
        << "<tmp>/dir/missing" << EntryProblem::NoSuchFile;
    QTest::addRow("a folder without a dot") << "<tmp>/photos" << EntryProblem::FolderWithoutDot;
    // A trailing slash after a dotted folder is reported as FolderWithoutDot.
    QTest::addRow("a path ending in a slash")
        << "<tmp>/photos.2022/" << EntryProblem::FolderWithoutDot;
    // Quotes with nothing inside, a single quote and an empty string are all reported as
    // NoSuchFile.
    QTest::addRow("quotes only") << "\"\"" << EntryProblem::NoSuchFile;
    QTest::addRow("one quote") << "\"" << EntryProblem::NoSuchFile;
    QTest::addRow("empty") << "" << EntryProblem::NoSuchFile;
}

void TestMakeFileEntry::refusesPaths() {
    QFETCH(QString, path);
    QFETCH(EntryProblem, problem);
    // Both overloads must refuse the path; only the one taking a cache reports the reason,
    // overwriting the None it starts from.
    QVERIFY(!MakeFileEntry(withTemp(path)).found);
    FolderCache cache;
    EntryProblem why = EntryProblem::None;
    QVERIFY(!MakeFileEntry(withTemp(path), cache, &why).found);
    QCOMPARE(why, problem);
}

void TestMakeFileEntry::readsSizeAndDate_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QDateTime>("modifiedUtc");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("dateText");

    // The tests run with TZ=Asia/Shanghai (UTC+8 all year).
    QTest::addRow("local time of the last write")
        << qint64(9) << QDateTime(QDate(2022, 11, 11), QTime(17, 30, 5), Qt::UTC) << "9"
        << "2022/11/12 01:30:05";
    // 23:59:59 UTC plus 8 hours crosses into 2022/01/01 at 07:59:59.
    QTest::addRow("the local date may be the next year")
        << qint64(10) << QDateTime(QDate(2021, 12, 31), QTime(23, 59, 59), Qt::UTC) << "10"
        << "2022/01/01 07:59:59";
    // 5000000000 is beyond the 32-bit range; midnight UTC on the leap day is 08:00:00 local time.
    QTest::addRow("five thousand million bytes in ten digits")
        << qint64(5000000000) << QDateTime(QDate(2000, 2, 29), QTime(0, 0, 0), Qt::UTC)
        << "5000000000"
        << "2000/02/29 08:00:00";
    // 03:04:05 UTC plus 8 hours is 11:04:05 local time.
    QTest::addRow("an empty file")
        << qint64(0) << QDateTime(QDate(1999, 1, 2), QTime(3, 4, 5), Qt::UTC) << "0"
        << "1999/01/02 11:04:05";
}

void TestMakeFileEntry::readsSizeAndDate() {
    QFETCH(qint64, bytes);
    QFETCH(QDateTime, modifiedUtc);
    QFETCH(QString, sizeText);
    QFETCH(QString, dateText);

    const QString path = fixtures::makeFile(dir_.path(), "sized.bin", bytes, modifiedUtc);
    QVERIFY(!path.isEmpty());
    const FileEntry e = MakeFileEntry(path);
    QVERIFY(e.found);
    QCOMPARE(e.sizeText(), sizeText);
    // size is unsigned 64-bit, so the signed byte count is cast before comparing.
    QCOMPARE(e.size, quint64(bytes));
    QCOMPARE(e.dateText(), dateText);
}

void TestMakeFileEntry::acceptsAFileDirectlyInTheRoot() {
    // The XXXXXX is replaced with a unique part, and the file is placed directly in "/"; the test
    // is skipped where that folder cannot be written.
    QTemporaryFile file(QStringLiteral("/vesk-root-XXXXXX.txt"));
    if (!file.open()) {
        QSKIP("the root folder is not writable here");
    }
    const FileEntry e = MakeFileEntry(file.fileName());
    QVERIFY(e.found);
    // For a file in the root the folder is just "/", and folder + base + "." + ext still rebuilds
    // the name.
    QCOMPARE(e.folder, QStringLiteral("/"));
    QCOMPARE(e.ext, QStringLiteral("txt"));
    QCOMPARE(e.folder + e.baseName + "." + e.ext, file.fileName());
}

void TestMakeFileEntry::givesInitialValuesWithoutAPath() {
    // The call with no path must give not-found defaults: order 0, checked, and empty texts.
    const FileEntry e = MakeFileEntry();
    QVERIFY(!e.found);
    QCOMPARE(e.order, 0);
    QVERIFY(e.checked);
    QVERIFY(e.fullPath.isEmpty() && e.baseName.isEmpty() && e.ext.isEmpty());
    QVERIFY(e.sizeText().isEmpty() && e.dateText().isEmpty() && e.folder.isEmpty());
    QVERIFY(e.newName.isEmpty());
}

void TestMakeFileEntry::sharesExtensionTextsAmongEntries() {
    // More extensions than the cache keeps, interleaved: each entry still gets its own, and
    // entries of a recent extension share one text.
    FolderCache cache;
    std::vector<FileEntry> entries;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 20; ++i) {
            // Names run f0.e0 to f0.e19 and then f1.e0 to f1.e19, so the second round repeats all
            // 20 extensions.
            const QString name = QStringLiteral("f%1.e%2").arg(round).arg(i);
            entries.push_back(
                MakeFileEntry(fixtures::makeFile(dir_.path() + "/exts", name), cache));
        }
    }
    for (int i = 0; i < 40; ++i) {
        QVERIFY(entries[std::size_t(i)].found);
        // Entry i must carry extension e(i % 20), whichever round it came from.
        QCOMPARE(entries[std::size_t(i)].ext, QStringLiteral("e%1").arg(i % 20));
    }
    const FileEntry again = MakeFileEntry(dir_.path() + "/exts/f0.e19", cache);
    // f0.e19 has the same extension as the last entry made, f1.e19, so both must point at the same
    // text data.
    QCOMPARE(again.ext.constData(), entries.back().ext.constData());
}

QTEST_APPLESS_MAIN(TestMakeFileEntry)
#include "tst_makefileentry.moc"
