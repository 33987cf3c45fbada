// SPDX-License-Identifier: MIT
// The folder scan on real trees: which files it finds, and their order: depth first, each
// folder's items in natural name order whatever order the file system keeps them in.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "filelist/FileList.h"
#include "filelist/FolderScan.h"
#include "names/NaturalOrder.h"

namespace {

// Tree items relative to the root: "d:folder", "f:file", "l:link>target".
void buildTree(const QString& root, const QStringList& items) {
    // Items are applied in list order, so a folder item has to come before the files and links
    // inside it; the first two characters pick the kind, and mid(2) is the path or link spec after
    // that prefix.
    for (const QString& item : items) {
        const QString what = item.mid(2);
        if (item.startsWith("d:")) {
            // mkpath also makes every missing parent, so "d:a/b/c/d/e" creates the whole chain in
            // one item.
            QVERIFY(QDir().mkpath(root + u'/' + what));
        } else if (item.startsWith("f:")) {
            QFile file(root + u'/' + what);
            // Opening for writing creates an empty file, which needs its folder to exist already.
            QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(what));
        } else {
            // For "l:sub/loop>..", the link is made at root/sub/loop and the target is "..",
            // passed as written; section(u'>', 1) keeps everything after the first '>' as the
            // target.
            const QString link = what.section(u'>', 0, 0);
            QVERIFY(QFile::link(what.section(u'>', 1), root + u'/' + link));
        }
    }
}

}  // namespace

// Qt Test runs each private slot as a test, and feeds scanFindsTheVisibleFiles once per row added
// by its _data slot.
class TestFolderScan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scanFindsTheVisibleFiles_data();
    void scanFindsTheVisibleFiles();
    void bigTreesKeepTheStoreOrder();
    void foldersAddedTogetherKeepTheirOwnOrder();
};

// Each row describes a tree built under a fresh temporary root, the folder to scan relative to
// that root, and the full expected result in order.
void TestFolderScan::scanFindsTheVisibleFiles_data() {
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("scanned");       // relative to the root
    QTest::addColumn<QStringList>("expected");  // relative to the root, in scan order

    QTest::addRow("hidden files are skipped and subfolders entered")
        << QStringList{"f:a.txt", "f:.b.txt", "d:sub", "f:sub/c.txt", "f:README"} << ""
        << QStringList{"a.txt", "README", "sub/c.txt"};
    QTest::addRow("files made in another order come in name order")
        << QStringList{"f:c.txt", "f:a.txt", "f:e.txt", "f:b.txt", "f:d.txt"} << ""
        << QStringList{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};
    // Numbers compare by value and case is ignored, so 1 < 02 < 9 < 10 gives img1, Img02, IMG9,
    // img10, and A.jpg comes before b.jpg.
    QTest::addRow("numbers in names by their value, letters without regard to case")
        << QStringList{"f:img10.jpg", "f:IMG9.jpg", "f:img1.jpg",
                       "f:Img02.jpg", "f:b.jpg",    "f:A.jpg"}
        << "" << QStringList{"A.jpg", "b.jpg", "img1.jpg", "Img02.jpg", "IMG9.jpg", "img10.jpg"};
    QTest::addRow("files and subfolders are ordered together")
        << QStringList{"f:c.txt", "d:b", "f:b/z.txt", "f:b/y.txt", "f:a.txt", "d:d", "f:d/x.txt"}
        << "" << QStringList{"a.txt", "b/y.txt", "b/z.txt", "c.txt", "d/x.txt"};
    // The folder "a" sorts before "a.txt", and its contents are listed in its place, so a/z.txt
    // comes first.
    QTest::addRow("a subfolder named like a file goes before it")
        << QStringList{"f:a.txt", "d:a", "f:a/z.txt"} << "" << QStringList{"a/z.txt", "a.txt"};
    QTest::addRow("a hidden folder is not entered")
        << QStringList{"d:.hidden", "f:.hidden/d.txt", "f:x.txt"} << "" << QStringList{"x.txt"};
    QTest::addRow("a folder with a dot in its name is entered, not listed")
        << QStringList{"d:photos.2022", "f:photos.2022/f.jpg"} << ""
        << QStringList{"photos.2022/f.jpg"};
    // sub/loop and self both point at the root and other points at sub; none of them is entered or
    // listed, so the only result is the real sub/c.txt.
    QTest::addRow("links to folders, also back up the tree, are not followed")
        << QStringList{"d:sub", "f:sub/c.txt", "l:sub/loop>..", "l:self>.", "l:other>sub"} << ""
        << QStringList{"sub/c.txt"};
    QTest::addRow("links to files are listed, broken ones too")
        << QStringList{"f:a.txt", "l:link.txt>a.txt", "l:broken.txt>gone.txt"} << ""
        << QStringList{"a.txt", "broken.txt", "link.txt"};
    QTest::addRow("a deep tree is scanned to the bottom")
        << QStringList{"d:a/b/c/d/e", "f:a/b/c/d/e/f.txt", "f:a/b/g.txt", "f:a/h.txt"} << ""
        << QStringList{"a/b/c/d/e/f.txt", "a/b/g.txt", "a/h.txt"};
    QTest::addRow("many folders keep each folder's files together")
        << QStringList{"d:r", "d:q", "d:p", "f:p/2", "f:p/1", "f:q/3", "f:r/5", "f:r/4", "f:6"}
        << "" << QStringList{"6", "p/1", "p/2", "q/3", "r/4", "r/5"};
    // The scanned path has ".." and a trailing slash, but the results must still come out clean.
    QTest::addRow("an uncleaned folder name gives clean paths")
        << QStringList{"d:sub", "f:sub/c.txt"} << "sub/../sub/" << QStringList{"sub/c.txt"};
    QTest::addRow("an empty folder gives nothing")
        << QStringList{"d:empty"} << "empty" << QStringList{};
    QTest::addRow("a folder that does not exist gives nothing")
        << QStringList{"f:a.txt"} << "missing" << QStringList{};
    QTest::addRow("a file named as the folder gives nothing")
        << QStringList{"f:a.txt"} << "a.txt" << QStringList{};
}

