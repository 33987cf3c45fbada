// SPDX-License-Identifier: MIT
// The file list as a Qt table model for the window's view: six columns, a check box per row in
// the first, the sort marker in the sort column's title, red new names where the run could not
// give them (dark orange where it gives a name the user may not mean), the reason as their
// tooltip (with a note where the date taken was not read), and rows dragged within the list. It
// only adapts: the list holds entries, rows and
// the sort, the preview pass names the entries, and every change of the list reaches the view
// through the list's listener. data() reads what the pass and the disk checks found; the disk is
// asked only for the rows the view shows (checkRowsOnScreen).
#pragma once

#include <QAbstractTableModel>
#include <QModelIndexList>
#include <vector>

#include "filelist/EntryMap.h"
#include "filelist/FileListListener.h"

class FileList;
class PreviewPass;

class FileListModel final : public QAbstractTableModel, private FileListListener {
    Q_OBJECT
public:
    FileListModel(FileList& list, PreviewPass& pass, QObject* parent = nullptr);
    ~FileListModel() override;

    FileList& list() { return list_; }
    const FileList& list() const { return list_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Qt::CheckStateRole on column 0 ticks or unticks a row; a flip runs a pass without
    // re-sorting.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Ticks or unticks the given rows with one pass without re-sorting for all of them, none
    // when no check box changes.
    void setRowsChecked(const QList<int>& rows, bool checked);
    // A click on a column title: the sort column's title flips its direction, another column
    // starts ascending; then a pass with re-sorting. The new-name column does not sort.
    void sortByColumnClick(int column);

    // The rows first..last are on screen: the disk is asked about them (once per pass), and
    // again for the same rows after every pass.
    void checkRowsOnScreen(int first, int last);
    // The disk changed (a run, an undo, or maybe another program): forgets every answer of the
    // disk and asks again about the rows on screen, at once.
    void recheckRowsOnScreen();

    // Dragging rows within one list: the dragged rows travel as their row numbers, tagged with
    // the list they come from, so a drop elsewhere (another list, another program) moves nothing.
    // A drop puts them in front of the row it lands on (`parent`, or `row` between rows; the
    // end when neither names a row) and runs a pass without re-sorting.
    static QString rowsMimeType();
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    // What the list tells, turned into the model's signals.
    void rowsAboutToBeInserted(int first, int last) override;
    void rowsInserted() override;
    void rowsAboutToBeRemoved(int first, int last) override;
    void rowsRemoved() override;
    void listAboutToBeReset() override;
    void listReset() override;
    void rowsAboutToBeRearranged() override;
    void rowsRearranged() override;
    void checkBoxesChanged(int first, int last) override;
    void newNamesChanged(bool resort, bool rearranged) override;
    void sortChanged() override;

    void marksChanged(int first, int last);
    // The rows a drag of this list carries; empty for anything else.
    QList<int> draggedRows(const QMimeData* data) const;

    FileList& list_;
    PreviewPass& pass_;
    int screenFirst_ = 0;
    int screenLast_ = -1;
    // While rows are rearranged: the persistent indexes and the entries they stood on.
    QModelIndexList persistentBefore_;
    std::vector<EntryId> persistentEntries_;
};
