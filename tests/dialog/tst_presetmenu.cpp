// SPDX-License-Identifier: MIT
// The window's presets, driven through the real preset button, its menu and the rule controls:
// rules saved and loaded again in another window, saving over a name, renaming, deleting,
// exporting and importing, the keyboard, a damaged store, and veskrename-cli saving at the same
// time.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "DialogTestKit.h"
#include "presets/PresetStore.h"
#include "support/CliProcess.h"
#include "support/FileTree.h"
#include "support/RulesText.h"
#include "support/TestSupport.h"

using namespace dialogtest;
using testsupport::describeRules;

namespace {

using ControlChange = std::function<void(Window&)>;

void click(QWidget* widget) {
    // Clicks the centre of the widget's rectangle with the left button.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void typeInto(QLineEdit* edit, const QString& text) {
    // selectAll makes the typed text replace the field's content.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

QStringList storedNames() {
    QStringList names;
    // Reads the store file afresh on each call, so the result reflects what is on disk, in stored
    // order, not what a window holds.
    for (const Preset& preset : PresetStore(PresetStore::defaultPath()).read().presets) {
        names.append(preset.name);
    }
    return names;
}

// Opens a window over files a.txt, B.txt, c.jpg in `dir`.
void addFiles(Window& window, const QTemporaryDir& dir) {
    QStringList paths;
    for (const char* name : {"a.txt", "B.txt", "c.jpg"}) {
        paths.append(dir.filePath(QLatin1String(name)));
        testsupport::writeFile(paths.last());
    }
    // The files are only added to the list here; the window still needs open().
    window.dialog->fileList().addFileEntries(paths);
}

// The preset menu shown by a click on its button.
QMenu* openMenu(Window& window) {
    click(window.find<QPushButton>("presetButton"));
    auto* menu = window.find<QMenu>("presetMenu");
    // qWaitFor gives up after its default timeout. A missing menu or one that never shows yields
    // null.
    return menu != nullptr && QTest::qWaitFor([menu] { return menu->isVisible(); }) ? menu
                                                                                    : nullptr;
}

// Chooses the item with `mnemonic` in the open menu by its key.
void pressMnemonic(QMenu* menu, char mnemonic) {
    // Qt's key codes for letters equal the upper-case ASCII codes, so mnemonics must be passed as
    // upper-case letters, as every caller does.
    QTest::keyClick(menu, Qt::Key(mnemonic));
}

// Chooses the `index`th name (from 0) of the submenu with `mnemonic`, by keys.
bool chooseName(Window& window, char mnemonic, const char* submenuName, int index) {
    QMenu* menu = openMenu(window);
    if (menu == nullptr) {
        return false;
    }
    pressMnemonic(menu, mnemonic);
    auto* submenu = window.find<QMenu>(submenuName);
    if (submenu == nullptr || !QTest::qWaitFor([submenu] { return submenu->isVisible(); })) {
        return false;
    }
    // Assumes the submenu opens by key with its first name highlighted, so `index` presses of Down
    // reach the wanted name.
    for (int i = 0; i < index; ++i) {
        QTest::keyClick(submenu, Qt::Key_Down);
    }
    QTest::keyClick(submenu, Qt::Key_Return);
    // Success means the top menu has closed after Return. Callers check the result of the chosen
    // command separately.
    return QTest::qWaitFor([menu] { return !menu->isVisible(); });
}

// Saves the window's rules through the menu, under the name the prompts will be given.
bool saveThroughMenu(Window& window, const QString& name) {
    // Counting the text prompts already asked lets the wait below detect exactly one new prompt.
    const qsizetype asked = window.prompts.textLabels.size();
    // The scripted prompts hand out queued answers, so the name must be queued before the save is
    // chosen.
    window.prompts.textAnswers.append(name);
    QMenu* menu = openMenu(window);
    if (menu == nullptr) {
        return false;
    }
    pressMnemonic(menu, 'S');
    // True once the name prompt was shown. Whether the store changed is checked by the callers.
    return QTest::qWaitFor(
        [&window, asked] { return window.prompts.textLabels.size() == asked + 1; });
}

}  // namespace

// Registers the std::function type so QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(ControlChange)

class TestPresetMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { useTestSettings(); }
    void init();

