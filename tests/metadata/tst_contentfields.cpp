// SPDX-License-Identifier: MIT
// The fields inside files besides their dates: the camera, lens, ISO and size of photos, the
// size of videos, the tags of music files (GBK tags that claim to be Latin-1 among them), read
// by the reader in this process; and through a list and its masks: names from the fields, the
// notices of a missing field and of GBK tags, characters a name cannot hold.
#include <QtTest>

#include "filelist/FileList.h"
#include "metadata/ContentDate.h"
#include "metadata/MusicTags.h"
#include "metadata/TakenDates.h"
#include "rules/Clock.h"
#include "rules/PreviewPass.h"
#include "support/MediaFixtures.h"
#include "support/MusicFixtures.h"
#include "support/PhotoFixtures.h"

using namespace testsupport;

namespace {

// 周杰伦, 叶惠美, 晴天 and 流行 in GBK, as Chinese MP3s hold them.
const QByteArray jayGbk("\xD6\xDC\xBD\xDC\xC2\xD7");
// Tests which fields `readContentDate` fills for a wants mask, how `latin1OrGbk` chooses between
// Latin-1 and GBK, and the full path from `FileList` through `readTakenDates` and `PreviewPass` to
// new names and field notices. `jayInUtf8` and `jayInGbk` hold the same artist, album, title,
// genre, track 3 and year 2003 in two encodings, so rows can expect the same names from either.
// The field rows share `dir_`, made once in `initTestCase`, while the naming tests make their own
// directory.
const QByteArray albumGbk("\xD2\xB6\xBB\xDD\xC3\xC0");
const QByteArray sunnyGbk("\xC7\xE7\xCC\xEC");
const QByteArray popGbk("\xC1\xF7\xD0\xD0");

// The values go in field order: artist, album, title, genre, track, year.
MusicTagTexts jayInUtf8() {
    return {"周杰伦", "叶惠美", "晴天", "流行", 3, 2003};
}

// The same tags as raw GBK bytes. Written into frames that claim Latin-1, they must be detected as
// GBK.
MusicTagTexts jayInGbk() {
    return {jayGbk, albumGbk, sunnyGbk, popGbk, 3, 2003};
}

// What the reader gives for `wants`, by field name ("XArtist=周杰伦"), and "GBK" when it read
// tags as GBK.
QStringList fieldsOf(const QString& path, unsigned wants) {
    const ContentDate read = readContentDate(QFile::encodeName(path).toStdString(), wants);
    QStringList result;
    // The output follows `MediaField` order and skips empty fields, with "GBK" always last, so the
    // expected lists are ordered the same way.
    for (int i = 0; i < mediaFieldCount; ++i) {
        const std::string& text = read.fields[std::size_t(i)];
        if (!text.empty()) {
            result.append(mediaFieldName(MediaField(i)) + u'=' + QString::fromStdString(text));
        }
    }
    if (read.gbkTags) {
        result.append(QStringLiteral("GBK"));
    }
    return result;
}

}  // namespace

// `initTestCase` must run first: it checks `dir_` and prepares the readers that every other slot
// uses.
class TestContentFields : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readsTheFieldsOfEachKind_data();
    void readsTheFieldsOfEachKind();
    void tellsGbkFromLatin1_data();
    void tellsGbkFromLatin1();
    void namesFilesFromTheirFields_data();
    void namesFilesFromTheirFields();
    void readsFieldsOnlyWhenAMaskUsesThem();

private:
    // A single directory for the whole class; each fixture's file name comes from its label, so
    // rows never collide.
    QTemporaryDir dir_;
};

void TestContentFields::initTestCase() {
    QVERIFY(dir_.isValid());
    prepareContentReaders();
}

