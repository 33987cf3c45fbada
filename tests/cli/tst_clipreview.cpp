// SPDX-License-Identifier: MIT
// veskrename-cli run as a black box on real folders: the preview in its three formats, what
// each option does to the list, and bad usage.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "VeskVersion.h"
#include "support/CliProcess.h"
#include "support/FileTree.h"
#include "support/PhotoFixtures.h"
#include "support/SampleFiles.h"

namespace {

// "{dir}" stands for the test's folder in arguments, input and expected output.
using testsupport::expandDir;
using testsupport::tsvRenames;

}  // namespace

// Runs the program on real temporary folders and compares its exact output. Nothing here passes
// --apply except one row of the photo test.
class TestCliPreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void previewIsPrinted_data();
    void previewIsPrinted();
    void optionsShapeTheList_data();
    void optionsShapeTheList();
    void badUsageStopsWithStatusTwo_data();
    void badUsageStopsWithStatusTwo();
    void helpAndVersionAreShown_data();
    void helpAndVersionAreShown();
    void namesPhotosByTheDateTaken_data();
    void namesPhotosByTheDateTaken();
    void numbersInTheOrderOfTheLocale_data();
    void numbersInTheOrderOfTheLocale();
    void noticesSayWhereTheDateCameFrom_data();
    void noticesSayWhereTheDateCameFrom();
    void aRowWithAProblemKeepsItsDateNotice();
};

