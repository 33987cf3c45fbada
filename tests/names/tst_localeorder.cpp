// SPDX-License-Identifier: MIT
// Names in the order of the user's locale, as the desktop's file managers show them: the locale
// is set per row, and each order is checked in every place that orders names: the comparison,
// the folder scan, the store, the sort by name (both ways) and the counter of a pass. Also which
// locale the environment names.
#include <QtTest>
#include <algorithm>

#include "filelist/FileFixtures.h"
#include "filelist/FileList.h"
#include "filelist/FolderScan.h"
#include "filelist/ListColumns.h"
#include "names/LocaleCollation.h"
#include "names/NaturalOrder.h"
#include "rules/Clock.h"
#include "rules/PreviewPass.h"

namespace {

// Sets the three variables that name the collation's locale; a null value unsets one.
void setLocaleVariables(const QByteArray& all, const QByteArray& collate, const QByteArray& lang) {
    // Each name is paired with a pointer to its argument so that one loop handles all three. A
    // null QByteArray unsets the variable. QByteArray("") is empty but not null, so it is put as
    // an empty value; the empty-LC_ALL row depends on that difference.
    const std::pair<const char*, const QByteArray*> variables[] = {
        {"LC_ALL", &all}, {"LC_COLLATE", &collate}, {"LANG", &lang}};
    for (const auto& [name, value] : variables) {
        if (value->isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, *value);
        }
    }
}

// Reads each row's base name in row order, so the result is the order the list shows, not the
// order the entries were stored in.
QStringList baseNamesByRow(const FileList& list) {
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row) {
        names.append(list.entryAtRow(row)->baseName);
    }
    return names;
}

}  // namespace

class TestLocaleOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void readsTheLocaleAsSetlocaleDoes_data();
    void readsTheLocaleAsSetlocaleDoes();
    void ordersNamesEverywhere_data();
    void ordersNamesEverywhere();
    void sortsFoldersByTheLocale();

private:
    // Holds one subfolder per data row of ordersNamesEverywhere plus the cities folder;
    // QTemporaryDir removes it all when the test object is destroyed.
    QTemporaryDir dir_;
    // The environment as it was before the first test function, saved by initTestCase and restored
    // by cleanupTestCase.
    QByteArray savedAll_;
    QByteArray savedCollate_;
    QByteArray savedLang_;
};

void TestLocaleOrder::initTestCase() {
    QVERIFY(dir_.isValid());
    // Saved before any row changes the variables. qgetenv returns an empty array for an unset
    // variable, so an unset variable and an empty one look the same here.
    savedAll_ = qgetenv("LC_ALL");
    savedCollate_ = qgetenv("LC_COLLATE");
    savedLang_ = qgetenv("LANG");
}

void TestLocaleOrder::cleanupTestCase() {
    // Turns an empty saved value into a null one so that setLocaleVariables unsets the variable. A
    // variable that held an empty string before the test therefore comes back unset.
    const auto orNull = [](const QByteArray& value) {
        return value.isEmpty() ? QByteArray() : value;
    };
    setLocaleVariables(orNull(savedAll_), orNull(savedCollate_), orNull(savedLang_));
    // Called after the restore, just as each row calls it after setting the variables, so the
    // collation in use follows the restored environment again.
    useCollationOfEnvironment();
}

