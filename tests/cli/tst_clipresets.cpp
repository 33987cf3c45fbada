// SPDX-License-Identifier: MIT
// veskrename-cli's presets, run as a black box: saving, using with options over the preset's
// fields, listing and deleting, an unknown name, a damaged store kept aside, programs saving at
// once, and a program killed while it saves.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "presets/PresetFile.h"
#include "presets/PresetStore.h"
#include "support/CliProcess.h"
#include "support/FileTree.h"
#include "support/SampleFiles.h"

using testsupport::CliOutcome;

namespace {

// The two files every test starts with. Each test compares describeTree(dir_) with this list, so
// any rename, added file or removed file makes the comparison fail.
const QStringList photos{"IMG_0001.JPG=1", "IMG_0002.JPG=2"};

// Reads the store file directly through PresetStore, without running the program, and returns the
// preset names in the order read() gives them. Tests use it to check what a CLI run left in the
// store.
QStringList presetNames(const QString& path) {
    QStringList names;
    for (const Preset& preset : PresetStore(path).read().presets) {
        names.append(preset.name);
    }
    return names;
}

}  // namespace

// Each test function and each data row gets a new files folder and a new state folder from init(),
// so presets saved in one row never reach another.
class TestCliPresets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and before every data row.
    void init();
    void presetsAreSavedAndUsed_data();
    void presetsAreSavedAndUsed();
    void anUnknownPresetRenamesNothing_data();
    void anUnknownPresetRenamesNothing();
    void aDamagedStoreIsKeptAsideAndRenamesNothing();
    void programsSavingAtOnceKeepEachOthersPresets();
    void aKillDuringASaveLeavesTheOldFileOrTheNew();

private:
    // Runs the program with dir_ as its working folder, so "-d ." and relative preset paths
    // resolve inside dir_. The program keeps its preset store under state_.
    CliOutcome run(const QStringList& arguments) {
        return testsupport::runCli(arguments, dir_, state_->path());
    }

    // Holds the parent of dir_. Files written to "dir_/.." land here, outside the folder that "-d
    // ." scans.
    std::unique_ptr<QTemporaryDir> temp_;
    // A separate folder for the program's state, so the preset store never appears among the files
    // being renamed.
    std::unique_ptr<QTemporaryDir> state_;
    // Canonical path of the "files" subfolder inside temp_.
    QString dir_;
};

void TestCliPresets::init() {
    // Replacing the unique_ptrs deletes the previous test's temporary folders before new ones are
    // made.
    temp_ = std::make_unique<QTemporaryDir>();
    // Files written beside dir_ stay outside the scan and outside describeTree(dir_). Because of
    // this, the photos comparison still holds after the test writes shared.json or
    // holds-no-preset.json.
    state_ = std::make_unique<QTemporaryDir>();
    // The files in a folder of their own; preset files beside it.
    dir_ = QDir(temp_->path()).canonicalPath() + "/files";
    QVERIFY(testsupport::makeFiles(dir_, photos));
}

