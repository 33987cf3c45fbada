// SPDX-License-Identifier: MIT
// The capture date read from inside a file, in this process (the programs read it through
// veskrename-readdates, which runs the same code): photos with Exif and XMP dates, HEIC with its
// Exif item where different writers put it, MP4 and MOV with their UTC creation time and Apple's
// date, other containers, files whose name claims another kind, things that are no files; and
// the date texts of each format.
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>

#include "metadata/ContentDate.h"
#include "metadata/DateTexts.h"
#include "metadata/FileSignature.h"
#include "metadata/HeifDates.h"
#include "support/MediaFixtures.h"
#include "support/PhotoFixtures.h"

using namespace testsupport;

namespace {

// Tests `readContentDate` end to end on fixture files. It also tests the helpers directly:
// `exifDateStamp`, `isoDateStamp`, `tiffHeaderInExifItem` and `kindOfSignature`. Expected dates
// are `qint64` stamps whose decimal digits read yyyyMMddhhmmss, and 0 means no date.
// `initTestCase` must pass before anything runs: it pins the zone and calls
// `prepareContentReaders`. `init` gives each row a new `QTemporaryDir`, so no row sees another
// row's files. `july4` is the stamp for 2019-07-04 10:11:12, which most photo fixtures carry.
constexpr qint64 july4 = 20190704101112;

// Qt::ISODate parses a trailing Z as UTC: "2023-07-04T02:11:12Z" is 02:11:12 UTC, which is
// 10:11:12 in Beijing. Text that does not parse gives an invalid `QDateTime`, the same value as
// the `QDateTime()` that some fixtures pass for an unset clock.
QDateTime utc(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

}  // namespace

// QtTest runs each private slot named X_data first, then runs X once per row it added, calling
// `init` before each row.
class TestContentDate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void readsTheCaptureDate_data();
    void readsTheCaptureDate();
    void readsHeic_data();
    void readsHeic();
    void findsTheTiffHeaderOfAnExifItem_data();
    void findsTheTiffHeaderOfAnExifItem();
    void readsExifDateTexts_data();
    void readsExifDateTexts();
    void readsIsoDateTexts_data();
    void readsIsoDateTexts();
    void tellsAFileByItsSignature_data();
    void tellsAFileByItsSignature();
    void saysWhyAFileCannotBeOpened();

private:
    // Held by pointer so that `init` can replace it: the reassignment deletes the previous row's
    // directory and all its fixtures.
    std::unique_ptr<QTemporaryDir> dir_;
};

// A failure in `initTestCase` makes QtTest skip every test function, so no row is ever checked
// under another zone.
void TestContentDate::initTestCase() {
    // Video times are UTC in the file: the expected local times below are Beijing's.
    QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Shanghai"));
    // Called once, before any read in this class.
    prepareContentReaders();
}

