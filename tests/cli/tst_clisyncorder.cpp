// SPDX-License-Identifier: MIT
// What a power cut may take away is decided by the order of the real calls: a journal record
// that a later step relies on must be on the disk (the journal's file synced) before that step,
// and the renames it follows must be on their disks (their folders synced) before the record is
// written. veskrename-cli runs under strace, and the calls the kernel saw are checked one by one.
#include <QtTest>

#include "support/CliProcess.h"
#include "support/DiskCallTrace.h"
#include "support/FileTree.h"
#include "support/SampleFiles.h"

using testsupport::DiskCall;

namespace {

// Records that a later step relies on; "move" records only shorten a later search.
bool reliedOn(const QString& type) {
    return type != u"move" && type != u"plan";
}

QString folderOf(const QString& path) {
    return path.left(qMax(path.lastIndexOf(u'/'), qsizetype(1)));
}

// The first place where the calls break the journal's promise, in words; empty when none does.
QString firstBrokenPromise(const std::vector<DiskCall>& calls, const QString& journalFolder) {
    const auto inJournalFolder = [&](const QString& path) {
        return path.startsWith(journalFolder + u'/');
    };
    const auto at = [&](size_t i) {
        return QStringLiteral("call %1 (%2)").arg(i).arg(testsupport::describeCall(calls[i]));
    };
    QHash<QString, size_t> lastMove;    // folder -> the last file moved in it
    QHash<QString, size_t> lastSynced;  // folder -> its last sync
    QHash<QString, size_t> unsynced;    // journal file -> a write of relied-on records not synced
    std::optional<size_t> installed;    // a journal file put in place, its folder not synced
    size_t fileMoves = 0;
    // Every folder whose renames came before call `i` is synced since its last one.
    const auto foldersSynced = [&](size_t i, const char* what) -> QString {
        for (auto it = lastMove.cbegin(); it != lastMove.cend(); ++it) {
            if (lastSynced.value(it.key(), 0) < it.value() || !lastSynced.contains(it.key())) {
                return QStringLiteral(
                           "%1 %2 comes before the folder %3 was synced after %4: a "
                           "power cut can take back the renames behind it")
                    .arg(at(i), QLatin1String(what), it.key(), at(it.value()));
            }
        }
        return {};
    };
    // Every relied-on record written before call `i` is synced.
    const auto recordsSynced = [&](size_t i) -> QString {
        for (auto it = unsynced.cbegin(); it != unsynced.cend(); ++it) {
            return QStringLiteral(
                       "%1 relies on %2, which was never synced: a power cut can lose it")
                .arg(at(i), at(it.value()));
        }
        return {};
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        const DiskCall& call = calls[i];
        const bool journal = inJournalFolder(call.path);
        QString broken;
        switch (call.kind) {
            case DiskCall::Kind::Move:
            case DiskCall::Kind::Link:
                if (journal) {
                    // The plan is whole on the disk before it becomes the journal.
                    broken = recordsSynced(i);
                    if (call.kind == DiskCall::Kind::Move) {
                        installed = i;
                    }
                    break;
                }
                broken = recordsSynced(i);
                if (broken.isEmpty() && installed) {
                    broken = QStringLiteral(
                                 "%1 comes before the journal's folder was synced after "
                                 "%2: a power cut can lose the journal")
                                 .arg(at(i), at(*installed));
                }
                ++fileMoves;
                lastMove.insert(folderOf(call.to), i);
                lastMove.insert(folderOf(call.path), i);
                break;
            case DiskCall::Kind::Unlink:
                if (journal && call.path.endsWith(u"/journal.jsonl")) {
                    broken = foldersSynced(i, "retires the journal");
                } else if (!journal) {
                    lastMove.insert(folderOf(call.path), i);
                }
                break;
            case DiskCall::Kind::Write:
                if (!journal || call.records.isEmpty()) {
                    break;
                }
                broken = foldersSynced(i, "writes records");
                if (std::any_of(call.records.cbegin(), call.records.cend(), reliedOn)) {
                    unsynced.insert(call.path, i);
                }
                break;
            case DiskCall::Kind::FileSync:
                unsynced.remove(call.path);
                break;
            case DiskCall::Kind::FolderSync:
                lastSynced.insert(call.path, i);
                if (call.path == journalFolder) {
                    installed.reset();
                }
                break;
        }
        if (!broken.isEmpty()) {
            return broken;
        }
    }
    if (fileMoves == 0) {
        return QStringLiteral("no file was moved");
    }
    if (!unsynced.isEmpty()) {
        return QStringLiteral("the records written at %1 were never synced")
            .arg(at(unsynced.cbegin().value()));
    }
    return {};
}

QStringList describeCalls(const std::vector<DiskCall>& calls) {
    QStringList lines;
    for (const DiskCall& call : calls) {
        lines << testsupport::describeCall(call);
    }
    return lines;
}

}  // namespace

class TestCliSyncOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyReliedOnRecordIsDurableFirst_data();
    void everyReliedOnRecordIsDurableFirst();
};

void TestCliSyncOrder::everyReliedOnRecordIsDurableFirst_data() {
    QTest::addColumn<QList<QStringList>>("before");  // runs made first, untraced
    QTest::addColumn<QStringList>("traced");
    QTest::addColumn<QStringList>("after");

    const QStringList exchange{"A/1.txt", "A/2.txt",         "B/3.txt", "--name-mask",
                               "<C>",     "--counter-start", "2",       "--counter-step",
                               "-1",      "--apply"};
    QTest::addRow("a run that exchanges two names in one folder and renames one in another")
        << QList<QStringList>{} << exchange << QStringList{"A/1.txt=2", "A/2.txt=1", "B/0.txt=3"};
    QTest::addRow("the undo of that run") << QList<QStringList>{exchange} << QStringList{"--undo"}
                                          << QStringList{"A/1.txt=1", "A/2.txt=2", "B/3.txt=3"};
    QTest::addRow("a run that replaces the journal of a finished run")
        << QList<QStringList>{exchange}
        << QStringList{"A/1.txt", "B/0.txt", "--name-mask", "x<C>", "--apply"}
        << QStringList{"A/2.txt=1", "A/x1.txt=2", "B/x2.txt=3"};
}

void TestCliSyncOrder::everyReliedOnRecordIsDurableFirst() {
    QFETCH(QList<QStringList>, before);
    QFETCH(QStringList, traced);
    QFETCH(QStringList, after);

    QTemporaryDir files;
    QTemporaryDir state;
    QVERIFY(testsupport::makeFiles(files.path(), {"A/1.txt=1", "A/2.txt=2", "B/3.txt=3"}));
    for (const QStringList& run : before) {
        QCOMPARE(testsupport::runCli(run, files.path(), state.path()).exitCode, 0);
    }

    const testsupport::TracedRun run =
        testsupport::runCliTraced(traced, files.path(), state.path());
    if (!run.unavailable.isEmpty()) {
        QSKIP(qPrintable(run.unavailable));
    }

    QVERIFY2(run.outcome.exitCode == 0, qPrintable(run.outcome.err));
    QCOMPARE(testsupport::describeTree(files.path()), after);
    const QString broken =
        firstBrokenPromise(run.calls, QFileInfo(testsupport::cliJournalPath(state.path())).path());
    QVERIFY2(broken.isEmpty(),
             qPrintable(broken + "\nThe calls:\n" + describeCalls(run.calls).join(u'\n')));
}

QTEST_GUILESS_MAIN(TestCliSyncOrder)
#include "tst_clisyncorder.moc"
