// SPDX-License-Identifier: MIT
// The rule controls react at once: placeholder buttons, the counter arrows and fields, the
// find and replace fields, and the check boxes of the rules and of the list.
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "DialogTestKit.h"
#include "disks/RenameProblem.h"
#include "support/TestSupport.h"
#include "widgets/CounterArrows.h"

using namespace dialogtest;

namespace {

// Clicks a button as the user does: the press is seen before the focus moves.
void click(QWidget* widget, QPoint at = {}) {
    // A default QPoint is the null point (0, 0), so a caller cannot aim at the top-left pixel: an
    // explicit (0, 0) also lands on the widget's centre.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// Opens a window over real files named `names` (each given an extension of .txt).
struct FilesWindow {
    // Declared before `window`, so it is built first and destroyed last, and the files stay on
    // disk for as long as the window lists them.
    QTemporaryDir dir;
    Window window;

    // Writes every file first and then hands all the paths to the list in one addFileEntries call,
    // in the order of `names`: {"a", "b"} gives dir/a.txt then dir/b.txt.
    explicit FilesWindow(const QStringList& names) {
        QStringList paths;
        for (const QString& name : names) {
            const QString path = dir.filePath(name + ".txt");
            testsupport::writeFile(path);
            paths.append(path);
        }
        window.dialog->fileList().addFileEntries(paths);
    }
};

}  // namespace

// QtTest runs initTestCase once before every test and init before each test function, so each test
// starts from cleared settings.
class TestControlEvents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { useTestSettings(); }
    void init() { clearSettings(); }

    void placeholderButtonsInsertAtTheRememberedPlace_data();
    void placeholderButtonsInsertAtTheRememberedPlace();
    void extensionButtonsInsertAtTheExtensionCaret();
    void typingAMaskShowsTheNewNamesAtOnce();
    void clearMarkerGoesOnlyIntoAnEmptyReplaceField();
    void counterArrowsStepAndWrap_data();
    void counterArrowsStepAndWrap();
    void counterFieldsAreReadAsTheyAreTyped_data();
    void counterFieldsAreReadAsTheyAreTyped();
    void listCheckBoxKeepsTheOrderAndRuleCheckBoxResorts();
    void caseAndDigitListsApplyAtOnce();
    void spaceFlipsTheSelectedRowsToTheFocusedRowsOpposite();
    void aRenameThatWouldFailIsRedWithItsReason();
    void theDiskIsAskedAboutTheRowsOnScreen();
};

// Each row types `mask`, moves the caret with `keys`, may swap in `shorterMask`, then clicks the
// buttons. `caret` is where the name-mask caret must end, capped at the result's length by the
// test.
void TestControlEvents::placeholderButtonsInsertAtTheRememberedPlace_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QList<int>>("keys");      // pressed in the name-mask field before the buttons
    QTest::addColumn<QString>("shorterMask");  // set afterwards without the user, if not empty
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("caret");

    // End then Left leaves the caret at 1. Both inserts go to 1, so the later <C> lands before the
    // earlier <N>, and the caret stays at 1.
    QTest::addRow("caret between a and b, then <N> and <C>")
        << "ab" << QList<int>{Qt::Key_End, Qt::Key_Left} << ""
        << QStringList{"insertNameButton", "insertCounterButton"} << "a<C><N>b" << 1;
    // End remembers place 6. The mask then shrinks to "ab" (length 2), so <N> is appended, giving
    // "ab<N>". The expected caret becomes min(6, 5) = 5, the end of the result.
    QTest::addRow("a remembered place beyond a shorter mask appends")
        << "abcdef" << QList<int>{Qt::Key_End} << "ab" << QStringList{"insertNameButton"} << "ab<N>"
        << 6;
    // Home and Right put the caret at 1. Three Shift+Right select "bcd" and end at 4. The date
    // goes in at 4, after the selection rather than over it, and the selection is cleared.
    QTest::addRow("a selection of characters 2 to 4 inserts after it")
        << "abcdef"
        << QList<int>{Qt::Key_Home, Qt::Key_Right, (Qt::SHIFT | Qt::Key_Right).toCombined(),
                      (Qt::SHIFT | Qt::Key_Right).toCombined(),
                      (Qt::SHIFT | Qt::Key_Right).toCombined()}
        << "" << QStringList{"insertDateButton"} << "abcd<YMD>ef" << 4;
    QTest::addRow("time at the start") << "x" << QList<int>{Qt::Key_Home} << ""
                                       << QStringList{"insertTimeButton"} << "<hms>x" << 0;
}

