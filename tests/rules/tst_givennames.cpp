// SPDX-License-Identifier: MIT
// New names given as lines of text: taken whole for the rows, or refused at the first line that
// cannot be a name, with that line's number.
#include <QtTest>

#include "names/PathBytes.h"
#include "rules/GivenNames.h"

// Lets GivenNameRefusal be used as a QTest data column.
Q_DECLARE_METATYPE(GivenNameRefusal)

class TestGivenNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsOneNamePerRow_data();
    void readsOneNamePerRow();
    void writtenNamesReadBack();
};

void TestGivenNames::readsOneNamePerRow_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<GivenNameRefusal>("refusal");
    QTest::addColumn<int>("line");
    const GivenNameRefusal none = GivenNameRefusal::None;

    // Spaces, quotes and non-ASCII text are kept in the names as they are.
    QTest::addRow("names with spaces, quotes and Chinese")
        << QByteArray("a b.txt\n\"q\" 'r'.doc\n报告 终稿.pdf\n") << 3
        << QStringList{"a b.txt", "\"q\" 'r'.doc", "报告 终稿.pdf"} << none << 0;
    QTest::addRow("no line break after the last name")
        << QByteArray("a.txt\nb.txt") << 2 << QStringList{"a.txt", "b.txt"} << none << 0;
    // The carriage return before each line break is dropped.
    QTest::addRow("a list written on Windows")
        << QByteArray("a.txt\r\nb.txt\r\n") << 2 << QStringList{"a.txt", "b.txt"} << none << 0;
    QTest::addRow("blanks around a name are part of it")
        << QByteArray(" a.txt \n") << 1 << QStringList{" a.txt "} << none << 0;
    QTest::addRow("fewer names than rows: the first missing line")
        << QByteArray("a.txt\nb.txt\n") << 3 << QStringList{} << GivenNameRefusal::TooFew << 3;
    QTest::addRow("no names at all")
        << QByteArray() << 2 << QStringList{} << GivenNameRefusal::TooFew << 1;
    QTest::addRow("more names than rows: the first line too many")
        << QByteArray("a.txt\nb.txt\nc.txt\n") << 2 << QStringList{} << GivenNameRefusal::TooMany
        << 3;
    QTest::addRow("an empty line")
        << QByteArray("a.txt\n\nc.txt\n") << 3 << QStringList{} << GivenNameRefusal::EmptyLine << 2;
    // The second line break does not just end the text. It leaves an empty second line, which is
    // refused.
    QTest::addRow("an empty last line is a line")
        << QByteArray("a.txt\n\n") << 2 << QStringList{} << GivenNameRefusal::EmptyLine << 2;
    QTest::addRow("a slash") << QByteArray("a.txt\nsub/b.txt\n") << 2 << QStringList{}
                             << GivenNameRefusal::HasSlash << 2;
    // The length 13 is given because the literal holds a NUL, where a plain C-string constructor
    // would stop.
    QTest::addRow("a NUL") << QByteArray("a.txt\nb\0.txt\n", 13) << 2 << QStringList{}
                           << GivenNameRefusal::HasNul << 2;
    QTest::addRow("the first refused line counts")
        << QByteArray("a/b\n\n") << 2 << QStringList{} << GivenNameRefusal::HasSlash << 1;
}

void TestGivenNames::readsOneNamePerRow() {
    QFETCH(QByteArray, text);
    QFETCH(int, rows);
    QFETCH(QStringList, names);
    QFETCH(GivenNameRefusal, refusal);
    QFETCH(int, line);

    const GivenNames given = readGivenNames(text, rows);
    QCOMPARE(given.refusal, refusal);
    QCOMPARE(given.line, qsizetype(line));
    // On a refusal, no names are returned at all.
    QCOMPARE(QStringList(given.names.begin(), given.names.end()), names);
}

void TestGivenNames::writtenNamesReadBack() {
    // Bytes that are not UTF-8 come back as they were.
    const std::vector<QString> names{"a b.txt", pathFromBytes("caf\xe9.txt"), "报告.pdf"};
    const QByteArray text = writeGivenNames(names);
    // Each name, the last included, ends with a line break, and the byte from pathFromBytes is
    // written back exactly as it was.
    QCOMPARE(text, QByteArray("a b.txt\ncaf\xe9.txt\n") + QByteArray("报告.pdf\n"));
    const GivenNames given = readGivenNames(text, 3);
    QCOMPARE(given.refusal, GivenNameRefusal::None);
    QVERIFY(given.names == names);
}

QTEST_APPLESS_MAIN(TestGivenNames)
#include "tst_givennames.moc"