void TestContentDate::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// Each row gives a fixture label, which `readsTheCaptureDate` matches as a string, and the stamp
// it expects. Video rows add eight hours to UTC: "mp4" is 02:11:12Z, which gives 20230704101112.
// "mp4 evening" is 2022-12-31 23:15Z, which becomes 07:15 on 2023-01-01.
void TestContentDate::readsTheCaptureDate_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<qint64>("expected");

    // The fixture writes July as DateTimeOriginal and 2020:01:01 as DateTimeDigitized, so getting
    // `july4` proves which one wins.
    QTest::addRow("a JPEG's DateTimeOriginal wins over DateTimeDigitized") << "jpeg both" << july4;
    QTest::addRow("a JPEG with only DateTimeDigitized gives that")
        << "jpeg digitized" << qint64(20181231235958);
    QTest::addRow("an unset DateTimeOriginal gives way to DateTimeDigitized")
        << "jpeg zeros" << qint64(20181231235958);
    QTest::addRow("a JPEG without Exif has none") << "jpeg plain" << qint64(0);
    QTest::addRow("a JPEG whose Exif is cut off has none") << "jpeg damaged" << qint64(0);
    // The +02:00 offset is not applied: the stamp keeps 10:11:12 as written.
    QTest::addRow("XMP's exif:DateTimeOriginal, as written where it was taken")
        << "xmp original" << july4;
    QTest::addRow("XMP's photoshop:DateCreated") << "xmp created" << july4;
    QTest::addRow("XMP's photoshop:DateCreated with the day only")
        << "xmp day" << qint64(20190704000000);
    QTest::addRow("a PNG's Exif date is read") << "png" << july4;
    QTest::addRow("an MP4's creation time is UTC: Beijing is eight hours ahead")
        << "mp4" << qint64(20230704101112);
    QTest::addRow("UTC late in the evening is the next day in Beijing")
        << "mp4 evening" << qint64(20230101071500);
    // The Apple date "21:11:12+1000" is kept as written. Its UTC creation time alone would give
    // 10:11:12.
    QTest::addRow("a MOV's Apple date is the clock time where it was shot")
        << "mov apple" << qint64(20230704211112);
    QTest::addRow("a MOV without Apple's date has its UTC time made local")
        << "mov" << qint64(20230704101112);
    QTest::addRow("an MP4 whose clock was never set has none") << "mp4 unset" << qint64(0);
    QTest::addRow("an MP4 named .jpg is read as the video it is")
        << "mp4 as jpg" << qint64(20230704101112);
    QTest::addRow("a JPEG named .mp4 is read as the photo it is") << "jpeg as mp4" << july4;
    QTest::addRow("an MP4 whose date sits only in its first track's media header")
        << "mp4 track" << qint64(20230704101112);
    QTest::addRow("a Matroska video's DateUTC") << "mkv" << qint64(20230704101112);
    QTest::addRow("a WMV's creation date is UTC: Beijing is eight hours ahead")
        << "wmv" << qint64(20230704101112);
    QTest::addRow("a WMV whose header is cut before its date has none") << "wmv cut" << qint64(0);
    QTest::addRow("a WMV whose recorder's clock was never set has none")
        << "wmv unset" << qint64(0);
    QTest::addRow("an AVI left unfinished by a recorder has none") << "avi unfinished" << qint64(0);
    QTest::addRow("a text file holding a date text has none") << "text" << qint64(0);
    QTest::addRow("a photo with a Chinese name is read") << "cjk" << july4;
    // The path keeps the name photo.jpg but is a symbolic link to target.jpg, so the reader must
    // follow it.
    QTest::addRow("a link to a photo gives the photo's date") << "link" << july4;
    QTest::addRow("a folder has none") << "folder" << qint64(0);
    // Opening a FIFO for reading blocks until a writer appears unless it is opened non-blocking.
    // If the reader waited, this row would hang instead of failing.
    QTest::addRow("a named pipe has none and does not wait for a writer") << "fifo" << qint64(0);
    QTest::addRow("an empty file has none") << "empty" << qint64(0);
}

