// The preview marks, before anything is touched, every ticked rename that a run would refuse or
// fail: with the run's own reason as the new-name column's tooltip, and nothing on other rows.
#include <unistd.h>

#include <QHash>
#include <QtTest>

#include "filelist/FileFixtures.h"
#include "filelist/FileListModel.h"
#include "filelist/NameComputer.h"
#include "filelist/RenameProblem.h"

namespace {

// New names by present name ("a.txt" -> "b.txt"); names not in the table stay.
class ScriptedNames final : public NameComputer {
public:
    // Keys are present full names as baseName + '.' + ext, values the new full names; a key that
    // is absent leaves that row's name unchanged.
    QHash<QString, QString> newNames;

    // The table is fixed before any pass, so there is nothing to reset when a pass begins.
    void beginPass(bool) override {}
    bool namesInRowOrder() const override { return false; }
    // Looks the full name up and falls back to it, so with {"a.txt" -> "x.txt"} the entry a.txt
    // gets "x.txt" while c.txt gets "c.txt" and keeps its name.
    QString newName(const FileEntry& e, qint32) override {
        const QString name = e.baseName + u'.' + e.ext;
        return newNames.value(name, name);
    }
};

// "old>new" pairs.
QHash<QString, QString> renames(const QStringList& pairs) {
    QHash<QString, QString> result;
    for (const QString& pair : pairs) {
        // Splits at the first '>': "b.txt>x.txt" gives key "b.txt" and value "x.txt", and
        // everything after that first '>' stays in the value. A repeated old name replaces the
        // earlier pair.
        result.insert(pair.section(u'>', 0, 0), pair.section(u'>', 1));
    }
    return result;
}

// The tooltip of every row with one, as "old name: reason".
QStringList marks(const FileListModel& list) {
    QStringList result;
    for (int row = 0; row < list.rowCount(); ++row) {
        // A row without a mark gives an invalid variant here, and its toString() is empty, so only
        // marked rows are collected.
        const QString reason =
            list.data(list.index(row, NewNameColumn), Qt::ToolTipRole).toString();
        if (!reason.isEmpty()) {
            const FileEntry* e = list.entryAtRow(row);
            result.append(e->baseName + u'.' + e->ext + QStringLiteral(": ") + reason);
        }
    }
    // Sorting makes the result independent of row order, so it can be compared with the expected
    // list whatever order the rows are in.
    result.sort();
    return result;
}

// Matches on base name and extension only, not on folder, and returns the first matching row, or
// -1 if no row matches.
int rowOf(const FileListModel& list, const QString& name) {
    for (int row = 0; row < list.rowCount(); ++row) {
        const FileEntry* e = list.entryAtRow(row);
        if (e->baseName + u'.' + e->ext == name) {
            return row;
        }
    }
    return -1;
}

// Uses the same text the run uses, so the expected tooltips match the run's own reasons; the
// refusal only matters for InvalidName.
QString reason(RenameProblem problem, NameRefusal refusal = NameRefusal::None) {
    return problemText(problem, refusal);
}

}  // namespace

class TestConflictMarks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void marksWhatARunWouldRefuse_data();
    void marksWhatARunWouldRefuse();
    void diskAnswersHoldUntilTheNextPass();
    void onlyTheNewNameColumnIsMarked();
    void marksFollowTheEntriesThroughListChanges();

private:
    QTemporaryDir dir_;
};

void TestConflictMarks::init() {
    QVERIFY(dir_.isValid());
}

