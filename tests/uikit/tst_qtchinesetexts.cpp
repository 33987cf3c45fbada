// SPDX-License-Identifier: MIT
// Qt's own texts in the window come in Chinese once the program has loaded Qt's translation:
// message-box buttons, the choosers' labels and buttons, the fields' context menus.
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "uikit/QtChineseTexts.h"

class TestQtChineseTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void messageBoxButtons_data();
    void messageBoxButtons();
    void folderChooser_data();
    void folderChooser();
    void contextMenu();
    void kindsOfItem();
};

void TestQtChineseTexts::initTestCase() {
    // The English texts first, so that the rows below show a change.
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    QVERIFY2(installQtChineseTexts(*qApp), "qtbase_zh_CN.qm (qt6-translations-l10n) is missing");
}

void TestQtChineseTexts::messageBoxButtons_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");

    QTest::addRow("OK") << int(QMessageBox::Ok) << "确定";
    QTest::addRow("Yes") << int(QMessageBox::Yes) << "是(&Y)";
    QTest::addRow("No") << int(QMessageBox::No) << "否(&N)";
}

void TestQtChineseTexts::messageBoxButtons() {
    QFETCH(int, button);
    QFETCH(QString, text);
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::StandardButton(button));
    QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), text);
}

void TestQtChineseTexts::folderChooser_data() {
    QTest::addColumn<int>("label");
    QTest::addColumn<QString>("text");

    QTest::addRow("look in") << int(QFileDialog::LookIn) << "查找范围：";
    QTest::addRow("folder name") << int(QFileDialog::FileName) << "目录：";
    QTest::addRow("choose") << int(QFileDialog::Accept) << "选择(&C)";
    QTest::addRow("cancel") << int(QFileDialog::Reject) << "取消";
}

void TestQtChineseTexts::folderChooser() {
    QFETCH(int, label);
    QFETCH(QString, text);
    // Qt's own chooser, as the add-folder button opens it.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    QCOMPARE(dialog.labelText(QFileDialog::DialogLabel(label)), text);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("查找目录"));
}

void TestQtChineseTexts::contextMenu() {
    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts.append(action->text().section(u'\t', 0, 0));
        }
    }
    QCOMPARE(texts, (QStringList{"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除",
                                 "全选"}));
}

void TestQtChineseTexts::kindsOfItem() {
    // The choosers' type column; Qt's own translation lacks these.
    const QFileIconProvider kinds;
    QCOMPARE(kinds.type(QFileInfo(QDir::tempPath())), QStringLiteral("文件夹"));
    QCOMPARE(kinds.type(QFileInfo(QStringLiteral("/"))), QStringLiteral("驱动器"));
    // What neither knows stays as it is.
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Elsewhere"),
             QStringLiteral("Elsewhere"));
}

QTEST_MAIN(TestQtChineseTexts)
#include "tst_qtchinesetexts.moc"
