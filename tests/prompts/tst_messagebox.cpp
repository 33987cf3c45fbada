// SPDX-License-Identifier: MIT
// The window's message box: its caption is never cut, and a long failure list in its details is
// one unwrapped line per file in a box wide enough for a path, scrolling.
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

#include "prompts/Prompts.h"
#include "uikit/SharedTexts.h"

namespace {

// Unfolds the details, as a click on "Show Details…" does.
QTextEdit* showDetails(QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) {
        if (box.buttonRole(button) == QMessageBox::ActionRole) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    auto* edit = box.findChild<QTextEdit*>();
    return edit != nullptr && edit->isVisible() ? edit : nullptr;
}

}  // namespace

class TestMessageBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionIsNeverCut_data();
    void captionIsNeverCut();
    void manyFailuresAreOneLineEach();
};

void TestMessageBox::captionIsNeverCut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");
    QTest::addRow("a short message") << QStringLiteral("批量重命名已撤销！") << QString();
    QTest::addRow("a short message with details")
        << QStringLiteral("批量重命名已撤销！") << QStringLiteral("/a: 没有权限");
}

void TestMessageBox::captionIsNeverCut() {
    QFETCH(QString, text);
    QFETCH(QString, details);
    const std::unique_ptr<QMessageBox> box = makeMessageBox(nullptr, text, details);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->windowTitle(), messageCaption());
    // The caption beside a window manager's icon and buttons (openbox: about 100 pixels).
    QVERIFY2(box->width() >= box->fontMetrics().horizontalAdvance(messageCaption()) + 150,
             qPrintable(QString::number(box->width())));
}

void TestMessageBox::manyFailuresAreOneLineEach() {
    QStringList lines;
    for (int i = 1; i <= 40; ++i) {
        lines.append(
            QStringLiteral("/home/用户/图片/2024 夏天/海边度假/IMG_%1 with a long name.jpg: "
                           "只读文件系统")
                .arg(i, 4, 10, QLatin1Char('0')));
    }
    const std::unique_ptr<QMessageBox> box =
        makeMessageBox(nullptr, QStringLiteral("批量重命名已完成，成功 3 个，40 个未能重命名。"),
                       lines.join(u'\n'));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QTextEdit* details = showDetails(*box);
    QVERIFY(details != nullptr);
    QTRY_VERIFY(details->verticalScrollBar()->maximum() > 0);  // scrolls to the 40th line

    // No path is wrapped: one laid-out line per file.
    QCOMPARE(details->document()->lineCount(), 40);
    // Wide enough for a whole line, within the screen.
    const int widest = details->fontMetrics().horizontalAdvance(lines.first());
    QVERIFY2(details->viewport()->width() >= widest,
             qPrintable(QStringLiteral("%1 < %2").arg(details->viewport()->width()).arg(widest)));
    QCOMPARE(details->horizontalScrollBar()->maximum(), 0);
    // More than the few lines of the default box show at once.
    QVERIFY(details->viewport()->height() >= 10 * details->fontMetrics().lineSpacing());
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
