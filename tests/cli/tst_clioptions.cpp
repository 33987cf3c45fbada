// SPDX-License-Identifier: MIT
// Reading veskrename-cli's command line: what each option sets, the order of PATHs and folders,
// and the one-line errors for bad values.
#include <QtTest>

#include "VeskVersion.h"
#include "cli/CliOptions.h"

namespace {

// Renders the options as one text so that QCOMPARE prints every field of both sides when they
// differ. Inputs appear as kind:text in order, and each rule field follows.
QString describe(const CliOptions& o) {
    QStringList inputs;
    for (const CliInput& input : o.inputs) {
        // Any kind other than Path and Folder is printed as stdin.
        const char* kind = input.kind == InputKind::Path     ? "path"
                           : input.kind == InputKind::Folder ? "folder"
                                                             : "stdin";
        inputs << QString::fromLatin1(kind) + u':' + input.text;
    }
    const RenameRules& r = o.rules;
    // The three-argument and four-argument arg calls fill several placeholders at once; here %3 to
    // %6 come from the four masks and strings.
    return QStringLiteral(
               "inputs=[%1] null=%2\nname=%3 ext=%4 find=%5 replace=%6\nregex=%7 matchCase=%8 "
               "once=%9 withExt=%10 case=%11\nstart=%12 step=%13 digits=%14\nsort=%15 desc=%16 "
               "format=%17 apply=%18 yes=%19 undo=%20")
        .arg(inputs.join(u','))
        .arg(o.nullSeparated)
        .arg(r.namePat, r.extNamePat, r.findStr, r.replaceStr)
        .arg(r.useRegex)
        .arg(r.matchCase)
        .arg(r.replaceOnce)
        .arg(r.withExtension)
        .arg(int(r.wordCase))
        .arg(r.counterStart)
        .arg(r.counterStep)
        .arg(r.counterLen)
        .arg(o.sortColumn)
        .arg(o.sortDescending)
        .arg(int(o.format))
        .arg(o.apply)
        .arg(o.yes)
        .arg(o.undo);
}

template <typename Change>
CliOptions expected(Change change) {
    CliOptions options;
    change(options);
    return options;
}

CliInput path(const QString& text) {
    return {InputKind::Path, text};
}
CliInput folder(const QString& text) {
    return {InputKind::Folder, text};
}

QStringList withProgram(const QStringList& arguments) {
    // parseCliOptions expects the full argument list with the program name first, so the name is
    // put in front of each row's arguments.
    return QStringList{"veskrename-cli"} + arguments;
}

}  // namespace

class TestCliOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void optionsAreRead_data();
    void optionsAreRead();
    void badUsageNamesTheOption_data();
    void badUsageNamesTheOption();
    void helpDescribesEveryOption();
    void versionIsShown_data();
    void versionIsShown();
    void helpListsEveryPlaceholder();
};

