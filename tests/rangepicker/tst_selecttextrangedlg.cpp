// SPDX-License-Identifier: MIT
// The range picker as the user meets it: selecting characters of the sample with the mouse or
// the keyboard, the three check boxes, and what OK and Cancel leave for the caller.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include "rangepicker/CROEdit.h"
#include "rangepicker/CSelectTextRangeDlg.h"

namespace {

// Six characters, so caret positions run from 0 to 6 and the 1-based character numbers in the rows
// from 1 to 6.
const QString sample = QStringLiteral("abcdef");

// Boxes to click, in order.
enum Box : char { First = 'F', Last = 'L', Length = 'N' };

// Finds a child by object name; a missing one ends the whole run with qFatal, so no caller ever
// gets a null pointer.
template <typename T>
T* control(const QWidget& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QLatin1String(name));
    if (!found) {
        qFatal("no control named %s", name);
    }
    return found;
}

// Maps a letter from a row's boxes column to its check box; any letter other than F or L gives the
// length box.
QCheckBox* boxOf(const QWidget& dialog, QChar box) {
    switch (box.unicode()) {
        case First:
            return control<QCheckBox>(dialog, "fromEndFirstCheck");
        case Last:
            return control<QCheckBox>(dialog, "fromEndLastCheck");
        default:
            return control<QCheckBox>(dialog, "firstAndLengthCheck");
    }
}

// Clicks the box's indicator, as a user would.
void clickBox(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    // The indicator's rectangle comes from the box's own style, so the click lands on the square
    // whatever the style.
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

// A point in the sample box where a click puts the caret at `position`.
QPoint pointAt(QLineEdit* edit, int position) {
    const int y = edit->height() / 2;
    int first = -1;
    int last = -1;
    // Every x on the middle row whose caret position is the wanted one is collected; the middle of
    // that run keeps the click off the boundaries between characters.
    for (int x = 0; x < edit->width(); ++x) {
        if (edit->cursorPositionAt(QPoint(x, y)) == position) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    if (first < 0) {
        qFatal("no point for caret position %d", position);
    }
    // For example, if x from 20 to 27 all give position 2, the click goes to x 23.
    return QPoint((first + last) / 2, y);
}

struct OpenPicker {
    explicit OpenPicker(const QString& text = sample) : dialog(text) {}
    CSelectTextRangeDlg dialog;
    // edit and range stay null until open succeeds.
    CROEdit* edit = nullptr;
    QLabel* range = nullptr;

    bool open() {
        dialog.show();
        // Made active so that key clicks and focus changes behave as in a focused window.
        QApplication::setActiveWindow(&dialog);
        if (!QTest::qWaitForWindowActive(&dialog)) {
            return false;
        }
        // Looked up only once the dialog is shown and active.
        edit = control<CROEdit>(dialog, "sampleEdit");
        range = control<QLabel>(dialog, "rangeLabel");
        return true;
    }
};

}  // namespace

class TestSelectTextRangeDlg : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithNothingChosen();
    void selectsWithTheMouse_data();
    void selectsWithTheMouse();
    void selectsWithTheKeyboard_data();
    void selectsWithTheKeyboard();
    void endsWithOkOrCancel_data();
    void endsWithOkOrCancel();
    void countsCodeUnits();
};

void TestSelectTextRangeDlg::opensWithNothingChosen() {
    OpenPicker picker;
    QVERIFY(picker.open());
    QCOMPARE(picker.dialog.windowTitle(), QStringLiteral("批量重命名"));
    QCOMPARE(picker.edit->text(), sample);
    QVERIFY(picker.edit->isReadOnly());
    QVERIFY(!picker.edit->hasSelectedText());
    QCOMPARE(picker.range->text(), QString());
    for (QChar box : {First, Last, Length}) {
        QVERIFY(!boxOf(picker.dialog, box)->isChecked());
    }
    // Typing changes nothing.
    QTest::keyClicks(picker.edit, QStringLiteral("xyz"));
    QCOMPARE(picker.edit->text(), sample);
}

