// SPDX-License-Identifier: MIT
// The dates photos and videos were taken, read for a whole list through the reader processes:
// where each entry's date comes from (the file, its name, its modification date) and that the
// entry says so; each entry read once, on every core; the reading stopped when the user says so;
// a reader that hangs or crashes, a file that cannot be opened and a reader that cannot be
// started each cost their own files only (a scripted reader plays those parts).
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>
#include <algorithm>
#include <cerrno>

#include "filelist/EntryNotices.h"
#include "filelist/FileFixtures.h"
#include "filelist/FileList.h"
#include "metadata/TakenDates.h"
#include "support/MediaFixtures.h"
#include "support/PhotoFixtures.h"
#include "support/RecordingProgress.h"

using testsupport::PhotoKind;
using testsupport::RecordingProgress;
using testsupport::writePhoto;

namespace {

constexpr qint64 july4 = 20190704101112;

// The date of the photo number `i` of a long list: each one its own.
QString dateOfPhoto(int i) {
    return QStringLiteral("2019:07:04 %1:%2:%3")
        .arg(i / 3600, 2, 10, QChar(u'0'))
        .arg(i / 60 % 60, 2, 10, QChar(u'0'))
        .arg(i % 60, 2, 10, QChar(u'0'));
}

qint64 stampOfPhoto(int i) {
    return 20190704000000 + (i / 3600) * 10000 + (i / 60 % 60) * 100 + i % 60;
}

// A reader that answers as veskrename-readdates does, by the file's name: "hang" never answers,
// "crash" dies of SIGSEGV, "locked" could not be opened (EACCES), "errno-N" could not be opened
// for the error N, anything else has July 4th.
const char* const scriptedReader = R"(#!/bin/bash
printf 'R\n'
while IFS= read -r -d '' path; do
    case "${path##*/}" in
        hang*) exec sleep 1000 ;;
        crash*) kill -SEGV $$ ;;
        locked*) printf 'E 13\n' ;;
        errno-*) name=${path##*/errno-}; printf 'E %s\n' "${name%%.*}" ;;
        *) printf 'D 20190704101112\n' ;;
    esac
done
)";

}  // namespace

Q_DECLARE_METATYPE(TakenFrom)

class TestTakenDates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void takesTheDateFromWhereItIs_data();
    void takesTheDateFromWhereItIs();
    void readsEachEntryOnce();
    void readsALongListOnEveryCore();
    void stopsWhenTold_data();
    void stopsWhenTold();
    void aFileThatHangsOrCrashesItsReaderCostsItself_data();
    void aFileThatHangsOrCrashesItsReaderCostsItself();
    void withoutAReaderEveryFileSaysSo();
    void aFileWithoutPermissionIsMarked();
    void aRefusalSaysWhy_data();
    void aRefusalSaysWhy();
    void aHangingFileIsGivenUpAtItsLimit();
    void aHangingFileHoldsNoFileBehindIt();
    void aFileThatNeedsTooMuchMemoryIsMarked();

private:
    // `count` JPEGs p0000.jpg … with the dates dateOfPhoto(i), in the list.
    void listPhotos(FileList& list, int count);

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestTakenDates::initTestCase() {
    QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Shanghai"));
    QVERIFY2(!dateReaderProgram().isEmpty(), "veskrename-readdates is built with the tests");
}