// The calls of a row run in order against the same state folder, so a later call sees the presets
// that earlier calls saved.
void TestCliPresets::presetsAreSavedAndUsed_data() {
    // Each call is a command line; "=>" ends it, and what follows is what standard output must
    // be (or, starting with "err:", what standard error must hold).
    QTest::addColumn<QList<QStringList>>("calls");

    // The mask trip_<C> with 3 digits and ext-lower turns IMG_0001.JPG into trip_001.jpg. Saving
    // reports on standard error only, because the "err:" check also requires empty standard
    // output. The name holds a space and non-ASCII text, so the preset must survive a round trip
    // through the store with its name intact.
    QTest::addRow("a saved preset renames as its options did")
        << QList<QStringList>{{"--save-preset", "相机 每周", "--name-mask", "trip_<C>", "--digits",
                               "3", "--case", "ext-lower", "=>", "err:preset \"相机 每周\" saved"},
                              {"-d", ".", "--preset", "相机 每周", "--format", "tsv", "=>",
                               "IMG_0001.JPG>trip_001.jpg", "IMG_0002.JPG>trip_002.jpg"}};
    // Each command-line option replaces only its own field. Digits 1 replaces 3 and replace y
    // replaces x, while the mask and find "trip" still come from the preset. Worked through:
    // trip_<C> gives trip_1, and find trip with replace y gives y_1.JPG.
    QTest::addRow("options on the command line win over the preset's fields") << QList<QStringList>{
        {"--save-preset", "p", "--name-mask", "trip_<C>", "--digits", "3", "--find", "trip",
         "--replace", "x", "=>", "err:saved"},
        {"-d", ".", "--preset", "p", "--digits", "1", "--replace", "y", "--format", "tsv", "=>",
         "IMG_0001.JPG>y_1.JPG", "IMG_0002.JPG>y_2.JPG"}};
    // The second save under "p" reports "replaced", and the later use shows the b<C> mask, not
    // a<C>.
    QTest::addRow("saving over a name replaces it and says so") << QList<QStringList>{
        {"--save-preset", "p", "--name-mask", "a<C>", "=>", "err:saved"},
        {"--save-preset", "p", "--name-mask", "b<C>", "=>", "err:preset \"p\" replaced"},
        {"-d", ".", "--preset", "p", "--format", "tsv", "=>", "IMG_0001.JPG>b1.JPG",
         "IMG_0002.JPG>b2.JPG"}};
    // The second call loads "a", overrides only the mask and saves as "b". Its counter start of 5
    // is carried over, so the two files become b5 and b6. That call lists no files, so it only
    // saves.
    QTest::addRow("a preset with options over it is saved under another name")
        << QList<QStringList>{
               {"--save-preset", "a", "--name-mask", "a<C>", "--counter-start", "5", "=>",
                "err:saved"},
               {"--preset", "a", "--name-mask", "b<C>", "--save-preset", "b", "=>", "err:saved"},
               {"-d", ".", "--preset", "b", "--format", "tsv", "=>", "IMG_0001.JPG>b5.JPG",
                "IMG_0002.JPG>b6.JPG"}};
    // Listing prints one name per line on standard output. The delete confirmation also goes to
    // standard output, so these expectations take the plain-line branch of the test function.
    QTest::addRow("listing and deleting")
        << QList<QStringList>{{"--save-preset", "乙", "=>", "err:saved"},
                              {"--save-preset", "甲", "=>", "err:saved"},
                              {"--list-presets", "=>", "乙", "甲"},
                              {"--delete-preset", "乙", "=>", "preset \"乙\" deleted"},
                              {"--list-presets", "=>", "甲"}};
    // A path to a preset file can stand in for a store name. The test function writes this file
    // before the calls run, and "{dir}" is expanded to dir_, so the path points beside the files
    // folder.
    QTest::addRow("an exported preset's file")
        << QList<QStringList>{{"-d", ".", "--preset", "{dir}/../shared.json", "--format", "tsv",
                               "=>", "IMG_0001.JPG>shared_1.JPG", "IMG_0002.JPG>shared_2.JPG"}};
}

// Every row runs this same loop. Calls whose expectation starts with "err:" check standard error.
// Calls with a tsv argument check the rename pairs. All other calls check the plain lines of
// standard output.
void TestCliPresets::presetsAreSavedAndUsed() {
    QFETCH(QList<QStringList>, calls);
    Preset shared;
    shared.name = "shared";
    shared.rules.namePat = "shared_<C>";
    // Written again for every row, because init() makes a new temp_ each time.
    QVERIFY(exportPreset(shared, dir_ + "/../shared.json").ok());

    for (const QStringList& call : calls) {
        // Every call must hold "=>". The words before it are the arguments, with "{dir}" expanded,
        // and the words after it are the expectation.
        const qsizetype arrow = call.indexOf("=>");
        const QStringList arguments = testsupport::expandDir(call.mid(0, arrow), dir_);
        const QStringList expected = call.mid(arrow + 1);
        const CliOutcome outcome = run(arguments);
        // Every call in these rows must finish with status 0. Standard error is printed if it does
        // not.
        QVERIFY2(outcome.finished, qPrintable(outcome.err));
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
        if (!expected.isEmpty() && expected.first().startsWith("err:")) {
            // mid(4) drops the "err:" prefix. Only a substring is required, so the expectation
            // "saved" also matches "preset \"p\" saved".
            QVERIFY2(outcome.err.contains(expected.first().mid(4)), qPrintable(outcome.err));
            QCOMPARE(outcome.out, QString());
        } else if (arguments.contains("tsv")) {
            // A call asking for tsv is compared through tsvRenames, which gives "old>new" pairs in
            // list order.
            QCOMPARE(testsupport::tsvRenames(outcome.out), expected);
        } else {
            // Blank lines are dropped, so the trailing newline adds no empty entry.
            QCOMPARE(outcome.out.split(u'\n', Qt::SkipEmptyParts), expected);
        }
    }
    // Using a preset renamed nothing.
    QCOMPARE(testsupport::describeTree(dir_), photos);
}

