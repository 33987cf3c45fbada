// SPDX-License-Identifier: MIT
// Every placeholder from the mask fields' context menus, and the dates taken that the window
// reads before a pass needs them: shown in the new names, read once, and after a cancel replaced
// by the modification date, marked as a notice.
#include <QColor>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "DialogTestKit.h"
#include "ProgressWatcher.h"
#include "filelist/EntryNotices.h"
#include "filelist/FileFixtures.h"
#include "prompts/RangePicker.h"
#include "support/PhotoFixtures.h"

using namespace dialogtest;

namespace {

// Stands in for the range prompt: every call returns `answer` as it stands, whatever the sample
// is. Only the range-entry test sets it.
class ScriptedRangePicker final : public RangePicker {
public:
    std::optional<QString> pickRange(QWidget*, const QString&) override { return answer; }
    std::optional<QString> answer;
};

// The placeholder submenu of `edit`'s context menu, opened as a right click opens it.
QMenu* openPlaceholderMenu(QLineEdit* edit) {
    // The event carries the field's centre in local and global coordinates, as a right click there
    // would. It is delivered synchronously.
    const QPoint at = edit->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QCoreApplication::sendEvent(edit, &event);
    // findChild searches recursively, so the submenu is found under whichever context menu the
    // field now owns. The result is null when no submenu with that object name was built.
    return edit->findChild<QMenu*>(QStringLiteral("placeholderMenu"));
}

// The placeholder of an entry: its text after the description and a tab.
QString tokenOf(const QAction* action) {
    // section(u'\t', 1) returns everything from the first tab on, so "description\t<N>" yields
    // "<N>". Text with no tab yields an empty string.
    return action->text().section(u'\t', 1);
}

// Keeps the menu's order, so a comparison with an expected list also checks the order of the
// entries.
QStringList tokensOf(const QMenu* menu) {
    QStringList tokens;
    for (const QAction* action : menu->actions()) {
        tokens.append(tokenOf(action));
    }
    return tokens;
}

// Chooses `token` in the submenu as a user does: the submenu opens, the entry is clicked.
void choose(QMenu* placeholders, const QString& token) {
    // The menu is deleted once closed, which may be while a reading of dates shows its progress.
    QPointer<QMenu> menu = qobject_cast<QMenu*>(placeholders->parent());
    // The submenu must hang under the context menu. Otherwise there is no top menu to open it
    // from, and the test fails here.
    QVERIFY(menu != nullptr);
    QTRY_VERIFY(menu->isVisible());
    // Making the submenu's own action active pops the submenu up, as hovering over it would. The
    // next line waits for that.
    menu->setActiveAction(placeholders->menuAction());
    QTRY_VERIFY(placeholders->isVisible());
    for (QAction* action : placeholders->actions()) {
        if (tokenOf(action) == token) {
            // actionGeometry is in the submenu's own coordinates, which is what mouseClick on the
            // submenu expects.
            QTest::mouseClick(placeholders, Qt::LeftButton, {},
                              placeholders->actionGeometry(action).center());
            // The QPointer goes null if the menu was deleted, so a deleted menu and a hidden one
            // both count as closed.
            QTRY_VERIFY(menu.isNull() || !menu->isVisible());
            return;
        }
    }
    // Reached only when no entry's placeholder equals `token`. QFAIL also returns from the
    // function.
    QFAIL(qPrintable("no entry " + token));
}

}  // namespace

class TestPlaceholderMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void menuListsEveryPlaceholder_data();
    void menuListsEveryPlaceholder();
    void choosingAPlaceholderInsertsIt_data();
    void choosingAPlaceholderInsertsIt();
    void rangeEntryOpensThePicker();
    void datesAreReadOnceBeforeThePass_data();
    void datesAreReadOnceBeforeThePass();

private:
    QLineEdit* field(const QString& which) const;
    QString newName(int row = 0) const;
    QString toolTip(int row = 0) const;

    // Created once in initTestCase and kept for the whole test case, so every test function uses
    // the same two files.
    QTemporaryDir dir_;
    QString photo_;  // 照片/IMG_1234.JPG, taken 2019-07-04 10:11:12, written 2024-03-05 14:15:02
    QString text_;   // 照片/notes.txt, written 2023-08-01 09:30:00
    // Replaced in init and reset in cleanup, so each test function starts from a fresh window with
    // fresh settings.
    std::unique_ptr<Window> window_;
    // Outlives every window, because cleanup destroys the window before the next test function
    // runs.
    ScriptedRangePicker rangePicker_;
};

