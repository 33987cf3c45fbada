// SPDX-License-Identifier: MIT
// File names as bytes: every byte sequence survives the way into a QString and back, valid
// UTF-8 decodes as text, and each byte that is not part of valid UTF-8 stands alone as U+DCxx.
#include <QtTest>

#include "names/PathBytes.h"

namespace {

// Builds a QString from raw UTF-16 code units, so a row can hold a lone surrogate such as 0xDCFF,
// which no UTF-8 literal can express.
QString units(std::initializer_list<char16_t> codes) {
    QString text;
    for (const char16_t c : codes) {
        text.append(QChar(c));
    }
    return text;
}

}  // namespace

class TestPathBytes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bytesRoundTrip_data();
    void bytesRoundTrip();
    void textsWithoutABytePartner_data();
    void textsWithoutABytePartner();
};

void TestPathBytes::bytesRoundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::addRow("plain ASCII") << QByteArray("/tmp/a.txt") << QString("/tmp/a.txt");
    QTest::addRow("valid UTF-8 decodes as text")
        << QByteArray("/照片/😀.jpg") << QString::fromUtf8("/照片/😀.jpg");
    // An invalid byte b becomes the unit U+DC00 + b, so 0xFF becomes 0xDCFF. The bytes around it
    // decode as ordinary text.
    QTest::addRow("a byte that is no UTF-8 becomes a lone U+DCxx")
        << QByteArray("bad\xff.txt") << units({u'b', u'a', u'd', 0xDCFF, u'.', u't', u'x', u't'});
    // Bytes 1 and 2 stand alone as 0xDCD5, while 0xC6 0xAC form a valid two-byte sequence and
    // decode to U+01AC. The round trip must still give back all four bytes.
    QTest::addRow("GBK bytes of an old archive, of which two happen to be valid UTF-8")
        << QByteArray("\xd5\xd5\xc6\xac.jpg")  // 照片 in GBK
        << units({0xDCD5, 0xDCD5, 0x01AC, u'.', u'j', u'p', u'g'});
    // The two bytes begin a three-byte sequence that the string ends before completing, so each is
    // escaped on its own rather than the pair being dropped.
    QTest::addRow("a sequence cut short keeps each of its bytes")
        << QByteArray("a\xe7\x85") << units({u'a', 0xDCE7, 0xDC85});
    // A two-byte form of a value that fits in one byte is rejected, so both bytes are escaped.
    QTest::addRow("an overlong encoding is not text")
        << QByteArray("\xc0\xaf") << units({0xDCC0, 0xDCAF});
    // These three bytes encode a surrogate code point, which UTF-8 forbids, so all three are
    // escaped.
    QTest::addRow("an encoded surrogate is not text")
        << QByteArray("\xed\xa0\x80") << units({0xDCED, 0xDCA0, 0xDC80});
    QTest::addRow("beyond U+10FFFF is not text")
        << QByteArray("\xf4\x90\x80\x80") << units({0xDCF4, 0xDC90, 0xDC80, 0xDC80});
    QTest::addRow("valid text after an invalid byte decodes as text")
        << QByteArray("\x80照") << units({0xDC80, 0x7167});
    // Empty bytes and an empty string map to each other both ways.
    QTest::addRow("empty") << QByteArray() << QString();
}

void TestPathBytes::bytesRoundTrip() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(pathFromBytes(bytes), text);
    // pathToBytes must be the exact inverse here: each escaped unit U+DCxx turns back into its
    // byte xx.
    QCOMPARE(pathToBytes(text), bytes);
    QString appended = QStringLiteral("/x/");
    // Decoding after an existing prefix must give the same units as decoding on its own.
    appendPathFromBytes(appended, bytes);
    QCOMPARE(appended, QStringLiteral("/x/") + text);
}

void TestPathBytes::textsWithoutABytePartner_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    // A lone high surrogate is no escaped byte, so it has nothing to turn back into. It is written
    // as EF BF BD, the UTF-8 form of U+FFFD, so this direction does not round-trip.
    QTest::addRow("a lone high surrogate is written as U+FFFD") << units({u'a', 0xD83D, u'b'})
                                                                << QByteArray(
                                                                       "a\xef\xbf\xbd"
                                                                       "b")
                                                                << units({u'a', 0xFFFD, u'b'});
    // Escapes only cover the bytes 0x80 to 0xFF, i.e. U+DC80 to U+DCFF, so 0xDC41 is not one and
    // is written as U+FFFD.
    QTest::addRow("a lone low surrogate below U+DC80 is written as U+FFFD")
        << units({0xDC41}) << QByteArray("\xef\xbf\xbd") << units({0xFFFD});
    // The same string gives two results: pathToBytes restores the raw byte 0xFF, while displayPath
    // shows it as U+FFFD for the user.
    QTest::addRow("an escaped byte shows as U+FFFD")
        << units({u'a', 0xDCFF}) << QByteArray("a\xff") << units({u'a', 0xFFFD});
    // A valid surrogate pair is a real character, so both functions leave it as it is.
    QTest::addRow("a surrogate pair is one character, shown as it is")
        << QString::fromUtf8("😀") << QByteArray("😀") << QString::fromUtf8("😀");
}

void TestPathBytes::textsWithoutABytePartner() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(pathToBytes(text), bytes);
    QCOMPARE(displayPath(text), shown);
}

QTEST_APPLESS_MAIN(TestPathBytes)
#include "tst_pathbytes.moc"