void TestCliOptions::optionsAreRead_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CliOptions>("options");

    // Parsing no arguments must give exactly a default CliOptions.
    QTest::addRow("no arguments give the dialog's initial rules and a text preview")
        << QStringList{} << CliOptions{};
    // The short, attached, "=" and long forms of the folder option all record folders in the order
    // given, interleaved with the paths.
    QTest::addRow("paths and folders keep the order given")
        << QStringList{"a.txt",         "-d",     "dir1", "b.txt", "--folder", "dir2",
                       "--folder=dir3", "-ddir4", "c.txt"}
        << expected([](CliOptions& o) {
               o.inputs = {path("a.txt"),  folder("dir1"), path("b.txt"), folder("dir2"),
                           folder("dir3"), folder("dir4"), path("c.txt")};
           });
    QTest::addRow("a dash reads standard input, NUL-separated with -0")
        << QStringList{"-0", "-", "x.txt"} << expected([](CliOptions& o) {
               o.nullSeparated = true;
               // "-" becomes a standard-input entry with empty text.
               o.inputs = {{InputKind::StandardInput, {}}, path("x.txt")};
           });
    QTest::addRow("NUL-separated standard input, long form")
        << QStringList{"-", "--null"} << expected([](CliOptions& o) {
               o.nullSeparated = true;
               o.inputs = {{InputKind::StandardInput, {}}};
           });
    QTest::addRow("short options may be written together")
        << QStringList{"-0d", "dir"} << expected([](CliOptions& o) {
               o.nullSeparated = true;
               o.inputs = {folder("dir")};
           });
    QTest::addRow("a value that looks like an option belongs to its option")
        << QStringList{"--find", "-d", "--replace", "--apply", "x.txt"}
        << expected([](CliOptions& o) {
               o.rules.findStr = "-d";
               o.rules.replaceStr = "--apply";
               o.inputs = {path("x.txt")};
           });
    QTest::addRow("arguments after -- are paths, and a dash still reads standard input")
        << QStringList{"--", "--apply", "-d", "-"} << expected([](CliOptions& o) {
               o.inputs = {path("--apply"), path("-d"), {InputKind::StandardInput, {}}};
           });
    QTest::addRow("every rule option")
        << QStringList{"--name-mask", "IMG_<C>",        "--ext-mask", "<E>x",     "--find",
                       "a|b",         "--replace",      "<清除>",     "--regex",  "--match-case",
                       "--once",      "--keep-ext",     "--case",     "words",    "--counter-start",
                       "-5",          "--counter-step", "0",          "--digits", "10"}
        << expected([](CliOptions& o) {
               o.rules.namePat = "IMG_<C>";
               o.rules.extNamePat = "<E>x";
               o.rules.findStr = "a|b";
               o.rules.replaceStr = "<清除>";
               o.rules.useRegex = true;
               o.rules.matchCase = true;
               o.rules.replaceOnce = true;
               o.rules.withExtension = false;
               o.rules.wordCase = WordCase::EachWordUpper;
               o.rules.counterStart = -5;
               o.rules.counterStep = 0;
               o.rules.counterLen = 10;
           });
    QTest::addRow("an empty mask is a mask")
        << QStringList{"--ext-mask", ""}
        << expected([](CliOptions& o) { o.rules.extNamePat = ""; });
    QTest::addRow("the case modes in the order of the case list")
        << QStringList{"--case", "first"}
        << expected([](CliOptions& o) { o.rules.wordCase = WordCase::FirstLetterUpper; });
    QTest::addRow("counters at the ends of their range")
        << QStringList{"--counter-start", "2147483647", "--counter-step", "-2147483648"}
        << expected([](CliOptions& o) {
               o.rules.counterStart = 2147483647;
               // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
               // Both ends of the 32-bit range are accepted.
               o.rules.counterStep = -2147483647 - 1;
           });
    QTest::addRow("sorting by size, descending")
        << QStringList{"--sort", "size", "--desc"} << expected([](CliOptions& o) {
               o.sortColumn = SizeColumn;
               o.sortDescending = true;
           });
    QTest::addRow("sorting by folder")
        << QStringList{"--sort", "folder"}
        << expected([](CliOptions& o) { o.sortColumn = FolderColumn; });
    QTest::addRow("json output") << QStringList{"--format", "json"}
                                 << expected([](CliOptions& o) { o.format = OutputFormat::Json; });
    QTest::addRow("applying without asking")
        << QStringList{"--apply", "--yes", "a.txt"} << expected([](CliOptions& o) {
               o.apply = true;
               o.yes = true;
               o.inputs = {path("a.txt")};
           });
    QTest::addRow("applying files from standard input")
        << QStringList{"--apply", "-"} << expected([](CliOptions& o) {
               o.apply = true;
               o.inputs = {{InputKind::StandardInput, {}}};
           });
    QTest::addRow("undo") << QStringList{"--undo"}
                          << expected([](CliOptions& o) { o.undo = true; });
}

void TestCliOptions::optionsAreRead() {
    QFETCH(QStringList, arguments);
    QFETCH(CliOptions, options);

    const CliParseResult result = parseCliOptions(withProgram(arguments));

    // A normal run leaves no message text.
    QCOMPARE(result.text, QString());
    QCOMPARE(result.outcome, CliParseResult::Outcome::Run);
    QCOMPARE(describe(result.options), describe(options));
}

void TestCliOptions::badUsageNamesTheOption_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");

    // Each row gives bad usage and the word the one-line error must contain.
    QTest::addRow("a counter start that is not a number")
        << QStringList{"--counter-start", "abc"} << "--counter-start";
    QTest::addRow("a counter start with a fraction")
        << QStringList{"--counter-start", "1.5"} << "--counter-start";
    QTest::addRow("a counter start followed by letters")
        << QStringList{"--counter-start", "12abc"} << "--counter-start";
    // 2147483648 is one past the largest 32-bit value, so it is refused, while 2147483647 was
    // accepted above.
    QTest::addRow("a counter start beyond 32 bits")
        << QStringList{"--counter-start", "2147483648"} << "--counter-start";
    QTest::addRow("an empty counter step") << QStringList{"--counter-step", ""} << "--counter-step";
    // Together with the accepted 10 above, the rows for 11 and 0 pin --digits to 1 through 10.
    QTest::addRow("eleven digits") << QStringList{"--digits", "11"} << "--digits";
    QTest::addRow("no digits") << QStringList{"--digits", "0"} << "--digits";
    QTest::addRow("digits that are not a number") << QStringList{"--digits", "two"} << "--digits";
    QTest::addRow("an unknown case mode") << QStringList{"--case", "title"} << "--case";
    QTest::addRow("sorting by the new name") << QStringList{"--sort", "new"} << "--sort";
    QTest::addRow("an empty sort column") << QStringList{"--sort", ""} << "--sort";
    QTest::addRow("an unknown format") << QStringList{"--format", "xml"} << "--format";
    // --apply needs at least one path, folder or standard input to work on.
    QTest::addRow("apply with no files") << QStringList{"--apply", "--yes"} << "--apply";
    QTest::addRow("undo together with apply")
        << QStringList{"--undo", "--apply", "a.txt"} << "--undo";
    QTest::addRow("undo with files") << QStringList{"--undo", "-d", "dir"} << "--undo";
    // Only the bare word is required, so the message may name the option with or without its
    // dashes.
    QTest::addRow("an unknown option") << QStringList{"--bogus"} << "bogus";
    QTest::addRow("an option without its value") << QStringList{"a.txt", "--find"} << "find";
}