void TestSelectTextRangeDlg::selectsWithTheMouse_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("checked");  // boxes checked at the end
    // Dragging from caret 2 to 5 selects "cde": characters 3 to 5 counted from 1, whichever way
    // the drag goes.
    QTest::addRow("dragging over cde") << 2 << 5 << ""
                                       << "3-5"
                                       << "";
    QTest::addRow("dragging from right to left over cde") << 5 << 2 << ""
                                                          << "3-5"
                                                          << "";
    QTest::addRow("dragging over c") << 2 << 3 << ""
                                     << "3"
                                     << "";
    // With F checked the first character counts from the end: c is 4th from the end of six, so
    // "-4-5".
    QTest::addRow("first from the end") << 2 << 5 << "F"
                                        << "-4-5"
                                        << "F";
    // With L checked, e is 2nd from the end, written after the separating dash as "3--2".
    QTest::addRow("last from the end") << 2 << 5 << "L"
                                       << "3--2"
                                       << "L";
    QTest::addRow("both from the end") << 2 << 5 << "FL"
                                       << "-4--2"
                                       << "FL";
    // Checking the length form after L unchecks L: first 3, length 3.
    QTest::addRow("the length form unchecks the last from the end") << 2 << 5 << "LN"
                                                                    << "3,3"
                                                                    << "N";
    QTest::addRow("the last from the end unchecks the length form") << 2 << 5 << "NL"
                                                                    << "3--2"
                                                                    << "L";
    // The first from the end and the length form can both be checked, giving "-4,3".
    QTest::addRow("the first from the end stays with the length form") << 2 << 5 << "NF"
                                                                       << "-4,3"
                                                                       << "FN";
    // Clicking F twice unchecks it and the plain form returns.
    QTest::addRow("unchecking a box again") << 2 << 5 << "FF"
                                            << "3-5"
                                            << "";
    // A click alone selects nothing and the label stays empty, but in the length form it gives the
    // caret's character and length 0.
    QTest::addRow("a click without a drag selects nothing") << 2 << 2 << ""
                                                            << ""
                                                            << "";
    QTest::addRow("a click in the length form gives length 0") << 2 << 2 << "N"
                                                               << "3,0"
                                                               << "N";
}

void TestSelectTextRangeDlg::selectsWithTheMouse() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, boxes);
    QFETCH(QString, expected);
    QFETCH(QString, checked);
    OpenPicker picker;
    QVERIFY(picker.open());
    const QPoint start = pointAt(picker.edit, from);
    const QPoint end = pointAt(picker.edit, to);
    QTest::mousePress(picker.edit, Qt::LeftButton, {}, start);
    QTest::mouseMove(picker.edit, end);
    QTest::mouseRelease(picker.edit, Qt::LeftButton, {}, end);
    // The selection is the same slice of the sample whichever way the drag ran.
    QCOMPARE(picker.edit->selectedText(), sample.mid(std::min(from, to), std::abs(to - from)));
    for (QChar box : boxes) {
        clickBox(boxOf(picker.dialog, box));
        // The box took the focus, and the sample still shows what was selected.
        QCOMPARE(QApplication::focusWidget(), boxOf(picker.dialog, box));
        QCOMPARE(picker.edit->selectedText(), sample.mid(std::min(from, to), std::abs(to - from)));
    }
    QCOMPARE(picker.range->text(), expected);
    // rangeText, what the caller reads, matches the label.
    QCOMPARE(picker.dialog.rangeText(), expected);
    for (QChar box : {First, Last, Length}) {
        QCOMPARE(boxOf(picker.dialog, box)->isChecked(), checked.contains(box));
    }
}

