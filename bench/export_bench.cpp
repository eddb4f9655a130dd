// SPDX-License-Identifier: MIT
// The comparison's helper (bench/compare.sh) and the floor of the command-line export: the work no
// export can avoid, decoding the screenshot and the bezel and encoding the result.
//
//   export_bench --write-inputs DIR   writes DIR/photo.png (photo-like) and DIR/flat.png (a flat
//                                     interface), both 1206 x 2622
//   export_bench --write-library DIR BEZEL N
//                                     registers the bezel PNG BEZEL in the library at DIR (an
//                                     application folder) under N - 1 further sidecars of other
//                                     models, as a large library holds them, and prints
//                                     "W H X Y SW SH": the bezel's size and screen window
//   export_bench --floor SHOT BEZEL RESULT FIGURES
//                                     decodes SHOT and BEZEL and encodes the pixels of RESULT in
//                                     this process and writes "CODECS_MS OTHER_MS" to FIGURES: the
//                                     time of that work, and of the work around it (reading RESULT,
//                                     and the slower decodes, below), which a timing of the whole
//                                     process takes off to get the floor with a process's start
//                                     and end. Each input is decoded both ways the program decodes
//                                     (in one call, and streaming as an export's screenshot) and
//                                     the faster one counts.
//   export_bench [benchmark options]  times the floor on its own inputs with Google Benchmark
#include "bench_images.h"
#include "bezel_library.h"
#include "composer.h"
#include "image_file.h"
#include "png_encoder.h"
#include "sample_app_screen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <utility>

namespace {

void writeInputs(const QString &folder) {
    QDir().mkpath(folder);
    const QDir dir(folder);
    ImageFile::writePNG(BenchImages::photo(BenchImages::screenshotSize),
                        dir.filePath(QStringLiteral("photo.png")));
    ImageFile::writePNG(SampleAppScreen::draw(), dir.filePath(QStringLiteral("flat.png")));
}

// The bezel with its sidecar as it ships, and count - 1 small bezels of other models beside it.
Bezel writeLibrary(const QString &appDirectory, const QString &bezelPath, int count) {
    const BezelLibrary library(appDirectory);
    library.ensureDirectories();
    const QDir bezels(library.bezelsDirectory());
    const QString fileName = QFileInfo(bezelPath).fileName();
    QFile::copy(bezelPath, bezels.filePath(fileName));
    const QString sidecar = QFileInfo(bezelPath).path() + u'/' + QFileInfo(bezelPath).completeBaseName() +
                            QStringLiteral(".json");
    QFile::copy(sidecar, bezels.filePath(QFileInfo(sidecar).fileName()));
    BenchImages::addSmallModels(library, count - 1);
    return Bezel::load(bezels.filePath(QFileInfo(sidecar).fileName()));
}

double millisecondsOf(const QElapsedTimer &timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// The time of the faster of the two decodes of the file, and that of the slower one.
std::pair<double, double> decodeTimes(const QString &path) {
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(ImageFile::load(path));
    const double whole = millisecondsOf(timer);
    timer.start();
    {
        const ImageFile::Loading loading(path);
        benchmark::DoNotOptimize(loading.picture());
        benchmark::DoNotOptimize(loading.rows().awaitAll());
    }
    const double streamed = millisecondsOf(timer);
    return std::minmax(whole, streamed);
}

// The floor's time, and that of the slower decodes it also ran.
std::pair<double, double> floorOnce(const QString &shot, const QString &bezel, const QImage &result) {
    const auto [shotTime, shotSlower] = decodeTimes(shot);
    const auto [bezelTime, bezelSlower] = decodeTimes(bezel);
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(PngEncoder::encode(result));
    return {shotTime + bezelTime + millisecondsOf(timer), shotSlower + bezelSlower};
}

void exportFloor(benchmark::State &state, const QString &shot, const QString &bezel, const QString &result) {
    const QImage output = ImageFile::load(result);
    for (auto _ : state)
        state.SetIterationTime(floorOnce(shot, bezel, output).first / 1e3);
}

QString argument(char **argv, int i) {
    return QString::fromLocal8Bit(argv[i]);
}

} // namespace

int main(int argc, char **argv) {
    const QString mode = argc > 1 ? argument(argv, 1) : QString();
    // Without an application object, as the command line decodes and encodes.
    if (mode == QLatin1String("--floor") && argc == 6) {
        QElapsedTimer timer;
        timer.start();
        const QImage result = ImageFile::load(argument(argv, 4));
        const double read = millisecondsOf(timer);
        const auto [codecs, slower] = floorOnce(argument(argv, 2), argument(argv, 3), result);
        const QByteArray line =
            QByteArray::number(codecs, 'f', 1) + ' ' + QByteArray::number(read + slower, 'f', 1) + '\n';
        QFile figures(argument(argv, 5));
        return figures.open(QIODevice::WriteOnly) && figures.write(line) == line.size() ? 0 : 1;
    }
    QGuiApplication app(argc, argv); // the interface screenshot draws text
    if (mode == QLatin1String("--write-inputs") && argc == 3) {
        writeInputs(argument(argv, 2));
        return 0;
    }
    if (mode == QLatin1String("--write-library") && argc == 5) {
        const Bezel bezel = writeLibrary(argument(argv, 2), argument(argv, 3), argument(argv, 4).toInt());
        const Aperture &a = bezel.aperture;
        std::printf("%lld %lld %g %g %g %g\n", bezel.imageWidth, bezel.imageHeight, a.x, a.y, a.width,
                    a.height);
        return 0;
    }
    QTemporaryDir own;
    const QDir dir(own.path());
    const QString shot = dir.filePath(QStringLiteral("shot.png")),
                  bezel = dir.filePath(QStringLiteral("bezel.png"));
    const QString result = dir.filePath(QStringLiteral("result.png"));
    const QImage shotImage = BenchImages::photo(BenchImages::screenshotSize);
    const QImage bezelImage = BenchImages::phone(BenchImages::phoneSize);
    ImageFile::writePNG(shotImage, shot);
    ImageFile::writePNG(bezelImage, bezel);
    ImageFile::writePNG(Composer::composeFitted(shotImage, BenchImages::record(bezelImage), bezelImage,
                                                ComposeSettings{BackgroundStyle::gradient(
                                                    {0.2, 0.33, 0.93, 1}, {0.67, 0.27, 0.8, 1}, 90)},
                                                ScreenCrop::fit, {1320, 2868}),
                        result);
    benchmark::RegisterBenchmark("exportFloor", exportFloor, shot, bezel, result)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