void TestCliOptions::badUsageNamesTheOption() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);

    const CliParseResult result = parseCliOptions(withProgram(arguments));

    QCOMPARE(result.outcome, CliParseResult::Outcome::Error);
    // Every error is a single line that starts with the program name and ends with the pointer to
    // --help, with no full stop before that pointer.
    QVERIFY2(result.text.startsWith("veskrename-cli: "), qPrintable(result.text));
    QVERIFY2(result.text.contains(named), qPrintable(result.text));
    QVERIFY2(!result.text.contains(u'\n'), qPrintable(result.text));
    QVERIFY2(result.text.endsWith(" (see veskrename-cli --help)"), qPrintable(result.text));
    QVERIFY2(!result.text.contains(". (see"), qPrintable(result.text));
}

void TestCliOptions::helpDescribesEveryOption() {
    const CliParseResult result = parseCliOptions(withProgram({"--help"}));

    QCOMPARE(result.outcome, CliParseResult::Outcome::Help);
    // Each long option must appear somewhere in the help text.
    for (const char* option :
         {"--null",    "--folder",        "--name-mask",    "--ext-mask", "--find",
          "--replace", "--regex",         "--match-case",   "--once",     "--keep-ext",
          "--case",    "--counter-start", "--counter-step", "--digits",   "--sort",
          "--desc",    "--format",        "--apply",        "--yes",      "--undo",
          "--help",    "--version"}) {
        QVERIFY2(result.text.contains(QLatin1String(option)), option);
    }
}

void TestCliOptions::versionIsShown_data() {
    QTest::addColumn<QStringList>("arguments");

    QTest::addRow("the long option") << QStringList{"--version"};
    QTest::addRow("the short option") << QStringList{"-V"};
    // --version wins even after paths and other options.
    QTest::addRow("among other options and files")
        << QStringList{"a.txt", "--case", "upper", "--version"};
}

void TestCliOptions::versionIsShown() {
    QFETCH(QStringList, arguments);

    const CliParseResult result = parseCliOptions(withProgram(arguments));

    QCOMPARE(result.outcome, CliParseResult::Outcome::Help);
    // The version request uses the Help outcome, and its text is the program name, the version and
    // a newline.
    QCOMPARE(result.text, "veskrename-cli " + QString::fromLatin1(veskVersion) + "\n");
}

void TestCliOptions::helpListsEveryPlaceholder() {
    const CliParseResult result = parseCliOptions(withProgram({"--help"}));

    for (const char* placeholder : {"<N>",
                                    "<E>",
                                    "<N2-5>",
                                    "<C>",
                                    "<YMD>",
                                    "<hms>",
                                    "<MYMD>",
                                    "<Mhms>",
                                    "<XYMD>",
                                    "<Xhms>",
                                    "<P>",
                                    "<XYMD:PATTERN>",
                                    "<Xhms:PATTERN>",
                                    "<XMake>",
                                    "<XModel>",
                                    "<XLens>",
                                    "<XISO>",
                                    "<XW>",
                                    "<XH>",
                                    "<XArtist>",
                                    "<XAlbum>",
                                    "<XTitle>",
                                    "<XTrack>",
                                    "<XYear>",
                                    "<XGenre>"}) {
        QVERIFY2(result.text.contains(QLatin1String(placeholder)), placeholder);
    }
    // The help text also has to include this worked example of a date rename.
    QVERIFY(result.text.contains("IMG_1234.JPG to 20190704_101112.JPG"));
}

QTEST_GUILESS_MAIN(TestCliOptions)
#include "tst_clioptions.moc"
