// SPDX-License-Identifier: MIT
// What a large library costs: listing 500 sidecars (every export and --list-models does it), with
// their records cached and without, and importing a folder of device frames (0.1-0.7 MB PNGs) on
// one thread against all.
#include "bench_images.h"
#include "bezel_catalog.h"
#include "bezel_library.h"
#include "image_file.h"
#include "model_order.h"
#include "scratch_home.h"
#include "sidecar_cache.h"
#include "thread_budget.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

// A library as exports find it: every sidecar old enough for the sidecar cache to keep its record
// and the records kept by a listing before.
void BM_List500(benchmark::State &state) {
    QTemporaryDir dir;
    const BezelLibrary library(dir.path());
    BenchImages::addSmallModels(library, 500);
    std::this_thread::sleep_for(SidecarCache::defaultSettle + std::chrono::milliseconds(100));
    library.list();
    for (auto _ : state)
        benchmark::DoNotOptimize(library.list());
}

// The first listing after the sidecars changed (or the cache was lost): every one read and parsed.
void BM_List500Uncached(benchmark::State &state) {
    QTemporaryDir dir;
    const BezelLibrary library(dir.path());
    BenchImages::addSmallModels(library, 500);
    for (auto _ : state) {
        state.PauseTiming();
        QDir(SidecarCache::defaultFolder()).removeRecursively();
        state.ResumeTiming();
        benchmark::DoNotOptimize(library.list());
    }
}

// What --list-models does after listing.
void BM_GroupAndOrder500(benchmark::State &state) {
    QTemporaryDir dir;
    const BezelLibrary library(dir.path());
    BenchImages::addSmallModels(library, 500);
    const QList<Bezel> bezels = library.list();
    for (auto _ : state)
        benchmark::DoNotOptimize(ModelOrder::sortedNewestFirst(BezelCatalog::groups(bezels)));
}

// A folder of device frames of different models and sizes, noisy enough to weigh 0.1-0.7 MB each.
struct FrameFolder {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("Frames"));

    explicit FrameFolder(int count) {
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i) {
            const QSize size(500 + (i % 5) * 120, 1000 + (i % 5) * 240);
            QImage frame = BenchImages::phone(size);
            const QImage grain = BenchImages::photo(size, quint32(i));
            // Grain on the body, so the files weigh what real frames do; the screen stays clear.
            for (int y = 0; y < size.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
                const auto *noise = reinterpret_cast<const QRgb *>(grain.constScanLine(y));
                for (int x = 0; x < size.width(); ++x)
                    if (qAlpha(line[x]) == 255)
                        line[x] = qRgb(qRed(noise[x]) / 3, qGreen(noise[x]) / 3, qBlue(noise[x]) / 3);
            }
            ImageFile::writePNG(
                frame, QDir(folder).filePath(QStringLiteral("Phone %1 - Black - Portrait.png").arg(i)));
        }
    }
};

// As many frames as a real collection of device frames holds, so that every thread has its share.
constexpr qsizetype frameCount = 251;

// Each import goes into a library of its own, and nothing the benchmark writes is removed before
// the program ends: on a file system without a journal (ext4 can be mounted so) every file made
// within a minute of removing hundreds makes the kernel step over their freed inodes, a cost that
// a user's import does not meet and that would fall on the import's ordered part.
QString freshLibraryFolder() {
    static QTemporaryDir libraries;
    static int made = 0;
    return libraries.filePath(QString::number(++made));
}

void BM_ImportFolder(benchmark::State &state) {
    static const FrameFolder frames(frameCount);
    for (auto _ : state) {
        state.PauseTiming();
        const BezelLibrary library(freshLibraryFolder());
        state.ResumeTiming();
        const BezelLibrary::ImportResult result = library.importFolder(frames.folder);
        if (result.added.size() != frameCount)
            state.SkipWithError("not every frame was added");
    }
    state.counters["threads"] = ThreadBudget::threads();
}

BENCHMARK(BM_List500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List500Uncached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupAndOrder500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    const ScratchHome home;
    if (!home.isValid())
        return 1;
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
