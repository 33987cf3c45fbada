// SPDX-License-Identifier: MIT
#include "prompts/Prompts.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTextEdit>
#include <algorithm>

#include "uikit/SharedTexts.h"

namespace {

// Room that a window manager takes in the title bar beside the caption: the window's icon and
// its buttons.
constexpr int titleBarButtonsWidth = 160;
// The details show this many lines at most before they scroll.
constexpr int detailLinesShown = 15;

// The widest a message box gets: QMessageBox keeps itself to the screen's width less 480 pixels
// (at most 1000), or the whole width of a small screen; its frame and margins come off that.
int widestDetails(const QWidget& box) {
    const QScreen* screen =
        box.screen() != nullptr ? box.screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 1024;
    const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    return boxLimit - 60;
}

// One line per file, never wrapped: as wide as the longest line allows, as high as
// detailLinesShown lines, scrolling in both directions beyond that.
void fitDetails(QMessageBox& box, const QString& details) {
    auto* edit = box.findChild<QTextEdit*>();
    if (edit == nullptr) {
        return;
    }
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QFontMetrics metrics(edit->font());
    const QStringList lines = details.split(u'\n');
    int widest = 0;
    for (const QString& line : lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const int frame = 2 * edit->frameWidth() + 2 * int(edit->document()->documentMargin());
    const int scrollBar = edit->verticalScrollBar()->sizeHint().width();
    edit->setMinimumWidth(std::min(widest + frame + scrollBar, widestDetails(box)));
    const int shown = std::min(int(lines.size()), detailLinesShown);
    const int height =
        shown * metrics.lineSpacing() + frame + edit->horizontalScrollBar()->sizeHint().height();
    edit->setFixedHeight(std::max(height, 100));
}

// A box at least as wide as its caption with the window manager's buttons beside it, so that
// the caption is not cut.
void fitCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + titleBarButtonsWidth;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& text,
                                            const QString& details) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, messageCaption(), text,
                                             QMessageBox::Ok, parent);
    if (!details.isEmpty()) {
        box->setDetailedText(details);
        fitDetails(*box, details);
    }
    fitCaption(*box);
    return box;
}

void MessageBoxPrompts::message(QWidget* parent, const QString& text, const QString& details) {
    makeMessageBox(parent, text, details)->exec();
}

bool MessageBoxPrompts::ask(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::NoIcon, messageCaption(), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    fitCaption(box);
    return box.exec() == QMessageBox::Yes;
}