    void rulesSavedInOneWindowLoadInAnother_data();
    void rulesSavedInOneWindowLoadInAnother();
    void savingOverANameAsksFirst();
    void renamingDeletingExportingAndImporting();
    void theKeyboardReachesTheMenu();
    void aDamagedStoreIsReportedAndKeptAside();
    void theWindowAndTheCommandLineSaveAtOnce();
};

void TestPresetMenu::init() {
    clearSettings();
    // Removes the whole folder holding the preset store, so each test starts with no presets and
    // no damaged copies.
    QDir(QFileInfo(PresetStore::defaultPath()).path()).removeRecursively();
}

void TestPresetMenu::rulesSavedInOneWindowLoadInAnother_data() {
    QTest::addColumn<ControlChange>("change");
    QTest::addColumn<QStringList>("newNames");
    const auto row = [](const char* name, ControlChange change, QStringList names) {
        QTest::addRow("%s", name) << change << names;
    };
    row("the name mask",
        [](Window& w) { typeInto(w.find<QComboBox>("nameMaskCombo")->lineEdit(), "trip_<C>"); },
        {"trip_1.txt", "trip_2.txt", "trip_3.jpg"});
    row("the extension mask",
        [](Window& w) { typeInto(w.find<QLineEdit>("extMaskEdit"), "<E>_bak"); },
        {"a.txt_bak", "B.txt_bak", "c.jpg_bak"});
    // Matching is case-sensitive here, so the lower-case "b" finds nothing and all names stay.
    // Without the case option, B.txt would become x.txt.
    row("find and replace with letter case",
        [](Window& w) {
            // The replacement first: a find typed into an empty one puts <清除> there.
            QTest::keyClicks(w.find<QComboBox>("replaceCombo"), "x");
            QTest::keyClicks(w.find<QComboBox>("findCombo"), "b");
            click(w.find<QCheckBox>("matchCaseCheck"));
        },
        {"a.txt", "B.txt", "c.jpg"});
    // The expected B.txt shows the extension is left out of matching. Otherwise its first
    // lower-case letter, t, would be replaced, while a and c become _.
    row("a regular expression once, leaving the extension",
        [](Window& w) {
            QTest::keyClicks(w.find<QComboBox>("replaceCombo"), "_");
            QTest::keyClicks(w.find<QComboBox>("findCombo"), "[a-z]");
            click(w.find<QCheckBox>("useRegexCheck"));
            click(w.find<QCheckBox>("matchCaseCheck"));
            click(w.find<QCheckBox>("replaceOnceCheck"));
            click(w.find<QCheckBox>("withExtensionCheck"));
        },
        {"_.txt", "B.txt", "_.jpg"});
    // Index 6 of the case list upper-cases only the extension, as the expected names show.
    row("an extension-only case",
        [](Window& w) { w.find<QComboBox>("caseCombo")->setCurrentIndex(6); },
        {"a.TXT", "B.TXT", "c.JPG"});
    row("the counter",
        [](Window& w) {
            typeInto(w.find<QComboBox>("nameMaskCombo")->lineEdit(), "<C>");
            typeInto(w.find<QLineEdit>("counterStartEdit"), "3");
            typeInto(w.find<QLineEdit>("counterStepEdit"), "5");
            // With start 3, step 5 and index 2 of the length list, the counter gives 003, 008, 013
            // over the three rows.
            w.find<QComboBox>("counterLenCombo")->setCurrentIndex(2);
        },
        {"003.txt", "008.txt", "013.jpg"});
}

void TestPresetMenu::rulesSavedInOneWindowLoadInAnother() {
    QFETCH(ControlChange, change);
    QFETCH(QStringList, newNames);
    QTemporaryDir dir;
    RenameRules saved;
    {
        Window window;
        addFiles(window, dir);
        QVERIFY(window.open());
        change(window);
        QCOMPARE(window.newNames(), newNames);
        QVERIFY(saveThroughMenu(window, "相机 每周"));
        QCOMPARE(window.prompts.textLabels, QStringList{"预设名称:"});
        saved = window.dialog->rules();
    }
    QCOMPARE(storedNames(), QStringList{"相机 每周"});

    // Clearing settings keeps the second window from starting with the first window's last
    // controls. Only the preset can then supply them.
    clearSettings();
    Window window;
    addFiles(window, dir);
    QVERIFY(window.open());
    const QStringList unchanged{"a.txt", "B.txt", "c.jpg"};
    QCOMPARE(window.newNames(), unchanged);
    // 'L' opens the load submenu. Index 0 is the only stored preset.
    QVERIFY(chooseName(window, 'L', "loadPresetMenu", 0));
    // The controls show the preset, and the list shows its names at once.
    QTRY_COMPARE(describeRules(window.dialog->rules()), describeRules(saved));
    QCOMPARE(window.newNames(), newNames);
    // Reading the controls back into the rules and comparing again proves the controls themselves
    // hold the preset, not only the dialog's rule object.
    QVERIFY(window.dialog->ReadControls());
    QCOMPARE(describeRules(window.dialog->rules()), describeRules(saved));
    QVERIFY(window.prompts.messages.isEmpty());
}