// Builds the fixture named by the row, then checks both the stamp and the outcome of one
// `readContentDate` call. Fixtures that don't set `path` use root/photo.jpg, which is how "mp4 as
// jpg" gets a video behind a .jpg name.
void TestContentDate::readsTheCaptureDate() {
    QFETCH(QString, fixture);
    QFETCH(qint64, expected);

    const QString root = dir_->path();
    QString path = root + "/photo.jpg";
    const QString july = QStringLiteral("2019:07:04 10:11:12");
    const QString newYearsEve = QStringLiteral("2018:12:31 23:59:58");
    // The UTC creation time given to most video fixtures; plus eight hours it is 10:11:12 on July
    // 4.
    const QDateTime beijingMorning = utc("2023-07-04T02:11:12Z");
    if (fixture == "jpeg both") {
        QVERIFY(writePhoto(path, PhotoKind::Jpeg, july, "2020:01:01 00:00:00"));
    } else if (fixture == "jpeg digitized") {
        QVERIFY(writePhoto(path, PhotoKind::Jpeg, QString(), newYearsEve));
    } else if (fixture == "jpeg zeros") {
        QVERIFY(writePhoto(path, PhotoKind::Jpeg, "0000:00:00 00:00:00", newYearsEve));
    } else if (fixture == "jpeg plain") {
        QVERIFY(writePhoto(path, PhotoKind::Jpeg, QString()));
    } else if (fixture == "jpeg damaged") {
        QVERIFY(writeDamagedJpeg(path));
    } else if (fixture == "xmp original") {
        QVERIFY(writeXmpPhoto(path, "Xmp.exif.DateTimeOriginal", "2019-07-04T10:11:12+02:00"));
    } else if (fixture == "xmp created") {
        QVERIFY(writeXmpPhoto(path, "Xmp.photoshop.DateCreated", "2019-07-04T10:11:12"));
    } else if (fixture == "xmp day") {
        QVERIFY(writeXmpPhoto(path, "Xmp.photoshop.DateCreated", "2019-07-04"));
    } else if (fixture == "png") {
        path = root + "/shot.png";
        QVERIFY(writePhoto(path, PhotoKind::Png, july));
    } else if (fixture == "mp4") {
        path = root + "/VID.mp4";
        QVERIFY(writeBytes(path, quickTimeFile(false, beijingMorning)));
    } else if (fixture == "mp4 evening") {
        path = root + "/VID.mp4";
        QVERIFY(writeBytes(path, quickTimeFile(false, utc("2022-12-31T23:15:00Z"))));
    } else if (fixture == "mov apple") {
        path = root + "/IMG_0001.MOV";
        // The file has both the Apple date with +1000 and a UTC creation time; the expected
        // 21:11:12 shows the Apple date is preferred.
        QVERIFY(writeBytes(path, quickTimeFile(true, beijingMorning, "2023-07-04T21:11:12+1000")));
    } else if (fixture == "mov") {
        path = root + "/IMG_0001.MOV";
        QVERIFY(writeBytes(path, quickTimeFile(true, beijingMorning)));
    } else if (fixture == "mp4 track") {
        path = root + "/VID.mp4";
        // The movie-level time is left invalid and the fourth argument carries the date. The
        // expected 10:11:12 shows that the reader falls back to it.
        QVERIFY(writeBytes(path, quickTimeFile(false, QDateTime(), {}, beijingMorning)));
    } else if (fixture == "mp4 unset") {
        path = root + "/VID.mp4";
        QVERIFY(writeBytes(path, quickTimeFile(false, QDateTime())));
    } else if (fixture == "mp4 as jpg") {
        QVERIFY(writeBytes(path, quickTimeFile(false, beijingMorning)));
    } else if (fixture == "jpeg as mp4") {
        path = root + "/VID.mp4";
        QVERIFY(writePhoto(path, PhotoKind::Jpeg, july));
    } else if (fixture == "mkv") {
        path = root + "/clip.mkv";
        QVERIFY(writeBytes(path, matroskaFile(beijingMorning)));
    } else if (fixture.startsWith("wmv")) {
        path = root + "/clip.wmv";
        const QDateTime created =
            fixture == "wmv unset" ? utc("1601-01-01T00:00:00Z") : beijingMorning;
        const QByteArray asf = asfFile(created);
        // "wmv cut" keeps only the first 100 bytes, and its row expects outcome None rather than a
        // date.
        QVERIFY(writeBytes(path, fixture == "wmv cut" ? asf.left(100) : asf));
    } else if (fixture == "avi unfinished") {
        path = root + "/clip.avi";
        QVERIFY(writeBytes(path, aviFile(true)));
    } else if (fixture == "text") {
        path = root + "/notes.txt";
        // A date text in a plain file must not be found: only the container formats are read.
        QVERIFY(writeBytes(path, "DateTimeOriginal 2019:07:04 10:11:12\n"));
    } else if (fixture == "cjk") {
        // The folder and file names are non-ASCII. `QFile::encodeName` turns them into local 8-bit
        // bytes for the std::string path.
        path = root + "/照片 2019/七月 一.jpg";
        QVERIFY(QDir().mkpath(root + "/照片 2019"));
        QVERIFY(writePhoto(path, PhotoKind::Jpeg, july));
    } else if (fixture == "link") {
        QVERIFY(writePhoto(root + "/target.jpg", PhotoKind::Jpeg, july));
        QVERIFY(QFile::link(root + "/target.jpg", path));
    } else if (fixture == "folder") {
        path = root + "/album.jpg";
        // A directory whose name ends in .jpg, so the extension cannot decide how the path is
        // read.
        QVERIFY(QDir().mkpath(path));
    } else if (fixture == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (fixture == "empty") {
        QVERIFY(writeBytes(path, QByteArray()));
    }

    // `readContentDate` takes the encoded bytes of the path, not a `QString`.
    const ContentDate date = readContentDate(QFile::encodeName(path).toStdString());
    QCOMPARE(date.stamp, expected);
    // Found exactly when a stamp is expected. A folder, a FIFO, an empty file and a cut file all
    // give None, never `CannotOpen`.
    QCOMPARE(date.outcome, expected > 0 ? ContentDate::Outcome::Found : ContentDate::Outcome::None);
}

// Each row writes the same Exif date, 2019:07:04 10:11:12, laid out in the item as `HeifExif`
// says, with an optional XMP date.
void TestContentDate::readsHeic_data() {
    QTest::addColumn<HeifExif>("exif");
    QTest::addColumn<QString>("xmpDate");
    QTest::addColumn<qint64>("expected");

    QTest::addRow("Exif right after the item's offset field")
        << HeifExif::AtStart << QString() << july4;
    QTest::addRow("Exif after an Exif header, as exiftool writes it")
        << HeifExif::AfterHeader << QString() << july4;
    // The item's offset field is wrong, yet the date is still expected, so the reader must not
    // rely on that field alone.
    QTest::addRow("Exif whose offset field does not point at it")
        << HeifExif::OffsetWrong << QString() << july4;
    // The XMP date here is 2001, so getting `july4` shows that Exif takes precedence.
    QTest::addRow("Exif wins over XMP") << HeifExif::AtStart << "2001-01-01T01:01:01" << july4;
    // The +08:00 offset leaves the clock time 10:11:12 as written.
    QTest::addRow("XMP alone") << HeifExif::None << "2019-07-04T10:11:12+08:00" << july4;
    QTest::addRow("neither") << HeifExif::None << QString() << qint64(0);
}

void TestContentDate::readsHeic() {
    QFETCH(HeifExif, exif);
    QFETCH(QString, xmpDate);
    QFETCH(qint64, expected);
    // Every row is skipped when `canWriteHeic` reports no encoder, since no fixture can be made.
    if (!canWriteHeic()) {
        QSKIP("libheif has no HEVC encoder here: no HEIC photo can be made");
    }
    const QString path = dir_->path() + "/IMG_0001.HEIC";
    QVERIFY(writeHeic(path, exif, "2019:07:04 10:11:12", xmpDate));
    QCOMPARE(readContentDate(QFile::encodeName(path).toStdString()).stamp, expected);
}

// Each item starts with a 4-byte big-endian offset field, and the expected value is the index
// where the TIFF header begins. With offset 6 and "Exif\0\0", that index is 4 + 6 = 10.
void TestContentDate::findsTheTiffHeaderOfAnExifItem_data() {
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<int>("expected");

    // An 8-byte little-endian TIFF header: byte order "II", the marker, and a first-IFD offset of
    // 8.
    const QByteArray tiff("II*\0\x08\0\0\0", 8);
    QTest::addRow("offset 0: right after the field") << QByteArray(4, '\0') + tiff << 4;
    QTest::addRow("offset 6: after Exif\\0\\0") << QByteArray(
                                                       "\0\0\0\x06"
                                                       "Exif\0\0",
                                                       10) +
                                                       tiff
                                                << 10;
    // The field says 0, yet the expected value is 10, past "Exif\0\0": the function looks for the
    // TIFF bytes rather than trusting the field.
    QTest::addRow("offset 0 although Exif\\0\\0 comes first") << QByteArray(
                                                                     "\0\0\0\0"
                                                                     "Exif\0\0",
                                                                     10) +
                                                                     tiff
                                                              << 10;
    // An offset far past the end is ignored, and the header right after the field, at index 4, is
    // found.
    QTest::addRow("an offset past the end") << QByteArray("\xFF\xFF\xFF\xF0", 4) + tiff << 4;
    QTest::addRow("big-endian TIFF") << QByteArray(4, '\0') + QByteArray("MM\0*\0\0\0\x08", 8) << 4;
    // With no TIFF header at all, the result is 10, the end of the item.
    QTest::addRow("no TIFF header") << QByteArray("\0\0\0\0Exif\0\0", 10) << 10;
    // An item shorter than the 4-byte field gives its own size, 2.
    QTest::addRow("shorter than the field") << QByteArray("\0\0", 2) << 2;
}

void TestContentDate::findsTheTiffHeaderOfAnExifItem() {
    QFETCH(QByteArray, item);
    QFETCH(int, expected);
    // The function takes an unsigned byte pointer and a length, so the `QByteArray` is
    // reinterpreted and its size cast.
    QCOMPARE(tiffHeaderInExifItem(reinterpret_cast<const unsigned char*>(item.constData()),
                                  std::size_t(item.size())),
             std::size_t(expected));
}

// The stamp is yyyyMMddhhmmss, or 0 when the text is unset or not a real moment. 1900 is not a
// leap year, being divisible by 100 but not 400, while 2020 is.
void TestContentDate::readsExifDateTexts_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("expected");

    QTest::addRow("the Exif form") << QByteArray("2019:07:04 10:11:12") << july4;
    // The text is 20 bytes long and ends in a NUL, as Exif ASCII fields do. Only the first 19
    // bytes count.
    QTest::addRow("what follows the seconds is ignored")
        << QByteArray("2019:07:04 10:11:12\0", 20) << july4;
    // Dashes, a T and a trailing zone are accepted, and the zone is not applied: the result is
    // still 10:11:12.
    QTest::addRow("dashes, T and a zone as some programs write them")
        << QByteArray("2019-07-04T10:11:12+02:00") << july4;
    QTest::addRow("an old scan keeps its year")
        << QByteArray("1900:01:01 00:00:00") << qint64(19000101000000);
    QTest::addRow("the 29th of February of a leap year")
        << QByteArray("2020:02:29 10:11:12") << qint64(20200229101112);
    QTest::addRow("blanks of an unset clock") << QByteArray("    :  :     :  :  ") << qint64(0);
    QTest::addRow("zeros of an unset clock") << QByteArray("0000:00:00 00:00:00") << qint64(0);
    QTest::addRow("month 13") << QByteArray("2019:13:04 10:11:12") << qint64(0);
    QTest::addRow("the 30th of February") << QByteArray("2019:02:30 10:11:12") << qint64(0);
    QTest::addRow("the 29th of February of 1900") << QByteArray("1900:02:29 10:11:12") << qint64(0);
    QTest::addRow("hour 24") << QByteArray("2019:07:04 24:00:00") << qint64(0);
    QTest::addRow("a letter among the digits") << QByteArray("2019:07:04 1a:11:12") << qint64(0);
    // The right length without separators is rejected, so the positions of ':' and ' ' are
    // checked, not just the digits.
    QTest::addRow("no separators") << QByteArray("20190704 101112xxxx") << qint64(0);
    QTest::addRow("cut short") << QByteArray("2019:07:04 10:11") << qint64(0);
    QTest::addRow("empty") << QByteArray() << qint64(0);
}