// Each row gives the arguments and the exact standard output. "{dir}" in both is replaced with the
// canonical folder path.
void TestCliPreview::previewIsPrinted_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    // <C> counts through the list in natural order: a.txt gets 1, b.jpg gets 2 and sub/照片.png gets
    // 3. The .hidden.txt file made by the test function never appears.
    const QStringList mask{"-d", "{dir}", "--name-mask", "IMG_<C>"};
    // Columns are padded to the widest entry by display width, with each Chinese character counted
    // as two, plus two spaces. For example, 照片.png is six characters but eight columns wide. Like
    // the header 旧文件名 it is padded to ten, and a.txt gets five spaces.
    QTest::addRow("text: old and new names with their folder")
        << mask
        << QStringLiteral(
               "旧文件名  新文件名   位置\n"
               "a.txt     IMG_1.txt  {dir}/\n"
               "b.jpg     IMG_2.jpg  {dir}/\n"
               "照片.png  IMG_3.png  {dir}/sub/\n");
    // With --sort folder --desc, {dir}/sub/ sorts before {dir}/, and the header carries no arrow
    // or other marker.
    QTest::addRow("text: rows in the sort asked for, the titles without a sort marker")
        << QStringList{"-d", "{dir}", "--sort", "folder", "--desc"}
        << QStringLiteral(
               "旧文件名  新文件名  位置\n"
               "照片.png  照片.png  {dir}/sub/\n"
               "a.txt     a.txt     {dir}/\n"
               "b.jpg     b.jpg     {dir}/\n");
    // The columns are base name, extension, new name, size, date and folder. Sizes are the content
    // lengths: abc is 3, 0123456789 is 10, and the png has no content, so 0. The png's date comes
    // from its "@" time.
    QTest::addRow("tsv: the six columns, one row per line")
        << mask + QStringList{"--format", "tsv"}
        << QStringLiteral(
               "a\ttxt\tIMG_1.txt\t3\t2024/03/05 14:15:02\t{dir}/\n"
               "b\tjpg\tIMG_2.jpg\t10\t2024/03/05 14:15:02\t{dir}/\n"
               "照片\tpng\tIMG_3.png\t0\t2023/12/31 23:59:59\t{dir}/sub/\n");
    // The keys come in a fixed order, and problem and notice are present as empty strings even
    // when there is nothing to report.
    QTest::addRow("json: one object per row")
        << mask + QStringList{"--format", "json"}
        << QStringLiteral(
               "[\n"
               "  {\"fullPath\": \"{dir}/a.txt\", \"checked\": true, \"baseName\": \"a\", "
               "\"ext\": \"txt\", \"newName\": \"IMG_1.txt\", \"sizeText\": \"3\", \"dateText\": "
               "\"2024/03/05 14:15:02\", \"folder\": \"{dir}/\", \"problem\": \"\", \"notice\": "
               "\"\"},\n"
               "  {\"fullPath\": \"{dir}/b.jpg\", \"checked\": true, \"baseName\": \"b\", "
               "\"ext\": \"jpg\", \"newName\": \"IMG_2.jpg\", \"sizeText\": \"10\", "
               "\"dateText\": \"2024/03/05 14:15:02\", \"folder\": \"{dir}/\", \"problem\": "
               "\"\", \"notice\": \"\"},\n"
               "  {\"fullPath\": \"{dir}/sub/照片.png\", \"checked\": true, \"baseName\": "
               "\"照片\", \"ext\": \"png\", \"newName\": \"IMG_3.png\", \"sizeText\": \"0\", "
               "\"dateText\": \"2023/12/31 23:59:59\", \"folder\": \"{dir}/sub/\", "
               "\"problem\": \"\", \"notice\": \"\"}\n"
               "]\n");
    // Every file gets X.t, but only b.jpg is marked, because it follows a.txt in the same folder.
    // 照片.png sits in sub/, so its X.t does not collide.
    const QStringList oneName{"-d", "{dir}", "--name-mask", "X", "--ext-mask", "t"};
    QTest::addRow("text: a rename that would fail ends its line with the reason")
        << oneName
        << QStringLiteral(
               "旧文件名  新文件名  位置\n"
               "a.txt     X.t       {dir}/\n"
               "b.jpg     X.t       {dir}/  ! 列表中前面的文件已使用这个新名称\n"
               "照片.png  X.t       {dir}/sub/\n");
    // Sorted by size (0, 3, 10), the png comes first. The duplicate problem still falls on b.jpg,
    // which in this order also follows a.txt.
    QTest::addRow("json: the problem of every row, empty when none")
        << oneName + QStringList{"--format", "json", "--sort", "size"}
        << QStringLiteral(
               "[\n"
               "  {\"fullPath\": \"{dir}/sub/照片.png\", \"checked\": true, \"baseName\": "
               "\"照片\", \"ext\": \"png\", \"newName\": \"X.t\", \"sizeText\": \"0\", "
               "\"dateText\": \"2023/12/31 23:59:59\", \"folder\": \"{dir}/sub/\", "
               "\"problem\": \"\", \"notice\": \"\"},\n"
               "  {\"fullPath\": \"{dir}/a.txt\", \"checked\": true, \"baseName\": \"a\", "
               "\"ext\": \"txt\", \"newName\": \"X.t\", \"sizeText\": \"3\", \"dateText\": "
               "\"2024/03/05 14:15:02\", \"folder\": \"{dir}/\", \"problem\": \"\", \"notice\": "
               "\"\"},\n"
               "  {\"fullPath\": \"{dir}/b.jpg\", \"checked\": true, \"baseName\": \"b\", "
               "\"ext\": \"jpg\", \"newName\": \"X.t\", \"sizeText\": \"10\", "
               "\"dateText\": \"2024/03/05 14:15:02\", \"folder\": \"{dir}/\", \"problem\": "
               "\"列表中前面的文件已使用这个新名称\", \"notice\": \"\"}\n"
               "]\n");
    // The empty extension mask makes a.txt into "a.", and find "a." with replace ".a" then gives
    // ".a". The find therefore sees the dot that the masks produced. Notices follow the folder
    // behind "  * ".
    QTest::addRow("text: names that end in a dot or hide the file carry the window's notices")
        << QStringList{"-d", "{dir}",  "--name-mask", "<N>",       "--ext-mask",
                       "",   "--find", "a.",          "--replace", ".a"}
        << QStringLiteral(
               "旧文件名  新文件名  位置\n"
               "a.txt     .a        {dir}/  * 新名称以点开头，文件将被隐藏\n"
               "b.jpg     b.        {dir}/  * 新名称以点或空格结尾\n"
               "照片.png  照片.     {dir}/sub/  * 新名称以点或空格结尾\n");
    // Only the sub folder is scanned, so the single row is the png. Its name ends in a dot, so it
    // carries the notice.
    QTest::addRow("json: the notice of every row, empty when none")
        << QStringList{"-d", "{dir}/sub", "--ext-mask", "", "--format", "json"}
        << QStringLiteral(
               "[\n"
               "  {\"fullPath\": \"{dir}/sub/照片.png\", \"checked\": true, \"baseName\": "
               "\"照片\", \"ext\": \"png\", \"newName\": \"照片.\", \"sizeText\": \"0\", "
               "\"dateText\": \"2023/12/31 23:59:59\", \"folder\": \"{dir}/sub/\", "
               "\"problem\": \"\", \"notice\": \"新名称以点或空格结尾\"}\n"
               "]\n");
    // With no paths the list is empty, and json still prints an array, with status 0.
    QTest::addRow("json: an empty list")
        << QStringList{"--format", "json"} << QStringLiteral("[]\n");
}