void TestPresetMenu::savingOverANameAsksFirst() {
    QTemporaryDir dir;
    Window window;
    addFiles(window, dir);
    QVERIFY(window.open());
    auto* mask = window.find<QComboBox>("nameMaskCombo")->lineEdit();
    typeInto(mask, "first<C>");
    QVERIFY(saveThroughMenu(window, "甲"));
    // A name not yet stored is saved without any question.
    QVERIFY(window.prompts.questions.isEmpty());

    typeInto(mask, "second<C>");
    // Declining the replacement must leave the stored preset as it was.
    window.prompts.answers = {false};
    QVERIFY(saveThroughMenu(window, "甲"));
    QCOMPARE(window.prompts.questions, QStringList{"已有名为“甲”的预设，是否替换？"});
    Preset found;
    QVERIFY(PresetStore(PresetStore::defaultPath()).find("甲", found).ok());
    QCOMPARE(found.rules.namePat, QStringLiteral("first<C>"));
    // The name last saved is offered again.
    QCOMPARE(window.prompts.textInitials.last(), QStringLiteral("甲"));

    window.prompts.answers = {true};
    QVERIFY(saveThroughMenu(window, "甲"));
    QTRY_COMPARE(window.prompts.questions.size(), 2);
    QVERIFY(PresetStore(PresetStore::defaultPath()).find("甲", found).ok());
    QCOMPARE(found.rules.namePat, QStringLiteral("second<C>"));
    // Replacing keeps one entry under the name; it does not add a second one.
    QCOMPARE(storedNames(), QStringList{"甲"});

    // An empty name is refused with a word.
    QVERIFY(saveThroughMenu(window, ""));
    QTRY_COMPARE(window.prompts.messages, QStringList{"预设的名称不能为空。"});
}

void TestPresetMenu::renamingDeletingExportingAndImporting() {
    QTemporaryDir dir;
    Window window;
    addFiles(window, dir);
    QVERIFY(window.open());
    typeInto(window.find<QComboBox>("nameMaskCombo")->lineEdit(), "x<C>");
    QVERIFY(saveThroughMenu(window, "一"));
    QVERIFY(saveThroughMenu(window, "二"));

    window.prompts.textAnswers = {"一 改"};
    QVERIFY(chooseName(window, 'R', "renamePresetMenu", 0));
    // A renamed preset keeps its place in the stored order.
    QTRY_COMPARE(storedNames(), (QStringList{"一 改", "二"}));
    // The rename prompt starts from the preset's current name.
    QCOMPARE(window.prompts.textInitials.last(), QStringLiteral("一"));

    const QString exported = dir.filePath("分享.json");
    window.picker.exportChoices = {exported};
    QVERIFY(chooseName(window, 'E', "exportPresetMenu", 0));
    QTRY_VERIFY(QFile::exists(exported));
    // The export picker suggests the preset's name with ".json" appended.
    QCOMPARE(window.picker.suggestedNames, QStringList{"一 改.json"});

    // The first delete is declined and the second confirmed, so the store changes only on the
    // second try.
    window.prompts.answers = {false, true};
    QVERIFY(chooseName(window, 'D', "deletePresetMenu", 0));
    QTRY_COMPARE(window.prompts.questions.size(), 1);
    QCOMPARE(window.prompts.questions.last(), QStringLiteral("是否删除预设“一 改”？"));
    QCOMPARE(storedNames(), (QStringList{"一 改", "二"}));
    QVERIFY(chooseName(window, 'D', "deletePresetMenu", 0));
    QTRY_COMPARE(storedNames(), QStringList{"二"});

    window.picker.importChoices = {exported};
    QMenu* menu = openMenu(window);
    QVERIFY(menu != nullptr);
    pressMnemonic(menu, 'I');
    // An imported preset is appended after the presets already stored.
    QTRY_COMPARE(storedNames(), (QStringList{"二", "一 改"}));
    Preset found;
    QVERIFY(PresetStore(PresetStore::defaultPath()).find("一 改", found).ok());
    // The rules survive the round trip through the exported file.
    QCOMPARE(found.rules.namePat, QStringLiteral("x<C>"));
    QVERIFY(window.prompts.messages.isEmpty());
}