void TestContentDate::readsExifDateTexts() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, expected);
    // Passing the explicit size keeps the embedded NUL of the row at 264 inside the view.
    QCOMPARE(exifDateStamp(std::string_view(text.constData(), std::size_t(text.size()))), expected);
}

// Z texts are turned into local time, eight hours ahead here. Texts with an explicit offset, or
// with no zone, keep their clock time as written. "02:11:12,5Z" drops the fraction and becomes
// 10:11:12.
void TestContentDate::readsIsoDateTexts_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("expected");

    QTest::addRow("UTC as FFmpeg writes it becomes Beijing time")
        << QByteArray("2023-07-04T02:11:12.000000Z") << qint64(20230704101112);
    QTest::addRow("UTC across a year's end")
        << QByteArray("2022-12-31T23:15:00Z") << qint64(20230101071500);
    QTest::addRow("a zone keeps the clock time as written")
        << QByteArray("2023-07-04T21:11:12+1000") << qint64(20230704211112);
    QTest::addRow("a zone with a colon")
        << QByteArray("2023-07-04T21:11:12-05:00") << qint64(20230704211112);
    QTest::addRow("no zone: as written")
        << QByteArray("2023-07-04 21:11:12") << qint64(20230704211112);
    // A text with no seconds gets 00 seconds. The +08:00 offset, although it equals Beijing's, is
    // not applied.
    QTest::addRow("minutes without seconds")
        << QByteArray("2023-07-04T21:11+08:00") << qint64(20230704211100);
    QTest::addRow("the day alone") << QByteArray("2023-07-04") << qint64(20230704000000);
    QTest::addRow("a fraction after a comma, as ISO 8601 allows")
        << QByteArray("2023-07-04T02:11:12,5Z") << qint64(20230704101112);
    QTest::addRow("a zone of hours alone")
        << QByteArray("2023-07-04T21:11:12+08") << qint64(20230704211112);
    QTest::addRow("a zone of hours alone after a fraction")
        << QByteArray("2023-07-04T21:11:12.25-03") << qint64(20230704211112);
    // Trailing text that is no zone rejects the whole text, giving 0 rather than a date without
    // the tail.
    QTest::addRow("a zone that is no zone") << QByteArray("2023-07-04T21:11:12 abc") << qint64(0);
    QTest::addRow("the 31st of June") << QByteArray("2023-06-31T21:11:12Z") << qint64(0);
    // `isoDateStamp` is stricter than `exifDateStamp`: `exifDateStamp` accepts dashes, but this
    // one rejects colons in the date.
    QTest::addRow("Exif's colons are no ISO date")
        << QByteArray("2023:07:04 21:11:12") << qint64(0);
    QTest::addRow("cut in the time") << QByteArray("2023-07-04T21") << qint64(0);
}

