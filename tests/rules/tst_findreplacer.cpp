// SPDX-License-Identifier: MIT
// Find and replace on new names, in plain mode and in regular-expression mode.
#include <QtTest>
#include <regex>
#include <thread>

#include "rules/FindReplacer.h"
#include "rules/RegexReplacer.h"

namespace {

// Flags of a row, as letters: c matchCase, 1 replaceOnce, e withExtension, r useRegex.
RenameRules rulesFor(const QString& find, const QString& replace, const QString& flags) {
    // Rules not set here keep their RenameRules defaults. Letters other than c, 1, e and r are
    // ignored, and their order does not matter.
    RenameRules rules;
    rules.findStr = find;
    rules.replaceStr = replace;
    rules.matchCase = flags.contains(u'c');
    rules.replaceOnce = flags.contains(u'1');
    rules.withExtension = flags.contains(u'e');
    rules.useRegex = flags.contains(u'r');
    return rules;
}

// Adds one row per tuple, all sharing find, replace and flags. Each tuple holds the row name, the
// name before and the name expected after.
void addRows(const char* find, const char* replace, const char* flags,
             std::initializer_list<std::tuple<const char*, const char*, const char*>> rows) {
    for (const auto& [name, before, after] : rows) {
        QTest::addRow("%s", name) << QString(find) << QString(replace) << QString(flags)
                                  << QString(before) << QString(after);
    }
}

}  // namespace

class TestFindReplacer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replacesPlain_data();
    void replacesPlain();
    void replacesRegex_data();
    void replacesRegex();
    void staysInactive_data();
    void staysInactive();
    void leavesOverlongTextsAlone_data();
    void leavesOverlongTextsAlone();
    void endsThePassWhenTheEngineGivesUp_data();
    void endsThePassWhenTheEngineGivesUp();
    void aPassSpendsItsOwnBudget();
    void stopsANameThatGrowsTooLong_data();
    void stopsANameThatGrowsTooLong();
    void replacesLikeTheLibrary_data();
    void replacesLikeTheLibrary();
    void guardsTheStackOfAnotherThread_data();
    void guardsTheStackOfAnotherThread();

private:
    void addColumns();
    void check();
};

// Shared by the plain and regular-expression data, so check() can fetch the same five columns for
// both.
void TestFindReplacer::addColumns() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
}

void TestFindReplacer::check() {
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(QString, flags);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const FindReplacer replacer(rulesFor(find, replace, flags));
    QVERIFY(replacer.isActive());
    // sharedCopy shares its buffer with name through implicit sharing, while before is built from
    // the raw characters and holds a separate buffer.
    const QString sharedCopy = name;
    const QString before(name.constData(), name.size());  // not shared
    QCOMPARE(replacer.apply(name), FindResult::Done);
    QCOMPARE(name, expected);
    // Had apply written into the shared buffer without detaching, sharedCopy would no longer equal
    // before.
    QCOMPARE(sharedCopy, before);  // other copies of the name are never rewritten
}