void TestLocaleOrder::readsTheLocaleAsSetlocaleDoes_data() {
    QTest::addColumn<QByteArray>("all");
    QTest::addColumn<QByteArray>("collate");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("expected");

    // A null array, which setLocaleVariables turns into qunsetenv. Rows that want an empty but set
    // variable write QByteArray("") instead.
    const QByteArray unset;
    // The expected column is the locale name without codeset or modifier, e.g. zh_CN.UTF-8 gives
    // zh_CN. A null expected value is how these rows spell the root collation.
    QTest::addRow("LC_ALL goes before LC_COLLATE and LANG")
        << QByteArray("zh_CN.UTF-8") << QByteArray("de_DE.UTF-8") << QByteArray("C.UTF-8")
        << QByteArray("zh_CN");
    QTest::addRow("LC_COLLATE goes before LANG")
        << unset << QByteArray("zh_TW.UTF-8") << QByteArray("en_US.UTF-8") << QByteArray("zh_TW");
    QTest::addRow("an empty LC_ALL counts as unset")
        << QByteArray("") << unset << QByteArray("zh_CN.UTF-8") << QByteArray("zh_CN");
    QTest::addRow("LANG alone, another codeset")
        << unset << unset << QByteArray("zh_CN.GB18030") << QByteArray("zh_CN");
    QTest::addRow("the modifier is dropped")
        << unset << unset << QByteArray("sr_RS@latin") << QByteArray("sr_RS");
    // C.UTF-8 and POSIX both expect a null name, the same as having none of the three variables
    // set.
    QTest::addRow("C.UTF-8 is the root collation")
        << unset << unset << QByteArray("C.UTF-8") << QByteArray();
    QTest::addRow("POSIX is the root collation")
        << QByteArray("POSIX") << unset << QByteArray("zh_CN.UTF-8") << QByteArray();
    QTest::addRow("nothing set is the root collation") << unset << unset << unset << QByteArray();
}

void TestLocaleOrder::readsTheLocaleAsSetlocaleDoes() {
    QFETCH(QByteArray, all);
    QFETCH(QByteArray, collate);
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, expected);
    // The name is read straight after the variables change, with no useCollationOfEnvironment
    // call, so collationLocaleName must read the environment itself.
    setLocaleVariables(all, collate, lang);
    QCOMPARE(collationLocaleName(), expected);
}

void TestLocaleOrder::ordersNamesEverywhere_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QStringList>("expected");

    // Each expected list is already in the wanted order; the test creates the files in reverse and
    // checks that every place puts them back in this order.
    const QByteArray chinese("zh_CN.UTF-8");
    QTest::addRow("zh_CN: people by pinyin")
        << chinese << QStringList{"陈七", "李四", "王五", "张三", "赵六"};
    QTest::addRow("zh_CN: cities by pinyin")
        << chinese << QStringList{"北京", "广州", "上海", "深圳"};
    // ASCII and full-width digits mix here: 1, ２, 3, １０, 12 must sort by value, 1 < 2 < 3 < 10 <
    // 12, not by code point.
    QTest::addRow("zh_CN: ASCII and full-width digits by value")
        << chinese << QStringList{"第1集", "第２集", "第3集", "第１０集", "第12集"};
    QTest::addRow("zh_CN: months by value") << chinese << QStringList{"2023年2月", "2023年10月"};
    QTest::addRow("zh_CN: Latin digit runs by value") << chinese << QStringList{"file2", "file10"};
    // Names that differ only in case are still two distinct entries, so NaturalLess must put one
    // strictly first; the pairwise check allows no tie.
    QTest::addRow("zh_CN: names differing in case are two entries, capital first")
        << chinese << QStringList{"File1", "file1"};
    QTest::addRow("zh_CN: equal numbers in two scripts are two entries, ASCII first")
        << chinese << QStringList{"第2集", "第２集"};
    // ICU has its own locale data: whether glibc has generated the locale does not matter.
    QTest::addRow("zh_SG, a locale glibc seldom has: pinyin too")
        << QByteArray("zh_SG.UTF-8") << QStringList{"陈七", "李四", "王五", "张三", "赵六"};

    const QByteArray plain("C.UTF-8");
    QTest::addRow("C: digit runs by value, letters without regard to case")
        << plain << QStringList{"file2", "File3", "file10", "FILE11"};
    QTest::addRow("C: a dot, then spaces and punctuation, then digits, then letters")
        << plain << QStringList{"a.1", "a 1", "a_1", "a-1", "a~1", "a1", "ab"};
    QTest::addRow("C: case and leading zeros only break ties")
        << plain << QStringList{"File1", "file1", "file01", "file2"};
    QTest::addRow("C: digits of every script by value")
        << plain << QStringList{"img1", "img２", "img\u0663", "img10"};
}

