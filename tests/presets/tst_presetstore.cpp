// SPDX-License-Identifier: MIT
// The preset store on real files: every rule field kept, names in any script, saving over a
// name, a damaged or foreign file kept aside, the fields of a newer program kept, and exported
// presets read back.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "presets/PresetFile.h"
#include "presets/PresetStore.h"
#include "support/FileTree.h"
#include "support/RulesText.h"

using testsupport::describeRules;

namespace {

using RulesChange = std::function<void(RenameRules&)>;

// The preset names in list order, so tests can check both which presets exist and where they
// stand.
QStringList namesOf(const std::vector<Preset>& presets) {
    QStringList names;
    for (const Preset& preset : presets) {
        names.append(preset.name);
    }
    return names;
}

// An empty std::function leaves the default rules, so presetOf(name) gives a preset with default
// rules.
Preset presetOf(const QString& name, const RulesChange& change = {}) {
    Preset preset;
    preset.name = name;
    if (change) {
        change(preset.rules);
    }
    return preset;
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file read
// the same.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Invalid JSON or a non-object root gives an empty object, so later lookups read default values.
QJsonObject readObject(const QString& path) {
    return QJsonDocument::fromJson(readAll(path)).object();
}

// The files in `folder` other than the store itself.
QStringList otherFiles(const QString& folder) {
    // QDir::Hidden also lists dot files, so a hidden temporary or lock file left by the store
    // would be counted.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeAll("presets.json");
    return names;
}

}  // namespace

// Needed so that std::function values can go into a QTest data column.
Q_DECLARE_METATYPE(RulesChange)

class TestPresetStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void everyRuleFieldIsKept_data();
    void everyRuleFieldIsKept();
    void namesInAnyScriptKeepTheirOrder();
    void savingOverANameReplacesOnlyWhenAsked();
    void renamingAndDeleting();
    void aDamagedOrForeignFileIsKeptAside_data();
    void aDamagedOrForeignFileIsKeptAside();
    void fieldsOfANewerProgramSurviveASave();
    void anExportedPresetIsNoStore();

private:
    std::unique_ptr<QTemporaryDir> temp_;
    QString path_;
};

// Runs before each test function. Replacing temp_ deletes the previous folder, so every test
// starts with no store file. Nothing here creates config/veskrename, so the store must make those
// folders itself.
void TestPresetStore::init() {
    temp_ = std::make_unique<QTemporaryDir>();
    path_ = temp_->path() + "/config/veskrename/presets.json";
}

void TestPresetStore::everyRuleFieldIsKept_data() {
    QTest::addColumn<RulesChange>("change");
    const auto row = [](const char* name, RulesChange change) {
        // The row name is passed through "%s", so it is used as text and never read as a format.
        QTest::addRow("%s", name) << change;
    };
    row("the defaults", [](RenameRules&) {});
    row("a name mask with placeholders", [](RenameRules& r) { r.namePat = "旅行_<YMD>_<C>"; });
    row("an empty name mask", [](RenameRules& r) { r.namePat = ""; });
    row("an extension mask", [](RenameRules& r) { r.extNamePat = "<E1-3>.bak"; });
    row("find text with quotes and a backslash", [](RenameRules& r) { r.findStr = "a\"b\\c|*?"; });
    row("a replacement with the clear marker", [](RenameRules& r) { r.replaceStr = "<清除>"; });
    row("match case", [](RenameRules& r) { r.matchCase = true; });
    row("replace once", [](RenameRules& r) { r.replaceOnce = true; });
    row("find leaves the extension", [](RenameRules& r) { r.withExtension = false; });
    row("a regular expression", [](RenameRules& r) {
        r.useRegex = true;
        r.findStr = "^(\\d+)\\s*$";
    });
    // Adds one row for each case mode from 0 to wordCaseCount - 1, so a newly added mode is
    // covered without editing this list.
    for (int mode = 0; mode < wordCaseCount; ++mode) {
        QTest::addRow("case mode %d", mode)
            << RulesChange([mode](RenameRules& r) { r.wordCase = WordCase(mode); });
    }
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int; the result
    // is the lowest 32-bit value.
    row("the lowest counter start", [](RenameRules& r) { r.counterStart = -2147483647 - 1; });
    row("the highest counter start", [](RenameRules& r) { r.counterStart = 2147483647; });
    row("a negative step", [](RenameRules& r) { r.counterStep = -3; });
    row("a step of nought", [](RenameRules& r) { r.counterStep = 0; });
    row("ten digits", [](RenameRules& r) { r.counterLen = 10; });
}