void TestPlaceholderMenu::initTestCase() {
    useTestSettings();
    QVERIFY(dir_.isValid());
    photo_ = dir_.path() + "/照片/IMG_1234.JPG";
    QVERIFY(QDir().mkpath(dir_.path() + "/照片"));
    // Writes a JPEG whose embedded date taken differs from the modification time set next. Tests
    // can therefore tell from a new name which date was used.
    QVERIFY(testsupport::writePhoto(photo_, testsupport::PhotoKind::Jpeg, "2019:07:04 10:11:12"));
    QVERIFY(fixtures::setModificationTime(photo_, QDateTime(QDate(2024, 3, 5), QTime(14, 15, 2))));
    // makeFile returns the file's path, and an empty string on failure, as the check below relies
    // on.
    text_ = fixtures::makeFile(dir_.path() + "/照片", "notes.txt", 3,
                               QDateTime(QDate(2023, 8, 1), QTime(9, 30, 0)));
    QVERIFY(!text_.isEmpty());
}

void TestPlaceholderMenu::init() {
    clearSettings();
    window_ = std::make_unique<Window>();
    // The picker is installed before open(), so any range entry chosen later goes to this scripted
    // picker.
    window_->dialog->setRangePicker(&rangePicker_);
    QVERIFY(window_->open());
}

void TestPlaceholderMenu::cleanup() {
    window_.reset();
}

QLineEdit* TestPlaceholderMenu::field(const QString& which) const {
    // "name" selects the line edit inside the name mask combo. Any other value selects the
    // extension mask edit.
    return which == "name" ? window_->find<QComboBox>("nameMaskCombo")->lineEdit()
                           : window_->find<QLineEdit>("extMaskEdit");
}

QString TestPlaceholderMenu::newName(int row) const {
    const FileListModel& model = window_->dialog->listModel();
    return model.index(row, NewNameColumn).data().toString();
}

QString TestPlaceholderMenu::toolTip(int row) const {
    const FileListModel& model = window_->dialog->listModel();
    return model.index(row, NewNameColumn).data(Qt::ToolTipRole).toString();
}

void TestPlaceholderMenu::menuListsEveryPlaceholder_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("tokens");

    const QStringList common{"<C>",    "<YMD>",  "<hms>",  "<MYMD>",
                             "<Mhms>", "<XYMD>", "<Xhms>", "<P>"};
    // Each mask's menu begins with its own two entries, then the shared eight, in exactly this
    // order.
    QTest::addRow("the name mask's") << "name" << QStringList{"<N>", "<N#-#>"} + common;
    QTest::addRow("the extension mask's") << "ext" << QStringList{"<E>", "<E#-#>"} + common;
}

void TestPlaceholderMenu::menuListsEveryPlaceholder() {
    QFETCH(QString, which);
    QFETCH(QStringList, tokens);

    QMenu* placeholders = openPlaceholderMenu(field(which));
    QVERIFY(placeholders != nullptr);
    QCOMPARE(placeholders->title(), QStringLiteral("插入占位符"));
    QCOMPARE(tokensOf(placeholders), tokens);
    for (const QAction* action : placeholders->actions()) {
        // Every entry must have a description before its tab, not only a placeholder after it.
        QVERIFY2(!action->text().section(u'\t', 0, 0).isEmpty(), qPrintable(action->text()));
    }
    // The field's own editing entries stay in the menu above it.
    auto* menu = qobject_cast<QMenu*>(placeholders->parent());
    // More than two actions means the field's standard editing entries are there besides the
    // placeholder submenu.
    QVERIFY(menu->actions().size() > 2);
    menu->close();
}

void TestPlaceholderMenu::choosingAPlaceholderInsertsIt_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QList<int>>("keys");  // pressed in the field before the menu opens
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("expectedName");

    QTest::addRow("the date taken at the start of the name mask")
        << "name"
        << "_<N>" << QList<int>{Qt::Key_Home} << "<XYMD>"
        << "<XYMD>_<N>"
        << "20190704_IMG_1234.JPG";
    // End then Left leaves the caret between a and b, so <P> lands there. <P> renders as the
    // containing folder's name, giving a照片b.JPG.
    QTest::addRow("the folder's name between two letters")
        << "name"
        << "ab" << QList<int>{Qt::Key_End, Qt::Key_Left} << "<P>"
        << "a<P>b"
        << "a照片b.JPG";
    QTest::addRow("the modification time at the extension caret")
        << "ext"
        << "<E>_" << QList<int>{Qt::Key_End} << "<Mhms>"
        << "<E>_<Mhms>"
        << "IMG_1234.JPG_141502";
    // Home puts the caret before <E>, so the time taken comes first in the extension. The new name
    // becomes IMG_1234 + "." + "101112JPG".
    QTest::addRow("the time taken at the start of the extension mask")
        << "ext"
        << "<E>" << QList<int>{Qt::Key_Home} << "<Xhms>"
        << "<Xhms><E>"
        << "IMG_1234.101112JPG";
}