void TestContentFields::readsTheFieldsOfEachKind_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<unsigned>("wants");
    QTest::addColumn<QStringList>("expected");

    // The two reader masks; rows that ask a file for the other group's fields expect an empty
    // list.
    const unsigned picture = readerWantsPicture;
    const unsigned music = readerWantsMusic;
    // The maker is written as "Canon  " and expected back as "Canon".
    QTest::addRow("a photo: camera, lens, ISO, size; blanks around the maker trimmed")
        << "jpeg camera" << picture << QStringList{"XMake=Canon",
                                                   "XModel=Canon EOS R5",
                                                   "XLens=RF24-105mm F4 L IS USM",
                                                   "XISO=400",
                                                   "XW=1",
                                                   "XH=1"};
    QTest::addRow("a photo without Exif: its size alone")
        << "jpeg plain" << picture << QStringList{"XW=1", "XH=1"};
    QTest::addRow("a photo asked for music tags has none")
        << "jpeg camera" << music << QStringList{};
    QTest::addRow("a video's size") << "mkv" << picture << QStringList{"XW=1920", "XH=1080"};
    // Track 3 comes back zero-padded as "03", while track 12 in a later row stays "12".
    QTest::addRow("an MP3 with ID3v2.4 in Unicode")
        << "mp3 v24" << music << QStringList{"XArtist=周杰伦", "XAlbum=叶惠美", "XTitle=晴天",
                                             "XTrack=03",      "XYear=2003",    "XGenre=流行"};
    QTest::addRow("an MP3 with GBK in ID3v2.3 frames that claim Latin-1")
        << "mp3 v23 gbk" << music
        << QStringList{"XArtist=周杰伦", "XAlbum=叶惠美", "XTitle=晴天", "XTrack=03",
                       "XYear=2003",     "XGenre=流行",   "GBK"};
    // There is no XGenre here because the fixture clears the genre before writing.
    QTest::addRow("an MP3 with GBK in ID3v1")
        << "mp3 v1 gbk" << music << QStringList{"XArtist=周杰伦", "XAlbum=叶惠美", "XTitle=晴天",
                                                "XTrack=03",      "XYear=2003",    "GBK"};
    QTest::addRow("an MP3 whose album is missing, track 12")
        << "mp3 no album" << music
        << QStringList{"XArtist=周杰伦", "XTitle=晴天", "XTrack=12", "XYear=2003", "XGenre=流行"};
    QTest::addRow("a FLAC's Vorbis comment")
        << "flac" << music << QStringList{"XArtist=周杰伦", "XAlbum=叶惠美", "XTitle=晴天",
                                          "XTrack=03",      "XYear=2003",    "XGenre=流行"};
    QTest::addRow("an MP3 asked for the picture's fields has none")
        << "mp3 v24" << picture << QStringList{};
}

void TestContentFields::readsTheFieldsOfEachKind() {
    QFETCH(QString, fixture);
    QFETCH(unsigned, wants);
    QFETCH(QStringList, expected);

    // Spaces in the label become underscores in the file name, so "mp3 v24" is written as mp3_v24.
    const QString path = dir_.path() + u'/' + QString(fixture).replace(u' ', u'_');
    if (fixture == "jpeg camera") {
        QVERIFY(writeExifPhoto(path, {{"Exif.Image.Make", "Canon  "},
                                      {"Exif.Image.Model", "Canon EOS R5"},
                                      {"Exif.Photo.LensModel", "RF24-105mm F4 L IS USM"},
                                      {"Exif.Photo.ISOSpeedRatings", "400"}}));
    } else if (fixture == "jpeg plain") {
        QVERIFY(writePhoto(path, PhotoKind::Jpeg, QString()));
    } else if (fixture == "mkv") {
        // A Matroska fixture with a 1920×1080 size; its date is not checked here.
        QVERIFY(writeBytes(path, matroskaFile(QDateTime::currentDateTimeUtc(), 1920, 1080)));
    } else if (fixture == "mp3 v24") {
        QVERIFY(writeMp3(path, Id3Form::V24, jayInUtf8()));
    } else if (fixture == "mp3 v23 gbk") {
        QVERIFY(writeMp3(path, Id3Form::V23Latin1, jayInGbk()));
    } else if (fixture == "mp3 v1 gbk") {
        MusicTagTexts tags = jayInGbk();
        tags.genre.clear();  // ID3v1 has numbered genres only
        QVERIFY(writeMp3(path, Id3Form::V1, tags));
    } else if (fixture == "mp3 no album") {
        MusicTagTexts tags = jayInUtf8();
        tags.album.clear();
        tags.track = 12;
        QVERIFY(writeMp3(path, Id3Form::V24, tags));
    } else if (fixture == "flac") {
        QVERIFY(writeFlac(path, jayInUtf8()));
    }
    QCOMPARE(fieldsOf(path, wants), expected);
}