void TestPresetStore::everyRuleFieldIsKept() {
    QFETCH(RulesChange, change);
    const Preset saved = presetOf("相机", change);

    PresetStore store(path_);
    // The second argument asks to replace an existing preset of the same name; false refuses, as
    // savingOverANameReplacesOnlyWhenAsked shows.
    QVERIFY(store.save(saved, false).ok());
    // Read back by a store of its own, as the other program would.
    Preset found;
    QVERIFY(PresetStore(path_).find("相机", found).ok());
    // An empty problem means the rules were read without anything left unused.
    QCOMPARE(found.problem, QString());
    QCOMPARE(describeRules(found.rules), describeRules(saved.rules));

    // An exported preset brings the same rules back.
    const QString exported = temp_->path() + "/shared 预设.json";
    QVERIFY(exportPreset(found, exported).ok());
    Preset imported;
    QVERIFY(importPreset(exported, imported).ok());
    QCOMPARE(imported.name, QStringLiteral("相机"));
    QCOMPARE(describeRules(imported.rules), describeRules(saved.rules));
}

void TestPresetStore::namesInAnyScriptKeepTheirOrder() {
    PresetStore store(path_);
    // Names with outer spaces, quotes, a backslash and full-width forms. They must come back
    // unchanged and in the order they were saved, so the store neither trims nor sorts them.
    const QStringList names{
        "每周 相机",       "Ünïcödé ✓", "📷 trip", " leading and trailing ", "ＦＵＬＬ　ｗｉｄｔｈ",
        "a\"quote'd\\name"};
    for (const QString& name : names) {
        QVERIFY(store.save(presetOf(name), false).ok());
    }
    // Read by a new store, so the check covers what was written to the file, not what one store
    // object holds.
    const PresetStore::Listing listing = PresetStore(path_).read();
    QVERIFY(listing.outcome.ok());
    QCOMPARE(namesOf(listing.presets), names);
    // The file is readable text: the names as written, not escaped.
    QVERIFY(QString::fromUtf8(readAll(path_)).contains("每周 相机"));
    // No temporary or lock file stays behind.
    QCOMPARE(otherFiles(QFileInfo(path_).path()), QStringList());
}

void TestPresetStore::savingOverANameReplacesOnlyWhenAsked() {
    PresetStore store(path_);
    QVERIFY(store.save(presetOf("一"), false).ok());
    QVERIFY(store.save(presetOf("二", [](RenameRules& r) { r.namePat = "old"; }), false).ok());
    QVERIFY(store.save(presetOf("三"), false).ok());

    // Saving without replace over a taken name is refused with NameTaken, and the old rules stay.
    const PresetOutcome refused =
        store.save(presetOf("二", [](RenameRules& r) { r.namePat = "new"; }), false);
    QCOMPARE(refused.status, PresetStatus::NameTaken);
    Preset found;
    QVERIFY(store.find("二", found).ok());
    QCOMPARE(found.rules.namePat, QStringLiteral("old"));

    const PresetOutcome replaced =
        store.save(presetOf("二", [](RenameRules& r) { r.namePat = "new"; }), true);
    QVERIFY(replaced.ok());
    // replaced is set only when an existing preset was overwritten.
    QVERIFY(replaced.replaced);
    QVERIFY(store.find("二", found).ok());
    QCOMPARE(found.rules.namePat, QStringLiteral("new"));
    // The replaced preset keeps its place.
    QCOMPARE(namesOf(store.read().presets), (QStringList{"一", "二", "三"}));
    // An empty name is refused even when replace is allowed.
    QCOMPARE(store.save(presetOf(""), true).status, PresetStatus::EmptyName);
}

void TestPresetStore::renamingAndDeleting() {
    PresetStore store(path_);
    QVERIFY(store.save(presetOf("甲", [](RenameRules& r) { r.counterLen = 4; }), false).ok());
    QVERIFY(store.save(presetOf("乙"), false).ok());

    // Renaming to a taken name gives NameTaken; renaming a missing preset gives NotFound. Neither
    // changes the store.
    QCOMPARE(store.rename("甲", "乙").status, PresetStatus::NameTaken);
    QCOMPARE(store.rename("无", "丙").status, PresetStatus::NotFound);
    QVERIFY(store.rename("甲", "丙").ok());
    Preset found;
    QVERIFY(store.find("丙", found).ok());
    // The rules move with the rename: counterLen is still 4.
    QCOMPARE(found.rules.counterLen, 4);
    QCOMPARE(store.find("甲", found).status, PresetStatus::NotFound);

    QVERIFY(store.remove("乙").ok());
    // Removing is not repeatable: the second call on the same name gives NotFound.
    QCOMPARE(store.remove("乙").status, PresetStatus::NotFound);
    QCOMPARE(namesOf(store.read().presets), QStringList{"丙"});
}

void TestPresetStore::aDamagedOrForeignFileIsKeptAside_data() {
    QTest::addColumn<QByteArray>("content");
    // The rows cover truncated JSON, an empty file, valid JSON of another shape, and store JSON
    // that breaks the expected layout.
    QTest::addRow("not JSON") << QByteArray("{\"format\": \"veskrename-presets\", \"pres");
    QTest::addRow("an empty file") << QByteArray();
    QTest::addRow("another program's JSON") << QByteArray("{\"theme\": \"dark\"}");
    QTest::addRow("a list instead of an object") << QByteArray("[1, 2]");
    QTest::addRow("presets that are not a list")
        << QByteArray("{\"format\": \"veskrename-presets\", \"presets\": {}}");
    QTest::addRow("a preset without a name")
        << QByteArray("{\"format\": \"veskrename-presets\", \"presets\": [{\"rules\": {}}]}");
}