void TestCliPreview::previewIsPrinted() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    QTemporaryDir temp;
    // The canonical path is what the program prints, so using it keeps the "{dir}" substitutions
    // equal to the output even when the temporary path passes through a link.
    const QString dir = QDir(temp.path()).canonicalPath();
    // The text after "=" is the file's content, and "@" sets its time. .hidden.txt checks that
    // hidden files are skipped in every row.
    QVERIFY(testsupport::makeFiles(dir, {"a.txt=abc", "b.jpg=0123456789",
                                         "sub/照片.png=@2023-12-31 23:59:59", ".hidden.txt=x"}));
    QTemporaryDir state;

    const testsupport::CliOutcome outcome =
        testsupport::runCli(expandDir(arguments, dir), dir, state.path());

    QVERIFY2(outcome.finished, qPrintable(outcome.err));
    // Every row must succeed silently on standard error.
    QCOMPARE(outcome.err, QString());
    // The copy is needed because replace() changes the string it is called on, and expected is
    // const.
    QCOMPARE(outcome.out, QString(expected).replace("{dir}", dir));
    QCOMPARE(outcome.exitCode, 0);
}

void TestCliPreview::optionsShapeTheList_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("expected");  // "old name>new name" in list order

    // Sizes are 3, 1, 5 and 20 bytes. Dates run c9 (01-01), aa (01-02), c10 (01-03) and B (01-04),
    // so each sort column gives a different order.
    const QStringList four{"aa.txt=abc@2024-01-02 00:00:00", "B.txt=x@2024-01-04 00:00:00",
                           "c9.jpg=12345@2024-01-01 00:00:00",
                           "c10.jpg=12345678901234567890@2024-01-03 00:00:00"};
    const QStringList all{"-d", "."};
    // Natural order ignores letter case and compares digit runs as numbers, so B.txt follows
    // aa.txt and c9 comes before c10.
    const QStringList unchanged{"aa.txt>aa.txt", "B.txt>B.txt", "c9.jpg>c9.jpg", "c10.jpg>c10.jpg"};

    QTest::addRow("by default the names stay and the list is in natural order of names")
        << four << all << QByteArray() << unchanged;
    // Counter start 5 with step 2 and 3 digits gives 005, 007, 009 and 011 down the list.
    QTest::addRow("name mask with a counter: start, step and digits")
        << four << all + QStringList{"--name-mask",    "<N>_<C>", "--counter-start", "5",
                                     "--counter-step", "2",       "--digits",        "3"}
        << QByteArray()
        << QStringList{"aa.txt>aa_005.txt", "B.txt>B_007.txt", "c9.jpg>c9_009.jpg",
                       "c10.jpg>c10_011.jpg"};
    // <E> is the old extension, so txt becomes txt.bak.
    QTest::addRow("extension mask")
        << four << all + QStringList{"--ext-mask", "<E>.bak"} << QByteArray()
        << QStringList{"aa.txt>aa.txt.bak", "B.txt>B.txt.bak", "c9.jpg>c9.jpg.bak",
                       "c10.jpg>c10.jpg.bak"};
    // An empty extension mask still keeps the separating dot: aa.txt becomes "aa.".
    QTest::addRow("an empty extension mask leaves a final dot")
        << four.mid(0, 1) << all + QStringList{"--ext-mask", ""} << QByteArray()
        << QStringList{"aa.txt>aa."};
    QTest::addRow("upper case") << four << all + QStringList{"--case", "upper"} << QByteArray()
                                << QStringList{"aa.txt>AA.TXT", "B.txt>B.TXT", "c9.jpg>C9.JPG",
                                               "c10.jpg>C10.JPG"};
    QTest::addRow("lower case") << four << all + QStringList{"--case", "lower"} << QByteArray()
                                << QStringList{"aa.txt>aa.txt", "B.txt>b.txt", "c9.jpg>c9.jpg",
                                               "c10.jpg>c10.jpg"};
    QTest::addRow("unchanged case is the default")
        << four << all + QStringList{"--case", "unchanged"} << QByteArray() << unchanged;
    // Only the first letter is raised and the rest of the name is lowered. The TXT extension is
    // left as it is.
    QTest::addRow("first letter upper leaves the extension as it is")
        << QStringList{"hello WORLD.TXT=1"} << all + QStringList{"--case", "first"} << QByteArray()
        << QStringList{"hello WORLD.TXT>Hello world.TXT"};
    // A letter after an apostrophe or an underscore starts a new word: o'neil_SMITH becomes
    // O'Neil_Smith.
    QTest::addRow("each word upper leaves the extension as it is")
        << QStringList{"o'neil_SMITH.Txt=1"} << all + QStringList{"--case", "words"} << QByteArray()
        << QStringList{"o'neil_SMITH.Txt>O'Neil_Smith.Txt"};
    // Only the part after the last dot counts as the extension, so GZ is lowered and TAR stays.
    // Rows are in natural order, so Archive comes first.
    QTest::addRow("extension lower changes the extension only")
        << QStringList{"IMG_0001.JPG=1", "Archive.TAR.GZ=2", "notes.txt=3"}
        << all + QStringList{"--case", "ext-lower"} << QByteArray()
        << QStringList{"Archive.TAR.GZ>Archive.TAR.gz", "IMG_0001.JPG>IMG_0001.jpg",
                       "notes.txt>notes.txt"};
    QTest::addRow("extension upper changes the extension only")
        << QStringList{"IMG_0001.jpg=1", "Mixed Name.Txt=2"}
        << all + QStringList{"--case", "ext-upper"} << QByteArray()
        << QStringList{"IMG_0001.jpg>IMG_0001.JPG", "Mixed Name.Txt>Mixed Name.TXT"};
    // The ".X" made by the name mask is part of the name, not an extension. With the extension
    // empty there is nothing to lower, so the result is Photo.X. unchanged.
    QTest::addRow("extension lower on a name without extension leaves it")
        << QStringList{"Photo.JPG=1"}
        << all + QStringList{"--case", "ext-lower", "--ext-mask", "", "--name-mask", "Photo.X"}
        << QByteArray() << QStringList{"Photo.JPG>Photo.X."};
    // The case rule acts on the extension after the mask has built it: <E>_bak becomes txt_bak,
    // then TXT_BAK.
    QTest::addRow("extension upper on an extension the mask made")
        << QStringList{"a.txt=1"}
        << all + QStringList{"--case", "ext-upper", "--ext-mask", "<E>_bak"} << QByteArray()
        << QStringList{"a.txt>a.TXT_BAK"};
    // "|" pairs the alternatives, so b is replaced with x and c with y. Matching ignores case,
    // which is why B.txt changes.
    QTest::addRow("find and replace ignores letter case")
        << four << all + QStringList{"--find", "b|c", "--replace", "x|y"} << QByteArray()
        << QStringList{"aa.txt>aa.txt", "B.txt>x.txt", "c9.jpg>y9.jpg", "c10.jpg>y10.jpg"};
    // With --match-case the lower-case "b" no longer matches B.txt, so no name changes.
    QTest::addRow("find and replace with letter case")
        << four << all + QStringList{"--find", "b", "--replace", "x", "--match-case"}
        << QByteArray() << unchanged;
    QTest::addRow("find and replace every match, or once")
        << four.mid(0, 1) << all + QStringList{"--find", "a", "--replace", "x"} << QByteArray()
        << QStringList{"aa.txt>xx.txt"};
    QTest::addRow("find and replace once")
        << four.mid(0, 1) << all + QStringList{"--find", "a", "--replace", "x", "--once"}
        << QByteArray() << QStringList{"aa.txt>xa.txt"};
    // Without --keep-ext the search covers the whole name, so both t's in txt are replaced.
    QTest::addRow("find and replace reaches the extension")
        << four.mid(1, 1) << all + QStringList{"--find", "t", "--replace", "_"} << QByteArray()
        << QStringList{"B.txt>B._x_"};
    QTest::addRow("find and replace leaves the extension alone")
        << QStringList{"tt.txt=1"}
        << all + QStringList{"--find", "t", "--replace", "_", "--keep-ext"} << QByteArray()
        << QStringList{"tt.txt>__.txt"};
    // The <清除> marker as the replacement deletes the match instead of inserting that text.
    QTest::addRow("the clear marker deletes what was found")
        << four.mid(2, 2) << all + QStringList{"--find", "c", "--replace", "<清除>"} << QByteArray()
        << QStringList{"c9.jpg>9.jpg", "c10.jpg>10.jpg"};
    // A regex match is one run of digits, so "10" becomes a single "#".
    QTest::addRow("regular expression")
        << four.mid(2, 2) << all + QStringList{"--regex", "--find", "[0-9]+", "--replace", "#"}
        << QByteArray() << QStringList{"c9.jpg>c#.jpg", "c10.jpg>c#.jpg"};
    // The same text read as a wildcard pattern matches none of these names, so every name stays.
    QTest::addRow("without --regex the same text is a wildcard pattern")
        << four.mid(2, 2) << all + QStringList{"--find", "[0-9]+", "--replace", "#"} << QByteArray()
        << QStringList{"c9.jpg>c9.jpg", "c10.jpg>c10.jpg"};
    QTest::addRow("sorted by name, descending")
        << four << all + QStringList{"--desc"} << QByteArray()
        << QStringList{"c10.jpg>c10.jpg", "c9.jpg>c9.jpg", "B.txt>B.txt", "aa.txt>aa.txt"};
    // jpg sorts before txt. Rows with the same extension keep natural name order.
    QTest::addRow("sorted by extension")
        << four << all + QStringList{"--sort", "ext"} << QByteArray()
        << QStringList{"c9.jpg>c9.jpg", "c10.jpg>c10.jpg", "aa.txt>aa.txt", "B.txt>B.txt"};
    // Descending by size: 20, 5, 3, 1.
    QTest::addRow("sorted by size, descending")
        << four << all + QStringList{"--sort", "size", "--desc"} << QByteArray()
        << QStringList{"c10.jpg>c10.jpg", "c9.jpg>c9.jpg", "aa.txt>aa.txt", "B.txt>B.txt"};
    QTest::addRow("sorted by date")
        << four << all + QStringList{"--sort", "date"} << QByteArray()
        << QStringList{"c9.jpg>c9.jpg", "aa.txt>aa.txt", "c10.jpg>c10.jpg", "B.txt>B.txt"};
    QTest::addRow("sorted by folder")
        << QStringList{"z/a.txt=1", "b.txt=1"} << all + QStringList{"--sort", "folder"}
        << QByteArray() << QStringList{"b.txt>b.txt", "a.txt>a.txt"};
    // The rows appear by size (B, aa, c9, c10), but the numbers are those of the natural order of
    // full paths: aa is 1, B is 2, c9 is 3, c10 is 4.
    QTest::addRow("the counter follows the natural order of full paths, not the sorted rows")
        << four << all + QStringList{"--sort", "size", "--name-mask", "<C>"} << QByteArray()
        << QStringList{"B.txt>2.txt", "aa.txt>1.txt", "c9.jpg>3.jpg", "c10.jpg>4.jpg"};
    // No sub folder exists, so "sub/../aa.txt" can only succeed if the path is cleaned as text
    // before it is looked up.
    QTest::addRow("paths relative to the current folder, cleaned")
        << four << QStringList{"sub/../aa.txt", "./B.txt"} << QByteArray()
        << QStringList{"aa.txt>aa.txt", "B.txt>B.txt"};
    // A hidden file in the scanned folder and a hidden folder's contents are both skipped. Files
    // in ordinary subfolders are listed.
    QTest::addRow("a folder's hidden files and hidden folders are skipped")
        << QStringList{"a.txt=1", ".b.txt=1", ".git/c.txt=1", "sub/d.txt=1"} << all << QByteArray()
        << QStringList{"a.txt>a.txt", "d.txt>d.txt"};
    // "-" reads paths from standard input. The relative c9.jpg resolves from the working folder,
    // and the blank line adds nothing. Rows still come out in natural order, not input order.
    QTest::addRow("paths from standard input, one per line")
        << four << QStringList{"-"} << QByteArray("c9.jpg\n{dir}/aa.txt\n\n")
        << QStringList{"aa.txt>aa.txt", "c9.jpg>c9.jpg"};
    // The length is given because the data holds NUL bytes, which would otherwise end the literal
    // early: 14 + 1 + 5 + 1 = 21. With NUL separators a file name can contain a newline, and tsv
    // prints it as "\n".
    QTest::addRow("paths from standard input, separated by NUL")
        << QStringList{"line\nbreak.txt=1", "b.txt=1"} << QStringList{"--null", "-"}
        << QByteArray("line\nbreak.txt\0b.txt\0", 21)
        << QStringList{"b.txt>b.txt", "line\\nbreak.txt>line\\nbreak.txt"};
    // Paths given as arguments, read from standard input and scanned with --folder all end up in
    // one list.
    QTest::addRow("standard input together with paths and folders")
        << QStringList{"a.txt=1", "b.txt=1", "s/c.txt=1"}
        << QStringList{"a.txt", "-", "--folder", "s"} << QByteArray("b.txt\n")
        << QStringList{"a.txt>a.txt", "b.txt>b.txt", "c.txt>c.txt"};
}

