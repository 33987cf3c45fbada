// SPDX-License-Identifier: MIT
// Masks: splitting into tokens, expanding them for one entry, the counter text and the time.
#include <QtTest>
#include <limits>

#include "rules/Clock.h"
#include "rules/MaskExpansion.h"

namespace {

// Ends of the 32-bit counter range, used by the counter rows.
constexpr qint32 intMax = std::numeric_limits<qint32>::max();
constexpr qint32 intMin = std::numeric_limits<qint32>::min();

// Holiday_2019 has 12 characters: H is position 1, the underscore 8, and the final 9 position 12.
// The range rows below are traced against these positions.
FileEntry holidayEntry(bool checked = true) {
    FileEntry entry;
    entry.checked = checked;
    entry.baseName = QStringLiteral("Holiday_2019");
    entry.ext = QStringLiteral("jpeg");
    return entry;
}

// The expected texts 20240305 and 141502 come from this fixed local time.
MaskTime workedExampleTime() {
    const FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 15, 2)));
    return MaskTime::at(clock.now());
}

}  // namespace

class TestMaskExpansion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitsMaskIntoTokens_data();
    void splitsMaskIntoTokens();
    void expandsMask_data();
    void expandsMask();
    void uncheckedEntryKeepsItsName_data();
    void uncheckedEntryKeepsItsName();
    void formatsCounter_data();
    void formatsCounter();
    void counterWrapsAtThe32BitEnds_data();
    void counterWrapsAtThe32BitEnds();
    void timeIsLocal_data();
    void timeIsLocal();
    void expandsTheFilesOwnDatesAndFolder_data();
    void expandsTheFilesOwnDatesAndFolder();
};

void TestMaskExpansion::splitsMaskIntoTokens_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("tokens");

    QTest::addRow("literals and placeholders alternate")
        << "IMG_<C>_<N3-6>" << QStringList{"IMG_", "<C>", "_", "<N3-6>"};
    QTest::addRow("empty mask gives no token") << "" << QStringList{};
    // A lone > outside a token stays in the literal.
    QTest::addRow("closing bracket outside a token is literal") << "x>y" << QStringList{"x>y"};
    QTest::addRow("unterminated bracket runs to the end") << "a<N1-3" << QStringList{"a", "<N1-3"};
    // Inside a token only > matters, so the second < is part of <a<b>.
    QTest::addRow("opening bracket inside a token is ordinary")
        << "<a<b>c" << QStringList{"<a<b>", "c"};
    QTest::addRow("adjacent tokens") << "<N><E>" << QStringList{"<N>", "<E>"};
    // The token ends at the first >, leaving the second one as a literal.
    QTest::addRow("token ends at the first closing bracket") << "<<>>" << QStringList{"<<>", ">"};
}

void TestMaskExpansion::splitsMaskIntoTokens() {
    QFETCH(QString, mask);
    QFETCH(QStringList, tokens);
    QCOMPARE(SplitMask(mask).texts(), tokens);
}

