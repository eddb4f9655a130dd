// SPDX-License-Identifier: MIT
#include "thread_budget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Checks how a CPU quota is turned into a thread count and how work is spread over threads. The
// quota tests go from parsing one cpu.max line, through rounding, to finding the quota from
// mountinfo and cgroup text over files laid out in a temporary folder. The remaining tests run
// real threads, covering ordered production and consumption under a cost bound and bodies run side
// by side on Qt's global pool.
TEST(ThreadBudget, ReadsCpuMaxLines) {
    // The result is quota divided by period, so 150000 over 100000 gives 1.5. "max" means no
    // limit. A missing or extra field, a word that is not a number, a zero period or a negative
    // quota also gives no value.
    const struct {
        QByteArray contents;
        std::optional<double> expected;
    } cases[] = {
        {"200000 100000\n", 2.0},
        {"150000 100000", 1.5},
        {"50000 100000\n", 0.5},
        {"max 100000\n", std::nullopt},
        {"", std::nullopt},
        {"200000\n", std::nullopt},
        {"abc 100000\n", std::nullopt},
        {"200000 0\n", std::nullopt},
        {"-1 100000\n", std::nullopt},
        {"200000 100000 7\n", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ThreadBudget::parseCpuMax(c.contents), c.expected) << c.contents.toStdString();
}

TEST(ThreadBudget, QuotaRoundsUpAndNeverExceedsTheProcessors) {
    // A fraction of a processor still earns a whole thread, so 1.5 becomes 2 and 0.2 becomes 1.
    // The processor count caps the result, and it never falls below 1, even with zero processors
    // reported.
    EXPECT_EQ(ThreadBudget::threadsFor(64, 2.0), 2);
    EXPECT_EQ(ThreadBudget::threadsFor(64, 1.5), 2);
    EXPECT_EQ(ThreadBudget::threadsFor(64, 0.2), 1);
    EXPECT_EQ(ThreadBudget::threadsFor(4, 8.0), 4);
    EXPECT_EQ(ThreadBudget::threadsFor(15, std::nullopt), 15);
    EXPECT_EQ(ThreadBudget::threadsFor(0, std::nullopt), 1);
}

// A cgroup file system laid out in a temporary folder, and the mountinfo line that mounts it.
class ThreadBudgetCgroups : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString mountPoint(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Creates the parent folders as needed, so tests can write a hierarchy in any order. The file
    // closes when the helper returns, which puts its contents on disk before a quota lookup reads
    // them.
    void write(const QString &path, const QByteArray &contents) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // The root is the part of the hierarchy that the mount shows, and the options after the type
    // are where a version 1 mount names its controllers. The mount point goes in unescaped, so a
    // path with a space needs a line built by hand.
    QByteArray mountLine(const QString &point, const QByteArray &type, const QByteArray &options,
                         const QByteArray &root = "/") const {
        return "35 24 0:30 " + root + ' ' + QFile::encodeName(point) + " rw,nosuid - " + type + ' ' + type +
               ' ' + options + '\n';
    }
};

TEST_F(ThreadBudgetCgroups, UnifiedHierarchyTakesTheSmallestQuotaOnThePath) {
    const QString root = mountPoint("unified");
    write(root + QStringLiteral("/cpu.max"), "max 100000\n");
    write(root + QStringLiteral("/ci/cpu.max"), "400000 100000\n");
    write(root + QStringLiteral("/ci/job/cpu.max"), "max 100000\n");
    write(root + QStringLiteral("/ci/job/step/cpu.max"), "300000 100000\n");
    // The ext4 line comes first, so the lookup has to pass over mounts of other types.
    const QByteArray mounts = "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n" + mountLine(root, "cgroup2", "rw");
    // The step's own 3.0 is below the 4.0 of its ancestor ci, and the levels that say "max" set no
    // limit. One level up, only the 4.0 remains.
    EXPECT_EQ(ThreadBudget::cpuQuota(mounts, "0::/ci/job/step\n"), 3.0);
    EXPECT_EQ(ThreadBudget::cpuQuota(mounts, "0::/ci/job\n"), 4.0);
    EXPECT_EQ(ThreadBudget::cpuQuota(mounts, "0::/\n"), std::nullopt);
    // No line for the unified hierarchy: nothing to read.
    EXPECT_EQ(ThreadBudget::cpuQuota(mounts, "4:cpu,cpuacct:/ci\n"), std::nullopt);
}

TEST_F(ThreadBudgetCgroups, ContainerSeesItsOwnCgroupAtTheMountPoint) {
    const QString root = mountPoint("unified");
    write(root + QStringLiteral("/cpu.max"), "200000 100000\n");
    EXPECT_EQ(ThreadBudget::cpuQuota(mountLine(root, "cgroup2", "rw"), "0::/\n"), 2.0);
    // A mount of part of the hierarchy: the cgroup path is given from the real root.
    write(root + QStringLiteral("/build/cpu.max"), "100000 100000\n");
    // The mount's root is taken off the front of the cgroup path: /docker/abc/build becomes /build
    // under the mount point, where 1.0 is smaller than the 2.0 above it.
    const QByteArray partial = mountLine(root, "cgroup2", "rw", "/docker/abc");
    EXPECT_EQ(ThreadBudget::cpuQuota(partial, "0::/docker/abc/build\n"), 1.0);
    EXPECT_EQ(ThreadBudget::cpuQuota(partial, "0::/docker/abc\n"), 2.0);
    // A path outside the mount's root, or one that climbs out of it with "..", has no place under
    // the mount point and yields no quota.
    EXPECT_EQ(ThreadBudget::cpuQuota(partial, "0::/elsewhere\n"), std::nullopt);
    EXPECT_EQ(ThreadBudget::cpuQuota(partial, "0::/docker/abc/../../x\n"), std::nullopt);
}

TEST_F(ThreadBudgetCgroups, VersionOneCpuControllerQuota) {
    const QString cpu = mountPoint("cpu,cpuacct");
    // Version 1 keeps quota and period in separate files, and a quota of -1 means no limit.
    write(cpu + QStringLiteral("/cpu.cfs_quota_us"), "-1\n");
    write(cpu + QStringLiteral("/cpu.cfs_period_us"), "100000\n");
    write(cpu + QStringLiteral("/runner/cpu.cfs_quota_us"), "250000\n");
    write(cpu + QStringLiteral("/runner/cpu.cfs_period_us"), "100000\n");
    const QString memory = mountPoint("memory");
    // A decoy: the memory controller's folder holds a quota of 1.0, which would win as the
    // smallest if the lookup did not choose the mount and the cgroup line by controller.
    write(memory + QStringLiteral("/runner/cpu.cfs_quota_us"), "100000\n");
    write(memory + QStringLiteral("/runner/cpu.cfs_period_us"), "100000\n");
    const QByteArray mounts =
        mountLine(cpu, "cgroup", "rw,cpu,cpuacct") + mountLine(memory, "cgroup", "rw,memory");
    EXPECT_EQ(ThreadBudget::cpuQuota(mounts, "5:memory:/runner\n4:cpu,cpuacct:/runner\n0::/\n"), 2.5);
    // 2.5 processors round up to 3 threads, below the 16 available.
    EXPECT_EQ(ThreadBudget::threadsFor(16, ThreadBudget::cpuQuota(mounts, "4:cpu,cpuacct:/runner\n")), 3);
    EXPECT_EQ(ThreadBudget::cpuQuota(mounts, "4:cpu,cpuacct:/\n"), std::nullopt);
}

TEST_F(ThreadBudgetCgroups, EscapedMountPointsAndMissingFiles) {
    const QString root = mountPoint("with space");
    write(root + QStringLiteral("/cpu.max"), "100000 50000\n");
    QByteArray escaped = QFile::encodeName(root);
    // Mountinfo writes a space in a path as the octal escape \040, which has to be undone before
    // the file can be opened.
    escaped.replace(' ', "\\040");
    const QByteArray line = "35 24 0:30 / " + escaped + " rw - cgroup2 cgroup2 rw\n";
    EXPECT_EQ(ThreadBudget::cpuQuota(line, "0::/\n"), 2.0);
    EXPECT_EQ(ThreadBudget::cpuQuota(mountLine(mountPoint("absent"), "cgroup2", "rw"), "0::/a/b\n"),
              std::nullopt);
    EXPECT_EQ(ThreadBudget::cpuQuota("garbage\n\n- -\n", "0::/\n"), std::nullopt);
}

// Raises most to value when value is the larger, whichever thread gets there first.
void raiseTo(std::atomic<qint64> &most, qint64 value) {
    // A failed exchange loads the current value into seen, so the loop tests again and stops once
    // another thread has stored something at least as large.
    for (qint64 seen = most; value > seen && !most.compare_exchange_weak(seen, value);)
        ;
}

TEST(ThreadBudget, InOrderConsumesEveryItemInOrderWithinTheCostBound) {
    // With costs of 40 and 10 under a bound of 60, an item of 40 can run beside two of 10, but two
    // items of 40 cannot run together.
    const qsizetype count = 200;
    std::vector<int> produced(size_t(count), 0);
    std::atomic<qint64> inFlight{0}, mostInFlight{0};
    QList<qsizetype> consumed;
    ThreadBudget::inOrder(
        count, [](qsizetype i) { return i % 3 == 0 ? 40 : 10; }, 60,
        [&](qsizetype i) {
            const qint64 cost = i % 3 == 0 ? 40 : 10;
            // The atomic addition returns the new total, so each thread offers the sum that its
            // own arrival made and no peak is missed.
            raiseTo(mostInFlight, inFlight += cost);
            produced[size_t(i)] = int(i) * 2;
            inFlight -= cost;
        },
        [&](qsizetype i) {
            EXPECT_EQ(produced[size_t(i)], i * 2) << "consumed before it was produced";
            // The list has no lock, so this relies on the consumer's calls never overlapping.
            consumed.append(i);
        });
    QList<qsizetype> expected;
    for (qsizetype i = 0; i < count; ++i)
        expected.append(i);
    EXPECT_EQ(consumed, expected);
    EXPECT_LE(mostInFlight.load(), 60);
}

// Producers that outrun a slow consumer wait rather than pile up what their items hold.
TEST(ThreadBudget, InOrderStaysABoundedWayAheadOfTheConsumer) {
    std::atomic<qsizetype> consumed{0};
    std::atomic<qint64> mostAhead{0};
    // Zero costs never reach the bound, so only a limit on how far production runs ahead can hold
    // the producers back here.
    ThreadBudget::inOrder(
        1000, [](qsizetype) { return 0; }, 0, [&](qsizetype i) { raiseTo(mostAhead, i - consumed); },
        [&](qsizetype i) {
            if (i % 50 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Stored after the pause, so producers that carry on during it are measured against
            // the old count.
            consumed = i + 1;
        });
    EXPECT_EQ(consumed.load(), 1000);
    EXPECT_LE(mostAhead.load(), 128);
}

TEST(ThreadBudget, InOrderLetsAnItemAboveTheBoundGoAlone) {
    int done = 0;
    // Waiting until 1000 fits into 10 would never end, so an item too large for the bound has to
    // be let in by itself.
    ThreadBudget::inOrder(
        3, [](qsizetype) { return 1000; }, 10, [](qsizetype) {}, [&](qsizetype) { ++done; });
    EXPECT_EQ(done, 3);
    // With no items, neither callback may run.
    ThreadBudget::inOrder(
        0, [](qsizetype) { return 0; }, 10, [](qsizetype) { ADD_FAILURE(); },
        [](qsizetype) { ADD_FAILURE(); });
}

TEST(ThreadBudget, InOrderStopsAtTheFirstFailureOfTheConsumer) {
    std::atomic<int> producedCount{0};
    QList<qsizetype> consumed;
    // The exception has to reach the caller, with items 0 to 4 consumed and nothing after the
    // failing one.
    EXPECT_THROW(ThreadBudget::inOrder(
                     1000, [](qsizetype) { return 0; }, 1, [&](qsizetype) { ++producedCount; },
                     [&](qsizetype i) {
                         if (i == 5)
                             throw std::runtime_error("stop");
                         consumed.append(i);
                     }),
                 std::runtime_error);
    EXPECT_EQ(consumed, (QList<qsizetype>{0, 1, 2, 3, 4}));
    EXPECT_LE(producedCount.load(), 1000);
}

// The bodies run side by side (each waits here until all have come) on threads of Qt's global
// pool, from which Qt's painter fills in place instead of handing parts to that pool.
TEST(ThreadBudget, RunsTheBodiesSideBySideOnThePoolsThreads) {
    // The bodies take only free threads: what the process handed the pool before (Qt's painter
    // filling this program's fixtures as it starts) is let finish first.
    QThreadPool::globalInstance()->waitForDone();
    const int count = 4;
    std::mutex mutex;
    std::condition_variable arrived;
    int inside = 0;
    std::atomic<int> together = 0, onPool = 0;
    ThreadBudget::runOnThreads(count, [&] {
        if (QThreadPool::globalInstance()->contains(QThread::currentThread()))
            ++onPool;
        std::unique_lock lock(mutex);
        // The count only grows, so a thread that wakes late still finds the condition true. The
        // last to arrive finds it true at once and does not wait.
        ++inside;
        arrived.notify_all();
        // The time limit turns bodies that run one after another into a failed count instead of a
        // hang.
        if (arrived.wait_for(lock, std::chrono::seconds(20), [&] { return inside == count; }))
            ++together;
    });
    EXPECT_EQ(together.load(), count);
    EXPECT_EQ(onPool.load(), count);
}

// With every thread of the pool taken, the work is done on the calling thread.
TEST(ThreadBudget, RunsTheBodyHereWhenThePoolHasNoThreadFree) {
    QThreadPool *const pool = QThreadPool::globalInstance();
    // The pool is shared by the whole process, so its limit is put back at the end for the tests
    // that follow.
    const int before = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> taken;
    pool->start([&] {
        taken.set_value();
        released.wait();
    });
    // Waits until the blocking task is really running; before that the pool's single thread could
    // still count as free.
    taken.get_future().wait();
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    ThreadBudget::runOnThreads(1, [&] { ranOn.push_back(std::this_thread::get_id()); });
    // The release must come before waitForDone, which would otherwise wait forever for the blocked
    // task.
    release.set_value();
    pool->waitForDone();
    pool->setMaxThreadCount(before);
    // One entry, the caller's own id, shows that the body ran exactly once and on this thread.
    EXPECT_EQ(ranOn, std::vector<std::thread::id>{caller});
}

TEST(ThreadBudget, ThisProcessHasAtLeastOneThread) {
    EXPECT_GE(ThreadBudget::threads(), 1);
}

} // namespace
