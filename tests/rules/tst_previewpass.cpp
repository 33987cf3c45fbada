// SPDX-License-Identifier: MIT
// The preview pass over a real file list: masks, counter order, find and replace, the clock.
#include <QtTest>

#include "filelist/EntryNotices.h"
#include "filelist/FileFixtures.h"
#include "filelist/FileList.h"
#include "filelist/ListColumns.h"
#include "rules/FindReplacer.h"
#include "rules/PreviewPass.h"

#include <algorithm>
#include <random>

namespace {

// A Clock that always returns the time it was built with and counts every read, so a test can
// check how often a pass asks for the time.
class CountingClock final : public Clock {
public:
    explicit CountingClock(QDateTime time) : time_(std::move(time)) {}
    QDateTime now() const override {
        ++reads;
        return time_;
    }
    // Mutable because now() is const and still has to count; readsTheClockOncePerPass compares it
    // after two passes.
    mutable int reads = 0;

private:
    QDateTime time_;
};

// Collects each entry's newName in display-row order, so every comparison in these tests depends
// on the current sort, drops and checks.
QStringList newNamesByRow(const FileList& list) {
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row) {
        names.append(list.entryAtRow(row)->newName);
    }
    return names;
}

// Linear search by base name without extension; a name not in the list yields -1.
int rowOf(const FileList& list, const QString& baseName) {
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.entryAtRow(row)->baseName == baseName) {
            return row;
        }
    }
    return -1;
}

// A check box flipped as the window flips it: a pass without re-sorting follows.
void setChecked(FileList& list, PreviewPass& pass, const QString& baseName, bool checked) {
    QVERIFY(list.setRowChecked(rowOf(list, baseName), checked));
    // The false argument keeps the rows where they are, which is why unticking renumbers only the
    // rows below in the tests that follow.
    pass.RefreshPreview(false);
}

}  // namespace

class TestPreviewPass : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void countsInStoreOrderWhenResorting_data();
    void countsInStoreOrderWhenResorting();
    void countsDownTheRowsWithoutResorting_data();
    void countsDownTheRowsWithoutResorting();
    void appliesMasksThenFindAndReplace_data();
    void appliesMasksThenFindAndReplace();
    void endsFindAndReplaceWhenTheEngineGivesUp();
    void marksEveryTickedRowOfAPatternThatDoesNotCompile();
    void marksANameThatGrewTooLong();
    void readsTheClockOncePerPass();
    void addsABatchAsOneByOne_data();
    void addsABatchAsOneByOne();
    void namesALongListAsRowByRow_data();
    void namesALongListAsRowByRow();
    void marksRepeatedNamesAcrossALongList();

private:
    // f0000.txt … f8999.txt in a shuffled order: long enough to be named in parts at once.
    const QStringList& longList();

    // Holds every fixture file these tests create, in subfolders named after the test that uses
    // them.
    QTemporaryDir dir_;
    QStringList abc_;    // a.txt 30 bytes, b.txt 10 bytes, c.txt 20 bytes
    QStringList names_;  // Holiday_2019.jpeg, Report.Final.txt
    // Filled on first use by longList() and kept, so the 9000 files are created once for both
    // long-list tests.
    QStringList longList_;
    // Every pass in these tests reads this fixed moment, so the "<YMD>_<hms>" row can expect a
    // constant name.
    FixedClock clock_{QDateTime(QDate(2024, 3, 5), QTime(14, 15, 2))};
};

// Creates the small fixture files once for all tests; an empty returned path is treated as a
// failed fixture.
void TestPreviewPass::initTestCase() {
    QVERIFY(dir_.isValid());
    abc_ = {fixtures::makeFile(dir_.path() + "/abc", "a.txt", 30),
            fixtures::makeFile(dir_.path() + "/abc", "b.txt", 10),
            fixtures::makeFile(dir_.path() + "/abc", "c.txt", 20)};
    names_ = {fixtures::makeFile(dir_.path() + "/names", "Holiday_2019.jpeg"),
              fixtures::makeFile(dir_.path() + "/names", "Report.Final.txt")};
    for (const QString& path : abc_ + names_) {
        QVERIFY(!path.isEmpty());
    }
}