void TestMaskExpansion::expandsMask_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("extension");
    QTest::addColumn<int>("wordCase");
    QTest::addColumn<QString>("expected");

    const int unchanged = int(WordCase::Unchanged);
    // Entry Holiday_2019.jpeg, counter index 3, start 1, step 1, 3 digits, 2024-03-05 14:15:02.
    QTest::addRow("base name") << "<N>" << false << unchanged << "Holiday_2019";
    // The counter is start + (index − 1) × step: 1 + 2 × 1 = 3, padded to three digits.
    QTest::addRow("counter with three digits") << "IMG_<C>" << false << unchanged << "IMG_003";
    QTest::addRow("range S-E") << "<N1-7>" << false << unchanged << "Holiday";
    // Negative positions count from the end: -4 is the 2 at position 9, and -1 is the final 9.
    QTest::addRow("range counted from the end") << "<N-4--1>" << false << unchanged << "2019";
    // The comma form is start and length: four characters from position 9.
    QTest::addRow("range S,L") << "<N9,4>" << false << unchanged << "2019";
    QTest::addRow("single character") << "<N3>" << false << unchanged << "l";
    QTest::addRow("last character") << "<N-1>" << false << unchanged << "9";
    QTest::addRow("date and time") << "<YMD>_<hms>" << false << unchanged << "20240305_141502";
    // In both masks, <N> and <E> stand for the text that mask replaces: the base name in the name
    // mask, the extension in the extension mask.
    QTest::addRow("<E> in the name mask is the base name")
        << "<E>" << false << unchanged << "Holiday_2019";
    QTest::addRow("unknown placeholder yields nothing") << "a<X>b" << false << unchanged << "ab";
    QTest::addRow("unterminated range removes the rest") << "a<N1-3" << false << unchanged << "a";
    QTest::addRow("lone closing bracket is literal") << "x>y" << false << unchanged << "x>y";
    // Position 0 is read as position 1, so 0-3 takes the same four characters as 1-4.
    QTest::addRow("position 0 starts at the first character without shortening")
        << "<N0-3>" << false << unchanged << "Holi";
    QTest::addRow("length 0 yields nothing") << "<N5,0>" << false << unchanged << "";
    QTest::addRow("extension range") << "<E1-3>" << true << unchanged << "jpe";
    QTest::addRow("<N> in the extension mask is the extension")
        << "<N>" << true << unchanged << "jpeg";
    QTest::addRow("extension upper-cased") << "<E>" << true << int(WordCase::AllUpper) << "JPEG";
    // Each-word and first-letter modes change only the name, so the extension stays in lower case.
    QTest::addRow("each-word mode leaves the extension")
        << "<E>" << true << int(WordCase::EachWordUpper) << "jpeg";
    QTest::addRow("first-letter mode leaves the extension")
        << "<E>" << true << int(WordCase::FirstLetterUpper) << "jpeg";
    // In each-word mode, the x after 003 is upper-cased as well.
    QTest::addRow("each-word mode converts the name")
        << "<N>_<C>x" << false << int(WordCase::EachWordUpper) << "Holiday_2019_003X";
    // The extension modes touch only the extension, so the name keeps the case the mask produced.
    QTest::addRow("extension lower leaves the name as the mask made it")
        << "IMG_<N1-3>" << false << int(WordCase::ExtensionLower) << "IMG_Hol";
    QTest::addRow("extension lower converts the extension")
        << "<E>_JPG" << true << int(WordCase::ExtensionLower) << "jpeg_jpg";
    QTest::addRow("extension upper leaves the name as the mask made it")
        << "<N>_x" << false << int(WordCase::ExtensionUpper) << "Holiday_2019_x";
    QTest::addRow("extension upper converts the extension")
        << "<E>" << true << int(WordCase::ExtensionUpper) << "JPEG";
    QTest::addRow("case converts literals too")
        << "img_<N1-7>" << false << int(WordCase::AllUpper) << "IMG_HOLIDAY";

    // Ranges at and past the edges of the source text.
    QTest::addRow("body of a space reads as position 0") << "<N >" << false << unchanged << "H";
    // A body with no number reads as position 0, which, like 0 itself, gives the single character
    // H.
    QTest::addRow("body without a number reads as position 0")
        << "<Nabc>" << false << unchanged << "H";
    QTest::addRow("end before start yields nothing") << "<N5-2>" << false << unchanged << "";
    QTest::addRow("negative length yields nothing") << "<N5,-1>" << false << unchanged << "";
    // Positions 10 to 99 are cut at the last one, 12, giving 019.
    QTest::addRow("range past the end is cut") << "<N10-99>" << false << unchanged << "019";
    QTest::addRow("start past the end yields nothing") << "<N13>" << false << unchanged << "";
    // -20 maps to 7 places before the first character, so -20 to 3 spans 11 characters. The start
    // moves to position 1 and the length stays 11, giving Holiday_201.
    QTest::addRow("start before the first character keeps the length")
        << "<N-20-3>" << false << unchanged << "Holiday_201";
    // The comma form is used here: start 2, length 3, and the -9 after it plays no part.
    QTest::addRow("comma form wins over dash form") << "<N2,3-9>" << false << unchanged << "oli";
    QTest::addRow("a comma that begins the body makes no comma form")
        << "<N,3>" << false << unchanged << "H";
    QTest::addRow("a comma right after the sign makes no comma form")
        << "<N-,3>" << false << unchanged << "H";
    // Blanks and a plus sign before a number are accepted, so this is start 2, length 3.
    QTest::addRow("white space and sign before numbers")
        << "<N +2, 3>" << false << unchanged << "oli";
    QTest::addRow("closing bracket after a placeholder is literal")
        << "a<N>>b" << false << unchanged << "aHoliday_2019>b";
    QTest::addRow("empty mask gives an empty result")
        << "" << true << int(WordCase::AllUpper) << "";
    QTest::addRow("placeholders are case-sensitive")
        << "<n><c><ymd><HMS>" << false << unchanged << "";

    // Numbers beyond the 32-bit range saturate instead of overflowing.
    QTest::addRow("huge start saturates past the end")
        << "<N99999999999>" << false << unchanged << "";
    // Numbers past the 32-bit range are clamped rather than wrapped. A huge start lies past the
    // end, and a huge negative one lies before the first character.
    QTest::addRow("huge negative start saturates before the first character")
        << "<N-99999999999>" << false << unchanged << "H";
    QTest::addRow("huge length saturates and is cut")
        << "<N9,99999999999>" << false << unchanged << "2019";
    // A clamped huge negative start still spans to position 3, so the length covers all 12
    // characters once it is cut.
    QTest::addRow("huge negative start with an end keeps the exact length")
        << "<N-99999999999-3>" << false << unchanged << "Holiday_2019";
    // Start and end at the 32-bit ends give the whole name, with no overflow flipping the range
    // around.
    QTest::addRow("extreme start and end wrap nowhere")
        << "<N-2147483648-2147483647>" << false << unchanged << "Holiday_2019";
}

