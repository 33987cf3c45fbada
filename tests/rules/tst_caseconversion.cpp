// Case conversion of new names: the five modes, ASCII letters only.
#include <QtTest>

#include "rules/CaseConversion.h"

class TestCaseConversion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void convertsCase_data();
    void convertsCase();
};

void TestCaseConversion::convertsCase_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const int unchanged = int(WordCase::Unchanged);
    const int upper = int(WordCase::AllUpper);
    const int lower = int(WordCase::AllLower);
    const int first = int(WordCase::FirstLetterUpper);
    const int each = int(WordCase::EachWordUpper);

    // The worked table of first-letter and each-word modes.
    QTest::addRow("first letter: hello WORLD") << first << "hello WORLD"
                                               << "Hello world";
    QTest::addRow("each word: hello WORLD") << each << "hello WORLD"
                                            << "Hello World";
    QTest::addRow("first letter: 2nd PLACE stays lower") << first << "2nd PLACE"
                                                         << "2nd place";
    QTest::addRow("each word: a letter after a digit starts a word") << each << "2nd PLACE"
                                                                     << "2Nd Place";
    QTest::addRow("first letter: o'neil_SMITH") << first << "o'neil_SMITH"
                                                << "O'neil_smith";
    QTest::addRow("each word: apostrophe and underscore end words") << each << "o'neil_SMITH"
                                                                    << "O'Neil_Smith";
    QTest::addRow("first letter: IMG20240305") << first << "IMG20240305"
                                               << "Img20240305";
    QTest::addRow("each word: IMG20240305") << each << "IMG20240305"
                                            << "Img20240305";
    QTest::addRow("first letter: CJK first leaves all lower") << first << "报告FINAL"
                                                              << "报告final";
    QTest::addRow("each word: CJK ends a word") << each << "报告final"
                                                << "报告Final";
    QTest::addRow("each word: v2beta") << each << "v2beta"
                                       << "V2Beta";
    QTest::addRow("first letter: bracket first leaves all lower") << first << "(DRAFT) Notes"
                                                                  << "(draft) notes";

    QTest::addRow("upper: only ASCII letters change") << upper << "ab_é_ａｂ_1x"
                                                      << "AB_é_ａｂ_1X";
    QTest::addRow("lower: only ASCII letters change") << lower << "AB_É_ＡＢ_1X"
                                                      << "ab_É_ＡＢ_1x";
    QTest::addRow("each word: accented letter ends a word") << each << "caféBAR"
                                                            << "CaféBar";
    QTest::addRow("unchanged keeps everything") << unchanged << "MiXeD 混合"
                                                << "MiXeD 混合";
    QTest::addRow("empty text stays empty") << each << ""
                                            << "";
    QTest::addRow("mode above the list is ignored") << 5 << "MiXeD"
                                                    << "MiXeD";
    QTest::addRow("negative mode is ignored") << -1 << "MiXeD"
                                              << "MiXeD";
}

void TestCaseConversion::convertsCase() {
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString original = text;
    QCOMPARE(ConvertCase(WordCase(mode), text), expected);
    QCOMPARE(text, original);  // the caller's text is a value: a shared copy must not change
}

QTEST_APPLESS_MAIN(TestCaseConversion)
#include "tst_caseconversion.moc"
