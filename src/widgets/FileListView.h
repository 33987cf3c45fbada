// SPDX-License-Identifier: MIT
// The file list's view: a table over FileListModel in which the selected rows are moved by
// dragging them within the list, and onto which a file manager can drop files.
//
// A drag carries the model's own row data, shows the picture of the row where it began and the
// hand pointer over the list (elsewhere nothing accepts it, so the pointer is the no-entry
// sign), and highlights the whole row under the mouse as the drop target. The drop itself is
// the model's dropMimeData. Dropped file URLs are handed on through filesDropped.
//
// The rows that fit on screen, from the top one shown, are told through rowsOnScreenChanged
// whenever scrolling or resizing changes them, so that work per row is done for those alone.
//
// A cell whose text is cut off shows its whole text as its tooltip, after the model's own
// tooltip (a new name's problem) where it has one.
#pragma once

#include <QList>
#include <QTableView>
#include <QUrl>

class QDrag;

class FileListView final : public QTableView {
    Q_OBJECT
public:
    explicit FileListView(QWidget* parent = nullptr);

    // The row highlighted as the drop target while rows are dragged over the list, or -1.
    int dropTargetRow() const { return dropRow_; }
    // The drag of the selected rows with the picture of `startRow`; nullptr when nothing is
    // selected. The caller runs or deletes it.
    QDrag* createRowDrag(int startRow);
    // The tooltip of the cell at `index`: the model's tooltip, then the cell's whole text on a
    // line of its own when the column is too narrow for it; empty when there is neither.
    QString cellToolTip(const QModelIndex& index) const;

Q_SIGNALS:
    // URLs dropped onto the list from outside it, in the order given.
    void filesDropped(const QList<QUrl>& urls);
    // The rows first..last fit on screen now (last may lie past the end of the list).
    void rowsOnScreenChanged(int first, int last);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    bool carriesOwnRows(const QMimeData* data) const;
    // Whether the cell shows its text cut off (with an ellipsis).
    bool isTextCut(const QModelIndex& index, const QString& text) const;
    QRect rowRect(int row) const;
    void setDropRow(int row);
    void reportRowsOnScreen();

    int dragStartRow_ = -1;
    int dropRow_ = -1;
    int screenFirst_ = 0;
    int screenLast_ = -1;
};