void TestPlaceholderMenu::choosingAPlaceholderInsertsIt() {
    QFETCH(QString, which);
    QFETCH(QString, mask);
    QFETCH(QList<int>, keys);
    QFETCH(QString, token);
    QFETCH(QString, result);
    QFETCH(QString, expectedName);

    // One photo row is needed for newName() to have a row 0 to read.
    window_->dialog->fileList().addFileEntries({photo_});
    QLineEdit* edit = field(which);
    edit->setFocus();
    // selectAll before typing makes the typed mask replace the field's default text instead of
    // adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, mask);
    for (int key : keys) {
        QTest::keyClick(edit, Qt::Key(key));
    }

    choose(openPlaceholderMenu(edit), token);

    // QTRY allows for the insertion to land after the menu's click is processed by the event loop.
    QTRY_COMPARE(edit->text(), result);
    const RenameRules& rules = window_->dialog->rules();
    // The rules must follow the field as soon as its text changes, with no further action needed.
    QCOMPARE(which == "name" ? rules.namePat : rules.extNamePat, result);
    QCOMPARE(newName(), expectedName);
}

void TestPlaceholderMenu::rangeEntryOpensThePicker() {
    window_->dialog->fileList().addFileEntries({photo_});
    rangePicker_.answer = QStringLiteral("1-3");
    choose(openPlaceholderMenu(field("name")), "<N#-#>");
    // Trace: the default mask <N> with the caret at its end gets <N1-3> appended. Letters 1 to 3
    // of IMG_1234 are IMG, so the new name is IMG_1234IMG.JPG.
    QTRY_COMPARE(window_->dialog->rules().namePat, QStringLiteral("<N><N1-3>"));
    QCOMPARE(newName(), QStringLiteral("IMG_1234IMG.JPG"));
}

void TestPlaceholderMenu::datesAreReadOnceBeforeThePass_data() {
    QTest::addColumn<bool>("cancel");
    QTest::addRow("read in a progress window, the photo gets its date taken") << false;
    QTest::addRow("cancelled, every file gets its modification date and a word why") << true;
}

void TestPlaceholderMenu::datesAreReadOnceBeforeThePass() {
    QFETCH(bool, cancel);

    window_->dialog->fileList().addFileEntries({photo_, text_});
    // A zero delay makes the progress window appear at once, so the watcher can see it even for
    // two files.
    window_->dialog->setProgressDelay(0);
    ProgressWatcher watcher;
    watcher.action = cancel ? clickCancel : nullptr;
    // The watcher filters every event in the application. It counts progress windows shown,
    // records their label and, when `action` is set, runs it on them.
    qApp->installEventFilter(&watcher);
    auto* nameMask = window_->find<QComboBox>("nameMaskCombo");
    nameMask->lineEdit()->selectAll();
    QTest::keyClicks(nameMask, "<XYMD>");
    // "0 / 2" shows both files queued for reading, though only the photo has a date taken.
    QTRY_COMPARE(watcher.labelSeen, QStringLiteral("正在读取拍摄日期 0 / 2"));
    // The mask is typed one key at a time, yet only one reading runs: once the mask first uses the
    // date taken.
    QCOMPARE(watcher.shown, 1);
    QTRY_VERIFY(window_->dialog->findChild<QProgressDialog*>() == nullptr);

    // Rows in store order: IMG_1234.JPG, notes.txt.
    QCOMPARE(newName(0), cancel ? "20240305.JPG" : "20190704.JPG");
    QCOMPARE(newName(1), QStringLiteral("20230801.txt"));
    // Rows whose date is not the file's own say why, as a notice (dark orange), not a problem.
    QCOMPARE(toolTip(0), cancel ? dateNoticeText(DateNotice::NotRead) : QString());
    QCOMPARE(toolTip(1), dateNoticeText(cancel ? DateNotice::NotRead : DateNotice::FromModified));
    const auto colour = [this](int row) {
        return window_->dialog->listModel().index(row, NewNameColumn).data(Qt::ForegroundRole);
    };
    // A foreground colour is set only on rows that carry a notice.
    QCOMPARE(colour(0).isValid(), cancel);
    QVERIFY(colour(1).isValid());
    // The notice colour is not the red used for problems.
    QVERIFY(colour(1).value<QColor>() != QColor(Qt::red));

    // Further keystrokes read nothing again, whatever the first reading came to.
    QTest::keyClicks(nameMask, "_<Xhms>");
    // Still one progress window: after a completed or a cancelled reading, no file is read twice.
    QCOMPARE(watcher.shown, 1);
    QCOMPARE(newName(0), cancel ? "20240305_141502.JPG" : "20190704_101112.JPG");

    // A mask that comes to use the date taken anew reads what is still unread.
    watcher.action = nullptr;
    nameMask->lineEdit()->selectAll();
    // Typing <N> first gives a mask without the date taken. Adding <XYMD> again is what starts a
    // second reading, and only when a cancel left files unread.
    QTest::keyClicks(nameMask, "<N>");
    QTest::keyClicks(nameMask, "<XYMD>");
    QCOMPARE(watcher.shown, cancel ? 2 : 1);
    QCOMPARE(newName(0), QStringLiteral("IMG_123420190704.JPG"));
    // After the second reading the photo has its own date taken, so its notice is gone.
    QCOMPARE(toolTip(0), QString());
    qApp->removeEventFilter(&watcher);
}

QTEST_MAIN(TestPlaceholderMenu)
#include "tst_placeholdermenu.moc"