void TestControlEvents::placeholderButtonsInsertAtTheRememberedPlace() {
    QFETCH(QString, mask);
    QFETCH(QList<int>, keys);
    QFETCH(QString, shorterMask);
    QFETCH(QStringList, buttons);
    QFETCH(QString, result);
    QFETCH(int, caret);

    FilesWindow files({"photo"});
    Window& window = files.window;
    QVERIFY(window.open());
    auto* nameMask = window.find<QComboBox>("nameMaskCombo");
    QLineEdit* edit = nameMask->lineEdit();
    // Selects the field's current text so that the typed mask replaces it instead of joining it.
    edit->selectAll();
    QTest::keyClicks(nameMask, mask);
    for (int key : keys) {
        // Entries built with toCombined() hold the modifier bits in the same int, so the masks
        // split them back into a key and its modifiers.
        QTest::keyClick(nameMask, Qt::Key(key & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    }
    if (!shorterMask.isEmpty()) {
        // Set by code rather than typed, so the place remembered from the keys can lie beyond the
        // new text.
        edit->setText(shorterMask);
    }
    for (const QString& name : buttons) {
        // Clicked with the mouse through click(), so the button sees the press while the mask
        // field still has the focus.
        click(window.dialog->findChild<QPushButton*>(name));
    }
    QCOMPARE(nameMask->currentText(), result);
    QCOMPARE(window.dialog->rules().namePat, result);
    // The cap covers rows whose remembered place lies past the final text, as in the shorter-mask
    // row: min(6, 5) = 5.
    QCOMPARE(edit->cursorPosition(), std::min<int>(caret, result.size()));
    QVERIFY(!edit->hasSelectedText());
    // The preview follows at once.
    QCOMPARE(window.newNames().size(), 1);
    // Every result contains a placeholder the original name lacks, so an unchanged "photo.txt"
    // would mean the preview did not follow the click.
    QVERIFY(window.newNames().constFirst() != QStringLiteral("photo.txt"));
}

void TestControlEvents::extensionButtonsInsertAtTheExtensionCaret() {
    FilesWindow files({"a"});
    Window& window = files.window;
    QVERIFY(window.open());
    auto* ext = window.find<QLineEdit>("extMaskEdit");
    ext->setFocus();
    // Home puts the extension caret at 0, before the field's starting text, which the result shows
    // to be <E>.
    QTest::keyClick(ext, Qt::Key_Home);
    click(window.find<QPushButton>("insertExtCounterButton"));
    QCOMPARE(ext->text(), QStringLiteral("<C><E>"));
    // The caret stays before the inserted text: a second press goes to the same place.
    click(window.find<QPushButton>("insertExtButton"));
    QCOMPARE(ext->text(), QStringLiteral("<E><C><E>"));
    // For a.txt the extension mask <E><C><E> gives txt, then counter 1, then txt, so "txt1txt".
    // The base name stays "a" under the default name mask.
    QCOMPARE(window.newNames(), QStringList{"a.txt1txt"});
}

void TestControlEvents::typingAMaskShowsTheNewNamesAtOnce() {
    FilesWindow files({"a", "b"});
    Window& window = files.window;
    QVERIFY(window.open());
    auto* nameMask = window.find<QComboBox>("nameMaskCombo");
    nameMask->lineEdit()->selectAll();
    // With the counter in the mask, files a and b get 1 and 2 in list order.
    QTest::keyClicks(nameMask, "IMG_<C>");
    QCOMPARE(window.newNames(), (QStringList{"IMG_1.txt", "IMG_2.txt"}));
    auto* ext = window.find<QLineEdit>("extMaskEdit");
    ext->selectAll();
    QTest::keyClicks(ext, "jpg");
    QCOMPARE(window.newNames(), (QStringList{"IMG_1.jpg", "IMG_2.jpg"}));
    // A mask chosen from the field's list counts too.
    nameMask->addItem("<N>_x");
    nameMask->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only for the user's choice, so the
    // test emits it to act as that choice.
    Q_EMIT nameMask->activated(0);
    QCOMPARE(window.newNames(), (QStringList{"a_x.jpg", "b_x.jpg"}));
}

void TestControlEvents::clearMarkerGoesOnlyIntoAnEmptyReplaceField() {
    FilesWindow files({"abc"});
    Window& window = files.window;
    QVERIFY(window.open());
    auto* find = window.find<QComboBox>("findCombo");
    auto* replace = window.find<QComboBox>("replaceCombo");
    // Typing into find while replace is empty fills replace with the marker text, and the marker
    // removes the match: "abc" without "b" gives "ac.txt".
    QTest::keyClicks(find, "b");
    QCOMPARE(replace->currentText(), QStringLiteral("<清除>"));
    QCOMPARE(window.newNames(), QStringList{"ac.txt"});
    replace->lineEdit()->selectAll();
    QTest::keyClicks(replace, "X");
    // Find becomes "bc". Replace now holds the user's "X", so the marker is not put back, and
    // "abc" becomes "aX".
    QTest::keyClicks(find, "c");
    QCOMPARE(replace->currentText(), QStringLiteral("X"));
    QCOMPARE(window.newNames(), QStringList{"aX.txt"});
}

// `steps` is read one character at a time. The wrap rows show the counter fields step across the
// int range: 2147483647 + 1 shows -2147483648, and -2147483648 - 1 shows 2147483647.
void TestControlEvents::counterArrowsStepAndWrap_data() {
    QTest::addColumn<QString>("arrows");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("steps");  // u: upper arrow, d: lower, U/D: Up/Down keys
    QTest::addColumn<QString>("shown");

    QTest::addRow("upper arrow at 1") << "counterStartArrows"
                                      << "counterStartEdit" << 1 << "u"
                                      << "2";
    // Two steps down from 1 go through 0 to -1, so negative counts are allowed.
    QTest::addRow("lower arrow at 1, twice") << "counterStartArrows"
                                             << "counterStartEdit" << 1 << "dd"
                                             << "-1";
    QTest::addRow("upper arrow at the largest number wraps")
        << "counterStartArrows"
        << "counterStartEdit" << 2147483647 << "u"
        << "-2147483648";
    QTest::addRow("lower arrow at the smallest number wraps")
        << "counterStepArrows"
        << "counterStepEdit" << int(-2147483648LL) << "d"
        << "2147483647";
    // U, U, D from 1: 2, 3, then back to 2.
    QTest::addRow("Up and Down keys") << "counterStepArrows"
                                      << "counterStepEdit" << 1 << "UUD"
                                      << "2";
}

void TestControlEvents::counterArrowsStepAndWrap() {
    QFETCH(QString, arrows);
    QFETCH(QString, field);
    QFETCH(int, start);
    QFETCH(QString, steps);
    QFETCH(QString, shown);

    Window window;
    QVERIFY(window.open());
    auto* edit = window.dialog->findChild<QLineEdit*>(field);
    auto* control = window.dialog->findChild<CounterArrows*>(arrows);
    edit->setText(QString::number(start));
    for (QChar step : steps) {
        if (step == u'u') {
            // y = 1 hits the top edge, the upper arrow, and height - 2 hits the bottom edge, the
            // lower one. x is the middle, so the click lands inside the control.
            click(control, QPoint(control->width() / 2, 1));
        } else if (step == u'd') {
            click(control, QPoint(control->width() / 2, control->height() - 2));
        } else {
            QTest::keyClick(control, step == u'U' ? Qt::Key_Up : Qt::Key_Down);
        }
    }
    QCOMPARE(edit->text(), shown);
    // Neither stepping nor wrapping may raise a prompt.
    QVERIFY(window.prompts.messages.isEmpty());
}

void TestControlEvents::counterFieldsAreReadAsTheyAreTyped_data() {
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");

    // The field starts as "12". A letter typed after the number is dropped without a message, and
    // the same letter in front is refused with the prompt text shown.
    QTest::addRow("a letter after the number disappears silently") << 2 << "a"
                                                                   << "12" << QStringList{};
    QTest::addRow("a letter in front of the number is refused")
        << 0 << "a"
        << "12" << QStringList{"请输入一个整数。"};
    QTest::addRow("a digit is taken") << 2 << "3"
                                      << "123" << QStringList{};
}

void TestControlEvents::counterFieldsAreReadAsTheyAreTyped() {
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);

    FilesWindow files({"a"});
    Window& window = files.window;
    QVERIFY(window.open());
    // With the mask <C> alone, the new name is the counter start itself, so the preview is `shown`
    // + ".txt", such as "12.txt".
    window.find<QComboBox>("nameMaskCombo")->lineEdit()->setText("<C>");
    auto* start = window.find<QLineEdit>("counterStartEdit");
    start->setText("12");
    // Drops any prompts raised while the test set up the field, so only those from the typed key
    // are compared.
    window.prompts.messages.clear();
    start->setFocus();
    start->setCursorPosition(caret);
    QTest::keyClicks(start, typed);
    QCOMPARE(start->text(), shown);
    QCOMPARE(window.prompts.messages, messages);
    QCOMPARE(window.newNames(), QStringList{shown + ".txt"});
}

void TestControlEvents::listCheckBoxKeepsTheOrderAndRuleCheckBoxResorts() {
    FilesWindow files({"a", "b", "c"});
    Window& window = files.window;
    QVERIFY(window.open());
    auto* nameMask = window.find<QComboBox>("nameMaskCombo");
    nameMask->lineEdit()->selectAll();
    QTest::keyClicks(nameMask, "<N><C>");
    QCOMPARE(window.newNames(), (QStringList{"a1.txt", "b2.txt", "c3.txt"}));

    // Untick the first row by its box: the rows stay, the counter skips it.
    auto* view = window.find<QTableView>("fileList");
    const QRect cell = view->visualRect(view->model()->index(0, 0));
    const int indicator = view->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    // Aims at the check indicator inside cell (0, 0): a few pixels in from the cell's left edge
    // plus half the indicator's width, at the cell's middle height.
    click(view->viewport(), QPoint(cell.left() + 3 + indicator / 2, cell.center().y()));
    FileList& list = window.dialog->fileList();
    QCOMPARE(list.isRowChecked(0), false);
    QCOMPARE(list.RowKey(0), files.dir.filePath("a.txt"));
    // Row a stays first and unticked, so counting starts at b: a.txt, b1.txt, c2.txt.
    QCOMPARE(window.newNames(), (QStringList{"a.txt", "b1.txt", "c2.txt"}));

    // A rule check box re-sorts: unticked rows go last.
    click(window.find<QCheckBox>("matchCaseCheck"));
    QCOMPARE(list.RowKey(2), files.dir.filePath("a.txt"));
    QCOMPARE(window.newNames(), (QStringList{"b1.txt", "c2.txt", "a.txt"}));
}

void TestControlEvents::caseAndDigitListsApplyAtOnce() {
    FilesWindow files({"photo one"});
    Window& window = files.window;
    QVERIFY(window.open());
    window.find<QComboBox>("nameMaskCombo")->lineEdit()->setText("<N>_<C>");
    // Index 2 of the length list gives a counter of 3 digits (001), as counterLen == 3 confirms.
    window.find<QComboBox>("counterLenCombo")->setCurrentIndex(2);
    QCOMPARE(window.newNames(), QStringList{"photo one_001.txt"});
    window.find<QComboBox>("caseCombo")->setCurrentIndex(4);
    // Each word upper leaves the extension as its mask made it.
    QCOMPARE(window.newNames(), QStringList{"Photo One_001.txt"});
    QCOMPARE(window.dialog->rules().counterLen, 3);
    // The two extension-only modes come after the five, and leave the base name alone.
    auto* caseCombo = window.find<QComboBox>("caseCombo");
    QCOMPARE(caseCombo->itemText(5), QStringLiteral("扩展名小写"));
    QCOMPARE(caseCombo->itemText(6), QStringLiteral("扩展名大写"));
    // Index 6 is the second extension-only mode. It upper-cases just the extension: photo
    // one_001.TXT.
    caseCombo->setCurrentIndex(6);
    QCOMPARE(window.newNames(), QStringList{"photo one_001.TXT"});
    QCOMPARE(window.dialog->rules().wordCase, WordCase::ExtensionUpper);
}

void TestControlEvents::spaceFlipsTheSelectedRowsToTheFocusedRowsOpposite() {
    FilesWindow files({"a", "b", "c", "d"});
    Window& window = files.window;
    QVERIFY(window.open());
    auto* nameMask = window.find<QComboBox>("nameMaskCombo");
    nameMask->lineEdit()->selectAll();
    QTest::keyClicks(nameMask, "<N><C>");
    QCOMPARE(window.newNames(), (QStringList{"a1.txt", "b2.txt", "c3.txt", "d4.txt"}));
    auto* view = window.find<QTableView>("fileList");
    view->setFocus();
    // Selects the rows from `from` to `to` with the keyboard, the focus ending on `to`.
    const auto select = [&](int from, int to) {
        view->setCurrentIndex(view->model()->index(from, 0));
        for (int row = from; row != to; row += to > from ? 1 : -1) {
            QTest::keyClick(view, to > from ? Qt::Key_Down : Qt::Key_Up, Qt::ShiftModifier);
        }
    };

    // One row alone flips as ever.
    select(1, 1);
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(window.newNames(), (QStringList{"a1.txt", "b.txt", "c2.txt", "d3.txt"}));

    // The focused row c is ticked: all selected rows are unticked, b stays unticked.
    select(0, 2);
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(window.newNames(), (QStringList{"a.txt", "b.txt", "c.txt", "d1.txt"}));

    // The focused row b is unticked: all selected rows are ticked, d stays ticked.
    select(3, 1);
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(window.newNames(), (QStringList{"a.txt", "b1.txt", "c2.txt", "d3.txt"}));
}

void TestControlEvents::aRenameThatWouldFailIsRedWithItsReason() {
    FilesWindow files({"a", "b"});
    Window& window = files.window;
    QVERIFY(window.open());
    auto* nameMask = window.find<QComboBox>("nameMaskCombo");
    nameMask->lineEdit()->selectAll();
    QTest::keyClicks(nameMask, "x");
    // Both rows map to "x.txt", a clash inside the list.
    QCOMPARE(window.newNames(), (QStringList{"x.txt", "x.txt"}));
    auto* view = window.find<QTableView>("fileList");
    const QModelIndex marked = view->model()->index(1, NewNameColumn);
    QCOMPARE(marked.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(marked.data(Qt::ToolTipRole).toString(), problemText(RenameProblem::SameNewName));
    // Only the second of two equal names is marked. The first row has no colour and no tooltip.
    const QModelIndex first = view->model()->index(0, NewNameColumn);
    QVERIFY(!first.data(Qt::ForegroundRole).isValid());
    QVERIFY(!first.data(Qt::ToolTipRole).isValid());
}

void TestControlEvents::theDiskIsAskedAboutTheRowsOnScreen() {
    // Sixty rows, each renamed to a name that a file outside the list holds: the rows on screen
    // are red from the first paint, and rows scrolled to are asked about when they show.
    QStringList names;
    for (int i = 0; i < 60; ++i) {
        // Two-digit, zero-padded names f00 to f59, so the name sort matches the row numbers.
        names.append(QStringLiteral("f%1").arg(i, 2, 10, QChar(u'0')));
    }
    FilesWindow files(names);
    for (const QString& name : names) {
        // Each target name, new_fNN.txt, is taken by a file on disk that is not in the list.
        QVERIFY(testsupport::writeFile(files.dir.filePath("new_" + name + ".txt")));
    }
    Window& window = files.window;
    QVERIFY(window.open());
    auto* nameMask = window.find<QComboBox>("nameMaskCombo");
    nameMask->lineEdit()->selectAll();
    QTest::keyClicks(nameMask, "new_<N>");
    auto* view = window.find<QTableView>("fileList");
    const auto isRed = [view](int row) {
        return view->model()->index(row, NewNameColumn).data(Qt::ForegroundRole).isValid();
    };
    // The row under the viewport's bottom pixel is the last one on screen. The next line requires
    // the screen to hold several rows but not rows 58 and 59.
    const int lastShown = view->rowAt(view->viewport()->height() - 1);
    QVERIFY(lastShown > 0 && lastShown < 58);
    QVERIFY(isRed(0));
    QVERIFY(isRed(lastShown));
    QCOMPARE(view->model()->index(0, NewNameColumn).data(Qt::ToolTipRole).toString(),
             problemText(RenameProblem::TargetExists));
    // Row 59 is off screen and so not yet asked about. QTRY then waits for the check that showing
    // it starts.
    QVERIFY(!isRed(59));
    view->scrollToBottom();
    QTRY_VERIFY(isRed(59));
}

QTEST_MAIN(TestControlEvents)
#include "tst_controlevents.moc"
