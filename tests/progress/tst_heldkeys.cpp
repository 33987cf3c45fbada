// SPDX-License-Identifier: MIT
// Keys typed while a progress window shows reach the field afterwards, in the order typed: plain
// keys and what an input method (fcitx5, IBus) commits alike.
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "progress/HeldKeys.h"

namespace {

// A Chinese word committed by an input method, as fcitx5 and IBus hand it to the field.
void commit(QWidget* field, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

}  // namespace

class TestHeldKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedTextKeepsItsOrder_data();
    void typedTextKeepsItsOrder();
};

void TestHeldKeys::typedTextKeepsItsOrder_data() {
    QTest::addColumn<QStringList>("typed");  // "k:" plain keys, "i:" an input method's commit
    QTest::addColumn<QString>("shown");

    QTest::addRow("plain keys") << QStringList{"k:ab", "k:c"} << "abc";
    QTest::addRow("a Chinese word between plain keys")
        << QStringList{"k:IMG_", "i:照片", "k:_1"} << "IMG_照片_1";
    QTest::addRow("two words committed one after the other")
        << QStringList{"i:北京", "k:-", "i:上海"} << "北京-上海";
}

void TestHeldKeys::typedTextKeepsItsOrder() {
    QFETCH(QStringList, typed);
    QFETCH(QString, shown);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    field->setAttribute(Qt::WA_InputMethodEnabled);
    layout->addWidget(field);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());

    auto held = std::make_unique<HeldKeys>(&window);
    for (const QString& piece : typed) {
        if (piece.startsWith("k:")) {
            QTest::keyClicks(field, piece.mid(2));
        } else {
            commit(field, piece.mid(2));
        }
    }
    QCOMPARE(field->text(), QString());  // nothing lands while the work runs

    held.reset();
    QTRY_COMPARE(field->text(), shown);
}

QTEST_MAIN(TestHeldKeys)
#include "tst_heldkeys.moc"
