// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// How many threads the parallel parts of the program (the PNG encoder, the folder import) may keep
// busy: the processors the process may run on, cut down to a container's CPU quota, so that a job
// limited to 2 CPUs on a 64-core host does not start 64 threads that the quota then throttles.
namespace ThreadBudget {

// The budget of this process, worked out once: at least 1.
int threads();

// Runs body on up to count threads of Qt's global pool and returns once all have returned; the
// caller only waits (on its own thread when the pool has none free). When fewer threads come, the
// ones running share out the work. body must not throw, nor wait for work that the pool's other
// users would queue behind it.
void runOnThreads(int count, const std::function<void()> &body);

// The CPUs a cgroup quota allows this process, from the cgroup v2 "cpu.max" files (and the v1
// "cpu.cfs_quota_us" files) of its cgroup and every cgroup above it; nothing when none is set.
// mountInfo and cgroups are the contents of /proc/self/mountinfo and /proc/self/cgroup.
std::optional<double> cpuQuota(const QByteArray &mountInfo, const QByteArray &cgroups);

// The CPUs one "cpu.max" file allows ("200000 100000" is 2); nothing for "max" or an unreadable
// line.
std::optional<double> parseCpuMax(const QByteArray &contents);

// The thread count for that many usable processors under that quota, rounded up: at least 1.
int threadsFor(int processors, std::optional<double> quota);

// Runs produce(i) for every i in [0, count) on the budget's threads, ahead of the caller, and
// calls consume(i) on the calling thread in the order of i, each as soon as produce(i) is done:
// the slow, independent part of a job goes wide while its order-dependent part stays sequential.
// produce(i) and consume(i) share whatever i names; produce must not throw. Items whose cost(i)
// (worked out by the producing thread first) would take what is in flight past maxCost wait, but
// one item always goes; nor does an item start before the one 128 places before it is consumed,
// so what items hold from produce to consume stays bounded. An exception from consume stops the
// producers and is rethrown here.
void inOrder(qsizetype count, const std::function<qint64(qsizetype)> &cost, qint64 maxCost,
             const std::function<void(qsizetype)> &produce, const std::function<void(qsizetype)> &consume);

} // namespace ThreadBudget