void TestFindReplacer::replacesPlain_data() {
    addColumns();
    // Report.Final.txt, extension left alone, every match, without case.
    auto report = [](const char* row, const char* find, const char* replace, const char* expected) {
        // Empty flags mean plain mode, without case, every match, and the extension txt left out
        // of the search, so Report.Final is the text searched.
        QTest::addRow("%s", row) << QString(find) << QString(replace) << QString()
                                 << "Report.Final.txt" << QString(expected);
    };
    // Without case, both R and r are replaced, giving xepoxt.
    report("every r, upper case too", "r", "x", "xepoxt.Final.txt");
    report("question mark", "e?o", "E", "RErt.Final.txt");
    // The star spans the inner dot: Rep*.F matches Report.F, leaving inal.
    report("star across the inner dot", "Rep*.F", "A", "Ainal.txt");
    report("alternatives pair with replacements", "port|inal", "X|Y", "ReX.FY.txt");
    report("clear marker deletes", "port|inal", "<清除>|Y", "Re.FY.txt");
    report("one replacement serves all", "port|inal", "Z", "ReZ.FZ.txt");
    // Worked example: port becomes 1 and inal becomes 2, giving Re1.F2. e has no third
    // replacement, so the remaining e is deleted, giving R1.F2.
    report("alternative without a partner deletes", "port|inal|e", "1|2", "R1.F2.txt");

    addRows("x", "_", "1", {{"replace once: only the first match", "xaxbx.xt", "_axbx.xt"}});
    // Each alternative is replaced once on its own: xyxy becomes _yxy after x, then __xy after y.
    addRows("x|y", "_", "1", {{"replace once: each alternative once", "xyxy.t", "__xy.t"}});
    addRows(".txt", ".md", "e", {{"with extension: the extension can change", "a.txt", "a.md"}});
    addRows("txt", "md", "",
            {{"without extension: the extension is never touched", "txt.txt", "md.txt"},
             {"without extension: a name without a dot is searched whole", "atxt", "amd"}});
    addRows("a", "", "e", {{"empty replacement deletes", "banana", "bnn"}});
    addRows("a", "<清除>", "e", {{"clear marker alone deletes", "banana", "bnn"}});
    addRows("r", "x", "ce", {{"with case: upper case stays", "Report", "Repoxt"}});
    // Case folding here does not reach é/É or the full-width ａ/Ａ, so only the exact forms are
    // replaced.
    addRows("é|ａ", "_", "e",
            {{"without case: accented and full-width letters match only themselves", "ÉéＡａ",
              "É_Ａ_"}});
    addRows("_", "-", "",
            {{"without letters: every match, the extension left alone", "a_b_c.t_x", "a-b-c.t_x"},
             {"without letters: a match at the very end", "ab_", "ab-"}});
    // Matches are taken left to right without overlap. aaa holds one match and a leftover a; aaaa
    // holds two matches.
    addRows("aa", "_", "ce",
            {{"with case: matches do not overlap", "aaa", "_a"},
             {"with case: matches side by side", "aaaa", "__"}});
    addRows("*abc", "_", "e", {{"leading star is ignored", "xabcx", "x_x"}});
    // Alternatives run in turn on the result so far: a→b gives bb, then b→c turns both into cc.
    addRows("a|b", "b|c", "e",
            {{"each alternative works on the result of the one before", "ab", "cc"}});
    // The b→. step gives a.c, which now splits into base a and extension c, so the c alternative
    // finds nothing in the base.
    addRows("b|c", ".|X", "", {{"each alternative splits off the extension anew", "abc", "a.c"}});
    addRows("IMG_*", "P", "e", {{"trailing star adds nothing", "IMG_0042", "P0042"}});
    addRows("IMG*", "P", "",
            {{"trailing star matches the end of the base name", "xIMG.jpg", "xP.jpg"}});
    // A find of stars alone matches the empty text at the start once and then stops, so the
    // replacement is only put in front.
    addRows("*", "2024_", "e",
            {{"stars only: replaced once in front, then the scan stops", "abc", "2024_abc"}});
    // The stars-only alternative puts < in front of abc, then b becomes >. The extension b is not
    // searched.
    addRows("**|b", "<|>", "", {{"stars only before another alternative", "abc.b", "<a>c.b"}});
    addRows("*", "x", "1e", {{"stars only with replace once", "abc", "xabc"}});
    // ? matches one UTF-16 code unit, so the emoji, a surrogate pair, becomes two dashes.
    addRows("?", "-", "e", {{"question mark takes each code unit", "a😀", "---"}});
    addRows("a", "<A>", "e", {{"replacement longer than the match", "banana", "b<A>n<A>n<A>"}});
    // A star takes the shortest text that lets the match succeed. So acabc gives the two matches
    // ac and abc, not one match running up to the last c.
    addRows("a*c", "XYZW", "e",
            {{"replacement longer than a star match", "acabc.c", "XYZWXYZW.c"}});
    // abbbc and ac are matched separately, leaving the x between them.
    addRows("a*c", "Q", "e", {{"star match longer than the replacement", "abbbcxac", "QxQ"}});
}

void TestFindReplacer::replacesPlain() {
    check();
}