void TestCliPreview::optionsShapeTheList() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, expected);

    QTemporaryDir temp;
    const QString dir = QDir(temp.path()).canonicalPath();
    QVERIFY(testsupport::makeFiles(dir, files));
    QTemporaryDir state;

    // --format tsv is appended to every row, so tsvRenames can read the output. "{dir}" in the
    // input bytes is replaced with the UTF-8 path.
    const testsupport::CliOutcome outcome =
        testsupport::runCli(expandDir(arguments, dir) + QStringList{"--format", "tsv"}, dir,
                            state.path(), input.replace("{dir}", dir.toUtf8()));

    QVERIFY2(outcome.finished, qPrintable(outcome.err));
    QCOMPARE(outcome.err, QString());
    QCOMPARE(tsvRenames(outcome.out), expected);
    QCOMPARE(outcome.exitCode, 0);
    // The same number of files as were made shows the preview created and removed nothing.
    QCOMPARE(testsupport::describeTree(dir).size(), files.size());
}

void TestCliPreview::badUsageStopsWithStatusTwo_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");

    // "1e3" is refused even though it denotes a whole number, because only a plain integer is
    // accepted.
    QTest::addRow("a counter start that is not a whole number")
        << QStringList{"a.txt", "--counter-start", "1e3"} << "--counter-start";
    QTest::addRow("a counter step that is not a whole number")
        << QStringList{"a.txt", "--counter-step", "x"} << "--counter-step";
    // 11 is out of range for --digits.
    QTest::addRow("eleven digits") << QStringList{"a.txt", "--digits", "11"} << "--digits";
    QTest::addRow("an unknown case") << QStringList{"a.txt", "--case", "camel"} << "--case";
    QTest::addRow("an unknown sort column") << QStringList{"a.txt", "--sort", "new"} << "--sort";
    QTest::addRow("an unknown format") << QStringList{"a.txt", "--format", "csv"} << "--format";
    // Only the bare name is looked for, so the message may quote the option with or without
    // dashes.
    QTest::addRow("an unknown option") << QStringList{"a.txt", "--dry-run"} << "dry-run";
    QTest::addRow("apply with no files") << QStringList{"--apply"} << "--apply";
    QTest::addRow("undo with files") << QStringList{"--undo", "a.txt"} << "--undo";
}