// The flag is set only when the bytes were decoded as GBK. High bytes that form no GBK pair, such
// as "\xFF\xFF", are kept as Latin-1.
void TestContentFields::tellsGbkFromLatin1_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("gbk");

    QTest::addRow("Beyoncé stays Latin-1") << QByteArray("Beyonc\xE9") << "Beyoncé" << false;
    QTest::addRow("Motörhead stays Latin-1") << QByteArray("Mot\xF6rhead") << "Motörhead" << false;
    QTest::addRow("plain ASCII") << QByteArray("AC/DC") << "AC/DC" << false;
    QTest::addRow("GBK beside ASCII")
        << QByteArray("\xD6\xDC\xBD\xDC\xC2\xD7 - \xC7\xE7\xCC\xEC") << "周杰伦 - 晴天" << true;
    QTest::addRow("two high bytes that are no GBK stay Latin-1")
        << QByteArray("\xFF\xFF") << "ÿÿ" << false;
}

void TestContentFields::tellsGbkFromLatin1() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(bool, gbk);
    // Starts false; `latin1OrGbk` reports through this reference whether it decoded as GBK.
    bool read = false;
    QCOMPARE(QString::fromStdString(latin1OrGbk(bytes.toStdString(), read)), expected);
    QCOMPARE(read, gbk);
}

// The 02.mp3 row shows unusable characters replaced: "AC/DC" becomes AC_DC and "Back in\nBlack"
// becomes Back in_Black. photo.jpg has no music tags, so its name keeps only the mask's separators
// and its notice lists each missing field the mask uses.
void TestContentFields::namesFilesFromTheirFields_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");  // "old name=new name | notice"

    QTest::addRow("track, artist and title of music")
        << "<XTrack> <XArtist> - <XTitle>"
        << QStringList{"01.mp3=03 周杰伦 - 晴天.mp3 | ", "02.mp3=05 AC_DC - Back in_Black.mp3 | ",
                       "03.mp3=03 周杰伦 - 晴天.mp3 | 标签按 GBK 编码读取",
                       "photo.jpg=  - .jpg | 没有艺术家；没有标题；没有音轨号"};
    // `<N>` gives the old base name, so 02.mp3, which has no album, becomes "_02" with the
    // missing-album notice.
    QTest::addRow("the album, missing in one file")
        << "<XAlbum>_<N>"
        << QStringList{"01.mp3=叶惠美_01.mp3 | ", "02.mp3=_02.mp3 | 没有专辑",
                       "03.mp3=叶惠美_03.mp3 | 标签按 GBK 编码读取",
                       "photo.jpg=_photo.jpg | 没有专辑"};
    // The MP3s have neither a camera model nor an ISO, so each of them gets both notices.
    QTest::addRow("the camera's model and the ISO")
        << "<XModel>_ISO<XISO>"
        << QStringList{"01.mp3=_ISO.mp3 | 没有相机型号；没有 ISO",
                       "02.mp3=_ISO.mp3 | 没有相机型号；没有 ISO",
                       "03.mp3=_ISO.mp3 | 没有相机型号；没有 ISO",
                       "photo.jpg=Canon EOS R5_ISO400.jpg | "};
}

