// SPDX-License-Identifier: MIT
// Dates in file names: every form phones and chat programs write, and what only looks like one.
#include <QtTest>

#include "metadata/NameDate.h"

class TestNameDate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every other test, and in Qt a failure here skips them all, so a run without TZ
    // stops here rather than in the millisecond rows with a shifted hour.
    void initTestCase();
    void readsTheDateInAName_data();
    void readsTheDateInAName();
    void readsADayWithoutATime_data();
    void readsADayWithoutATime();
};

void TestNameDate::initTestCase() {
    // The millisecond counts are read as local time: Beijing's.
    QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Shanghai"));
}

void TestNameDate::readsTheDateInAName_data() {
    QTest::addColumn<QString>("name");
    // The stamp is the date's digits as one number, yyyyMMddhhmmss, and 0 means the name held no
    // date with a time.
    QTest::addColumn<qint64>("expected");

    // Read as 2023-07-04 10:11:12; most rows below expect this one stamp.
    const qint64 july4 = 20230704101112;
    QTest::addRow("a camera app's photo") << "IMG_20230704_101112" << july4;
    QTest::addRow("a camera app's video") << "VID_20230704_101112" << july4;
    QTest::addRow("a Pixel's photo with its milliseconds") << "PXL_20230704_101112345" << july4;
    QTest::addRow("a burst's counter after the date") << "IMG_20230704_101112_1" << july4;
    QTest::addRow("a lower-case prefix") << "img_20230704_101112" << july4;
    QTest::addRow("a screenshot with dashes") << "Screenshot_2023-07-04-10-11-12" << july4;
    QTest::addRow("a screenshot with the app's name after it")
        << "Screenshot_20230704-101112_WeChat" << july4;
    QTest::addRow("a screenshot with an underscore") << "Screenshot_20230704_101112" << july4;
    QTest::addRow("a Samsung camera's photo: the date alone") << "20230704_101112" << july4;
    QTest::addRow("a screen recording") << "Screen_Recording_20230704_101112_Chrome" << july4;
    QTest::addRow("a date in the middle of a name") << "trip IMG_20230704_101112" << july4;
    QTest::addRow("a dash between the date and the time") << "IMG_20230704-101112" << july4;
    QTest::addRow("OBS and GNOME: dashes in the time, a blank before it")
        << "Screenshot from 2023-07-04 10-11-12" << july4;
    QTest::addRow("macOS: at, dots in the time") << "Screenshot 2023-07-04 at 10.11.12" << july4;
    // A PM hour gains twelve, so 10.11.12 PM is 22:11:12.
    QTest::addRow("macOS on a 12-hour clock, afternoon")
        << "Screen Recording 2023-07-04 at 10.11.12 PM" << qint64(20230704221112);
    // The twelve o'clock hour before noon becomes hour 0, so 12.11.12 AM gives 00:11:12. The blank
    // before AM here is a narrow no-break space (U+202F), not a plain one.
    QTest::addRow("macOS on a 12-hour clock, midnight hour")
        << "Screenshot 2023-07-04 at 12.11.12\u202FAM" << qint64(20230704001112);
    QTest::addRow("Snipaste: underscores and dashes") << "Snipaste_2023-07-04_10-11-12" << july4;
    QTest::addRow("a picture saved from WeChat") << "微信图片_20230704101112" << july4;
    QTest::addRow("WeChat's second picture of a second") << "微信图片_20230704101112_2" << july4;
    QTest::addRow("a picture saved from QQ") << "QQ图片20230704101112" << july4;
    QTest::addRow("a WeChat screenshot") << "微信截图_20230704101112" << july4;
    QTest::addRow("a Windows screenshot in Chinese") << "屏幕截图 2023-07-04 101112" << july4;
    // 1688436672000 ms is 1688436672 s, which is 2023-07-04 02:11:12 UTC; eight hours ahead in
    // Beijing this gives 10:11:12.
    QTest::addRow("WeChat's export: milliseconds since 1970, Beijing time")
        << "mmexport1688436672000" << qint64(20230704101112);
    QTest::addRow("WeChat's camera: milliseconds since 1970")
        << "wx_camera_1688436672000" << qint64(20230704101112);
    QTest::addRow("the first year a phone may have written")
        << "IMG_19900101_000000" << qint64(19900101000000);
    QTest::addRow("next year: a clock a little ahead")
        << "IMG_20270101_000000" << qint64(20270101000000);
    // The name holds both a bare day and a full date with its time; the one with the time gives
    // the stamp.
    QTest::addRow("a date with its time wins over a day before it")
        << "2023-07-01 IMG_20230704_101112" << july4;

    // Each row from here on is rejected, so both the stamp and hasTime must come back empty.
    QTest::addRow("nines are no date") << "IMG_99999999_999999" << qint64(0);
    QTest::addRow("the 30th of February") << "IMG_20230230_101112" << qint64(0);
    QTest::addRow("hour 24") << "IMG_20230704_241112" << qint64(0);
    QTest::addRow("minute 60") << "Screenshot 2023-07-04 at 10.60.12" << qint64(0);
    QTest::addRow("hour 13 with PM") << "Screenshot 2023-07-04 at 13.11.12 PM" << qint64(0);
    QTest::addRow("a year before phones") << "IMG_19890101_000000" << qint64(0);
    QTest::addRow("a year after next") << "IMG_20280101_000000" << qint64(0);
    QTest::addRow("a camera's counter") << "IMG_1234" << qint64(0);
    QTest::addRow("the date without its time") << "IMG_20230704" << qint64(0);
    // Fourteen digits with nothing before them are refused, while the same digits after the QQ
    // prefix above are read.
    QTest::addRow("fourteen bare digits are no date") << "20230704101112" << qint64(0);
    QTest::addRow("a date inside a longer number") << "120230704_101112" << qint64(0);
    QTest::addRow("eight bare digits are no day") << "20230704" << qint64(0);
    QTest::addRow("mixed separators in the date") << "2023-07_04 10-11-12" << qint64(0);
    QTest::addRow("mixed separators in the time") << "2023-07-04 10-11.12" << qint64(0);
    // The count has the right thirteen digits but falls in 1970, before the first accepted year;
    // the next two rows fail on length alone.
    QTest::addRow("a millisecond count from 1970") << "mmexport0000001000000" << qint64(0);
    QTest::addRow("a millisecond count one digit short") << "mmexport168843667200" << qint64(0);
    QTest::addRow("a millisecond count one digit long") << "mmexport16884366720001" << qint64(0);
    QTest::addRow("WeChat's picture with a digit too many")
        << "微信图片_202307041011123" << qint64(0);
    QTest::addRow("a screenshot's date cut short") << "Screenshot_2023-07-04-10-11" << qint64(0);
    QTest::addRow("an empty name") << "" << qint64(0);
}