// Counter results by row after a re-sorting pass; sizes are a 30, b 10, c 20, so store order gives
// a 1, b 2, c 3.
void TestPreviewPass::countsInStoreOrderWhenResorting_data() {
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("unticked");
    QTest::addColumn<QStringList>("expected");

    QTest::addRow("sorted by name the rows count down")
        << 0 << false << QStringList{} << QStringList{"1.txt", "2.txt", "3.txt"};
    // Ascending size puts the rows in the order b, c, a, and they show their store-order numbers
    // 2, 3, 1 rather than 1, 2, 3.
    QTest::addRow("sorted by size the counter keeps full-path order")
        << 3 << false << QStringList{} << QStringList{"2.txt", "3.txt", "1.txt"};
    QTest::addRow("an unticked entry keeps its name and takes no number")
        << 0 << false << QStringList{"b"} << QStringList{"1.txt", "2.txt", "b.txt"};
    // Descending size gives rows a, c, b; c is unticked, so a takes 1 and b takes 2.
    QTest::addRow("by size descending with one unticked")
        << 3 << true << QStringList{"c"} << QStringList{"1.txt", "2.txt", "c.txt"};
    QTest::addRow("all unticked keep their names")
        << 0 << false << QStringList{"a", "b", "c"} << QStringList{"a.txt", "b.txt", "c.txt"};
}

// Unticking happens before the sort, each with its own non-resorting pass; only the final
// re-sorting pass decides the compared numbers.
void TestPreviewPass::countsInStoreOrderWhenResorting() {
    QFETCH(int, sortColumn);
    QFETCH(bool, descending);
    QFETCH(QStringList, unticked);
    QFETCH(QStringList, expected);

    FileList list;
    PreviewPass pass(list, clock_);
    pass.rules().namePat = "<C>";
    // addFileEntries returns how many entries it added; all three fixtures must be accepted.
    QCOMPARE(list.addFileEntries(abc_), 3);
    pass.RefreshPreview(false);
    for (const QString& name : unticked) {
        setChecked(list, pass, name, false);
    }
    list.setSort(sortColumn, descending);
    pass.RefreshPreview(true);
    QCOMPARE(newNamesByRow(list), expected);
}

// Each action runs after a re-sorting pass by size, which leaves rows b, c, a numbered 2, 3, 1.
void TestPreviewPass::countsDownTheRowsWithoutResorting_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expected");

    // The rows are sorted by size: b, c, a.
    QTest::addRow("unticking a row renumbers the rows below it")
        << "untick c" << QStringList{"1.txt", "c.txt", "2.txt"};
    QTest::addRow("ticking it again restores the numbers from the top")
        << "untick c, tick c" << QStringList{"1.txt", "2.txt", "3.txt"};
    QTest::addRow("a dragged row takes the number of its new place")
        << "drop a on top" << QStringList{"1.txt", "2.txt", "3.txt"};
    QTest::addRow("the next rule change restores the sorted rows and store-order numbers")
        << "drop a on top, rule change" << QStringList{"2.txt", "3.txt", "1.txt"};
}

void TestPreviewPass::countsDownTheRowsWithoutResorting() {
    QFETCH(QString, action);
    QFETCH(QStringList, expected);

    FileList list;
    PreviewPass pass(list, clock_);
    pass.rules().namePat = "<C>";
    list.addFileEntries(abc_);
    list.setSort(SizeColumn, false);
    pass.RefreshPreview(true);
    // Baseline before any action; the data rows all start from this state.
    QCOMPARE(newNamesByRow(list), (QStringList{"2.txt", "3.txt", "1.txt"}));

    for (const QString& step : action.split(", ")) {
        if (step == "untick c") {
            setChecked(list, pass, "c", false);
        } else if (step == "tick c") {
            setChecked(list, pass, "c", true);
        } else if (step == "drop a on top") {
            // Moves row a to the top, giving rows a, b, c; the following non-resorting pass
            // numbers them 1, 2, 3 in that order.
            list.DropRows({rowOf(list, "a")}, 0);
            pass.RefreshPreview(false);
        } else if (step == "rule change") {
            // Any rule edit will do here; the re-sorting pass after it restores size order and
            // store-order numbers 2, 3, 1.
            pass.rules().extNamePat = "<E>";
            pass.RefreshPreview(true);
        }
    }
    QCOMPARE(newNamesByRow(list), expected);
}