void TestPresetMenu::theKeyboardReachesTheMenu() {
    Window window;
    QVERIFY(window.open());
    auto* button = window.find<QPushButton>("presetButton");
    QCOMPARE(button->accessibleName(), QStringLiteral("预设"));
    // The & before P makes Alt+P the button's shortcut, which is pressed below.
    QCOMPARE(button->text(), QStringLiteral("预设(&P)"));
    // Tab from the button before it.
    window.find<QPushButton>("removeButton")->setFocus();
    // Tab from removeButton must land on the preset button in the tab order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Space);
    auto* menu = window.find<QMenu>("presetMenu");
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    // Alt+P from anywhere in the window.
    window.find<QLineEdit>("extMaskEdit")->setFocus();
    QTest::keyClick(window.dialog.get(), Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(menu->isVisible());
    // With no preset saved, the name lists are there but cannot be opened.
    QVERIFY(!window.find<QMenu>("loadPresetMenu")->isEnabled());
    QTest::keyClick(menu, Qt::Key_Escape);
}

void TestPresetMenu::aDamagedStoreIsReportedAndKeptAside() {
    const QString path = PresetStore::defaultPath();
    // Content the store cannot parse, put where the window will look.
    QVERIFY(testsupport::writeText(path, "not json"));
    Window window;
    QVERIFY(window.open());
    // The damaged store is met when the menu is opened, as the single message right after shows.
    QMenu* menu = openMenu(window);
    QVERIFY(menu != nullptr);
    QCOMPARE(window.prompts.messages.size(), 1);
    QVERIFY2(window.prompts.messages.first().contains(path),
             qPrintable(window.prompts.messages.first()));
    // The damaged file is moved out of the store's place, and exactly one copy is kept beside it.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(QFileInfo(path).path()).entryList({"presets.json.damaged-*"}).size(), 1);
    QTest::keyClick(menu, Qt::Key_Escape);
}

void TestPresetMenu::theWindowAndTheCommandLineSaveAtOnce() {
    // veskrename-cli finds the window's store through XDG_CONFIG_HOME.
    const QString configHome = QFileInfo(QFileInfo(PresetStore::defaultPath()).path()).path();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", configHome);

    Window window;
    QVERIFY(window.open());
    constexpr int each = 6;
    QStringList expected;
    std::vector<std::unique_ptr<QProcess>> programs;
    // All six programs are started before the window saves anything, so their saves overlap with
    // the window's.
    for (int i = 0; i < each; ++i) {
        auto program = std::make_unique<QProcess>();
        program->setProcessEnvironment(environment);
        const QString name = QStringLiteral("命令行 %1").arg(i);
        program->start(testsupport::cliProgram(), {"--save-preset", name});
        programs.push_back(std::move(program));
        expected.append(name);
    }
    for (int i = 0; i < each; ++i) {
        const QString name = QStringLiteral("窗口 %1").arg(i);
        QVERIFY(saveThroughMenu(window, name));
        expected.append(name);
    }
    for (auto& program : programs) {
        // Each program gets up to 120 seconds. A non-zero exit code prints its standard error.
        QVERIFY(program->state() == QProcess::NotRunning || program->waitForFinished(120000));
        QVERIFY2(program->exitCode() == 0, program->readAllStandardError().constData());
    }
    // Sorting both lists ignores the interleaving order. Equal lists mean all twelve distinct
    // names were saved and none was lost.
    QStringList names = storedNames();
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
    QVERIFY(window.prompts.messages.isEmpty());
}

QTEST_MAIN(TestPresetMenu)
#include "tst_presetmenu.moc"