void TestTakenDates::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestTakenDates::takesTheDateFromWhereItIs_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("contents");
    QTest::addColumn<qint64>("expected");  // 0: the modification date
    QTest::addColumn<TakenFrom>("from");

    QTest::addRow("the file's Exif date before the date in its name")
        << "IMG_20230704_101112.jpg"
        << "exif" << july4 << TakenFrom::Contents;
    QTest::addRow("a video's UTC creation time, made local")
        << "VID_20010101_000000.mp4"
        << "mp4" << qint64(20230704101112) << TakenFrom::Contents;
    QTest::addRow("a photo without Exif: the date in its name")
        << "IMG_20230704_101112.jpg"
        << "plain" << qint64(20230704101112) << TakenFrom::FileName;
    QTest::addRow("a screenshot: the date in its name")
        << "Screenshot_20230705-111213.png"
        << "text" << qint64(20230705111213) << TakenFrom::FileName;
    QTest::addRow("WeChat's export: its milliseconds in Beijing time")
        << "mmexport1688436672000.jpg"
        << "plain" << qint64(20230704101112) << TakenFrom::FileName;
    QTest::addRow("WhatsApp's photo: the day in its name, at midnight")
        << "IMG-20230704-WA0001.jpg"
        << "plain" << qint64(20230704000000) << TakenFrom::FileNameDay;
    QTest::addRow("nines in the name are no date: the modification date")
        << "IMG_99999999_999999.jpg"
        << "plain" << qint64(0) << TakenFrom::Modified;
    QTest::addRow("a text file: the modification date")
        << "notes.txt"
        << "text" << qint64(0) << TakenFrom::Modified;
}

void TestTakenDates::takesTheDateFromWhereItIs() {
    QFETCH(QString, name);
    QFETCH(QString, contents);
    QFETCH(qint64, expected);
    QFETCH(TakenFrom, from);

    const QString path = dir_->path() + u'/' + name;
    if (contents == "exif") {
        QVERIFY(writePhoto(path, PhotoKind::Jpeg, "2019:07:04 10:11:12"));
    } else if (contents == "plain") {
        QVERIFY(writePhoto(path, PhotoKind::Jpeg, QString()));
    } else if (contents == "mp4") {
        QVERIFY(testsupport::writeBytes(
            path, testsupport::quickTimeFile(
                      false, QDateTime::fromString("2023-07-04T02:11:12Z", Qt::ISODate))));
    } else {
        QVERIFY(testsupport::writeBytes(path, "IMG_20230704_101112"));
    }
    FileList list;
    QCOMPARE(list.addFileEntries({path}), 1);
    QVERIFY(readTakenDates(list));
    const FileEntry& e = *list.findEntry(path);
    QCOMPARE(e.takenFrom, from);
    QCOMPARE(e.takenOrModifiedStamp(), expected > 0 ? expected : e.dateStamp);
    QCOMPARE(dateNoticeOf(e.takenFrom) == DateNotice::None, from == TakenFrom::Contents);
    if (from == TakenFrom::FileNameDay) {
        QVERIFY(dateNoticeText(dateNoticeOf(e.takenFrom)).contains("00:00:00"));
    }
}

void TestTakenDates::readsEachEntryOnce() {
    const QString photo = dir_->path() + "/a.jpg";
    const QString text = fixtures::makeFile(dir_->path(), "b.txt", 5);
    QVERIFY(writePhoto(photo, PhotoKind::Jpeg, "2019:07:04 10:11:12"));
    FileList list;
    QCOMPARE(list.addFileEntries({photo, text}), 2);
    QCOMPARE(list.findEntry(photo)->takenFrom, TakenFrom::NotRead);
    QVERIFY(hasUnreadTakenDates(list));

    QVERIFY(readTakenDates(list));
    QVERIFY(!hasUnreadTakenDates(list));
    QCOMPARE(list.findEntry(photo)->takenStamp, july4);
    QCOMPARE(list.findEntry(text)->takenStamp, FileEntry::takenNone);
    QCOMPARE(list.findEntry(text)->takenOrModifiedStamp(), list.findEntry(text)->dateStamp);

    // The photo gets another date: a read entry is not read again, a new one is.
    QVERIFY(writePhoto(photo, PhotoKind::Jpeg, "2001:01:01 01:01:01"));
    const QString added = dir_->path() + "/c.jpg";
    QVERIFY(writePhoto(added, PhotoKind::Jpeg, "2002:02:02 02:02:02"));
    QVERIFY(list.AddFileEntry(added));
    RecordingProgress progress(0);
    QVERIFY(readTakenDates(list, &progress));
    QCOMPARE(list.findEntry(photo)->takenStamp, july4);
    QCOMPARE(list.findEntry(added)->takenStamp, qint64(20020202020202));
    QCOMPARE(progress.reports.front(), (QPair<qsizetype, qsizetype>(0, 1)));
    QCOMPARE(progress.reports.back(), (QPair<qsizetype, qsizetype>(1, 1)));
}