void TestNameDate::readsTheDateInAName() {
    QFETCH(QString, name);
    QFETCH(qint64, expected);
    // The second argument is the latest year accepted: IMG_20270101 is read, IMG_20280101 is not.
    const NameDate date = dateInFileName(name, 2027);
    QCOMPARE(date.stamp, expected);
    // A date is given with its time or not at all in these rows, so hasTime must be true exactly
    // when a stamp came back.
    QCOMPARE(date.hasTime, expected != 0);
}

void TestNameDate::readsADayWithoutATime_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("expected");

    // A name with a day but no time gives that day at midnight, its last six digits 000000.
    QTest::addRow("WhatsApp's photo") << "IMG-20230704-WA0001" << qint64(20230704000000);
    QTest::addRow("WhatsApp's video") << "VID-20230704-WA0012" << qint64(20230704000000);
    QTest::addRow("a day with dashes") << "Trip 2023-07-04" << qint64(20230704000000);
    QTest::addRow("a day with dots and a word after it")
        << "2023.07.04 西湖" << qint64(20230704000000);

    // Each row from here on gives no day, whether the date is impossible, the WhatsApp mark is
    // missing or more digits follow the day.
    QTest::addRow("WhatsApp's form on the 31st of June") << "IMG-20230631-WA0001" << qint64(0);
    QTest::addRow("eight digits without WhatsApp's mark") << "IMG-20230704-0001" << qint64(0);
    QTest::addRow("a day followed by a number") << "2023-07-04-3" << qint64(0);
    QTest::addRow("a version number") << "setup-2023.07.045" << qint64(0);
    QTest::addRow("a day before phones") << "1989-12-31" << qint64(0);
}

void TestNameDate::readsADayWithoutATime() {
    QFETCH(QString, name);
    QFETCH(qint64, expected);
    const NameDate date = dateInFileName(name, 2027);
    QCOMPARE(date.stamp, expected);
    // hasTime stays false in every row here, both when a day was found and when nothing was.
    QVERIFY(!date.hasTime);
}

QTEST_GUILESS_MAIN(TestNameDate)
#include "tst_namedate.moc"