// Each row is a call that must fail, paired with a piece of text its standard error must contain.
void TestCliPresets::anUnknownPresetRenamesNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mentions");
    QTest::addRow("an unknown name")
        << QStringList{"-d", ".", "--preset", "无", "--apply"} << "no preset named \"无\"";
    QTest::addRow("an unknown name to delete")
        << QStringList{"--delete-preset", "无"} << "no preset named \"无\"";
    // The relative name resolves from the working folder dir_, where no such file exists.
    QTest::addRow("a missing preset file")
        << QStringList{"-d", ".", "--preset", "missing.json", "--apply"} << "missing.json";
    // The test function writes "{}" to this file. The expected text is the program's own message
    // for a file that is not a preset file.
    QTest::addRow("a file that holds no preset")
        << QStringList{"-d", ".", "--preset", "../holds-no-preset.json", "--apply"}
        << "不是预设文件";
}

void TestCliPresets::anUnknownPresetRenamesNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, mentions);
    // Written fresh for each row, beside dir_, so the scan of "." never sees it.
    QVERIFY(testsupport::writeText(dir_ + "/../holds-no-preset.json", "{}"));
    // A store already holding "有" lets the last check prove that the failing call, including a
    // delete of an unknown name, left the store unchanged.
    QVERIFY(run({"--save-preset", "有", "--name-mask", "x<C>"}).exitCode == 0);

    const CliOutcome outcome = run(arguments);
    QVERIFY(outcome.finished);
    // Status 2, even though several rows pass --apply. The check on describeTree then confirms
    // nothing was renamed.
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(mentions), qPrintable(outcome.err));
    QCOMPARE(testsupport::describeTree(dir_), photos);
    QCOMPARE(presetNames(testsupport::cliPresetsPath(state_->path())), QStringList{"有"});
}

void TestCliPresets::aDamagedStoreIsKeptAsideAndRenamesNothing() {
    const QString path = testsupport::cliPresetsPath(state_->path());
    // Cut off in the middle of a key, so the store cannot be parsed as JSON.
    const QByteArray damaged = "{\"format\": \"veskrename-presets\", \"presets\": [{\"na";
    QVERIFY(testsupport::writeText(path, damaged));

    // Reading any preset loads the store, so this call hits the damaged file before it reaches the
    // unknown name "p".
    const CliOutcome outcome = run({"-d", ".", "--preset", "p", "--apply"});
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(path), qPrintable(outcome.err));
    QCOMPARE(testsupport::describeTree(dir_), photos);
    // The damaged store is looked for beside the store under the pattern presets.json.damaged-*.
    // Exactly one such file must exist, its name must appear in the message, and it must hold the
    // damaged bytes unchanged.
    const QStringList aside =
        QDir(QFileInfo(path).path()).entryList({"presets.json.damaged-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QVERIFY2(outcome.err.contains(aside.first()), qPrintable(outcome.err));
    QFile kept(QFileInfo(path).path() + u'/' + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);

    // Saving starts a new store, the damaged file stays aside.
    QCOMPARE(run({"--save-preset", "p"}).exitCode, 0);
    // After the save the store holds only "p", which shows that the save started from an empty
    // store instead of the damaged one.
    QCOMPARE(presetNames(path), QStringList{"p"});
    QVERIFY(kept.exists());
}

// Eight program runs save at the same time as this process saves eight presets of its own. All
// sixteen names must be in the store afterwards, so no save may overwrite presets written by
// another process in the meantime.
void TestCliPresets::programsSavingAtOnceKeepEachOthersPresets() {
    const QString path = testsupport::cliPresetsPath(state_->path());
    constexpr int programs = 8;
    std::vector<std::unique_ptr<QProcess>> running;
    QStringList expected;
    for (int i = 0; i < programs; ++i) {
        auto process = std::make_unique<QProcess>();
        // Every program gets the same state folder, so all of them write the same store file.
        process->setProcessEnvironment(testsupport::cliEnvironment(state_->path()));
        const QString name = QStringLiteral("程序 %1").arg(i);
        expected.append(name);
        process->start(testsupport::cliProgram(),
                       {"--save-preset", name, "--name-mask", QString::number(i)});
        running.push_back(std::move(process));
    }
    // This process saves too while they run.
    PresetStore store(path);
    for (int i = 0; i < programs; ++i) {
        Preset preset;
        preset.name = QStringLiteral("本进程 %1").arg(i);
        expected.append(preset.name);
        // These saves run while the programs may still be writing.
        QVERIFY(store.save(preset, false).ok());
    }
    for (auto& process : running) {
        // Waits up to 120 seconds for each program, which allows for slow machines under parallel
        // load.
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitCode(), 0);
    }
    QStringList names = presetNames(path);
    // Both lists are sorted, because the order in which the processes finish is not fixed.
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
}