// Each row sets both masks, the find and replace strings, regex mode and the rows to untick, then
// lists the new names by row.
void TestPreviewPass::appliesMasksThenFindAndReplace_data() {
    QTest::addColumn<QString>("namePat");
    QTest::addColumn<QString>("extNamePat");
    QTest::addColumn<QString>("findStr");
    QTest::addColumn<QString>("replaceStr");
    QTest::addColumn<bool>("useRegex");
    QTest::addColumn<QStringList>("unticked");
    QTest::addColumn<QStringList>("expected");

    QTest::addRow("the initial masks keep the names")
        << "<N>"
        << "<E>"
        << ""
        << "" << false << QStringList{} << QStringList{"Holiday_2019.jpeg", "Report.Final.txt"};
    QTest::addRow("a padded counter")
        << "IMG_<C>"
        << "<E>"
        << ""
        << "" << false << QStringList{} << QStringList{"IMG_001.jpeg", "IMG_002.txt"};
    QTest::addRow("an empty extension mask leaves the dot")
        << "<N>"
        << ""
        << ""
        << "" << false << QStringList{} << QStringList{"Holiday_2019.", "Report.Final."};
    QTest::addRow("date and time of the pass")
        << "<YMD>_<hms>"
        << "<E>"
        << ""
        << "" << false << QStringList{}
        << QStringList{"20240305_141502.jpeg", "20240305_141502.txt"};
    // The masks take letters 1 to 3 and the last four of each name: Holiday_2019 gives Hol_2019
    // and Report.Final gives Rep_inal. The pipe pairs r with x and a with the second replacement.
    // The uppercase R of Rep becomes x, so matching ignores case here, and inal loses its a to
    // become inl.
    QTest::addRow("find and replace works on the masks' names")
        << "<N1-3>_<N-4--1>"
        << "<E>"
        << "r|a"
        << "x|<清除>" << false << QStringList{} << QStringList{"Hol_2019.jpeg", "xep_inl.txt"};
    // The unticked Holiday row takes no counter but still gets o replaced by 0; Report is then the
    // only ticked row and takes 1.
    QTest::addRow("find and replace reaches unticked rows too")
        << "IMG_<C>"
        << "<E>"
        << "o"
        << "0" << false << QStringList{"Holiday_2019"}
        << QStringList{"IMG_1.txt", "H0liday_2019.jpeg"};
    // In regex mode $1 in the replacement stands for the first captured group, so 2019 is wrapped
    // in angle brackets.
    QTest::addRow("a regular expression") << "<N>"
                                          << "<E>"
                                          << R"((\d+))"
                                          << "<$1>" << true << QStringList{}
                                          << QStringList{"Holiday_<2019>.jpeg", "Report.Final.txt"};
    // An unparsable pattern changes no name, so the names keep what the masks gave, counter
    // included.
    QTest::addRow("an invalid regular expression leaves the masks' names")
        << "IMG_<C>"
        << "<E>"
        << "("
        << "x" << true << QStringList{} << QStringList{"IMG_1.jpeg", "IMG_2.txt"};
}

