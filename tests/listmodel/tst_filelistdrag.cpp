// SPDX-License-Identifier: MIT
// Moving rows by dragging them within the list, on the model's side: the rows a drag carries,
// where a drop puts them, what travels with them and which drops are refused.
#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QtTest>
#include <memory>

#include "ShownList.h"
#include "filelist/FileFixtures.h"
#include "filelist/ListColumns.h"

namespace {

QString rowsText(const FileListModel& model) {
    QString text;
    for (int row = 0; row < model.rowCount(); ++row) {
        text += model.data(model.index(row, BaseNameColumn)).toString();
    }
    return text;
}

std::unique_ptr<QMimeData> dragOf(const FileListModel& list, const QList<int>& rows) {
    QModelIndexList indexes;
    for (int row : rows) {
        // Every cell of a row, as a view that selects whole rows hands them over.
        for (int column = 0; column < list.columnCount(); ++column) {
            indexes.append(list.index(row, column));
        }
    }
    return std::unique_ptr<QMimeData>(list.mimeData(indexes));
}

}  // namespace

class TestFileListDrag : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void dropsDraggedRows_data();
    void dropsDraggedRows();
    void refusesForeignDrops_data();
    void refusesForeignDrops();
    void offersDragAndDropOnEveryRow();

private:
    // A list of files A.txt, B.txt, ... in rows A, B, ..., with row A unticked.
    void fillList(ShownList& shown, int count);
    QTemporaryDir dir_;
};

void TestFileListDrag::init() {
    QVERIFY(dir_.isValid());
}

void TestFileListDrag::fillList(ShownList& shown, int count) {
    const QString folder = dir_.path() + u'/' + QString::number(count);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths.append(fixtures::makeFile(folder, QString(QChar('A' + i)) + ".txt"));
    }
    shown.show(paths);
    shown.setChecked(0, false);
}

void TestFileListDrag::dropsDraggedRows_data() {
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QList<int>>("dragged");
    QTest::addColumn<int>("row");        // between rows: in front of this row
    QTest::addColumn<int>("parentRow");  // onto this row
    QTest::addColumn<QString>("expected");

    QTest::addRow("A onto C") << 4 << QList<int>{0} << -1 << 2 << "BACD";
    QTest::addRow("D onto B") << 4 << QList<int>{3} << -1 << 1 << "ADBC";
    QTest::addRow("B onto B") << 4 << QList<int>{1} << -1 << 1 << "ABCD";
    QTest::addRow("B and D onto E") << 5 << QList<int>{1, 3} << -1 << 4 << "ACBDE";
    QTest::addRow("B and C onto C") << 5 << QList<int>{1, 2} << -1 << 2 << "ABCDE";
    QTest::addRow("below the last row to the end") << 5 << QList<int>{0, 2} << -1 << -1 << "BDEAC";
    QTest::addRow("between rows in front of the lower one")
        << 4 << QList<int>{0} << 2 << -1 << "BACD";
    QTest::addRow("after the last row to the end") << 4 << QList<int>{1} << 4 << -1 << "ACDB";
    QTest::addRow("unticked and ticked rows together")
        << 5 << QList<int>{0, 1} << -1 << 4 << "CDABE";
}