void TestFolderScan::scanFindsTheVisibleFiles() {
    QFETCH(QStringList, tree);
    QFETCH(QString, scanned);
    QFETCH(QStringList, expected);

    // Each row gets its own temporary root, which is removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString root = dir.path();
    buildTree(root, tree);

    // An empty "scanned" column gives root plus a trailing slash.
    const QStringList found = ScanFolder(root + u'/' + scanned);

    QStringList relative;
    for (const QString& path : found) {
        // Every result must be an absolute path under the root and already clean; root.size() + 1
        // then strips the root and its slash.
        QVERIFY2(path.startsWith(root + u'/'), qPrintable(path));
        QCOMPARE(path, QDir::cleanPath(path));
        relative << path.mid(root.size() + 1);
    }
    // The whole list is compared, so both the order and the count must match.
    QCOMPARE(relative, expected);
}

// A tree read in batches of folders, with a folder whose names are keyed in several pieces:
// every file comes with the key the list would make for its name, in the store's order, and the
// list takes the scan's keys to the same entries as keys made afresh.
void TestFolderScan::bigTreesKeepTheStoreOrder() {
    QTemporaryDir dir;
    const QString root = dir.path();
    QStringList tree;
    // Each of the 150 folders holds 10 files plus 子/z.txt, so 11 files per folder; the names mix
    // CJK text, a fullwidth digit, names that differ only in case, and quotes.
    for (int f = 0; f < 150; ++f) {
        const QString folder = QStringLiteral("第%1卷").arg(f);
        tree << "d:" + folder << "d:" + folder + "/子"
             << "f:" + folder + "/子/z.txt";
        for (const char* name : {"张三.jpg", "李四.JPG", "第２集.mkv", "a.b.c", "File1.txt",
                                 "file1.txt", "img01.png", "img1.png", "quote\".txt", "x.txt\""}) {
            tree << "f:" + folder + u'/' + QString::fromUtf8(name);
        }
    }
    for (int i = 0; i < 2500; ++i) {
        // 7919 shares no factor with 2500, so i*7919 % 2500 visits every number from 0 to 2499
        // exactly once, in scrambled order (i=1 gives 419, i=2 gives 838).
        tree << QStringLiteral("f:big/photo %1.jpg").arg((i * 7919) % 2500);
    }
    // buildTree applies items in order, so "d:big" is moved to the front to make the folder before
    // its 2500 files.
    tree << "d:big";
    tree.move(tree.size() - 1, 0);
    buildTree(root, tree);

    const PathsToAdd scanned = ScanFolderForList(root);
    // 150 * 11 + 2500 = 4150 files.
    QCOMPARE(scanned.size(), 150 * 11 + 2500);
    // The list form must hold exactly the paths ScanFolder gives, in the same order.
    QCOMPARE(scanned.paths(), ScanFolder(root));
    for (qsizetype i = 0; i < scanned.size(); ++i) {
        const QString& path = scanned.path(i);
        const QString name = path.section(u'/', -1);
        const KnownNameKey known = scanned.nameKey(i);
        // The key carried with each path must equal the key of its last path part; baseLength must
        // equal the key size of that name without its last extension, for example "a.b" for
        // "a.b.c".
        QCOMPARE(known.key.toByteArray(), naturalKey(name));
        QCOMPARE(known.baseLength, naturalKey(name.section(u'.', 0, -2)).size());
        if (i > 0) {
            // Each path must be strictly less than the one before it in natural order, so no two
            // neighbours tie.
            QVERIFY2(NaturalLess(scanned.path(i - 1), path), qPrintable(path));
        }
    }

    FileList withKeys;
    FileList withoutKeys;
    // One list is filled from the scan's keys and the other makes its keys from plain paths; both
    // must take all 4150 files and agree entry by entry.
    QCOMPARE(withKeys.addFileEntries(scanned), int(scanned.size()));
    QCOMPARE(withoutKeys.addFileEntries(scanned.paths()), int(scanned.size()));
    for (int row = 0; row < withKeys.rowCount(); ++row) {
        const FileEntry& a = *withKeys.entryAtRow(row);
        const FileEntry& b = *withoutKeys.entryAtRow(row);
        QCOMPARE(a.fullPath, b.fullPath);
        QCOMPARE(a.nameNaturalKey, b.nameNaturalKey);
        QCOMPARE(a.baseKeyLength, b.baseKeyLength);
        QCOMPARE(a.baseName, b.baseName);
        QCOMPARE(a.ext, b.ext);
    }
}

