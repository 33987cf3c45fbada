// SPDX-License-Identifier: MIT
// Dates in file names: every form phones and chat programs write, and what only looks like one.
#include <QtTest>

#include "metadata/NameDate.h"

class TestNameDate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readsTheDateInAName_data();
    void readsTheDateInAName();
};

void TestNameDate::initTestCase() {
    // The millisecond counts are read as local time: Beijing's.
    QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Shanghai"));
}

void TestNameDate::readsTheDateInAName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("expected");

    const qint64 july4 = 20230704101112;
    QTest::addRow("a camera app's photo") << "IMG_20230704_101112" << july4;
    QTest::addRow("a camera app's video") << "VID_20230704_101112" << july4;
    QTest::addRow("a Pixel's photo with its milliseconds") << "PXL_20230704_101112345" << july4;
    QTest::addRow("a burst's counter after the date") << "IMG_20230704_101112_1" << july4;
    QTest::addRow("a lower-case prefix") << "img_20230704_101112" << july4;
    QTest::addRow("a screenshot with dashes") << "Screenshot_2023-07-04-10-11-12" << july4;
    QTest::addRow("a screenshot with the app's name after it")
        << "Screenshot_20230704-101112_WeChat" << july4;
    QTest::addRow("a picture saved from WeChat") << "微信图片_20230704101112" << july4;
    QTest::addRow("WeChat's second picture of a second") << "微信图片_20230704101112_2" << july4;
    QTest::addRow("WeChat's export: milliseconds since 1970, Beijing time")
        << "mmexport1688436672000" << qint64(20230704101112);
    QTest::addRow("WeChat's camera: milliseconds since 1970")
        << "wx_camera_1688436672000" << qint64(20230704101112);
    QTest::addRow("the first year a phone may have written")
        << "IMG_19900101_000000" << qint64(19900101000000);
    QTest::addRow("next year: a clock a little ahead")
        << "IMG_20270101_000000" << qint64(20270101000000);

    QTest::addRow("nines are no date") << "IMG_99999999_999999" << qint64(0);
    QTest::addRow("the 30th of February") << "IMG_20230230_101112" << qint64(0);
    QTest::addRow("hour 24") << "IMG_20230704_241112" << qint64(0);
    QTest::addRow("a year before phones") << "IMG_19890101_000000" << qint64(0);
    QTest::addRow("a year after next") << "IMG_20280101_000000" << qint64(0);
    QTest::addRow("a camera's counter") << "IMG_1234" << qint64(0);
    QTest::addRow("the date without its time") << "IMG_20230704" << qint64(0);
    QTest::addRow("a dash where the underscore belongs") << "IMG_20230704-101112" << qint64(0);
    QTest::addRow("bare numbers are not taken for a date") << "20230704_101112" << qint64(0);
    QTest::addRow("a date in the middle of a name") << "trip IMG_20230704_101112" << qint64(0);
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
    QCOMPARE(dateInFileName(name, 2027), expected);
}

QTEST_GUILESS_MAIN(TestNameDate)
#include "tst_namedate.moc"