void TestFileListDrag::dropsDraggedRows() {
    QFETCH(int, rowCount);
    QFETCH(QList<int>, dragged);
    QFETCH(int, row);
    QFETCH(int, parentRow);
    QFETCH(QString, expected);

    ShownList shown;
    FileListModel& list = shown.model;
    fillList(shown, rowCount);
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    shown.recorder.passes.clear();

    const auto data = dragOf(list, dragged);
    const QModelIndex parent = parentRow >= 0 ? list.index(parentRow, 0) : QModelIndex();
    QVERIFY(list.canDropMimeData(data.get(), Qt::MoveAction, row, 0, parent));
    QVERIFY(list.dropMimeData(data.get(), Qt::MoveAction, row, 0, parent));

    QCOMPARE(rowsText(list), expected);
    // One pass without re-sorting names the rows in their new order.
    QCOMPARE(shown.recorder.passes, QList<bool>{false});
    for (int r = 0; r < list.rowCount(); ++r) {
        QCOMPARE(shown.list.RowKey(r), shown.list.entryAtRow(r)->fullPath);
        // Check boxes travel with their rows: only A is unticked.
        QCOMPARE(shown.list.isRowChecked(r), expected[r] != u'A');
    }
    // The entries keep their places: the next re-sorting pass puts the rows back, and what a
    // view holds on to (selection, current row) goes along with them.
    const QString sorted = QString("BCDEF").left(rowCount - 1) + "A";
    shown.pass.RefreshPreview(true);
    QCOMPARE(rowsText(list), sorted);
    // Again, now that the sort stands: the rows move back without a new sort.
    shown.list.DropRows({0}, -1);
    const QPersistentModelIndex moved(list.index(rowCount - 1, 0));
    shown.pass.RefreshPreview(true);
    QCOMPARE(rowsText(list), sorted);
    QCOMPARE(shown.list.RowKey(moved.row()), shown.list.RowKey(0));
}

void TestFileListDrag::refusesForeignDrops_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("action");

    QTest::addRow("rows of another list") << "other list" << int(Qt::MoveAction);
    QTest::addRow("rows offered for copying") << "this list" << int(Qt::CopyAction);
    QTest::addRow("files from a file manager") << "urls" << int(Qt::MoveAction);
    QTest::addRow("damaged row data") << "damaged" << int(Qt::MoveAction);
}

void TestFileListDrag::refusesForeignDrops() {
    QFETCH(QString, source);
    QFETCH(int, action);

    ShownList shown;
    FileListModel& list = shown.model;
    fillList(shown, 3);
    ShownList otherShown;
    FileListModel& other = otherShown.model;
    fillList(otherShown, 3);
    shown.recorder.passes.clear();

    std::unique_ptr<QMimeData> data;
    if (source == "other list") {
        data = dragOf(other, {0});
    } else if (source == "this list") {
        data = dragOf(list, {0});
    } else {
        data = std::make_unique<QMimeData>();
        if (source == "urls") {
            data->setUrls({QUrl::fromLocalFile(dir_.path() + "/3/A.txt")});
        } else {
            data->setData(FileListModel::rowsMimeType(), "\x01\x02");
        }
    }
    const QModelIndex onto = list.index(2, 0);
    QVERIFY(!list.canDropMimeData(data.get(), Qt::DropAction(action), -1, -1, onto));
    QVERIFY(!list.dropMimeData(data.get(), Qt::DropAction(action), -1, -1, onto));
    QCOMPARE(rowsText(list), QString("ABC"));
    QVERIFY(shown.recorder.passes.isEmpty());
}

void TestFileListDrag::offersDragAndDropOnEveryRow() {
    ShownList shown;
    FileListModel& list = shown.model;
    fillList(shown, 2);
    for (int column = 0; column < list.columnCount(); ++column) {
        const Qt::ItemFlags flags = list.flags(list.index(1, column));
        QVERIFY(flags.testFlag(Qt::ItemIsDragEnabled));
        QVERIFY(flags.testFlag(Qt::ItemIsDropEnabled));
    }
    // Below the last row a drop is welcome too: it moves rows to the end.
    QVERIFY(list.flags(QModelIndex()).testFlag(Qt::ItemIsDropEnabled));
    QCOMPARE(list.supportedDropActions(), Qt::MoveAction);
    QCOMPARE(list.mimeTypes(), QStringList{FileListModel::rowsMimeType()});
    QVERIFY(list.mimeData({}) == nullptr);
    // The drag names rows only: dropped anywhere else it brings no files along.
    const auto data = dragOf(list, {0});
    QVERIFY(!data->hasUrls());
    QVERIFY(!data->hasText());
}

QTEST_GUILESS_MAIN(TestFileListDrag)
#include "tst_filelistdrag.moc"
