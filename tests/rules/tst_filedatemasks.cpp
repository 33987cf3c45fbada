// SPDX-License-Identifier: MIT
// The placeholders that read the files themselves, through the preview pass over real files:
// the date taken (<XYMD>, <Xhms>) read before the pass, the modification date (<MYMD>, <Mhms>)
// in local time, and the folder's name (<P>). A pass never reads a file: where the date taken
// was not read, it uses the modification date and marks the entry.
#include <QtTest>

#include "filelist/FileFixtures.h"
#include "filelist/FileList.h"
#include "metadata/TakenDates.h"
#include "rules/PreviewPass.h"
#include "support/PhotoFixtures.h"

using testsupport::PhotoKind;
using testsupport::writePhoto;

namespace {

// An instant in UTC; tests run with TZ=Asia/Shanghai (UTC+8), so names show it 8 hours later.
QDateTime utc(int year, int month, int day, int hour, int minute, int second) {
    // Worked example: utc(2023, 12, 31, 20, 0, 0) is 04:00 on 2024-01-01 in Shanghai. That is why
    // plain.jpg is expected as 20240101_040000, although its UTC date is still in 2023.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// "old name=new name" for every entry, ordered by old name.
QStringList renames(const FileList& list) {
    QStringList result;
    // Store order need not match row order, so the list built here is sorted before it is
    // compared.
    for (const FileEntry& e : list.entriesInStoreOrder()) {
        result.append(e.baseName + u'.' + e.ext + u'=' + e.newName);
    }
    // The sort is by code unit and case-sensitive, so "IMG_1234.JPG=..." comes before the
    // lowercase names, as it does in every expected list below.
    result.sort();
    return result;
}

}  // namespace

class TestFileDateMasks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void namesFromTheFilesOwnDates_data();
    void namesFromTheFilesOwnDates();
    void usesTheModificationDateWhereTheDateTakenWasNotRead();

private:
    // Lives as long as the test object, so the files written in initTestCase stay on disk for
    // every test function.
    QTemporaryDir dir_;
    // Full paths in the order of the modification table, so files_.front() is IMG_1234.JPG, the
    // photo the last test looks up.
    QStringList files_;
    // 14:15:02 local time on 2024-03-05 is the same instant as the 06:15:02 UTC given to three of
    // the files below.
    FixedClock clock_{QDateTime(QDate(2024, 3, 5), QTime(14, 15, 2))};
};

void TestFileDateMasks::initTestCase() {
    QVERIFY(dir_.isValid());
    // The folder name has Chinese characters and a space. It ends in a slash so file names can be
    // appended directly, and the <P> rows expect it back whole.
    const QString folder = dir_.path() + "/照片 2019/";
    QVERIFY(QDir().mkpath(folder));
    // Of the two dates written, the first one wins. This photo has both and is expected as
    // 20190704_101112, while digitized.jpg below has only the second and gets 20181231_235958.
    QVERIFY(writePhoto(folder + "IMG_1234.JPG", PhotoKind::Jpeg, "2019:07:04 10:11:12",
                       "2019:07:05 00:00:00"));
    QVERIFY(
        writePhoto(folder + "digitized.jpg", PhotoKind::Jpeg, QString(), "2018:12:31 23:59:58"));
    // plain.jpg, damaged.jpg and notes.txt have no date taken, so every mask using it falls back
    // to their modification date.
    QVERIFY(writePhoto(folder + "plain.jpg", PhotoKind::Jpeg, QString()));
    QVERIFY(testsupport::writeDamagedJpeg(folder + "damaged.jpg"));
    // The PNG carries a leap-day date, read back as 20200229_060708.
    QVERIFY(writePhoto(folder + "shot.png", PhotoKind::Png, "2020:02:29 06:07:08"));
    QVERIFY(!fixtures::makeFile(folder, "notes.txt", 12).isEmpty());
    const std::pair<const char*, QDateTime> modified[] = {
        {"IMG_1234.JPG", utc(2024, 3, 5, 6, 15, 2)}, {"digitized.jpg", utc(2024, 3, 5, 6, 15, 2)},
        {"plain.jpg", utc(2023, 12, 31, 20, 0, 0)},  // already 2024 in Shanghai
        {"damaged.jpg", utc(2023, 8, 1, 1, 30, 0)},  {"shot.png", utc(2024, 3, 5, 6, 15, 2)},
        {"notes.txt", utc(2022, 11, 11, 17, 30, 5)},
    };
    // Modification times are set only after every file has been written, since writing a file
    // gives it the current time.
    for (const auto& [name, time] : modified) {
        files_.append(folder + QString::fromUtf8(name));
        QVERIFY(fixtures::setModificationTime(files_.back(), time));
    }
}

