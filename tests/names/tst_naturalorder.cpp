// SPDX-License-Identifier: MIT
#include <QtTest>
#include <algorithm>

#include "names/NaturalOrder.h"

class TestNaturalOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ordersPairs_data();
    void ordersPairs();
    void sortsIntoOneOrder_data();
    void sortsIntoOneOrder();
};

void TestNaturalOrder::ordersPairs_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // Each row lists a pair in which first must come strictly before second.
    QTest::addRow("digit runs compare by value") << "/d/file2.txt"
                                                 << "/d/file10.txt";
    QTest::addRow("letters compare without regard to case") << "/d/apple.txt"
                                                            << "/d/Banana.txt";
    QTest::addRow("case decides only a tie, upper first") << "/d/Photo.JPG"
                                                          << "/d/photo.jpg";
    QTest::addRow("fewer leading zeros first") << "/d/img1.jpg"
                                               << "/d/img01.jpg";
    // The values 1 and 2 decide before leading zeros are considered, so img01 sorts before img2.
    QTest::addRow("leading zeros count only on a tie") << "/d/img01.jpg"
                                                       << "/d/img2.jpg";
    QTest::addRow("a longer number is greater") << "/d/a99"
                                                << "/d/a100";
    // Both numbers exceed 64 bits, so this order holds only if digit runs are compared by value
    // without converting them to a machine integer.
    QTest::addRow("numbers beyond 64 bits by value") << "/d/x99999999999999999999999"
                                                     << "/d/x100000000000000000000000";
    QTest::addRow("a digit goes before a letter") << "a1"
                                                  << "aa";
    QTest::addRow("a prefix goes first") << "/d/file"
                                         << "/d/file.txt";
    QTest::addRow("the later digit run decides") << "/d2/a10b3"
                                                 << "/d2/a10b20";
    // The folder /a/b/ is compared against /a/ before any names, which puts the files inside b
    // ahead of the file b.txt.
    QTest::addRow("a folder's files before a file named like the folder") << "/a/b/z.txt"
                                                                          << "/a/b.txt";
    QTest::addRow("a folder that begins like another") << "/a/b/z.txt"
                                                       << "/a/b c/a.txt";
    QTest::addRow("folders compare before names") << "/a/z.txt"
                                                  << "/b/a.txt";
    // The small letter has the higher code, so only folding puts é1 first.
    QTest::addRow("non-ASCII letters without regard to case") << "/d/é1"
                                                              << "/d/É2";
    // The empty string is a prefix of every string, so it comes first.
    QTest::addRow("empty goes first") << ""
                                      << "a";
}

// Checks that the order is strict for the pair: one way true, the other false, and neither string
// less than itself.
void TestNaturalOrder::ordersPairs() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(NaturalLess(first, second));
    QVERIFY(!NaturalLess(second, first));
    QVERIFY(!NaturalLess(first, first));
    QVERIFY(!NaturalLess(second, second));

    // The store compares keys in two parts, folder and name, without joining them; entries of
    // one folder share the folder's key.
    const auto folderOf = [](const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); };
    // Keeps everything up to and including the last slash. For "a1", which has no slash,
    // lastIndexOf returns -1, so the folder is empty and the whole string is the name.
    const QString folderA = folderOf(first);
    const QString folderB = folderOf(second);
    const QByteArray folderKeyA = naturalKey(folderA);
    // The same key object is reused when both folders match, the way entries of one folder share
    // their folder's key in the store.
    const QByteArray folderKeyB = folderA == folderB ? folderKeyA : naturalKey(folderB);
    // The split comparison must agree with comparing whole paths. For "/a/b/z.txt" against
    // "/a/b.txt", the folders are "/a/b/" and "/a/", and the joined result must still put the
    // first path first.
    const int joined = compareJoinedKeys(folderKeyA, naturalKey(first.mid(folderA.size())),
                                         folderKeyB, naturalKey(second.mid(folderB.size())));
    const int whole = compareNaturalKeys(naturalKey(first), naturalKey(second));
    // Only the sign and equality are compared, so the two functions may return different
    // magnitudes.
    QCOMPARE(joined < 0, whole < 0);
    QCOMPARE(joined == 0, whole == 0);
}

void TestNaturalOrder::sortsIntoOneOrder_data() {
    QTest::addColumn<QStringList>("expected");

    QTest::addRow("file names in natural order")
        << QStringList{"file2", "File3", "file10", "file010", "FILE11", "file11", "file100"};
    // Values equal as numbers order by fewer zeros: 0, 00, 000. Likewise 1 comes before 01, and a
    // prefix such as "a" comes before "a0".
    QTest::addRow("zero runs and mixed names")
        << QStringList{"0", "00", "000", "1", "01", "a", "a0", "a00", "a0b", "a1", "A2", "a2", "b"};
    QTest::addRow("paths with numbered folders")
        << QStringList{"/p/2/x.txt", "/p/10/x.txt", "/p/10a/x.txt", "/p/X10b/x.txt"};
}

void TestNaturalOrder::sortsIntoOneOrder() {
    QFETCH(QStringList, expected);
    // Every permutation-independent fact of a strict total order: the sort gives the one
    // expected sequence, and every pair compares one way only.
    QStringList shuffled = expected;
    // Every list here is strictly ordered and has more than one element, so its reverse always
    // differs from the expected list and the sort has work to do.
    std::reverse(shuffled.begin(), shuffled.end());
    // std::sort needs a strict weak ordering; the pairwise loop below confirms that NaturalLess
    // gives one for these names.
    std::sort(shuffled.begin(), shuffled.end(), NaturalLess);
    QCOMPARE(shuffled, expected);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        for (qsizetype j = 0; j < expected.size(); ++j) {
            QCOMPARE(NaturalLess(expected[i], expected[j]), i < j);
        }
    }
}

QTEST_APPLESS_MAIN(TestNaturalOrder)
#include "tst_naturalorder.moc"