// Writes four files, adds them to a `FileList`, reads the fields the mask needs, and runs one
// preview. Each entry is then rendered as "old=new | notice", in store order.
void TestContentFields::namesFilesFromTheirFields() {
    QFETCH(QString, mask);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    QVERIFY(writeMp3(folder + "01.mp3", Id3Form::V24, jayInUtf8()));
    // A slash and a line break cannot stand in a name.
    QVERIFY(writeMp3(folder + "02.mp3", Id3Form::V24, {"AC/DC", "", "Back in\nBlack", "", 5, 0}));
    QVERIFY(writeMp3(folder + "03.mp3", Id3Form::V23Latin1, jayInGbk()));
    QVERIFY(writeExifPhoto(folder + "photo.jpg", {{"Exif.Image.Model", "Canon EOS R5"},
                                                  {"Exif.Photo.ISOSpeedRatings", "400"}}));
    FileList list;
    // `addFileEntries` returns how many entries it added; all 4 paths must be taken.
    QCOMPARE(list.addFileEntries(
                 {folder + "01.mp3", folder + "02.mp3", folder + "03.mp3", folder + "photo.jpg"}),
             4);
    // Pins "now" so that the preview does not depend on when the test runs.
    const FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 15, 2)));
    RenameRules rules;
    rules.namePat = mask;
    // `contentNeedsOf(rules)` derives from the mask which fields to read, so the preview below has
    // them.
    QVERIFY(readTakenDates(list, nullptr, {}, contentNeedsOf(rules)));
    PreviewPass pass(list, clock, rules);
    // Fills each entry's `newName` from the mask.
    pass.RefreshPreview(true);
    QStringList names;
    for (const FileEntry& e : list.entriesInStoreOrder()) {
        // The notice depends on the fields the list's masks use, so a missing field the mask
        // ignores does not appear.
        names.append(e.baseName + u'.' + e.ext + u'=' + e.newName + " | " +
                     fieldNoticeText(e.fields.get(), list.usedMediaFields()));
    }
    QCOMPARE(names, expected);
}

// Fields are read lazily, by group. A date-only mask leaves `fields` unset. A music tag makes the
// music group unread; once it is read, other music tags need no further read, but a picture field
// such as `<XW>` does.
void TestContentFields::readsFieldsOnlyWhenAMaskUsesThem() {
    QTemporaryDir dir;
    const QString song = dir.path() + "/01.mp3";
    QVERIFY(writeMp3(song, Id3Form::V24, jayInUtf8()));
    FileList list;
    QCOMPARE(list.addFileEntries({song}), 1);
    RenameRules rules;
    rules.namePat = QStringLiteral("<XYMD>");
    QVERIFY(readTakenDates(list, nullptr, {}, contentNeedsOf(rules)));
    // `fields` is still null after reading for `<XYMD>`: no field group was read.
    QVERIFY(!list.findEntry(song)->fields);
    QVERIFY(!hasUnreadContents(list, contentNeedsOf(rules)));

    rules.namePat = QStringLiteral("<XArtist>");
    QVERIFY(hasUnreadContents(list, contentNeedsOf(rules)));
    QVERIFY(readTakenDates(list, nullptr, {}, contentNeedsOf(rules)));
    // After the read for `<XArtist>`, the artist is available as decoded text.
    QCOMPARE(list.findEntry(song)->fields->text(MediaField::Artist), QStringLiteral("周杰伦"));
    // The music tags are read: a mask with another of them reads nothing more.
    rules.namePat = QStringLiteral("<XTitle><XYMD>");
    QVERIFY(!hasUnreadContents(list, contentNeedsOf(rules)));
    rules.namePat = QStringLiteral("<XW>");
    QVERIFY(hasUnreadContents(list, contentNeedsOf(rules)));
}

QTEST_GUILESS_MAIN(TestContentFields)
#include "tst_contentfields.moc"