void TestFindReplacer::replacesRegex_data() {
    addColumns();
    // Regex mode uses the same flags as plain mode, so without c ASCII case folds.
    addRows("abc", "x", "r", {{"without case abc matches ABC", "1ABC2.txt", "1x2.txt"}});
    addRows("abc", "x", "rc", {{"with case abc does not match ABC", "1ABC2.txt", "1ABC2.txt"}});
    addRows("a", "_", "r1", {{"replace once: only the first match", "banana.txt", "b_nana.txt"}});
    // $& is the whole match, so each a becomes ax; the extension a is outside the search.
    addRows("a", "$&x", "r", {{"$& inserts the match", "banana.a", "baxnaxnax.a"}});
    addRows("a", "<清除>", "r", {{"clear marker deletes", "banana.a", "bnn.a"}});
    addRows("a", "", "r", {{"empty replacement deletes", "banana.a", "bnn.a"}});
    addRows("a", "x|y", "r", {{"bar in the replacement is literal", "ab.a", "x|yb.a"}});
    addRows("a|n", "_", "r", {{"bar in the pattern alternates", "banana.a", "b_____.a"}});
    // Without e the search ends before the last dot, so $ matches at the end of a1, not at the end
    // of t1.
    addRows("1$", "X", "r",
            {{"without extension the end anchor ends the base name", "a1.t1", "aX.t1"}});
    addRows("1$", "X", "re", {{"with extension the end anchor ends the name", "a1.t1", "a1.tX"}});
    addRows("\\.txt$", ".md", "re", {{"with extension the dot is searched", "a.txt", "a.md"}});
    addRows("é", "e", "r",
            {{"without case é does not match É", "É.txt", "É.txt"},
             {"é matches itself", "café.txt", "cafe.txt"}});
    addRows("[a-c]+", "_", "r", {{"without case a range folds ASCII letters", "xABCx.t", "x_x.t"}});
    addRows("[a-c]+", "_", "rc", {{"with case a range keeps case", "xABCx.t", "xABCx.t"}});
    // Without case, folding applies only to ASCII: the range [à-ÿ] matches é but not É.
    addRows("[à-ÿ]", "_", "r",
            {{"without case a range of accented letters does not fold", "É.t", "É.t"},
             {"a range of accented letters matches them", "é.t", "_.t"}});
    addRows("(a)\\1", "_", "r",
            {{"without case a back-reference folds ASCII letters", "aA.t", "_.t"}});
    addRows("(a)\\1", "_", "rc",
            {{"with case a back-reference keeps case", "aA.t", "aA.t"},
             {"with case a back-reference matches the same text", "aa.t", "_.t"}});
    addRows("(é)\\1", "_", "r",
            {{"without case a back-reference does not fold accents", "éÉ.t", "éÉ.t"}});
    // Unlike ? in plain mode, . here takes a whole surrogate pair or a whole CJK character.
    addRows("^.", "X", "r",
            {{"dot takes a whole emoji", "😀b.txt", "Xb.txt"},
             {"dot takes a whole CJK character", "照片.jpg", "X片.jpg"}});
    addRows("_", "-", "r",
            {{"non-ASCII names survive the round trip", "照片😀_é Ω.jpg", "照片😀-é Ω.jpg"},
             {"a name without an underscore comes back as it was", "照片😀 é.jpg", "照片😀 é.jpg"}});
    // 0xD800 is an unpaired high surrogate. It must come back unchanged next to the replaced
    // underscore.
    const QString loneSurrogate(QChar(0xD800));
    QTest::addRow("a lone surrogate survives the round trip")
        << QString("_") << QString("-") << QString("r") << QString("a" + loneSurrogate + "_b.x")
        << QString("a" + loneSurrogate + "-b.x");
    // The negated class consumes both halves of each emoji pair, so the group takes the third
    // emoji whole.
    addRows("[^_]+_(.)", "<$1>", "r", {{"class excludes nothing of a pair", "😀😀_😀.t", "<😀>.t"}});
    addRows("(\\d+)_(\\w+)", "$2_$1", "r", {{"numbered groups", "2019_trip.jpg", "trip_2019.jpg"}});
    // Traced on abc matching b: $` is a, $' is c, $$ a dollar, $0 the match b, $9 a group that
    // does not exist and so nothing, and a lone $ stays as written.
    addRows(
        "b", "[$`|$'|$$|$0|$9|$]", "r",
        {{"prefix, suffix, dollar, group 0, missing group, lone dollar", "abc", "a[a|c|$|b||$]c"}});
    // x* matches the empty text at each of the four positions, as the engine reports them.
    addRows("x*", "-", "r", {{"empty matches follow the engine", "abc", "-a-b-c-"}});
    addRows("x*", "-", "r1", {{"replace once with an empty match", "abc", "-abc"}});
    addRows("b$", "X", "r",
            {{"without extension a name without a dot is searched whole", "ab", "aX"}});
    // $` is the text since the end of the previous match, as in std::regex_replace. So the
    // prefixes are empty before a, then a, then b.
    addRows("(?:)", "<$`>", "r", {{"prefix after empty matches", "ab", "<>a<a>b<b>"}});
}

void TestFindReplacer::replacesRegex() {
    check();
}

