// SPDX-License-Identifier: MIT
// Damaged files of every kind the readers take, made by the test from its own fixtures: each
// cut short at many lengths and with single bytes flipped, beside an AVI a recorder left
// unfinished (its movie list's size still 0xFFFFFFFF) and a WMV cut in its header, and music
// files with their tags (GBK ones among them). All of them go through the real reader
// processes, asked for the date and every field: every file is answered, none makes a reader
// crash or run out of time, and the undamaged ones still give their dates and tags.
#include <QtTest>
#include <set>

#include "metadata/DateReaders.h"
#include "names/PathBytes.h"
#include "support/MediaFixtures.h"
#include "support/MusicFixtures.h"
#include "support/PhotoFixtures.h"

using namespace testsupport;

namespace {

struct Fixture {
    QString name;  // and extension
    QByteArray bytes;
};

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lengths to cut `size` bytes to: every byte of the first 64 (the signatures and first headers)
// and sixteen steps through the rest.
std::set<qsizetype> cuts(qsizetype size) {
    std::set<qsizetype> lengths;
    for (qsizetype length = 0; length < std::min<qsizetype>(size, 64); ++length) {
        lengths.insert(length);
    }
    for (int step = 1; step < 16; ++step) {
        lengths.insert(size * step / 16);
    }
    return lengths;
}

// Places where one byte is flipped: every fourth of the first 64, then 24 spread over the rest.
std::set<qsizetype> flips(qsizetype size) {
    std::set<qsizetype> places;
    for (qsizetype at = 0; at < std::min<qsizetype>(size, 64); at += 4) {
        places.insert(at);
    }
    for (int step = 0; step < 24; ++step) {
        places.insert(size * step / 24);
    }
    return places;
}

}  // namespace

class TestReaderFuzz : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyDamagedFileIsAnsweredInTime();
};

void TestReaderFuzz::everyDamagedFileIsAnsweredInTime() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString scratch = dir.path() + "/scratch";
    const QString july = QStringLiteral("2019:07:04 10:11:12");
    const QDateTime created(QDate(2023, 7, 4), QTime(2, 11, 12), Qt::UTC);
    std::vector<Fixture> fixtures;
    QVERIFY(writePhoto(scratch, PhotoKind::Jpeg, july));
    fixtures.push_back({"exif.jpg", contentsOf(scratch)});
    QVERIFY(writeXmpPhoto(scratch, "Xmp.exif.DateTimeOriginal", "2019-07-04T10:11:12+08:00"));
    fixtures.push_back({"xmp.jpg", contentsOf(scratch)});
    QVERIFY(writePhoto(scratch, PhotoKind::Png, july));
    fixtures.push_back({"exif.png", contentsOf(scratch)});
    if (canWriteHeic()) {
        QVERIFY(writeHeic(scratch, HeifExif::AfterHeader, july, "2019-07-04T10:11:12"));
        fixtures.push_back({"photo.heic", contentsOf(scratch)});
    } else {
        qInfo("libheif has no HEVC encoder here: no HEIC in the corpus");
    }
    fixtures.push_back({"video.mp4", quickTimeFile(false, created)});
    fixtures.push_back({"video.mov", quickTimeFile(true, created, "2023-07-04T10:11:12+0800")});
    fixtures.push_back({"video.mkv", matroskaFile(created)});
    fixtures.push_back({"video.avi", aviFile(false)});
    fixtures.push_back({"unfinished.avi", aviFile(true)});
    fixtures.push_back({"video.wmv", asfFile(created)});
    fixtures.push_back({"header-cut.wmv", asfFile(created).left(40)});
    const MusicTagTexts gbk{"\xD6\xDC\xBD\xDC\xC2\xD7", "", "\xC7\xE7\xCC\xEC", "", 3, 2003};
    const MusicTagTexts unicode{"周杰伦", "叶惠美", "晴天", "流行", 3, 2003};
    QVERIFY(writeMp3(scratch, Id3Form::V23Latin1, gbk));
    fixtures.push_back({"gbk.mp3", contentsOf(scratch)});
    QVERIFY(writeMp3(scratch, Id3Form::V24, unicode));
    fixtures.push_back({"song.mp3", contentsOf(scratch)});
    QVERIFY(writeMp3(scratch, Id3Form::V1, gbk));
    fixtures.push_back({"v1.mp3", contentsOf(scratch)});
    QVERIFY(writeFlac(scratch, unicode));
    fixtures.push_back({"song.flac", contentsOf(scratch)});

    std::vector<QByteArray> paths;
    std::vector<bool> undamaged;
    const auto add = [&](const QString& name, const QByteArray& bytes, bool whole) {
        const QString path = dir.path() + u'/' + name;
        QVERIFY(writeBytes(path, bytes));
        paths.push_back(pathToBytes(path));
        undamaged.push_back(whole);
    };
    for (const Fixture& fixture : fixtures) {
        add(fixture.name, fixture.bytes, true);
        for (const qsizetype length : cuts(fixture.bytes.size())) {
            add(QStringLiteral("cut %1 %2").arg(length).arg(fixture.name),
                fixture.bytes.left(length), false);
        }
        for (const qsizetype at : flips(fixture.bytes.size())) {
            QByteArray flipped = fixture.bytes;
            flipped[at] = char(~flipped[at]);
            add(QStringLiteral("flip %1 %2").arg(at).arg(fixture.name), flipped, false);
        }
    }

    std::vector<int> answers(paths.size(), 0);
    std::vector<ReadAnswer> answerOf(paths.size());
    const std::vector<quint8> everything(
        paths.size(), quint8(readerWantsDate | readerWantsPicture | readerWantsMusic));
    QVERIFY(readContentDates(
        paths, DateReaderOptions{},
        [&](std::size_t index, const ReadAnswer& answer) {
            ++answers[index];
            answerOf[index] = answer;
        },
        nullptr, everything));
    int dated = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const QByteArray& path = paths[i];
        QVERIFY2(answers[i] == 1, path.constData());
        const ReadAnswer::Kind kind = answerOf[i].kind;
        QVERIFY2(kind == ReadAnswer::Kind::Date || kind == ReadAnswer::Kind::NoDate,
                 path.constData());
        if (kind == ReadAnswer::Kind::Date) {
            ++dated;
        }
        // The fixtures that hold a date give it, and the music files their artist: the reader
        // was not merely silent.
        const bool music = path.endsWith(".mp3") || path.endsWith(".flac");
        if (undamaged[i] && music) {
            QVERIFY2(answerOf[i].fields[readerArtist] == "周杰伦", path.constData());
        } else if (undamaged[i] && !path.endsWith(".avi") && !path.endsWith("header-cut.wmv")) {
            QVERIFY2(kind == ReadAnswer::Kind::Date, path.constData());
        }
    }
    qInfo("%zu files, %d of them with a date", paths.size(), dated);
}

QTEST_GUILESS_MAIN(TestReaderFuzz)
#include "tst_readerfuzz.moc"