void TestTakenDates::listPhotos(FileList& list, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = dir_->path() + QStringLiteral("/p%1.jpg").arg(i, 4, 10, QChar(u'0'));
        QVERIFY(writePhoto(path, PhotoKind::Jpeg, dateOfPhoto(i)));
        paths.append(path);
    }
    QCOMPARE(list.addFileEntries(paths), count);
}

void TestTakenDates::readsALongListOnEveryCore() {
    // Several readers, each given many files in turn: every entry gets its own file's date.
    constexpr int count = 300;
    FileList list;
    listPhotos(list, count);
    QVERIFY(readTakenDates(list, nullptr, DateReaderOptions{{}, 5000, 3}));
    for (int i = 0; i < count; ++i) {
        const QString path = dir_->path() + QStringLiteral("/p%1.jpg").arg(i, 4, 10, QChar(u'0'));
        QCOMPARE(list.findEntry(path)->takenStamp, stampOfPhoto(i));
        QCOMPARE(list.findEntry(path)->takenFrom, TakenFrom::Contents);
    }
}

void TestTakenDates::stopsWhenTold_data() {
    QTest::addColumn<int>("stopAt");

    QTest::addRow("stopped at the first report reads nothing") << 1;
    QTest::addRow("stopped at the third report keeps what was read") << 3;
    QTest::addRow("never stopped reads every entry") << 0;
}

void TestTakenDates::stopsWhenTold() {
    QFETCH(int, stopAt);

    // A reader is given a few files at a time, so a reading of this many reports many times
    // before it ends however fast the machine is.
    constexpr int count = 150;
    FileList list;
    listPhotos(list, count);
    RecordingProgress progress(stopAt);

    const bool complete = readTakenDates(list, &progress);
    int read = 0;
    for (const FileEntry& e : list.entriesInStoreOrder()) {
        if (e.takenFrom != TakenFrom::NotRead) {
            QCOMPARE(e.takenStamp, stampOfPhoto(e.baseName.mid(1).toInt()));
            ++read;
        }
    }
    QCOMPARE(complete, read == count);
    QCOMPARE(progress.reports.front(), (QPair<qsizetype, qsizetype>(0, count)));
    if (stopAt == 0) {
        QCOMPARE(read, count);
        QCOMPARE(progress.reports.back(), (QPair<qsizetype, qsizetype>(count, count)));
    } else {
        QCOMPARE(progress.reports.size(), stopAt);
        // Exactly what was reported done: nothing is answered after the stop.
        QCOMPARE(read, progress.reports.back().first);
        QVERIFY(read < count);
    }

    // A later reading takes up the rest.
    QVERIFY(readTakenDates(list));
    for (const FileEntry& e : list.entriesInStoreOrder()) {
        QCOMPARE(e.takenStamp, stampOfPhoto(e.baseName.mid(1).toInt()));
    }
}

void TestTakenDates::aFileThatHangsOrCrashesItsReaderCostsItself_data() {
    QTest::addColumn<int>("readers");

    QTest::addRow("one reader, started again after each") << 1;
    QTest::addRow("two readers") << 2;
}