void TestFindReplacer::staysInactive_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("flags");
    const QString plain;
    const QString regex("r");
    QTest::addRow("empty find text") << QString() << plain;
    QTest::addRow("empty find text in regular-expression mode") << QString() << regex;
    QTest::addRow("find text of bars only") << QString("||") << plain;
    QTest::addRow("unclosed group") << QString("(a") << regex;
    QTest::addRow("unclosed class") << QString("[a") << regex;
    QTest::addRow("nothing to repeat") << QString("*a") << regex;
    QTest::addRow("pattern longer than any name") << QString(1025, u'a') << regex;
    // (?:a?){20000} compiles to more states than the replacer accepts.
    QTest::addRow("pattern with too many states") << QString("(?:a?){20000}") << regex;
}

void TestFindReplacer::staysInactive() {
    QFETCH(QString, find);
    QFETCH(QString, flags);
    const FindReplacer replacer(rulesFor(find, "x", flags));
    QVERIFY(!replacer.isActive());
    // A regular expression that does not compile says why; plain mode has nothing to say.
    QCOMPARE(replacer.errorText().isEmpty(), !flags.contains(u'r') || find.isEmpty());
    QString name = "a(b)|[a].txt";
    // An inactive replacer still reports Done and leaves even brackets and bars in the name alone.
    QCOMPARE(replacer.apply(name), FindResult::Done);
    QCOMPARE(name, "a(b)|[a].txt");
}

void TestFindReplacer::leavesOverlongTextsAlone_data() {
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("replaced");
    // maxTextLength a's plus .txt. With r alone the base name is exactly at the limit; with e the
    // whole name is 4 over; one more a puts the base name 1 over.
    const QString longest(RegexReplacer::maxTextLength, u'a');
    QTest::addRow("base name at the limit is searched") << "r" << longest + ".txt" << true;
    QTest::addRow("whole name past the limit is left") << "re" << longest + ".txt" << false;
    QTest::addRow("base name past the limit is left") << "r" << longest + "a.txt" << false;
}

void TestFindReplacer::leavesOverlongTextsAlone() {
    QFETCH(QString, flags);
    QFETCH(QString, name);
    QFETCH(bool, replaced);
    const QString original = name;
    const FindReplacer replacer(rulesFor("a", "b", flags));
    // Text over the limit is not an error: apply still reports Done and simply changes nothing.
    QCOMPARE(replacer.apply(name), FindResult::Done);
    if (replaced) {
        // .txt holds no a, so the expected name is the original with every a turned into b.
        QCOMPARE(name, QString(original).replace(u'a', u'b'));
    } else {
        QCOMPARE(name, original);
    }
}

void TestFindReplacer::endsThePassWhenTheEngineGivesUp_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("name");
    // 40 a's with no b: (a|a)* can split them in 2^40 ways before failing.
    QTest::addRow("exponential backtracking") << "(a|a)*b" << QString(40, u'a') + ".txt";
    QTest::addRow("nested empty loops") << "(a*)*b" << QString(60, u'a') + ".txt";
    QTest::addRow("recursion deeper than the stack")
        << QString(100, u'(') + "." + QString(100, u')') + "*" << QString(1000, u'a') + ".txt";
}

void TestFindReplacer::endsThePassWhenTheEngineGivesUp() {
    QFETCH(QString, find);
    QFETCH(QString, name);
    const QString original = name;
    const FindReplacer replacer(rulesFor(find, "x", "r"));
    QVERIFY(replacer.isActive());
    // There is no error before apply. The message appears on the same const replacer only after it
    // gives up.
    QVERIFY(replacer.errorText().isEmpty());
    QCOMPARE(replacer.apply(name), FindResult::GaveUp);
    // Giving up leaves the name as it was.
    QCOMPARE(name, original);
    QVERIFY(!replacer.errorText().isEmpty());
}

void TestFindReplacer::aPassSpendsItsOwnBudget() {
    // Each name takes well under the budget of one name, but a pass of them runs out: from
    // then on every name is given up on at once, and the pass ends instead of taking minutes.
    const QString name = QString(250, u'a');
    // .*.*c on 250 a's never matches, and each start position backtracks through every split of
    // the rest between the two stars.
    const RegexReplacer replacer(".*.*c", "x", true, false);
    QVERIFY(replacer.isValid());
    int done = 0;
    // replace returns no value once the replacer's budget is spent; every name before then counts
    // as done.
    while (replacer.replace(name).has_value()) {
        ++done;
        // Ends the loop if the budget never runs out.
        QVERIFY2(done < 100000, "the pass never ran out of steps");
    }
    QVERIFY2(done > 1, "a single name took the budget of the pass");
    // Once the budget is spent, even a short name is refused at once.
    QVERIFY(!replacer.replace(QStringLiteral("short")).has_value());
    // Another pass starts with a budget of its own.
    const RegexReplacer nextPass(".*.*c", "x", true, false);
    // The budget belongs to each replacer object, so a new one handles the same name again.
    QVERIFY(nextPass.replace(name).has_value());
}