// Every misuse must leave standard output empty and print exactly one line on standard error,
// starting with the program's name and naming the bad option. Status must be 2, the files must be
// untouched and no journal file may be created.
void TestCliPreview::badUsageStopsWithStatusTwo() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);

    QTemporaryDir temp;
    QVERIFY(testsupport::makeFiles(temp.path(), {"a.txt=a", "README=r"}));
    QTemporaryDir state;

    const testsupport::CliOutcome outcome =
        testsupport::runCli(arguments, temp.path(), state.path());

    QVERIFY2(outcome.finished, qPrintable(outcome.err));
    QCOMPARE(outcome.exitCode, 2);
    QCOMPARE(outcome.out, QString());
    QVERIFY2(outcome.err.startsWith("veskrename-cli: "), qPrintable(outcome.err));
    QVERIFY2(outcome.err.contains(named), qPrintable(outcome.err));
    QCOMPARE(outcome.err.count(u'\n'), 1);
    QVERIFY(outcome.err.endsWith(u'\n'));
    QCOMPARE(testsupport::describeTree(temp.path()), (QStringList{"README=r", "a.txt=a"}));
    QVERIFY(!QFile::exists(testsupport::cliJournalPath(state.path())));
}

void TestCliPreview::helpAndVersionAreShown_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expectedStart");
    QTest::addColumn<bool>("whole");

    // The help text is long, so only its first line is checked. The version output must match
    // exactly.
    QTest::addRow("--help shows the usage") << "--help"
                                            << "Usage: veskrename-cli [OPTIONS] [PATH...]\n"
                                            << false;
    QTest::addRow("--version shows the name and version")
        << "--version"
        << "veskrename-cli " + QString::fromLatin1(veskVersion) + "\n"
        << true;
}