void TestFileDateMasks::namesFromTheFilesOwnDates_data() {
    QTest::addColumn<QString>("namePat");
    QTest::addColumn<QString>("extNamePat");
    QTest::addColumn<QStringList>("unticked");
    QTest::addColumn<QStringList>("expected");

    // Local times are UTC plus 8 hours. damaged.jpg's 01:30:00 UTC becomes 09:30:00, and
    // notes.txt's 17:30:05 UTC on 11 November becomes 01:30:05 on the 12th.
    QTest::addRow("the date taken, else the modification date")
        << "<XYMD>_<Xhms>"
        << "<E>" << QStringList{}
        << QStringList{"IMG_1234.JPG=20190704_101112.JPG",  "damaged.jpg=20230801_093000.jpg",
                       "digitized.jpg=20181231_235958.jpg", "notes.txt=20221112_013005.txt",
                       "plain.jpg=20240101_040000.jpg",     "shot.png=20200229_060708.png"};
    QTest::addRow("the modification date in local time")
        << "<MYMD>_<Mhms>"
        << "<E>" << QStringList{}
        << QStringList{"IMG_1234.JPG=20240305_141502.JPG",  "damaged.jpg=20230801_093000.jpg",
                       "digitized.jpg=20240305_141502.jpg", "notes.txt=20221112_013005.txt",
                       "plain.jpg=20240101_040000.jpg",     "shot.png=20240305_141502.png"};
    // <P> gives only the last folder of the path, without slashes.
    QTest::addRow("the folder's Chinese name")
        << "<P>_<N>"
        << "<E>" << QStringList{}
        << QStringList{"IMG_1234.JPG=照片 2019_IMG_1234.JPG",   "damaged.jpg=照片 2019_damaged.jpg",
                       "digitized.jpg=照片 2019_digitized.jpg", "notes.txt=照片 2019_notes.txt",
                       "plain.jpg=照片 2019_plain.jpg",         "shot.png=照片 2019_shot.png"};
    // In the extension mask, <XYMD> replaces the extension with the date alone.
    QTest::addRow("the date taken in the extension mask")
        << "<N>"
        << "<XYMD>" << QStringList{}
        << QStringList{"IMG_1234.JPG=IMG_1234.20190704",   "damaged.jpg=damaged.20230801",
                       "digitized.jpg=digitized.20181231", "notes.txt=notes.20221112",
                       "plain.jpg=plain.20240101",         "shot.png=shot.20200229"};
    // Unticked rows are picked by base name. They keep their old names and, as checked below, get
    // no date mark.
    QTest::addRow("unticked entries keep their names")
        << "<XYMD>_<Xhms>"
        << "<E>" << QStringList{"IMG_1234", "notes"}
        << QStringList{"IMG_1234.JPG=IMG_1234.JPG",         "damaged.jpg=20230801_093000.jpg",
                       "digitized.jpg=20181231_235958.jpg", "notes.txt=notes.txt",
                       "plain.jpg=20240101_040000.jpg",     "shot.png=20200229_060708.png"};
    // Each of these placeholders is unknown or in the wrong case, so only the literal a and b
    // remain.
    QTest::addRow("unknown and wrongly cased placeholders give nothing")
        << "a<X><ymd><MYD><xhms>b"
        << "<E>" << QStringList{}
        << QStringList{"IMG_1234.JPG=ab.JPG", "damaged.jpg=ab.jpg", "digitized.jpg=ab.jpg",
                       "notes.txt=ab.txt",    "plain.jpg=ab.jpg",   "shot.png=ab.png"};
}