void TestLocaleOrder::ordersNamesEverywhere() {
    QFETCH(QByteArray, locale);
    QFETCH(QStringList, expected);
    setLocaleVariables(locale, {}, {});
    useCollationOfEnvironment();

    // Every ordered pair is checked, including i == j, so a name is never less than itself and
    // each other pair agrees with list position. For three names that makes nine comparisons.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        for (qsizetype j = 0; j < expected.size(); ++j) {
            QCOMPARE(NaturalLess(expected[i], expected[j]), i < j);
        }
    }

    // Static, so each data row gets its own folder (row1, row2, ...) and never sees the files of
    // an earlier row.
    static int rowNumber = 0;
    const QString folder = dir_.path() + QStringLiteral("/row%1").arg(++rowNumber);
    QStringList paths;
    // Files are created in reverse of the expected order, so a scan or store that kept creation
    // order would fail the comparisons below.
    for (auto name = expected.crbegin(); name != expected.crend(); ++name) {
        paths.append(fixtures::makeFile(folder, *name + ".jpg"));
        QVERIFY(!paths.back().isEmpty());
    }
    QStringList scanned;
    for (const QString& path : ScanFolder(folder)) {
        // Strips the folder plus its slash, then the four characters of ".jpg", leaving the base
        // name; "<folder>/file2.jpg" gives "file2".
        scanned.append(path.sliced(folder.size() + 1).chopped(4));
    }
    QCOMPARE(scanned, expected);

    FileList list;
    // A fixed clock and a pattern of only name and counter make each new name depend on nothing
    // but the row it lands in.
    const FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    RenameRules rules;
    // With "<N> <C>" and a counter length of 3, the first row's new name is expected to be "<name>
    // 001.jpg", the second "<name> 002.jpg".
    rules.namePat = QStringLiteral("<N> <C>");
    rules.counterLen = 3;
    PreviewPass pass(list, clock, rules);
    // The returned count must equal the number of paths, so no name was dropped, including pairs
    // that differ only in case or digit script.
    QCOMPARE(list.addFileEntries(paths), int(expected.size()));
    QStringList stored;
    for (const FileEntry& e : list.entriesInStoreOrder()) {
        stored.append(e.baseName);
    }
    QCOMPARE(stored, expected);

    // After the preview pass, both the row order and the counters are checked; the counter of row
    // r is r + 1.
    pass.RefreshPreview(true);
    QCOMPARE(baseNamesByRow(list), expected);
    for (int row = 0; row < list.rowCount(); ++row) {
        // arg(row + 1, 3, 10, '0') pads to three digits to match counterLen, e.g. row 9 gives
        // "010".
        QCOMPARE(list.entryAtRow(row)->newName,
                 QStringLiteral("%1 %2.jpg").arg(expected[row]).arg(row + 1, 3, 10, QChar(u'0')));
    }

    // As the expected reversal shows, true sorts the name column downward; the order must be the
    // exact mirror, with no case or digit-script ties left unordered.
    list.setSort(BaseNameColumn, true);
    pass.RefreshPreview(true);
    QStringList descending = expected;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(baseNamesByRow(list), descending);
}

void TestLocaleOrder::sortsFoldersByTheLocale() {
    // Only LANG is set, so LANG decides the collation, by the precedence checked in
    // readsTheLocaleAsSetlocaleDoes.
    setLocaleVariables({}, {}, QByteArray("zh_CN.UTF-8"));
    useCollationOfEnvironment();
    // The cities are listed in reverse pinyin order. Each one gets its own folder holding a file
    // of the same name, a.txt, so only the folder names can order the rows.
    const QStringList cities{"深圳", "上海", "广州", "北京"};
    QStringList paths;
    for (const QString& city : cities) {
        paths.append(fixtures::makeFile(dir_.path() + "/cities/" + city, "a.txt"));
    }
    FileList list;
    list.addFileEntries(paths);
    list.setSort(FolderColumn, false);
    list.beginPass(true);
    // The rows are read only after endPass; the folder sort is expected to be in effect by then.
    list.endPass(true);
    QStringList folders;
    for (int row = 0; row < list.rowCount(); ++row) {
        // folderName() is converted with toString() so it can be collected into a QStringList.
        folders.append(list.entryAtRow(row)->folderName().toString());
    }
    QCOMPARE(folders, (QStringList{"北京", "广州", "上海", "深圳"}));
}

QTEST_APPLESS_MAIN(TestLocaleOrder)
#include "tst_localeorder.moc"