void TestConflictMarks::marksWhatARunWouldRefuse_data() {
    // Each data row gets its own folder named after its tag, so files made for one row never block
    // targets in another.
    QTest::addColumn<QStringList>("listed");   // files made and listed, "sub/" for a subfolder
    QTest::addColumn<QStringList>("outside");  // files made but not listed
    QTest::addColumn<QStringList>("unticked");
    QTest::addColumn<QStringList>("newNames");  // "old>new"
    QTest::addColumn<QStringList>("removed");   // listed files deleted before the pass
    QTest::addColumn<QStringList>("expected");

    const QString same = reason(RenameProblem::SameNewName);
    const QString exists = reason(RenameProblem::TargetExists);
    // a and b both want x.txt in the same folder, so only b is marked; c is not in the table and
    // keeps its name.
    QTest::addRow("the later of two rows with one new name is marked")
        << QStringList{"a.txt", "b.txt", "c.txt"} << QStringList{} << QStringList{}
        << QStringList{"a.txt>x.txt", "b.txt>x.txt"} << QStringList{}
        << QStringList{"b.txt: " + same};
    QTest::addRow("an unticked row takes no new name")
        << QStringList{"a.txt", "b.txt"} << QStringList{} << QStringList{"a.txt"}
        << QStringList{"a.txt>x.txt", "b.txt>x.txt"} << QStringList{} << QStringList{};
    // b lives in "sub", so both x.txt targets are different paths and neither row is marked.
    QTest::addRow("rows of different folders may share a new name")
        << QStringList{"a.txt", "sub/b.txt"} << QStringList{} << QStringList{}
        << QStringList{"a.txt>x.txt", "b.txt>x.txt"} << QStringList{} << QStringList{};
    // Each name is refused for its own reason: a dot-dot name, a slash, and 300 characters.
    QTest::addRow("a refused name says why")
        << QStringList{"a.txt", "b.txt", "c.txt"} << QStringList{} << QStringList{}
        << QStringList{"a.txt>..", "b.txt>d/e.txt", "c.txt>" + QString(300, u'x')} << QStringList{}
        << QStringList{"a.txt: " + reason(RenameProblem::InvalidName, NameRefusal::DotOrDotDot),
                       "b.txt: " + reason(RenameProblem::InvalidName, NameRefusal::ContainsSlash),
                       "c.txt: " + reason(RenameProblem::InvalidName, NameRefusal::TooLong)};
    QTest::addRow("a file outside the list holds the target")
        << QStringList{"a.txt"} << QStringList{"b.txt"} << QStringList{}
        << QStringList{"a.txt>b.txt"} << QStringList{} << QStringList{"a.txt: " + exists};
    // Unticking b means b keeps its name, so b.txt stays on disk and blocks a's target.
    QTest::addRow("a listed file that keeps its name holds the target")
        << QStringList{"a.txt", "b.txt"} << QStringList{} << QStringList{"b.txt"}
        << QStringList{"a.txt>b.txt"} << QStringList{} << QStringList{"a.txt: " + exists};
    // Each target is freed by the other rename, so neither row counts the other's present name as
    // taken.
    QTest::addRow("two rows that swap names are not marked")
        << QStringList{"a.txt", "b.txt"} << QStringList{} << QStringList{}
        << QStringList{"a.txt>b.txt", "b.txt>a.txt"} << QStringList{} << QStringList{};
    QTest::addRow("a file gone from its path is marked")
        << QStringList{"a.txt", "b.txt"} << QStringList{} << QStringList{}
        << QStringList{"a.txt>c.txt", "b.txt>d.txt"} << QStringList{"a.txt"}
        << QStringList{"a.txt: " + reason(RenameProblem::SourceMissing)};
    QTest::addRow("an unticked file gone from its path is not marked")
        << QStringList{"a.txt"} << QStringList{} << QStringList{"a.txt"}
        << QStringList{"a.txt>c.txt"} << QStringList{"a.txt"} << QStringList{};
    // With no new names and the file deleted, the row's name does not change, so its missing
    // source is not reported.
    QTest::addRow("a row that keeps its name is not marked")
        << QStringList{"a.txt"} << QStringList{} << QStringList{} << QStringList{}
        << QStringList{"a.txt"} << QStringList{};
}

void TestConflictMarks::marksWhatARunWouldRefuse() {
    QFETCH(QStringList, listed);
    QFETCH(QStringList, outside);
    QFETCH(QStringList, unticked);
    QFETCH(QStringList, newNames);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, expected);

    const QString folder = dir_.path() + u'/' + QString::fromUtf8(QTest::currentDataTag());
    QStringList paths;
    // Paths are appended even when makeFile fails, so the count check after the add catches a file
    // that could not be made.
    for (const QString& name : listed) {
        paths.append(fixtures::makeFile(folder, name));
    }
    for (const QString& name : outside) {
        QVERIFY(!fixtures::makeFile(folder, name).isEmpty());
    }
    ScriptedNames names;
    names.newNames = renames(newNames);
    FileListModel list;
    list.setNameComputer(&names);
    QCOMPARE(list.addFileEntries(paths), int(listed.size()));
    for (const QString& name : unticked) {
        // Unticking goes through the model's check-state edit on the base-name column, the same
        // way a user would untick a row.
        QVERIFY(list.setData(list.index(rowOf(list, name), BaseNameColumn), Qt::Unchecked,
                             Qt::CheckStateRole));
    }
    for (const QString& name : removed) {
        // Files are deleted after they are listed, so the entries exist but their paths no longer
        // do when the pass runs.
        QVERIFY(QFile::remove(folder + u'/' + name));
    }
    // Runs a pass after the unticks and deletions, so the marks reflect them.
    list.RefreshPreview(true);
    QCOMPARE(marks(list), expected);
    // problemOfRow and the tooltip must agree on every row, including an empty text on rows that
    // are not marked.
    for (int row = 0; row < list.rowCount(); ++row) {
        QCOMPARE(list.problemOfRow(row),
                 list.data(list.index(row, NewNameColumn), Qt::ToolTipRole).toString());
    }
}

