// SPDX-License-Identifier: MIT
#include <QtTest>

#include "process/StartupPaths.h"

class TestStartupPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void takesTheArgumentsAfterTheSwitch_data();
    void takesTheArgumentsAfterTheSwitch();
    void makesPathsAbsolute_data();
    void makesPathsAbsolute();
};

// The rows fix the rule: only an argument equal to exactly "-f" starts the list, and every later
// argument is taken as written, blanks, quotes, tabs and dashes included, except that empty ones
// are dropped.
void TestStartupPaths::takesTheArgumentsAfterTheSwitch_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("paths");

    QTest::addRow("two paths") << QStringList{"-f", "/a.txt", "/d/b.txt"}
                               << QStringList{"/a.txt", "/d/b.txt"};
    QTest::addRow("a blank inside an argument is part of its name")
        << QStringList{"-f", "/My Files/b.txt", "/a.txt"}
        << QStringList{"/My Files/b.txt", "/a.txt"};
    QTest::addRow("quotes inside a name are part of it")
        << QStringList{"-f", R"(say "hi".txt)", R"("a.txt")", R"(a"b c"d)"}
        << QStringList{R"(say "hi".txt)", R"("a.txt")", R"(a"b c"d)"};
    QTest::addRow("a -f inside a name is part of it")
        << QStringList{"-f", "x -f y.txt", "/my-folder/a.txt"}
        << QStringList{"x -f y.txt", "/my-folder/a.txt"};
    // Only the first switch counts; a second "-f" is kept as a path.
    QTest::addRow("after the switch a later -f is a name")
        << QStringList{"-f", "a.txt", "-f", "b.txt"} << QStringList{"a.txt", "-f", "b.txt"};
    QTest::addRow("names that look like options are names")
        << QStringList{"-f", "--help", "-platform", "-v.txt"}
        << QStringList{"--help", "-platform", "-v.txt"};
    // Arguments before the switch, Qt options such as "-style fusion" among them, are never paths.
    QTest::addRow("arguments before the switch are not paths")
        << QStringList{"x.txt", "-style", "fusion", "-f", "a.txt"} << QStringList{"a.txt"};
    QTest::addRow("tabs and line breaks are part of a name")
        << QStringList{"-f", "a\tb.txt", "c\nd.txt"} << QStringList{"a\tb.txt", "c\nd.txt"};
    QTest::addRow("an empty argument names nothing")
        << QStringList{"-f", "", "a.txt", ""} << QStringList{"a.txt"};
    QTest::addRow("an upper-case F is no switch") << QStringList{"-F", "a.txt"} << QStringList{};
    // The switch is matched against whole arguments and case by case, never as a prefix or a
    // substring.
    QTest::addRow("a switch joined to a name is no switch")
        << QStringList{"-fa.txt", "b.txt"} << QStringList{};
    QTest::addRow("a path holding -f is no switch")
        << QStringList{"/my-folder/a.txt"} << QStringList{};
    // A switch with nothing after it, or no arguments at all, gives an empty list.
    QTest::addRow("the switch alone") << QStringList{"-f"} << QStringList{};
    QTest::addRow("no arguments") << QStringList{} << QStringList{};
}

void TestStartupPaths::takesTheArgumentsAfterTheSwitch() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, paths);
    // The whole list is compared, so order and count matter as well as the texts.
    QCOMPARE(startupPathsFromArguments(arguments), paths);
}

// Relative paths are joined to currentFolder, then "." and ".." parts and doubled slashes are
// resolved; an absolute path ignores the folder.
void TestStartupPaths::makesPathsAbsolute_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("currentFolder");
    QTest::addColumn<QString>("absolute");

    QTest::addRow("a relative path") << "a.txt"
                                     << "/home/u"
                                     << "/home/u/a.txt";
    // Joining "./x/../b.txt" to "/home/u/" gives one slash, not two, and "x/.." cancels out,
    // leaving "/home/u/b.txt".
    QTest::addRow("dot parts are resolved") << "./x/../b.txt"
                                            << "/home/u/"
                                            << "/home/u/b.txt";
    QTest::addRow("an absolute path stays") << "/d//e/./f.txt"
                                            << "/home/u"
                                            << "/d/e/f.txt";
    // From "/a" the first ".." reaches "/" and the second has nowhere higher to go.
    QTest::addRow("up from the root stays at the root") << "../../r.txt"
                                                        << "/a"
                                                        << "/r.txt";
}

void TestStartupPaths::makesPathsAbsolute() {
    QFETCH(QString, path);
    QFETCH(QString, currentFolder);
    QFETCH(QString, absolute);
    QCOMPARE(absoluteCleanPath(path, currentFolder), absolute);
}

QTEST_APPLESS_MAIN(TestStartupPaths)
#include "tst_startuppaths.moc"