void TestCliPreview::helpAndVersionAreShown() {
    QFETCH(QString, option);
    QFETCH(QString, expectedStart);
    QFETCH(bool, whole);
    QTemporaryDir temp;

    // The same temporary folder serves as both the working folder and the state folder, because
    // these options touch no files.
    const testsupport::CliOutcome outcome = testsupport::runCli({option}, temp.path(), temp.path());

    QVERIFY2(outcome.finished, qPrintable(outcome.err));
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.out.startsWith(expectedStart), qPrintable(outcome.out));
    if (whole) {
        QCOMPARE(outcome.out, expectedStart);
    }
    QCOMPARE(outcome.err, QString());
}

void TestCliPreview::namesPhotosByTheDateTaken_data() {
    QTest::addColumn<bool>("apply");
    QTest::addRow("the preview shows the dates taken") << false;
    QTest::addRow("--apply renames to them") << true;
}

// The photo gets its taken date from writePhoto. The text file has only the modification time from
// "@". <XYMD>_<Xhms> therefore gives 20190704_101112 for the photo and 20240305_141502 for the
// text file.
void TestCliPreview::namesPhotosByTheDateTaken() {
    QFETCH(bool, apply);

    QTemporaryDir temp;
    const QString dir = QDir(temp.path()).canonicalPath();
    // A photo with its date taken, and a text file that has only its modification date.
    QVERIFY(testsupport::writePhoto(dir + "/IMG_1234.JPG", testsupport::PhotoKind::Jpeg,
                                    "2019:07:04 10:11:12"));
    QVERIFY(testsupport::makeFiles(dir, {"notes.txt=n@2024-03-05 14:15:02"}));
    QTemporaryDir state;
    QStringList arguments{"-d", dir, "--name-mask", "<XYMD>_<Xhms>", "--format", "tsv"};
    if (apply) {
        arguments.append("--apply");
    }

    const testsupport::CliOutcome outcome = testsupport::runCli(arguments, dir, state.path());

    QVERIFY2(outcome.finished, qPrintable(outcome.err));
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.exitCode, 0);
    if (apply) {
        // With --apply the check is on the folder itself. The renamed files must carry exactly the
        // names the preview promised.
        QCOMPARE(QDir(dir).entryList(QDir::Files),
                 (QStringList{"20190704_101112.JPG", "20240305_141502.txt"}));
    } else {
        QCOMPARE(
            testsupport::tsvRenames(outcome.out),
            (QStringList{"IMG_1234.JPG>20190704_101112.JPG", "notes.txt>20240305_141502.txt"}));
    }
}