void TestSelectTextRangeDlg::selectsWithTheKeyboard_data() {
    QTest::addColumn<QString>("boxes");  // clicked before the keys, then the sample is clicked
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("expected");
    // A key and its modifier travel as one int, split again by KeyboardModifierMask when the key
    // is sent.
    const int shift = Qt::ShiftModifier;
    // The click puts the caret at 0, two Right move it to 2, and three Shift+Right select "cde":
    // "3-5".
    QTest::addRow("Shift+Right three times after two Right")
        << ""
        << QList<int>{Qt::Key_Right, Qt::Key_Right, shift | Qt::Key_Right, shift | Qt::Key_Right,
                      shift | Qt::Key_Right}
        << "3-5";
    // End puts the caret at 6; two Shift+Left select "ef", characters 5 and 6.
    QTest::addRow("Shift+Left from the end")
        << "" << QList<int>{Qt::Key_End, shift | Qt::Key_Left, shift | Qt::Key_Left} << "5-6";
    // Shift+End from caret 2 selects "cdef"; with L checked the last, f, is 1st from the end:
    // "3--1".
    QTest::addRow("Shift+End from the third character")
        << "L" << QList<int>{Qt::Key_Right, Qt::Key_Right, shift | Qt::Key_End} << "3--1";
    // End then two Left leave the caret at 4; Shift+Home selects "abcd": with F, a is 6th from the
    // end.
    QTest::addRow("Shift+Home from the fourth character")
        << "F" << QList<int>{Qt::Key_End, Qt::Key_Left, Qt::Key_Left, shift | Qt::Key_Home}
        << "-6-4";
    // Left after a selection drops it, leaving the label empty.
    QTest::addRow("Left ends a selection")
        << "" << QList<int>{shift | Qt::Key_Right, Qt::Key_Left} << "";
    // In the length form a bare caret at 6 is read as character 7, length 0.
    QTest::addRow("a caret move in the length form") << "N" << QList<int>{Qt::Key_End} << "7,0";
    QTest::addRow("Home in the length form")
        << "N" << QList<int>{Qt::Key_End, Qt::Key_Home} << "1,0";
}

void TestSelectTextRangeDlg::selectsWithTheKeyboard() {
    QFETCH(QString, boxes);
    QFETCH(QList<int>, keys);
    QFETCH(QString, expected);
    OpenPicker picker;
    QVERIFY(picker.open());
    for (QChar box : boxes) {
        clickBox(boxOf(picker.dialog, box));
    }
    // The boxes took the focus, so a click at position 0 gives it back to the sample and sets the
    // caret at its start.
    QTest::mouseClick(picker.edit, Qt::LeftButton, {}, pointAt(picker.edit, 0));
    QCOMPARE(QApplication::focusWidget(), picker.edit);
    for (int key : keys) {
        QTest::keyClick(picker.edit, Qt::Key(key & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    }
    QCOMPARE(picker.range->text(), expected);
    QCOMPARE(picker.dialog.rangeText(), expected);
}

void TestSelectTextRangeDlg::endsWithOkOrCancel_data() {
    QTest::addColumn<bool>("select");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("range");
    QTest::addRow("OK after a selection")
        << true << QByteArray("okButton") << int(QDialog::Accepted) << "3-5";
    QTest::addRow("OK without a selection")
        << false << QByteArray("okButton") << int(QDialog::Accepted) << "";
    QTest::addRow("Cancel after a selection")
        << true << QByteArray("cancelButton") << int(QDialog::Rejected) << "3-5";
}

void TestSelectTextRangeDlg::endsWithOkOrCancel() {
    QFETCH(bool, select);
    QFETCH(QByteArray, button);
    QFETCH(int, result);
    QFETCH(QString, range);
    OpenPicker picker;
    QVERIFY(picker.open());
    if (select) {
        // Selects caret 2 to 5, "cde", without the mouse.
        picker.edit->setSelection(2, 3);
    }
    QTest::mouseClick(control<QPushButton>(picker.dialog, button.constData()), Qt::LeftButton);
    // Both buttons close the dialog; the row's result tells them apart.
    QVERIFY(!picker.dialog.isVisible());
    QCOMPARE(picker.dialog.result(), result);
    // Even after Cancel rangeText still gives the chosen range.
    QCOMPARE(picker.dialog.rangeText(), range);
}

void TestSelectTextRangeDlg::countsCodeUnits() {
    // The emoji is two positions, as in the masks: "abc" after it is 3-5.
    OpenPicker picker(QStringLiteral("😀abc"));
    QVERIFY(picker.open());
    // One Right steps over both code units of the emoji, from 0 to 2; Shift+End then selects units
    // 2 to 4.
    QTest::keyClick(picker.edit, Qt::Key_Right);
    QTest::keyClick(picker.edit, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(picker.edit->selectedText(), QStringLiteral("abc"));
    QCOMPARE(picker.range->text(), QStringLiteral("3-5"));
}

QTEST_MAIN(TestSelectTextRangeDlg)
#include "tst_selecttextrangedlg.moc"