void TestPreviewPass::appliesMasksThenFindAndReplace() {
    QFETCH(QString, namePat);
    QFETCH(QString, extNamePat);
    QFETCH(QString, findStr);
    QFETCH(QString, replaceStr);
    QFETCH(bool, useRegex);
    QFETCH(QStringList, unticked);
    QFETCH(QStringList, expected);

    FileList list;
    PreviewPass pass(list, clock_);
    RenameRules& rules = pass.rules();
    rules.namePat = namePat;
    rules.extNamePat = extNamePat;
    rules.findStr = findStr;
    rules.replaceStr = replaceStr;
    rules.useRegex = useRegex;
    // Width 3 applies only to the padded-counter row, turning counter 1 into 001; the other rows
    // that use IMG_<C> expect unpadded numbers.
    rules.counterLen = namePat == "IMG_<C>" && unticked.isEmpty() && !useRegex ? 3 : 1;
    list.addFileEntries(names_);
    pass.RefreshPreview(false);
    for (const QString& name : unticked) {
        setChecked(list, pass, name, false);
    }
    pass.RefreshPreview(true);
    QCOMPARE(newNamesByRow(list), expected);
}

// The alternative 0 matches the leading digit of 0first, while the nested quantifier against 28
// a's with no # after them makes the regex engine give up on that name.
void TestPreviewPass::endsFindAndReplaceWhenTheEngineGivesUp() {
    const QString folder = dir_.path() + "/engine";
    const QString runaway = QString(28, u'a') + ".txt";
    const QStringList paths = {fixtures::makeFile(folder, "0first.txt"),
                               fixtures::makeFile(folder, runaway),
                               fixtures::makeFile(folder, "z0last.txt")};
    FileList list;
    PreviewPass pass(list, clock_);
    pass.rules().findStr = "0|(a*)*#";
    pass.rules().replaceStr = "Q";
    pass.rules().useRegex = true;
    list.addFileEntries(paths);
    pass.RefreshPreview(true);
    // Rows before the failing one keep their results; it and the later ones keep the masks'.
    QCOMPARE(newNamesByRow(list), (QStringList{"Qfirst.txt", runaway, "z0last.txt"}));
    // The problem text names the file the engine stopped on; the message also shows the rest when
    // the check fails.
    QVERIFY2(pass.findProblem().startsWith("the engine gave up on \"" + runaway + "\": "),
             qPrintable(pass.findProblem()));
    // Those rows say so, ticked ones only, also where the name did not change.
    QCOMPARE(pass.findTrouble(), FindTrouble::TooComplex);
    const QString tooComplex = findTroubleText(FindTrouble::TooComplex);
    QCOMPARE(problemOfEntry(list.entryAtRow(0)->marks), QString());
    QCOMPARE(problemOfEntry(list.entryAtRow(1)->marks), tooComplex);
    QCOMPARE(problemOfEntry(list.entryAtRow(2)->marks), tooComplex);
    // Unticking the last row and running a pass must clear its too-complex mark, as only ticked
    // rows carry it.
    QVERIFY(list.setRowChecked(2, false));
    pass.RefreshPreview(false);
    QCOMPARE(problemOfEntry(list.entryAtRow(2)->marks), QString());
}

// Row 1 is unticked before the only pass, so the invalid-pattern mark must appear on rows 0 and 2
// alone while all names stay unchanged.
void TestPreviewPass::marksEveryTickedRowOfAPatternThatDoesNotCompile() {
    FileList list;
    PreviewPass pass(list, clock_);
    pass.rules().findStr = "(";
    pass.rules().useRegex = true;
    list.addFileEntries(abc_);
    QVERIFY(list.setRowChecked(1, false));
    pass.RefreshPreview(false);
    QCOMPARE(pass.findTrouble(), FindTrouble::PatternInvalid);
    QCOMPARE(newNamesByRow(list), (QStringList{"a.txt", "b.txt", "c.txt"}));
    const QString invalid = findTroubleText(FindTrouble::PatternInvalid);
    QCOMPARE(problemOfEntry(list.entryAtRow(0)->marks), invalid);
    QCOMPARE(problemOfEntry(list.entryAtRow(1)->marks), QString());
    QCOMPARE(problemOfEntry(list.entryAtRow(2)->marks), invalid);
    // Mended, the marks go at the next pass.
    pass.rules().findStr = "(a)";
    pass.RefreshPreview(false);
    QCOMPARE(pass.findTrouble(), FindTrouble::None);
    QCOMPARE(problemOfEntry(list.entryAtRow(0)->marks), QString());
}