void TestFileDateMasks::namesFromTheFilesOwnDates() {
    QFETCH(QString, namePat);
    QFETCH(QString, extNamePat);
    QFETCH(QStringList, unticked);
    QFETCH(QStringList, expected);

    FileList list;
    // The rules are set on the pass before the files are added and before any refresh.
    PreviewPass pass(list, clock_);
    pass.rules().namePat = namePat;
    pass.rules().extNamePat = extNamePat;
    QCOMPARE(list.addFileEntries(files_), 6);
    for (int row = 0; row < list.rowCount(); ++row) {
        if (unticked.contains(list.entryAtRow(row)->baseName)) {
            list.setRowChecked(row, false);
        }
    }
    const QString masks = namePat + extNamePat;
    // needsPhotoDates looks at both masks and is true exactly when either contains <XYMD> or
    // <Xhms>.
    QCOMPARE(needsPhotoDates(pass.rules()), masks.contains("<XYMD>") || masks.contains("<Xhms>"));
    // Dates taken are read for every row before the refresh that uses them, even where the masks
    // do not need them.
    QVERIFY(readTakenDates(list));
    pass.RefreshPreview(true);

    QCOMPARE(renames(list), expected);
    // The ticked files without a date taken, where the masks use it, say where theirs came from.
    const bool usesDateTaken = masks.contains("<XYMD>") || masks.contains("<Xhms>");
    for (const FileEntry& e : list.entriesInStoreOrder()) {
        // These three files were written without a readable date taken. notes is among them
        // although it is unticked in one row, where its mark must stay None.
        const bool withoutDateTaken =
            e.baseName == "plain" || e.baseName == "damaged" || e.baseName == "notes";
        QCOMPARE(e.marks.date, usesDateTaken && e.checked && withoutDateTaken
                                   ? DateNotice::FromModified
                                   : DateNotice::None);
    }
}

void TestFileDateMasks::usesTheModificationDateWhereTheDateTakenWasNotRead() {
    FileList list;
    PreviewPass pass(list, clock_);
    pass.rules().namePat = "<XYMD>";
    QCOMPARE(list.addFileEntries(files_), 6);
    // The last row is unticked. Its path is kept because the later checks walk the entries in
    // store order, not by row.
    list.setRowChecked(list.rowCount() - 1, false);
    const QString unticked = list.entryAtRow(list.rowCount() - 1)->fullPath;
    const QString photo = files_.front();

    // No dates taken have been read yet, so <XYMD> falls back to the modification date:
    // IMG_1234.JPG's 06:15:02 UTC on 2024-03-05 gives 20240305.
    pass.RefreshPreview(true);
    QCOMPARE(list.findEntry(photo)->newName, "20240305.JPG");
    for (const FileEntry& e : list.entriesInStoreOrder()) {
        // Every ticked entry is marked as not read, whatever its file holds; the unticked one gets
        // no mark.
        QCOMPARE(e.marks.date, e.fullPath != unticked ? DateNotice::NotRead : DateNotice::None);
        QCOMPARE(e.takenFrom, TakenFrom::NotRead);  // the pass read no file
    }

    // A mask without the date taken marks nothing.
    pass.rules().namePat = "<MYMD>";
    // Marks are worked out afresh on each refresh, so dropping <XYMD> from the mask clears them
    // all.
    pass.RefreshPreview(true);
    for (const FileEntry& e : list.entriesInStoreOrder()) {
        QCOMPARE(e.marks.date, DateNotice::None);
    }

    pass.rules().namePat = "<XYMD>";
    // Once the dates are read, the photo gets its own date taken and no entry is marked as not
    // read. Files without a date taken can still be marked FromModified.
    QVERIFY(readTakenDates(list));
    pass.RefreshPreview(true);
    QCOMPARE(list.findEntry(photo)->newName, "20190704.JPG");
    for (const FileEntry& e : list.entriesInStoreOrder()) {
        QVERIFY(e.marks.date != DateNotice::NotRead);
    }
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestFileDateMasks)
#include "tst_filedatemasks.moc"