void TestFindReplacer::stopsANameThatGrowsTooLong_data() {
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("shortLength");  // of a.txt with the replacement
    // shortLength worked out: a.txt with a replaced by 100 x's is 100 + 4 = 104 characters, and 50
    // copies of $& give 50 a's, so 54.
    QTest::addRow("plain alternatives") << "e" << QString(100, u'x') << 104;
    QTest::addRow("a regular expression") << "re" << QString(100, u'x') << 104;
    QTest::addRow("a regular expression repeating the match")
        << "re" << QString("$&").repeated(50) << 54;
}

void TestFindReplacer::stopsANameThatGrowsTooLong() {
    QFETCH(QString, flags);
    QFETCH(QString, replacement);
    QFETCH(int, shortLength);
    const FindReplacer replacer(rulesFor("a", replacement, flags));
    // 200 matches of 100 or 50 characters each: far past the bound, cut there.
    QString name = QString(200, u'a') + ".txt";
    QCOMPARE(replacer.apply(name), FindResult::GrewTooLong);
    // On GrewTooLong the name is not left as it was but cut to exactly maxNameLength.
    QCOMPARE(name.size(), FindReplacer::maxNameLength);
    // A name that stays within the bound is rewritten as usual.
    QString shortName = QStringLiteral("a.txt");
    QCOMPARE(replacer.apply(shortName), FindResult::Done);
    QCOMPARE(shortName.size(), shortLength);
}

void TestFindReplacer::replacesLikeTheLibrary_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    auto row = [](const char* name, const char* pattern, const char* text, const char* format) {
        QTest::addRow("%s", name) << QString(pattern) << QString(text) << QString(format);
    };
    row("empty matches", "x*", "axxbx", "[$&]");
    row("empty match before a non-empty one", "a*?", "baab", "<$&>");
    row("lookahead", "(?=b)", "abab", "|");
    row("word boundary", "\\b", "ab cd", "^");
    row("end anchor", "$", "abc", "!");
    row("start anchor matches once", "^a", "aaa", "!");
    row("empty start anchor", "^", "abc", "!");
    row("alternation with empty", "b|", "abcb", "($`)");
    // Groups that did not take part expand to nothing: the match a gives a-, the match b gives -b,
    // and c is copied.
    row("groups that did not take part", "(a)|(b)", "abc", "$1-$2");
}

void TestFindReplacer::replacesLikeTheLibrary() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QString, format);
    // The expected result comes from std::regex_replace with ECMAScript syntax on wide strings.
    // Every pattern and text in these rows is ASCII, so the wide conversion keeps them as they
    // are.
    const std::wregex regex(pattern.toStdWString(), std::regex_constants::ECMAScript);
    const std::wstring expected =
        std::regex_replace(text.toStdWString(), regex, format.toStdWString());
    const RegexReplacer replacer(pattern, format, true, false);
    QVERIFY(replacer.isValid());
    const std::optional<QString> result = replacer.replace(text);
    // The replacer must give a result here, not give up.
    QVERIFY(result.has_value());
    QCOMPARE(*result, QString::fromStdWString(expected));
}

void TestFindReplacer::guardsTheStackOfAnotherThread_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("expected");
    QTest::addRow("ordinary pattern")
        << QString("(\\d+)") << QString("a12b3.txt") << true << QString("axbx.txt");
    // The same deep recursion as above, now on a worker thread. It must fail rather than report
    // Done, and leave the name as it was.
    QTest::addRow("recursion deeper than the stack")
        << QString(100, u'(') + "." + QString(100, u')') + "*" << QString(1000, u'a') + ".txt"
        << false << QString(1000, u'a') + ".txt";
}

// The replacer is built on one thread and used on another, whose stack it must measure anew.
void TestFindReplacer::guardsTheStackOfAnotherThread() {
    QFETCH(QString, find);
    QFETCH(QString, name);
    QFETCH(bool, replaced);
    QFETCH(QString, expected);
    // Built on the test thread; apply runs on the worker.
    const FindReplacer replacer(rulesFor(find, "x", "r"));
    // Starts opposite to the expected value, so a pass proves the worker wrote it.
    bool result = !replaced;
    std::thread worker([&] { result = replacer.apply(name) == FindResult::Done; });
    // join comes before any read of result or name, which makes the worker's writes visible here.
    worker.join();
    QCOMPARE(result, replaced);
    QCOMPARE(name, expected);
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestFindReplacer)
#include "tst_findreplacer.moc"