void TestMaskExpansion::expandsMask() {
    QFETCH(QString, mask);
    QFETCH(bool, extension);
    QFETCH(int, wordCase);
    QFETCH(QString, expected);

    // These counter settings, with index 3, give the 003 used in the rows above.
    RenameRules rules;
    rules.counterStart = 1;
    rules.counterStep = 1;
    rules.counterLen = 3;
    rules.wordCase = WordCase(wordCase);
    const QString result =
        ExpandMask(holidayEntry(), SplitMask(mask), extension, 3, rules, workedExampleTime());
    QCOMPARE(result, expected);

    // Appended to a text, as a pass writes a name: the text before it is left as it was.
    QString written = QStringLiteral("kept.");
    // appendExpandedMask writes after whatever the text already holds, so the same expansion must
    // follow kept.
    appendExpandedMask(written, holidayEntry(), SplitMask(mask), extension, 3, rules,
                       workedExampleTime());
    QCOMPARE(written, "kept." + expected);
}

void TestMaskExpansion::uncheckedEntryKeepsItsName_data() {
    QTest::addColumn<bool>("extension");
    QTest::addColumn<QString>("expected");
    QTest::addRow("base name") << false << "Holiday_2019";
    QTest::addRow("extension") << true << "jpeg";
}

void TestMaskExpansion::uncheckedEntryKeepsItsName() {
    QFETCH(bool, extension);
    QFETCH(QString, expected);
    RenameRules rules;
    // AllUpper is set to show that an unticked entry is not case-converted either; index 7 plays
    // no part.
    rules.wordCase = WordCase::AllUpper;
    const QString result = ExpandMask(holidayEntry(false), SplitMask("X_<C>_<YMD>"), extension, 7,
                                      rules, workedExampleTime());
    QCOMPARE(result, expected);
}