void TestTakenDates::aFileThatHangsOrCrashesItsReaderCostsItself() {
    QFETCH(int, readers);

    const QString reader = dir_->path() + "/reader.sh";
    QVERIFY(testsupport::writeBytes(reader, scriptedReader));
    QVERIFY(QFile::setPermissions(reader, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QStringList names = {"a.jpg",       "hang.jpg",   "b.jpg", "crash.jpg",
                               "c.jpg",       "locked.jpg", "d.jpg", "e.jpg",
                               "f.jpg",       "g.jpg",      "h.jpg", "IMG_20230704_101112.jpg",
                               "crash 2.jpg", "i.jpg",      "j.jpg", "k.jpg",
                               "l.jpg",       "m.jpg",      "n.jpg", "o.jpg"};
    QStringList paths;
    for (const QString& name : names) {
        paths.append(fixtures::makeFile(dir_->path(), name, 1));
    }
    FileList list;
    QCOMPARE(list.addFileEntries(paths), names.size());
    // The limit only has to be longer than the script takes for a file on a busy machine.
    QVERIFY(readTakenDates(list, nullptr, DateReaderOptions{reader, 2000, readers}));
    for (const QString& path : paths) {
        const FileEntry& e = *list.findEntry(path);
        const QString name = e.baseName;
        const TakenFrom expected = name.startsWith("hang")     ? TakenFrom::TimedOut
                                   : name.startsWith("crash")  ? TakenFrom::ReaderFailed
                                   : name.startsWith("locked") ? TakenFrom::NoPermission
                                                               : TakenFrom::Contents;
        QCOMPARE(e.takenFrom, expected);
        QCOMPARE(e.takenOrModifiedStamp(), expected == TakenFrom::Contents ? july4 : e.dateStamp);
    }
}

void TestTakenDates::withoutAReaderEveryFileSaysSo() {
    // A broken installation: the photos fall back to their names, and every one is marked.
    const QString named = fixtures::makeFile(dir_->path(), "IMG_20230704_101112.jpg", 1);
    const QString plain = fixtures::makeFile(dir_->path(), "a.jpg", 1);
    FileList list;
    QCOMPARE(list.addFileEntries({named, plain}), 2);
    QVERIFY(readTakenDates(list, nullptr, DateReaderOptions{dir_->path() + "/none", 5000, 0}));
    QCOMPARE(list.findEntry(named)->takenFrom, TakenFrom::NoReader);
    QCOMPARE(list.findEntry(named)->takenStamp, qint64(20230704101112));
    QCOMPARE(list.findEntry(plain)->takenFrom, TakenFrom::NoReader);
    QCOMPARE(list.findEntry(plain)->takenStamp, FileEntry::takenNone);
}

void TestTakenDates::aRefusalSaysWhy_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("notice");

    const QString refused = dateNoticeText(DateNotice::NoPermission);
    QTest::addRow("EACCES: the file's mode") << EACCES << refused;
    QTest::addRow("EPERM: an immutable file or a security module") << EPERM << refused;
    QTest::addRow("EIO: the disk failed") << EIO << QStringLiteral("无法读取：读取出错");
}

void TestTakenDates::aRefusalSaysWhy() {
    QFETCH(int, error);
    QFETCH(QString, notice);

    const QString reader = dir_->path() + "/reader.sh";
    QVERIFY(testsupport::writeBytes(reader, scriptedReader));
    QVERIFY(QFile::setPermissions(reader, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString path =
        fixtures::makeFile(dir_->path(), QStringLiteral("errno-%1.jpg").arg(error), 1);
    FileList list;
    QCOMPARE(list.addFileEntries({path}), 1);
    QVERIFY(readTakenDates(list, nullptr, DateReaderOptions{reader, 5000, 1}));
    QCOMPARE(dateNoticeText(dateNoticeOf(list.findEntry(path)->takenFrom)), notice);
}

void TestTakenDates::aHangingFileIsGivenUpAtItsLimit() {
    // A hanging file behind a healthy one, on one reader, with a limit of 300 ms. Progress is
    // reported at most every tenth of a second: the reading is stopped after at least ten
    // seconds, thirty times the limit, which a reader that keeps its clock never comes near.
    const QString reader = dir_->path() + "/reader.sh";
    QVERIFY(testsupport::writeBytes(reader, scriptedReader));
    QVERIFY(QFile::setPermissions(reader, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString hang = fixtures::makeFile(dir_->path(), "hang.jpg", 1);
    FileList list;
    QCOMPARE(list.addFileEntries({hang}), 1);
    RecordingProgress progress(100);
    QVERIFY2(readTakenDates(list, &progress, DateReaderOptions{reader, 300, 1}),
             "a hanging file was not given up after its time limit");
    QCOMPARE(list.findEntry(hang)->takenFrom, TakenFrom::TimedOut);
}

namespace {

// Stops a reading once `enough` paths are answered, or after `reports` reports (at least a
// tenth of a second apart while nothing is answered).
class StopWhenAnswered final : public AddProgress {
public:
    StopWhenAnswered(qsizetype enough, int reports) : enough_(enough), reports_(reports) {}
    bool keepGoing(qsizetype done, qsizetype) override {
        answered = done;
        return done < enough_ && --reports_ > 0;
    }
    qsizetype answered = 0;

private:
    qsizetype enough_;
    int reports_;
};

}  // namespace

void TestTakenDates::aHangingFileHoldsNoFileBehindIt() {
    // Two readers, eight files each; the first file of the first reader hangs for longer than
    // the test waits (its limit is a minute). The other reader, done with its own, takes the
    // seven queued behind the hanging file.
    const QString reader = dir_->path() + "/reader.sh";
    QVERIFY(testsupport::writeBytes(reader, scriptedReader));
    QVERIFY(QFile::setPermissions(reader, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    std::vector<QByteArray> paths{QFile::encodeName(dir_->path() + "/hang.jpg")};
    for (int i = 1; i < 16; ++i) {
        paths.push_back(QFile::encodeName(dir_->path() + QStringLiteral("/a%1.jpg").arg(i)));
    }
    std::vector<int> answers(paths.size(), 0);
    // Thirty seconds at least before the test gives up waiting.
    StopWhenAnswered progress(qsizetype(paths.size()) - 1, 300);
    readContentDates(
        paths, DateReaderOptions{reader, 60000, 2},
        [&](std::size_t index, const ReadAnswer& answer) {
            answers[index] = answer.kind == ReadAnswer::Kind::Date ? 1 : -1;
        },
        &progress);
    QVERIFY2(progress.answered == qsizetype(paths.size()) - 1,
             "files queued behind a hanging file waited while the other reader was idle");
    QCOMPARE(answers.front(), 0);
    QVERIFY(std::all_of(answers.begin() + 1, answers.end(), [](int a) { return a == 1; }));
}

void TestTakenDates::aFileThatNeedsTooMuchMemoryIsMarked() {
    // 250 tags pointing at one block of 4 MB: a reader would take a gigabyte for 4 MB of file.
    const QString tiff = dir_->path() + "/scan.tif";
    QVERIFY(testsupport::writeBytes(tiff, testsupport::tiffWithSharedBlock(250, 4 << 20)));
    const QString photo = dir_->path() + "/photo.jpg";
    QVERIFY(writePhoto(photo, PhotoKind::Jpeg, "2019:07:04 10:11:12"));
    FileList list;
    QCOMPARE(list.addFileEntries({tiff, photo}), 2);
    QVERIFY(readTakenDates(list, nullptr, DateReaderOptions{{}, 20000, 1}));
    QCOMPARE(list.findEntry(tiff)->takenFrom, TakenFrom::TooLarge);
    QVERIFY(dateNoticeText(dateNoticeOf(TakenFrom::TooLarge)).startsWith("无法读取"));
    // The reader goes on with the next file.
    QCOMPARE(list.findEntry(photo)->takenStamp, july4);
}

void TestTakenDates::aFileWithoutPermissionIsMarked() {
    if (::geteuid() == 0) {
        QSKIP("root reads a file of mode 000: the scripted reader's refusal above stands in");
    }
    const QString locked = dir_->path() + "/IMG_0001.JPG";
    QVERIFY(writePhoto(locked, PhotoKind::Jpeg, "2019:07:04 10:11:12"));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    FileList list;
    QCOMPARE(list.addFileEntries({locked}), 1);
    QVERIFY(readTakenDates(list));
    QCOMPARE(list.findEntry(locked)->takenFrom, TakenFrom::NoPermission);
}

QTEST_GUILESS_MAIN(TestTakenDates)
#include "tst_takendates.moc"