void TestConflictMarks::diskAnswersHoldUntilTheNextPass() {
    const QString a = fixtures::makeFile(dir_.path() + "/disk", "a.txt");
    const QString blocker = fixtures::makeFile(dir_.path() + "/disk", "b.txt");
    ScriptedNames names;
    names.newNames = renames({"a.txt>b.txt"});
    FileListModel list;
    list.setNameComputer(&names);
    QCOMPARE(list.addFileEntries({a}), 1);
    const QString exists = reason(RenameProblem::TargetExists);
    // No explicit refresh has run yet, but adding the entry is already enough for the target check
    // to report b.txt.
    QCOMPARE(list.problemOfRow(0), exists);

    // The disk is read once per pass: the answer stands until the next pass asks again.
    QVERIFY(QFile::remove(blocker));
    // The blocker is gone, yet the answer read by the earlier pass still stands.
    QCOMPARE(list.problemOfRow(0), exists);
    // This pass reads the disk again and finds the target free.
    list.RefreshPreview(false);
    QCOMPARE(list.problemOfRow(0), QString());

    // The target held by the file itself, as a rename that only changes letter case finds it
    // on a case-insensitive mount: same device and inode, no conflict.
    QCOMPARE(::link(QFile::encodeName(a).constData(), QFile::encodeName(blocker).constData()), 0);
    list.RefreshPreview(true);
    // b.txt now exists again, but it is a hard link to a.txt with the same device and inode, so it
    // is not counted as a conflict.
    QCOMPARE(list.problemOfRow(0), QString());
}

void TestConflictMarks::onlyTheNewNameColumnIsMarked() {
    const QString a = fixtures::makeFile(dir_.path() + "/columns", "a.txt");
    const QString b = fixtures::makeFile(dir_.path() + "/columns", "b.txt");
    ScriptedNames names;
    names.newNames = renames({"a.txt>x.txt", "b.txt>x.txt"});
    FileListModel list;
    list.setNameComputer(&names);
    QCOMPARE(list.addFileEntries({a, b}), 2);
    const int marked = rowOf(list, "b.txt");
    QVERIFY(!list.problemOfRow(marked).isEmpty());
    // Every column except the new-name one must have neither a tooltip nor a foreground colour on
    // the marked row.
    for (int column = 0; column < ColumnCount; ++column) {
        if (column != NewNameColumn) {
            QVERIFY(!list.data(list.index(marked, column), Qt::ToolTipRole).isValid());
            QVERIFY(!list.data(list.index(marked, column), Qt::ForegroundRole).isValid());
        }
    }
    const int clean = rowOf(list, "a.txt");
    // The unmarked row gets neither role on the new-name column either.
    QVERIFY(!list.data(list.index(clean, NewNameColumn), Qt::ToolTipRole).isValid());
    QVERIFY(!list.data(list.index(clean, NewNameColumn), Qt::ForegroundRole).isValid());
}

void TestConflictMarks::marksFollowTheEntriesThroughListChanges() {
    const QString root = dir_.path() + "/changes";
    ScriptedNames names;
    // Every listed name wants x.txt, so only rows in the same folder collide.
    names.newNames = renames({"a.txt>x.txt", "b.txt>x.txt", "c.txt>x.txt", "d.txt>x.txt"});
    FileListModel list;
    list.setNameComputer(&names);
    // a and c collide in "one", while b is alone in "two".
    list.addFileEntries({fixtures::makeFile(root + "/one", "c.txt"),
                         fixtures::makeFile(root + "/two", "b.txt"),
                         fixtures::makeFile(root + "/one", "a.txt")});
    list.RefreshPreview(true);
    const QString same = reason(RenameProblem::SameNewName);
    QCOMPARE(marks(list), QStringList{"c.txt: " + same});

    // Removing a leaves c alone in "one", so the next pass finds no collision.
    list.removeEntriesAtRows({rowOf(list, "a.txt")});
    list.RefreshPreview(true);
    QCOMPARE(marks(list), QStringList{});

    // A new entry goes in front of the others in store order.
    list.addFileEntries(
        {fixtures::makeFile(root + "/one", "0.txt"), fixtures::makeFile(root + "/two", "d.txt")});
    list.RefreshPreview(true);
    QCOMPARE(marks(list), QStringList{"d.txt: " + same});
}

QTEST_GUILESS_MAIN(TestConflictMarks)
#include "tst_conflictmarks.moc"