void TestMaskExpansion::formatsCounter_data() {
    QTest::addColumn<qint32>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");
    QTest::addRow("padded with zeros") << 7 << 3 << "007";
    // The digit count includes the sign: -5 is two characters, so one zero goes in front of it.
    QTest::addRow("zeros go in front of the sign") << -5 << 3 << "0-5";
    QTest::addRow("longer value is not cut") << 1234 << 3 << "1234";
    QTest::addRow("zero with one digit") << 0 << 1 << "0";
    QTest::addRow("ten digits") << 42 << 10 << "0000000042";
    QTest::addRow("smallest value") << intMin << 1 << "-2147483648";
    // 2147483647 has 10 digits, so two zeros pad it to 12.
    QTest::addRow("largest value padded") << intMax << 12 << "002147483647";
    // A digit count of 0 adds no padding.
    QTest::addRow("no digit count") << -12 << 0 << "-12";
}

void TestMaskExpansion::formatsCounter() {
    QFETCH(qint32, value);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    QCOMPARE(FormatCounter(value, digits), expected);
}

void TestMaskExpansion::counterWrapsAtThe32BitEnds_data() {
    QTest::addColumn<qint32>("start");
    QTest::addColumn<qint32>("step");
    QTest::addColumn<qint32>("index");
    QTest::addColumn<QString>("expected");
    QTest::addRow("first entry gets the start") << 5 << 2 << 1 << "5";
    QTest::addRow("step 0 repeats the start") << 5 << 0 << 9 << "5";
    QTest::addRow("negative step goes below zero") << 1 << -1 << 3 << "-1";
    // The value is start + (index − 1) × step in 32-bit arithmetic that wraps, so 2147483647 + 1
    // becomes -2147483648.
    QTest::addRow("past the largest value wraps to the smallest")
        << intMax << 1 << 2 << "-2147483648";
    QTest::addRow("below the smallest value wraps to the largest")
        << intMin << -1 << 2 << "2147483647";
    // Worked example: 0 + 2 × 2147483647 is 4294967294, which wraps to -2.
    QTest::addRow("product beyond the range wraps") << 0 << intMax << 3 << "-2";
    // 1 + 2147483646 × 2147483647 wraps to 2^31 + 3, read as a signed value: -2147483645.
    QTest::addRow("largest index with the largest step") << 1 << intMax << intMax << "-2147483645";
    // index − 1 wraps first: -2147483648 − 1 becomes 2147483647.
    QTest::addRow("smallest index") << 0 << 1 << intMin << "2147483647";
}

void TestMaskExpansion::counterWrapsAtThe32BitEnds() {
    QFETCH(qint32, start);
    QFETCH(qint32, step);
    QFETCH(qint32, index);
    QFETCH(QString, expected);
    RenameRules rules;
    rules.counterStart = start;
    rules.counterStep = step;
    rules.counterLen = 1;
    const QString result =
        ExpandMask(holidayEntry(), SplitMask("<C>"), false, index, rules, workedExampleTime());
    QCOMPARE(result, expected);
}

void TestMaskExpansion::timeIsLocal_data() {
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("timeText");
    QTest::addRow("local time as it is")
        << QDateTime(QDate(2024, 3, 5), QTime(14, 15, 2)) << "20240305"
        << "141502";
    QTest::addRow("midnight and single digits")
        << QDateTime(QDate(2024, 1, 9), QTime(0, 0, 0)) << "20240109"
        << "000000";
    // Tests run with TZ=Asia/Shanghai (UTC+8, no daylight saving).
    QTest::addRow("a UTC instant is shown in local time")
        << QDateTime(QDate(2024, 3, 5), QTime(20, 0, 5), Qt::UTC) << "20240306"
        << "040005";
}

void TestMaskExpansion::timeIsLocal() {
    QFETCH(QDateTime, time);
    QFETCH(QString, dateText);
    QFETCH(QString, timeText);
    // A UTC instant is shifted 8 hours: 20:00:05 UTC on the 5th becomes 04:00:05 on the 6th, so
    // the date text is 20240306.
    const MaskTime maskTime = MaskTime::at(time);
    QCOMPARE(maskTime.dateText, dateText);
    QCOMPARE(maskTime.timeText, timeText);
}