// Two folders added at once (veskrename-cli -d A -d B, or two folders chosen together): the scans
// are joined, and each file keeps the key of its own name, so each folder lists in name order.
void TestFolderScan::foldersAddedTogetherKeepTheirOwnOrder() {
    QTemporaryDir dir;
    const QString root = dir.path();
    // A's names are made in the order z10, z9, z1, and B's names are not in alphabetical order
    // either.
    buildTree(root, {"d:A", "f:A/z10.txt", "f:A/z9.txt", "f:A/z1.txt", "d:B", "f:B/grape.txt",
                     "f:B/apple.txt", "f:B/kiwi.txt", "f:B/pear.txt"});

    PathsToAdd both = ScanFolderForList(root + "/A");
    // append puts B's paths and keys after A's.
    both.append(ScanFolderForList(root + "/B"));
    QCOMPARE(both.size(), 7);
    for (qsizetype i = 0; i < both.size(); ++i) {
        // Each key is made from the file's own name, not from its full path.
        QCOMPARE(both.nameKey(i).key.toByteArray(), naturalKey(both.path(i).section(u'/', -1)));
    }

    FileList list;
    QCOMPARE(list.addFileEntries(both), 7);
    QStringList shown;
    for (int row = 0; row < list.rowCount(); ++row) {
        shown << list.entryAtRow(row)->baseName;
    }
    // A's three files come in numeric order, followed by B's in alphabetical order.
    QCOMPARE(shown, (QStringList{"z1", "z9", "z10", "apple", "grape", "kiwi", "pear"}));
}

QTEST_APPLESS_MAIN(TestFolderScan)
#include "tst_folderscan.moc"
