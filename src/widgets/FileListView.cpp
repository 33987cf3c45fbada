// SPDX-License-Identifier: MIT
#include "widgets/FileListView.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace {

// Where the row's picture stands against the mouse: 2 pixels right of it and 6 below.
const QPoint dragHotSpot(-2, -6);

// A pointing hand, drawn in the lower right quarter of its picture: a drag cursor made from a
// picture has its hot spot in the middle, which is where the finger tip is.
QPixmap handPointer() {
    constexpr int size = 24;
    QPixmap picture(2 * size, 2 * size);
    picture.fill(Qt::transparent);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(0, 0, 5, 14), 2.5, 2.5);  // the pointing finger
    hand.addRoundedRect(QRectF(4, 7, 5, 9), 2.5, 2.5);   // three folded fingers
    hand.addRoundedRect(QRectF(8, 8, 5, 9), 2.5, 2.5);
    hand.addRoundedRect(QRectF(12, 9, 5, 9), 2.5, 2.5);
    hand.addRoundedRect(QRectF(0, 10, 17, 12), 4, 4);  // the palm
    QPainterPath thumb;
    thumb.moveTo(1, 13);
    thumb.lineTo(-5, 9);
    thumb.quadTo(-7, 11, -5, 13);
    thumb.lineTo(1, 20);
    thumb.closeSubpath();
    hand = hand.united(thumb).simplified();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(size - 2.5, size);
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(Qt::white);
    painter.drawPath(hand);
    return picture;
}

}  // namespace

FileListView::FileListView(QWidget* parent) : QTableView(parent) {}

void FileListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragStartRow_ = rowAt(event->position().toPoint().y());
    }
    QTableView::mousePressEvent(event);
}

QRect FileListView::rowRect(int row) const {
    if (model() == nullptr || row < 0 || row >= model()->rowCount()) {
        return {};
    }
    return QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
}

QDrag* FileListView::createRowDrag(int startRow) {
    const QModelIndexList rows = selectionModel()->selectedRows();
    QMimeData* data = model()->mimeData(rows);
    if (data == nullptr) {
        return nullptr;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QRect picture = rowRect(startRow).intersected(viewport()->rect());
    if (!picture.isEmpty()) {
        drag->setPixmap(viewport()->grab(picture));
        drag->setHotSpot(dragHotSpot);
    }
    drag->setDragCursor(handPointer(), Qt::MoveAction);
    return drag;
}

void FileListView::startDrag(Qt::DropActions) {
    const int startRow = dragStartRow_ >= 0 ? dragStartRow_ : currentIndex().row();
    if (QDrag* drag = createRowDrag(startRow)) {
        // The drop has moved the rows already; unlike the default there is nothing to remove.
        drag->exec(Qt::MoveAction, Qt::MoveAction);
    }
    setDropRow(-1);
}

bool FileListView::carriesOwnRows(const QMimeData* data) const {
    return model() != nullptr && model()->canDropMimeData(data, Qt::MoveAction, -1, -1, {});
}

void FileListView::dragEnterEvent(QDragEnterEvent* event) {
    if (carriesOwnRows(event->mimeData())) {
        setState(DraggingState);
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void FileListView::dragMoveEvent(QDragMoveEvent* event) {
    if (!carriesOwnRows(event->mimeData())) {
        setDropRow(-1);
        if (event->mimeData()->hasUrls()) {
            event->acceptProposedAction();
        } else {
            event->ignore();
        }
        return;
    }
    // The default keeps scrolling near the edges; its idea of where a drop may land is not
    // ours (any row, also a selected one, takes the rows in front of it).
    QTableView::dragMoveEvent(event);
    // The row at the mouse's height, also right of the last column.
    setDropRow(rowAt(event->position().toPoint().y()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void FileListView::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropRow(-1);
    QTableView::dragLeaveEvent(event);
}

void FileListView::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (carriesOwnRows(data)) {
        const int row = rowAt(event->position().toPoint().y());
        setDropRow(-1);
        stopAutoScroll();
        setState(NoState);
        const QModelIndex target = row >= 0 ? model()->index(row, 0) : QModelIndex();
        if (model()->dropMimeData(data, Qt::MoveAction, -1, -1, target)) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        }
        return;
    }
    if (data->hasUrls()) {
        event->acceptProposedAction();
        Q_EMIT filesDropped(data->urls());
        return;
    }
    event->ignore();
}

void FileListView::setDropRow(int row) {
    if (row == dropRow_) {
        return;
    }
    viewport()->update(rowRect(dropRow_));
    dropRow_ = row;
    viewport()->update(rowRect(dropRow_));
}

void FileListView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    const QRect target = rowRect(dropRow_);
    if (target.isEmpty()) {
        return;
    }
    QPainter painter(viewport());
    QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    highlight.setAlpha(110);
    painter.fillRect(target, highlight);
}

void FileListView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    reportRowsOnScreen();
}

void FileListView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    reportRowsOnScreen();
}

void FileListView::reportRowsOnScreen() {
    // Rows have one height, so the rows that fit follow from the top one; counted past the end
    // of a short list, rows added later are on screen from the start.
    const int height = std::max(1, verticalHeader()->defaultSectionSize());
    const int first = std::max(0, rowAt(0));
    const int last = first + viewport()->height() / height + 1;
    if (first != screenFirst_ || last != screenLast_) {
        screenFirst_ = first;
        screenLast_ = last;
        Q_EMIT rowsOnScreenChanged(first, last);
    }
}

bool FileListView::isTextCut(const QModelIndex& index, const QString& text) const {
    // Where the style puts the text of this cell, as the delegate draws it: after the check box
    // in the first column, within the text margins.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.index = index;
    option.text = text;
    option.features |= QStyleOptionViewItem::HasDisplay;
    if (index.data(Qt::CheckStateRole).isValid()) {
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
    }
    const QRect textRect = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this) + 1;
    return option.fontMetrics.horizontalAdvance(text) > textRect.width() - 2 * margin;
}

QString FileListView::cellToolTip(const QModelIndex& index) const {
    if (!index.isValid()) {
        return {};
    }
    QStringList lines;
    if (const QString own = index.data(Qt::ToolTipRole).toString(); !own.isEmpty()) {
        lines.append(own);
    }
    if (const QString text = index.data(Qt::DisplayRole).toString();
        !text.isEmpty() && isTextCut(index, text)) {
        lines.append(text);
    }
    return lines.join(u'\n');
}

bool FileListView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QTableView::viewportEvent(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString tip = cellToolTip(index);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
    }
    return true;
}