// Replacing a single a with 5000 x's makes a.txt far longer than allowed.
void TestPreviewPass::marksANameThatGrewTooLong() {
    FileList list;
    PreviewPass pass(list, clock_);
    pass.rules().findStr = "a";
    pass.rules().replaceStr = QString(5000, u'x');
    list.addFileEntries(abc_);
    pass.RefreshPreview(true);
    // a.txt grows past every bound and is refused; b.txt and c.txt have no "a".
    QCOMPARE(list.entryAtRow(0)->newName.size(), FindReplacer::maxNameLength);
    QCOMPARE(problemOfEntry(list.entryAtRow(0)->marks),
             problemText(RenameProblem::InvalidName, NameRefusal::GrewTooLong));
    QCOMPARE(problemOfEntry(list.entryAtRow(1)->marks), QString());
}

// Five entries over two passes must give exactly two clock reads, so the time is taken once per
// pass rather than once per entry.
void TestPreviewPass::readsTheClockOncePerPass() {
    CountingClock clock(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
    FileList list;
    PreviewPass pass(list, clock);
    pass.rules().namePat = "<YMD><hms>";
    list.addFileEntries(abc_ + names_);
    pass.RefreshPreview(false);
    pass.RefreshPreview(true);
    QCOMPARE(clock.reads, 2);
    // The first row's name shows the counting clock's time followed by the original extension.
    QCOMPARE(newNamesByRow(list).first(), "20240305235959.txt");
}

// The same mask is compared with and without a later re-sorting pass.
void TestPreviewPass::addsABatchAsOneByOne_data() {
    QTest::addColumn<QString>("namePat");
    QTest::addColumn<bool>("resortAfter");

    QTest::addRow("rows stay in adding order until a re-sorting pass") << "<C>_<N>" << false;
    QTest::addRow("a re-sorting pass after the batch") << "<C>_<N>" << true;
}

void TestPreviewPass::addsABatchAsOneByOne() {
    QFETCH(QString, namePat);
    QFETCH(bool, resortAfter);
    // Paths in an order unlike the store order, with a duplicate and a missing file.
    const QStringList paths = {abc_[2],   names_[1], abc_[0], dir_.path() + "/none.txt",
                               names_[0], abc_[2],   abc_[1]};

    RenameRules rules;
    rules.namePat = namePat;
    // One by one, each new row named by a pass of its own; the batch by one pass for all.
    FileList oneByOne;
    // Both lists start from a copy of the same rules, so only the way entries arrive differs.
    PreviewPass oneByOnePass(oneByOne, clock_, rules);
    for (const QString& path : paths) {
        // A pass runs only after an accepted entry, as the window would do after each add.
        if (oneByOne.AddFileEntry(path)) {
            oneByOnePass.RefreshPreview(false);
        }
    }
    FileList batch;
    PreviewPass batchPass(batch, clock_, rules);
    batch.addFileEntries(paths);
    batchPass.RefreshPreview(false);
    if (resortAfter) {
        oneByOnePass.RefreshPreview(true);
        batchPass.RefreshPreview(true);
    }
    QCOMPARE(batch.rowCount(), 5);
    QCOMPARE(newNamesByRow(batch), newNamesByRow(oneByOne));
    // Without re-sorting the first added file, c.txt, stays on top and takes counter 1; after
    // re-sorting a.txt is on top with 1.
    QCOMPARE(newNamesByRow(batch).first(), resortAfter ? "1_a.txt" : "1_c.txt");
}

// Creates f0000.txt to f8999.txt on first call and returns the cached list afterwards.
const QStringList& TestPreviewPass::longList() {
    if (longList_.isEmpty()) {
        for (int i = 0; i < 9000; ++i) {
            longList_.append(fixtures::makeFile(
                dir_.path() + "/long", QStringLiteral("f%1.txt").arg(i, 4, 10, QChar('0'))));
        }
        // A fixed seed makes the shuffle the same on every run while keeping the adding order
        // unlike the store order.
        std::shuffle(longList_.begin(), longList_.end(), std::mt19937(7));
    }
    return longList_;
}

void TestPreviewPass::namesALongListAsRowByRow_data() {
    QTest::addColumn<QString>("namePat");
    QTest::addColumn<QString>("extNamePat");
    QTest::addColumn<int>("wordCase");
    QTest::addColumn<QString>("findStr");
    QTest::addColumn<QString>("replaceStr");
    // %1: the counter, %2: the four digits of the present name.
    QTest::addColumn<QString>("expected");

    QTest::addRow("counter and name") << "<C>_<N>"
                                      << "<E>" << int(WordCase::Unchanged) << ""
                                      << ""
                                      << "%1_f%2.txt";
    // For f0123, letters 2 to 5 give 0123, then x and the counter; AllUpper gives 0123X and
    // extension TXT. X becomes - and then T becomes t, case-sensitive, so counter 5 yields
    // 0123-5.t-t.
    QTest::addRow("range, case and find and replace") << "<N2-5>x<C>"
                                                      << "<E>" << int(WordCase::AllUpper) << "X|T"
                                                      << "-|t"
                                                      << "%2-%1.t-t";
}

void TestPreviewPass::namesALongListAsRowByRow() {
    QFETCH(QString, namePat);
    QFETCH(QString, extNamePat);
    QFETCH(int, wordCase);
    QFETCH(QString, findStr);
    QFETCH(QString, replaceStr);
    QFETCH(QString, expected);

    FileList list;
    PreviewPass pass(list, clock_);
    pass.rules().namePat = namePat;
    pass.rules().extNamePat = extNamePat;
    pass.rules().wordCase = WordCase(wordCase);
    pass.rules().findStr = findStr;
    pass.rules().replaceStr = replaceStr;
    pass.rules().matchCase = true;
    // All 9000 must be accepted; no duplicates exist among the generated names.
    QCOMPARE(list.addFileEntries(longList()), 9000);
    // Sorted by name, the rows follow the store order; then every seventh is unticked, which
    // counts down the rows.
    pass.RefreshPreview(true);
    QList<int> unticked;
    // Rows 3, 10, 17 and so on, every seventh, are unticked in one call, followed by one
    // non-resorting pass.
    for (int row = 3; row < list.rowCount(); row += 7) {
        unticked.append(row);
    }
    QVERIFY(list.setRowsChecked(unticked, false));
    pass.RefreshPreview(false);

    // The counter rises only on ticked rows: rows 0 to 2 take 1 to 3, row 3 keeps f0003.txt and
    // row 4 takes 4.
    int counter = 0;
    for (int row = 0; row < list.rowCount(); ++row) {
        const QString digits = QStringLiteral("%1").arg(row, 4, 10, QChar('0'));
        const QString name = list.entryAtRow(row)->newName;
        if (row % 7 == 3) {
            QCOMPARE(name, "f" + digits + ".txt");
        } else {
            QCOMPARE(name, expected.arg(++counter).arg(digits));
        }
    }
}

void TestPreviewPass::marksRepeatedNamesAcrossALongList() {
    FileList list;
    PreviewPass pass(list, clock_);
    // A fixed mask gives every entry in the folder the same new name.
    pass.rules().namePat = "same";
    list.addFileEntries(longList());
    pass.RefreshPreview(true);
    const auto problemOfRow = [&](int row) { return problemOfEntry(list.entryAtRow(row)->marks); };
    // Only the first of the folder, in a run's order, can take the name.
    const QString repeated = problemText(RenameProblem::SameNewName);
    QCOMPARE(problemOfRow(0), QString());
    for (int row = 1; row < list.rowCount(); ++row) {
        QCOMPARE(problemOfRow(row), repeated);
    }
    // Once it is unticked, the next one takes the name instead.
    QVERIFY(list.setRowsChecked({0}, false));
    pass.RefreshPreview(false);
    QCOMPARE(problemOfRow(1), QString());
    QCOMPARE(problemOfRow(list.rowCount() - 1), repeated);
}

QTEST_APPLESS_MAIN(TestPreviewPass)
#include "tst_previewpass.moc"
