// SPDX-License-Identifier: MIT
#include "thread_budget.h"

#include <QFile>
#include <QList>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace ThreadBudget {

namespace {

struct CgroupMount {
    QString mountPoint;
    QString root; // the part of the hierarchy mounted there
    bool unified = false;
};

QByteArray contentsOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// mountinfo writes a space, tab, line feed and backslash in a path as an octal escape.
QString unescaped(const QByteArray &field) {
    QByteArray path;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && value < 256) {
                path.append(char(value));
                i += 3;
                continue;
            }
        }
        path.append(field[i]);
    }
    return QFile::decodeName(path);
}

// The cgroup file systems that can carry a CPU quota: the unified one, and a v1 one with the cpu
// controller.
QList<CgroupMount> cgroupMounts(const QByteArray &mountInfo) {
    QList<CgroupMount> mounts;
    for (const QByteArray &line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf("-");
        if (separator < 5 || separator + 3 > fields.size())
            continue;
        const QByteArray &type = fields[separator + 1];
        const bool unified = type == "cgroup2";
        const bool cpuController = type == "cgroup" && fields[separator + 3].split(',').contains("cpu");
        if (unified || cpuController)
            mounts.append({unescaped(fields[4]), unescaped(fields[3]), unified});
    }
    return mounts;
}

// This process's place in the unified hierarchy ("0::/path") or in the v1 hierarchy of the cpu
// controller ("4:cpu,cpuacct:/path").
std::optional<QString> cgroupPath(const QByteArray &cgroups, bool unified) {
    for (const QByteArray &line : cgroups.split('\n')) {
        const qsizetype first = line.indexOf(':');
        const qsizetype second = first < 0 ? -1 : line.indexOf(':', first + 1);
        if (second < 0)
            continue;
        const QByteArray controllers = line.mid(first + 1, second - first - 1);
        const bool matches = unified ? line.left(first) == "0" && controllers.isEmpty()
                                     : controllers.split(',').contains("cpu");
        if (matches)
            return QFile::decodeName(line.mid(second + 1));
    }
    return std::nullopt;
}

std::optional<double> cfsQuota(const QString &folder) {
    bool quotaOk = false, periodOk = false;
    const double quota =
        contentsOf(folder + QStringLiteral("/cpu.cfs_quota_us")).trimmed().toDouble(&quotaOk);
    const double period =
        contentsOf(folder + QStringLiteral("/cpu.cfs_period_us")).trimmed().toDouble(&periodOk);
    if (!quotaOk || !periodOk || quota <= 0 || period <= 0) // -1 means no limit
        return std::nullopt;
    return quota / period;
}

// The smallest quota set on the way from the process's cgroup up to the mount's root: a limit on
// any ancestor holds for everything below it.
std::optional<double> quotaOnPath(const CgroupMount &mount, QString path) {
    if (mount.root != QLatin1String("/")) {
        if (path == mount.root)
            path = QStringLiteral("/");
        else if (path.startsWith(mount.root + u'/'))
            path = path.mid(mount.root.size());
        else
            return std::nullopt; // outside the part of the hierarchy mounted here
    }
    if (path == QLatin1String("/"))
        path.clear();
    // A cgroup outside the process's namespace (a "/../" path) has no files here.
    if (path.contains(QLatin1String("/..")))
        return std::nullopt;
    std::optional<double> smallest;
    while (true) {
        const QString folder = mount.mountPoint + path;
        const std::optional<double> quota =
            mount.unified ? parseCpuMax(contentsOf(folder + QStringLiteral("/cpu.max"))) : cfsQuota(folder);
        if (quota && (!smallest || *quota < *smallest))
            smallest = quota;
        if (path.isEmpty())
            return smallest;
        path.truncate(std::max<qsizetype>(0, path.lastIndexOf(u'/')));
    }
}

} // namespace

int threads() {
    static const int budget = [] {
        const std::optional<double> quota = cpuQuota(contentsOf(QStringLiteral("/proc/self/mountinfo")),
                                                     contentsOf(QStringLiteral("/proc/self/cgroup")));
        // Qt counts the processors of the affinity mask.
        return threadsFor(QThread::idealThreadCount(), quota);
    }();
    return budget;
}