void TestContentDate::readsIsoDateTexts() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, expected);
    QCOMPARE(isoDateStamp(std::string_view(text.constData(), std::size_t(text.size()))), expected);
}

// Only the head bytes decide the kind. RIFF files are told apart by the four bytes at offset 8,
// and ftyp files by the brand at offset 8. The same box can give `Heif`, `ExifImage` for CR3, or
// `QuickTime`.
void TestContentDate::tellsAFileByItsSignature_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<FileKind>("expected");

    QTest::addRow("JPEG") << QByteArray("\xFF\xD8\xFF\xE1") << FileKind::ExifImage;
    QTest::addRow("TIFF, little-endian (DNG, NEF, ARW)")
        << QByteArray("II*\0\x08", 5) << FileKind::ExifImage;
    QTest::addRow("TIFF, big-endian") << QByteArray("MM\0*", 4) << FileKind::ExifImage;
    QTest::addRow("PNG") << QByteArray("\x89PNG\r\n\x1A\n") << FileKind::ExifImage;
    QTest::addRow("WebP") << QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16) << FileKind::ExifImage;
    QTest::addRow("AVI") << QByteArray("RIFF\0\0\0\0AVI LIST", 16) << FileKind::Avi;
    QTest::addRow("WAV is no video") << QByteArray("RIFF\0\0\0\0WAVEfmt ", 16) << FileKind::Other;
    QTest::addRow("HEIC") << QByteArray(
                                 "\0\0\0\x18"
                                 "ftypheic",
                                 12)
                          << FileKind::Heif;
    QTest::addRow("HEIF of brand mif1") << QByteArray(
                                               "\0\0\0\x18"
                                               "ftypmif1",
                                               12)
                                        << FileKind::Heif;
    QTest::addRow("AVIF") << QByteArray(
                                 "\0\0\0\x18"
                                 "ftypavif",
                                 12)
                          << FileKind::Heif;
    QTest::addRow("CR3") << QByteArray(
                                "\0\0\0\x18"
                                "ftypcrx ",
                                12)
                         << FileKind::ExifImage;
    QTest::addRow("MP4") << QByteArray(
                                "\0\0\0\x18"
                                "ftypisom",
                                12)
                         << FileKind::QuickTime;
    QTest::addRow("3GP") << QByteArray(
                                "\0\0\0\x18"
                                "ftyp3gp4",
                                12)
                         << FileKind::QuickTime;
    QTest::addRow("MOV") << QByteArray(
                                "\0\0\0\x14"
                                "ftypqt  ",
                                12)
                         << FileKind::QuickTime;
    // A QuickTime file with no ftyp box is recognized by its first box type alone.
    QTest::addRow("old QuickTime without a file type")
        << QByteArray("\0\0\0\x08wide", 8) << FileKind::QuickTime;
    QTest::addRow("Matroska and WebM") << QByteArray("\x1A\x45\xDF\xA3") << FileKind::Matroska;
    QTest::addRow("WMV") << QByteArray("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9", 10)
                         << FileKind::Asf;
    // An ftyp box with no brand bytes gives `Other`, not a guess.
    QTest::addRow("a file type cut short") << QByteArray(
                                                  "\0\0\0\x18"
                                                  "ftyp",
                                                  8)
                                           << FileKind::Other;
    QTest::addRow("text") << QByteArray("IMG_20230704_1") << FileKind::Other;
    QTest::addRow("nothing") << QByteArray() << FileKind::Other;
}