void TestCliPreview::numbersInTheOrderOfTheLocale_data() {
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QStringList>("expected");  // "old name>new name" in list order

    // In pinyin order: chen, li, wang, zhang, zhao.
    QTest::addRow("zh_CN: by pinyin")
        << QByteArray("zh_CN.UTF-8")
        << QStringList{"陈七.jpg>陈七 001.jpg", "李四.jpg>李四 002.jpg", "王五.jpg>王五 003.jpg",
                       "张三.jpg>张三 004.jpg", "赵六.jpg>赵六 005.jpg"};
    // In code point order 张 comes first and 陈 last.
    QTest::addRow("C: by code point")
        << QByteArray("C.UTF-8")
        << QStringList{"张三.jpg>张三 001.jpg", "李四.jpg>李四 002.jpg", "王五.jpg>王五 003.jpg",
                       "赵六.jpg>赵六 004.jpg", "陈七.jpg>陈七 005.jpg"};
}

// The locale is set in this process's environment around runCli and put back afterwards, so later
// tests are not affected.
void TestCliPreview::numbersInTheOrderOfTheLocale() {
    QFETCH(QByteArray, lang);
    QFETCH(QStringList, expected);
    QTemporaryDir temp;
    const QString dir = QDir(temp.path()).canonicalPath();
    QVERIFY(
        testsupport::makeFiles(dir, {"张三.jpg", "李四.jpg", "王五.jpg", "赵六.jpg", "陈七.jpg"}));
    QTemporaryDir state;
    // The order comes from ICU's own locale data: with a C library that lacks the locale
    // (LOCPATH names an empty folder) the order is the same.
    QTemporaryDir noLocales;
    const QByteArray savedLang = qgetenv("LANG");
    const QByteArray savedAll = qgetenv("LC_ALL");
    const QByteArray savedCollate = qgetenv("LC_COLLATE");
    // LC_ALL and LC_COLLATE would override LANG for collation, so they are removed while the
    // program runs.
    qunsetenv("LC_ALL");
    qunsetenv("LC_COLLATE");
    qputenv("LANG", lang);
    qputenv("LOCPATH", QFile::encodeName(noLocales.path()));
    const testsupport::CliOutcome outcome = testsupport::runCli(
        {"-d", dir, "--name-mask", "<N> <C>", "--digits", "3", "--format", "tsv"}, dir,
        state.path());
    qunsetenv("LOCPATH");
    for (const auto& [name, value] : {std::pair{"LANG", savedLang}, std::pair{"LC_ALL", savedAll},
                                      std::pair{"LC_COLLATE", savedCollate}}) {
        // A variable saved as empty is restored as unset, not as set to an empty value.
        if (value.isEmpty()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }

    QVERIFY2(outcome.finished, qPrintable(outcome.err));
    QCOMPARE(tsvRenames(outcome.out), expected);
    QCOMPARE(outcome.exitCode, 0);
}

void TestCliPreview::noticesSayWhereTheDateCameFrom_data() {
    QTest::addColumn<QString>("format");
    QTest::addRow("json: the notice of every row") << "json";
    QTest::addRow("text: after the folder, behind an asterisk") << "text";
}

// Three kinds of date source: the photo's own date, a date written in the file name, and the
// modification time alone.
void TestCliPreview::noticesSayWhereTheDateCameFrom() {
    QFETCH(QString, format);

    QTemporaryDir temp;
    const QString dir = QDir(temp.path()).canonicalPath();
    // The photo's own date, a date in a name, the modification date.
    QVERIFY(testsupport::writePhoto(dir + "/IMG_1234.JPG", testsupport::PhotoKind::Jpeg,
                                    "2019:07:04 10:11:12"));
    QVERIFY(testsupport::makeFiles(
        dir, {"IMG_20230704_101112.txt=x@2024-03-05 14:15:02", "notes.txt=n@2024-03-05 14:15:02"}));
    QTemporaryDir state;
    const testsupport::CliOutcome outcome = testsupport::runCli(
        {"-d", dir, "--name-mask", "<XYMD>", "--format", format}, dir, state.path());
    QVERIFY2(outcome.finished, qPrintable(outcome.err));
    QCOMPARE(outcome.exitCode, 0);

    // The messages the program shows when a file has no taken date and the date comes from the
    // file name or from the modification time.
    const QString fromName = QStringLiteral("没有拍摄日期，使用文件名中的日期");
    const QString fromModified = QStringLiteral("没有拍摄日期，使用修改日期");
    if (format == "json") {
        QMap<QString, QString> notices;
        // Notices are keyed by new name, so the check does not depend on row order.
        for (const QJsonValue& row : QJsonDocument::fromJson(outcome.out.toUtf8()).array()) {
            notices.insert(row["newName"].toString(), row["notice"].toString());
        }
        QCOMPARE(notices, (QMap<QString, QString>{{"20190704.JPG", QString()},
                                                  {"20230704.txt", fromName},
                                                  {"20240305.txt", fromModified}}));
    } else {
        // A header plus three rows. In natural order the photo comes first and carries no notice,
        // so its line ends at the folder.
        const QStringList lines = outcome.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[1].endsWith(dir + "/"), qPrintable(lines[1]));
        QVERIFY2(lines[2].endsWith(dir + "/  * " + fromName), qPrintable(lines[2]));
        QVERIFY2(lines[3].endsWith(dir + "/  * " + fromModified), qPrintable(lines[3]));
    }
}