// Twelve rounds each kill a saving program at the moment it starts writing. After each kill the
// store must read back as the old list or the old list plus the new name, never anything partial.
void TestCliPresets::aKillDuringASaveLeavesTheOldFileOrTheNew() {
    // A store large enough that writing it takes a while.
    const QString path = testsupport::cliPresetsPath(state_->path());
    QJsonArray presets;
    // 5000 presets, each with a 40-character find string, give a file large enough that the write
    // is still going on when the kill arrives.
    for (int i = 0; i < 5000; ++i) {
        QJsonObject rules;
        rules.insert("namePat", QString("<N>_" + QString::number(i)));
        rules.insert("findStr", QString(40, u'x'));
        QJsonObject preset;
        preset.insert("name", QStringLiteral("预设 %1").arg(i));
        preset.insert("rules", rules);
        presets.append(preset);
    }
    // Built by hand in the store's own layout, with "format" and "version", so the program accepts
    // the file as a valid store.
    QJsonObject root;
    root.insert("format", "veskrename-presets");
    root.insert("version", 1);
    root.insert("presets", presets);
    QVERIFY(testsupport::writeText(path, QJsonDocument(root).toJson()));

    QStringList before = presetNames(path);
    QCOMPARE(before.size(), 5000);
    // The test treats the appearance of this file beside the store as the sign that the program
    // has begun writing.
    const QString saving = path + ".saving";
    for (int round = 0; round < 12; ++round) {
        const QString name = QStringLiteral("新 %1").arg(round);
        QProcess process;
        process.setProcessEnvironment(testsupport::cliEnvironment(state_->path()));
        process.start(testsupport::cliProgram(), {"--save-preset", name});
        QVERIFY(process.waitForStarted());
        // Killed as soon as it writes the new file (or when it has ended by then).
        while (process.state() != QProcess::NotRunning && !QFile::exists(saving)) {
            // Polls in 1 ms steps until the file appears or the program ends on its own.
            process.waitForFinished(1);
        }
        // Also issued when the program has already ended, so every round follows the same path.
        process.kill();
        process.waitForFinished();

        // The store is whole: the old presets, with or without the new one.
        PresetStore::Listing listing = PresetStore(path).read();
        // A store left unreadable by the kill fails here, and the problem message is printed.
        QVERIFY2(listing.outcome.ok(), qPrintable(presetProblemMessage(listing.outcome)));
        QStringList after;
        for (const Preset& preset : listing.presets) {
            after.append(preset.name);
        }
        // If the kill came after the new store was in place, the name was appended at the end.
        // Otherwise the list is unchanged.
        if (after != before) {
            QCOMPARE(after, before + QStringList{name});
        }
        // The next round compares against whatever this round left behind.
        before = after;
    }
    // A save after the kills finds the store as the last of them left it.
    const CliOutcome outcome = run({"--save-preset", "最后"});
    // The last kill may have left the ".saving" file behind. This save must still succeed, append
    // "最后" after the surviving list, and leave no ".saving" file.
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(presetNames(path), before + QStringList{"最后"});
    QVERIFY(!QFile::exists(saving));
}

// A main() with a QCoreApplication, because the tests need no GUI.
QTEST_GUILESS_MAIN(TestCliPresets)
#include "tst_clipresets.moc"