void TestContentDate::tellsAFileByItsSignature() {
    QFETCH(QByteArray, head);
    QFETCH(FileKind, expected);
    QCOMPARE(kindOfSignature(reinterpret_cast<const unsigned char*>(head.constData()),
                             std::size_t(head.size())),
             expected);
}

// The outcome `CannotOpen` carries the errno of the failed open in `error`: ENOENT for a missing
// file.
void TestContentDate::saysWhyAFileCannotBeOpened() {
    const QString missing = dir_->path() + "/gone.jpg";
    const ContentDate gone = readContentDate(QFile::encodeName(missing).toStdString());
    QCOMPARE(gone.outcome, ContentDate::Outcome::CannotOpen);
    QCOMPARE(gone.error, ENOENT);

    // Root can read a mode-000 file, so no refusal would happen. The ENOENT checks above have
    // already run by the time this skips.
    if (::geteuid() == 0) {
        QSKIP("root reads a file of mode 000: the refusal is tested through a scripted reader");
    }
    const QString locked = dir_->path() + "/locked.jpg";
    QVERIFY(writePhoto(locked, PhotoKind::Jpeg, "2019:07:04 10:11:12"));
    // An empty `Permissions` set leaves the file with mode 000.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    const ContentDate refused = readContentDate(QFile::encodeName(locked).toStdString());
    QCOMPARE(refused.outcome, ContentDate::Outcome::CannotOpen);
    QCOMPARE(refused.error, EACCES);
}

// `QTEST_GUILESS_MAIN` runs the tests under a `QCoreApplication`. The .moc include is needed
// because the `Q_OBJECT` class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestContentDate)
#include "tst_contentdate.moc"