// Both files get 20240305.txt from the same modification time. The second row gets the duplicate
// problem, yet both rows keep the date notice, because problem and notice are separate fields.
void TestCliPreview::aRowWithAProblemKeepsItsDateNotice() {
    QTemporaryDir temp;
    const QString dir = QDir(temp.path()).canonicalPath();
    // Both files get the same new name from their modification date: the second one is red.
    QVERIFY(testsupport::makeFiles(dir,
                                   {"a.txt=a@2024-03-05 14:15:02", "b.txt=b@2024-03-05 14:15:02"}));
    QTemporaryDir state;
    const testsupport::CliOutcome outcome = testsupport::runCli(
        {"-d", dir, "--name-mask", "<XYMD>", "--format", "json"}, dir, state.path());
    QVERIFY2(outcome.finished, qPrintable(outcome.err));

    const QJsonArray rows = QJsonDocument::fromJson(outcome.out.toUtf8()).array();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1]["problem"].toString(), QStringLiteral("列表中前面的文件已使用这个新名称"));
    for (const QJsonValue& row : rows) {
        QCOMPARE(row["notice"].toString(), QStringLiteral("没有拍摄日期，使用修改日期"));
    }
}

// A main() with a QCoreApplication, because the tests need no GUI.
QTEST_GUILESS_MAIN(TestCliPreview)
#include "tst_clipreview.moc"