void runOnThreads(int count, const std::function<void()> &body) {
    // On threads of Qt's global pool: from any other thread, Qt's painter hands a large fill to
    // that pool in parts and waits for them, which between threads already working side by side
    // only adds hand-offs; on the pool's own threads it fills in place. The caller only waits, as
    // a fill of its own could wait behind the bodies it waits for.
    QThreadPool *const pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(std::max(pool->maxThreadCount(), count));
    QSemaphore done;
    int started = 0;
    while (started < count && pool->tryStart([&] {
        body();
        done.release();
    }))
        ++started;
    if (started == 0)
        body(); // no thread to spare: the work is done here
    done.acquire(started);
}

// An import's items hold an open file each from produce to consume.
constexpr qsizetype mostAhead = 128;

void inOrder(qsizetype count, const std::function<qint64(qsizetype)> &cost, qint64 maxCost,
             const std::function<void(qsizetype)> &produce, const std::function<void(qsizetype)> &consume) {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<bool> ready(size_t(count), false);
    qsizetype next = 0;
    qsizetype consumed = 0;
    qint64 inFlight = 0;
    bool stop = false;
    // Items are taken in order, so whatever the caller waits for is in flight or free to start.
    const auto producer = [&] {
        for (;;) {
            std::unique_lock lock(mutex);
            if (stop || next >= count)
                return;
            const qsizetype i = next++;
            lock.unlock();
            const qint64 weight = std::max<qint64>(0, cost(i));
            lock.lock();
            changed.wait(lock, [&] {
                return stop || (i < consumed + mostAhead && (inFlight == 0 || inFlight + weight <= maxCost));
            });
            if (stop)
                return;
            inFlight += weight;
            lock.unlock();
            produce(i);
            lock.lock();
            inFlight -= weight;
            ready[size_t(i)] = true;
            changed.notify_all();
        }
    };
    std::vector<std::thread> producers;
    try {
        for (int t = int(std::min<qsizetype>(count, threads())); t > 0; --t)
            producers.emplace_back(producer);
    } catch (const std::exception &) {
        // Fewer threads than hoped; without any the caller produces each item itself below.
    }
    const auto finish = [&] {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        for (std::thread &thread : producers)
            thread.join();
    };
    try {
        for (qsizetype i = 0; i < count; ++i) {
            if (producers.empty()) {
                produce(i);
            } else {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return bool(ready[size_t(i)]); });
            }
            consume(i);
            if (!producers.empty()) {
                {
                    const std::lock_guard lock(mutex);
                    consumed = i + 1;
                }
                changed.notify_all();
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

std::optional<double> cpuQuota(const QByteArray &mountInfo, const QByteArray &cgroups) {
    std::optional<double> smallest;
    for (const CgroupMount &mount : cgroupMounts(mountInfo)) {
        const std::optional<QString> path = cgroupPath(cgroups, mount.unified);
        if (!path)
            continue;
        const std::optional<double> quota = quotaOnPath(mount, *path);
        if (quota && (!smallest || *quota < *smallest))
            smallest = quota;
    }
    return smallest;
}

std::optional<double> parseCpuMax(const QByteArray &contents) {
    const QList<QByteArray> fields = contents.simplified().split(' ');
    if (fields.size() != 2 || fields[0] == "max")
        return std::nullopt;
    bool quotaOk = false, periodOk = false;
    const double quota = fields[0].toDouble(&quotaOk), period = fields[1].toDouble(&periodOk);
    if (!quotaOk || !periodOk || !(quota > 0) || !(period > 0) || !std::isfinite(quota / period))
        return std::nullopt;
    return quota / period;
}

int threadsFor(int processors, std::optional<double> quota) {
    int count = std::max(1, processors);
    if (quota)
        count = std::min(count, int(std::clamp(std::ceil(*quota), 1.0, double(count))));
    return count;
}

} // namespace ThreadBudget
