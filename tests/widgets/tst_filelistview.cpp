// SPDX-License-Identifier: MIT
// Texts cut off in the list's cells show whole as their tooltip; a new name keeps its problem
// as the tooltip's first line.
#include <QHeaderView>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include "disks/RenameProblem.h"
#include "filelist/FileFixtures.h"
#include "listmodel/ShownList.h"
#include "widgets/FileListView.h"

namespace {

// Repeated CJK text ending in an emoji outside the basic plane, long enough to be cut off in a
// 150-pixel column.
const QString longName = QStringLiteral("2024年夏天全家去海边度假拍的照片_").repeated(3) + "🎉";
// trimmed drops the trailing space of the last repeat.
const QString otherLongName =
    QStringLiteral("Holiday photos from the beach, summer of 2024 ").repeated(3).trimmed();

}  // namespace

class TestFileListView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cellToolTip_data();
    void cellToolTip();
    void hoveringShowsTheToolTip();

private:
    QModelIndex cell(const QString& baseName, int column) const;

    // Members are destroyed in reverse order, so the view goes before the list whose model it
    // shows.
    QTemporaryDir dir_;
    ShownList shown_;
    FileListView view_;
};

void TestFileListView::initTestCase() {
    // A file outside the list holds the new names of a.txt and of the long name.
    const QString folder =
        dir_.path() + QStringLiteral("/a folder with a name long enough to be cut");
    QStringList paths;
    for (const QString& name :
         QStringList{"a.txt", "b.txt", longName + ".jpg", otherLongName + ".jpg"}) {
        paths.append(fixtures::makeFile(folder, name));
    }
    fixtures::makeFile(folder, "a_new.txt");
    fixtures::makeFile(folder, longName + "_new.jpg");
    // This rule gives names such as a_new.txt, which the two files made just above already occupy.
    shown_.pass.rules().namePat = QStringLiteral("<N>_new");
    shown_.show(paths);
    view_.setModel(&shown_.model);
    view_.resize(900, 300);
    // Every column gets 150 pixels, then the folder column only 60 so that its long path is cut.
    for (int column = 0; column < ColumnCount; ++column) {
        view_.horizontalHeader()->resizeSection(column, 150);
    }
    view_.horizontalHeader()->resizeSection(FolderColumn, 60);
    view_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view_));
    shown_.model.checkRowsOnScreen(0, 10);
}

// Searches the rows in order for the first entry with that base name, without extension ("a" for
// a.txt); no match gives an invalid index, which cellToolTip rejects.
QModelIndex TestFileListView::cell(const QString& baseName, int column) const {
    for (int row = 0; row < shown_.model.rowCount(); ++row) {
        if (shown_.list.entryAtRow(row)->baseName == baseName) {
            return shown_.model.index(row, column);
        }
    }
    return {};
}

void TestFileListView::cellToolTip_data() {
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("toolTip");

    // Both marked rows expect the text of TargetExists, since their new names already exist on
    // disk.
    const QString taken = problemText(RenameProblem::TargetExists);
    QTest::addRow("an old name that fits has none") << "b" << int(BaseNameColumn) << "";
    QTest::addRow("an old name cut off shows whole") << longName << int(BaseNameColumn) << longName;
    QTest::addRow("a latin name cut off shows whole")
        << otherLongName << int(BaseNameColumn) << otherLongName;
    QTest::addRow("a new name that fits, unmarked, has none") << "b" << int(NewNameColumn) << "";
    QTest::addRow("a new name cut off shows whole")
        << otherLongName << int(NewNameColumn) << otherLongName + "_new.jpg";
    QTest::addRow("a marked new name that fits shows its problem")
        << "a" << int(NewNameColumn) << taken;
    QTest::addRow("a marked new name cut off shows its problem, then the whole name")
        << longName << int(NewNameColumn) << taken + u'\n' + longName + "_new.jpg";
    // The folder column shows the folder path with a trailing slash, and at 60 pixels it is cut.
    QTest::addRow("a folder cut off shows whole")
        << "a" << int(FolderColumn)
        << dir_.path() + QStringLiteral("/a folder with a name long enough to be cut/");
    QTest::addRow("a size fits") << "a" << int(SizeColumn) << "";
}

void TestFileListView::cellToolTip() {
    QFETCH(QString, baseName);
    QFETCH(int, column);
    QFETCH(QString, toolTip);
    const QModelIndex index = cell(baseName, column);
    QVERIFY(index.isValid());
    QCOMPARE(view_.cellToolTip(index), toolTip);
}

void TestFileListView::hoveringShowsTheToolTip() {
    const QModelIndex index = cell(longName, BaseNameColumn);
    const QPoint at = view_.visualRect(index).center();
    // A ToolTip help event at the cell's centre, in viewport and global coordinates, as the
    // viewport gets when the mouse rests there.
    QHelpEvent help(QEvent::ToolTip, at, view_.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view_.viewport(), &help);
    // QTRY_VERIFY retries until the condition holds or its timeout runs out.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), longName);

    // Over a cell that shows all of its text, no tooltip.
    const QPoint fits = view_.visualRect(cell("b", BaseNameColumn)).center();
    QHelpEvent none(QEvent::ToolTip, fits, view_.viewport()->mapToGlobal(fits));
    QCoreApplication::sendEvent(view_.viewport(), &none);
    // The tooltip shown for the long name must be hidden by this second event.
    QTRY_VERIFY(!QToolTip::isVisible());
}

// QTEST_MAIN makes the application before the test object, so the widget and model members can be
// built.
QTEST_MAIN(TestFileListView)
#include "tst_filelistview.moc"