void TestPresetStore::aDamagedOrForeignFileIsKeptAside() {
    QFETCH(QByteArray, content);
    QVERIFY(testsupport::writeText(path_, content));
    const QString folder = QFileInfo(path_).path();

    PresetStore store(path_);
    const PresetOutcome saved = store.save(presetOf("新"), false);
    // The store does not overwrite a file it cannot read: it reports Damaged, gives the path it
    // read, and gives the name it moved the file to, which begins with path_ + ".damaged-".
    QCOMPARE(saved.status, PresetStatus::Damaged);
    QCOMPARE(saved.path, path_);
    QVERIFY(saved.keptAsidePath.startsWith(path_ + ".damaged-"));
    // Both paths are in the message.
    QVERIFY(presetProblemMessage(saved).contains(path_));
    QVERIFY(presetProblemMessage(saved).contains(saved.keptAsidePath));
    // The damaged file is kept whole under its new name, and nothing was saved over it.
    QCOMPARE(readAll(saved.keptAsidePath), content);
    // The store path no longer exists, so the damaged file was moved, not copied.
    QVERIFY(!QFile::exists(path_));

    // The next save starts a new file; the kept file stays.
    QVERIFY(store.save(presetOf("新"), false).ok());
    QCOMPARE(namesOf(store.read().presets), QStringList{"新"});
    QCOMPARE(readAll(saved.keptAsidePath), content);

    // Reading finds a damaged file too, and keeps it aside beside the first.
    QVERIFY(testsupport::writeText(path_, content));
    // Reading also moves a damaged file aside and lists no presets. The folder then holds the two
    // kept files and nothing else, since the store file itself was moved.
    const PresetStore::Listing listing = store.read();
    QCOMPARE(listing.outcome.status, PresetStatus::Damaged);
    QVERIFY(listing.presets.empty());
    QCOMPARE(otherFiles(folder).size(), 2);
}

void TestPresetStore::fieldsOfANewerProgramSurviveASave() {
    // Unknown keys at the root, in a preset and in its rules, plus a case mode this program does
    // not know.
    const QByteArray newer = R"({
        "format": "veskrename-presets", "version": 3, "sync": {"peer": "laptop"},
        "presets": [
            {"name": "旧", "colour": "red",
             "rules": {"namePat": "<N>_x", "wordCase": "lower", "ruleOfTomorrow": [1, 2]}},
            {"name": "未来", "rules": {"namePat": "<N>", "wordCase": "title-case"}}
        ]})";
    QVERIFY(testsupport::writeText(path_, newer));
    PresetStore store(path_);

    // A case mode this program does not know: listed, but its rules not used.
    Preset future;
    QVERIFY(store.find("未来", future).ok());
    // find still succeeds, but problem is set, so the caller learns that these rules cannot be
    // used.
    QVERIFY(!future.problem.isEmpty());

    QVERIFY(store.save(presetOf("新"), false).ok());
    QVERIFY(store.save(presetOf("旧", [](RenameRules& r) { r.namePat = "<N>_y"; }), true).ok());

    const QJsonObject root = readObject(path_);
    // The root's version and unknown keys are kept as they were; the store does not rewrite them
    // to values of its own.
    QCOMPARE(root.value("version").toInt(), 3);
    QCOMPARE(root.value("sync").toObject().value("peer").toString(), QStringLiteral("laptop"));
    const QJsonArray presets = root.value("presets").toArray();
    // The new preset 新 goes to the end (index 2). 旧 keeps index 0 and its unknown keys, and only
    // the namePat it was given changes.
    QCOMPARE(presets.size(), 3);
    const QJsonObject old = presets[0].toObject();
    QCOMPARE(old.value("colour").toString(), QStringLiteral("red"));
    QCOMPARE(old.value("rules").toObject().value("ruleOfTomorrow").toArray().size(), 2);
    QCOMPARE(old.value("rules").toObject().value("namePat").toString(), QStringLiteral("<N>_y"));
    // The preset this program could not read is written back as it was.
    QCOMPARE(presets[1].toObject().value("rules").toObject().value("wordCase").toString(),
             QStringLiteral("title-case"));
}

void TestPresetStore::anExportedPresetIsNoStore() {
    Preset preset;
    // A store file is no exported preset, and reading it changes nothing.
    PresetStore store(path_);
    QVERIFY(store.save(presetOf("一"), false).ok());
    const QByteArray before = readAll(path_);
    // importPreset rejects a store file with NotPresetFile. The file's bytes are unchanged, so it
    // is not moved aside the way a damaged store is.
    QCOMPARE(importPreset(path_, preset).status, PresetStatus::NotPresetFile);
    QCOMPARE(readAll(path_), before);
    // A missing file gives Unreadable, not NotPresetFile.
    QCOMPARE(importPreset(temp_->path() + "/missing.json", preset).status,
             PresetStatus::Unreadable);
}

QTEST_GUILESS_MAIN(TestPresetStore)
#include "tst_presetstore.moc"