void TestMaskExpansion::expandsTheFilesOwnDatesAndFolder_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("extension");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<qint64>("takenStamp");
    QTest::addColumn<int>("wordCase");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("expected");

    // Holiday_2019.jpeg, last written 2023-08-01 09:30:05; taken 2019-07-04 10:11:12 when read.
    const qint64 taken = 20190704101112;
    // Stamps pack a date and time as the decimal digits yyyyMMddhhmmss. takenNone and takenNotRead
    // both make <XYMD> and <Xhms> fall back to the modification stamp.
    const qint64 none = FileEntry::takenNone;
    const qint64 notRead = FileEntry::takenNotRead;
    const QString photos = QStringLiteral("/home/li/photos/");
    const int unchanged = int(WordCase::Unchanged);
    QTest::addRow("modification date and time")
        << "<MYMD>_<Mhms>" << false << photos << taken << unchanged << true << "20230801_093005";
    QTest::addRow("date and time taken")
        << "<XYMD>_<Xhms>" << false << photos << taken << unchanged << true << "20190704_101112";
    QTest::addRow("a file without a date taken gives its modification date")
        << "<XYMD>_<Xhms>" << false << photos << none << unchanged << true << "20230801_093005";
    QTest::addRow("a date taken not read gives the modification date")
        << "<XYMD>_<Xhms>" << false << photos << notRead << unchanged << true << "20230801_093005";
    // 9990704000102 is year 999, July 4th, 00:01:02. The year comes out padded to four places with
    // a leading blank.
    QTest::addRow("a year before 1000 is padded with blanks as today's would be")
        << "<XYMD>_<Xhms>" << false << photos << qint64(9990704000102) << unchanged << true
        << " 9990704_000102";
    QTest::addRow("date taken in the extension mask")
        << "<E>_<XYMD>" << true << photos << taken << unchanged << true << "jpeg_20190704";
    QTest::addRow("the folder's name")
        << "<P>-<N>" << false << photos << taken << unchanged << true << "photos-Holiday_2019";
    QTest::addRow("a folder with a Chinese name")
        << "<P>" << false << "/tmp/照片 2019/" << taken << unchanged << true << "照片 2019";
    // The root folder / has no folder name, so <P> gives nothing.
    QTest::addRow("a file at the root has no folder name")
        << "a<P>b" << false << "/" << taken << unchanged << true << "ab";
    QTest::addRow("the folder's name is case-converted with the rest")
        << "<P>_<N>" << false << "/x/Trip/" << taken << int(WordCase::AllUpper) << true
        << "TRIP_HOLIDAY_2019";
    // An unchecked entry keeps its base name even with date and folder placeholders in the mask.
    QTest::addRow("an unchecked entry keeps its name")
        << "<XYMD><P>" << false << photos << taken << unchanged << false << "Holiday_2019";
    QTest::addRow("unknown and wrongly cased date placeholders give nothing")
        << "a<X><ymd><MYD><xymd><XHMS><p>b" << false << photos << taken << unchanged << true
        << "ab";
}

void TestMaskExpansion::expandsTheFilesOwnDatesAndFolder() {
    QFETCH(QString, mask);
    QFETCH(bool, extension);
    QFETCH(QString, folder);
    QFETCH(qint64, takenStamp);
    QFETCH(int, wordCase);
    QFETCH(bool, checked);
    QFETCH(QString, expected);

    FileEntry entry = holidayEntry(checked);
    entry.folder = folder;
    // The modification stamp, 2023-08-01 09:30:05, is what the fallback rows expect.
    entry.dateStamp = 20230801093005;
    entry.takenStamp = takenStamp;
    RenameRules rules;
    rules.wordCase = WordCase(wordCase);
    QCOMPARE(ExpandMask(entry, SplitMask(mask), extension, 1, rules, workedExampleTime()),
             expected);
}

QTEST_APPLESS_MAIN(TestMaskExpansion)
#include "tst_maskexpansion.moc"
