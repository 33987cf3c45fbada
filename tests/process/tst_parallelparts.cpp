// SPDX-License-Identifier: MIT
// Work shared among threads: every index done exactly once, short lists on the calling thread.
#include <QtTest>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "process/ParallelParts.h"

class TestParallelParts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void coversEveryIndexOnce_data();
    void coversEveryIndexOnce();
};

void TestParallelParts::coversEveryIndexOnce_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("minimumPart");
    QTest::addColumn<bool>("calledHereOnly");

    QTest::addRow("nothing") << 0 << 4 << true;
    QTest::addRow("shorter than two parts") << 7 << 4 << true;
    QTest::addRow("two parts exactly") << 8 << 4 << false;
    QTest::addRow("parts of unequal length") << 1001 << 10 << false;
    // With a minimum part of 0, three indices are still expected to reach more than one thread, so
    // each part holds at least one index.
    QTest::addRow("a part of at least one index") << 3 << 0 << false;
}

void TestParallelParts::coversEveryIndexOnce() {
    QFETCH(int, count);
    QFETCH(int, minimumPart);
    QFETCH(bool, calledHereOnly);

    // Atomic counters, since parts run at once on several threads; each must end at exactly 1,
    // which catches both a skipped and a twice-done index.
    std::vector<std::atomic<int>> visits(static_cast<std::size_t>(count));
    std::mutex mutex;
    std::set<std::thread::id> threads;
    runInParts(std::size_t(count), std::size_t(minimumPart), [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            ++visits[i];
        }
        // The set of thread ids is shared by every part, so inserts are serialized.
        const std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
    });
    for (int i = 0; i < count; ++i) {
        QCOMPARE(visits[std::size_t(i)].load(), 1);
    }
    // The calling thread is expected to take one of the parts itself.
    QVERIFY(threads.count(std::this_thread::get_id()) == 1);
    // On a machine with fewer than two hardware threads every row expects the calling thread
    // alone.
    if (calledHereOnly || std::thread::hardware_concurrency() < 2) {
        QCOMPARE(threads.size(), std::size_t(1));
    } else {
        QVERIFY(threads.size() > 1);
    }
}

QTEST_APPLESS_MAIN(TestParallelParts)
#include "tst_parallelparts.moc"
