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
//                                     this process and writes "CODECS_MS READ_MS" to FIGURES: the
//                                     time of that work, and of reading RESULT before it (which a
//                                     timing of the whole process takes off to get the floor with
//                                     a process's start and end)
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
#include <benchmark/benchmark.h>
#include <cstdio>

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

void floorOnce(const QString &shot, const QString &bezel, const QImage &result) {
    benchmark::DoNotOptimize(ImageFile::load(shot));
    benchmark::DoNotOptimize(ImageFile::load(bezel));
    benchmark::DoNotOptimize(PngEncoder::encode(result));
}

void exportFloor(benchmark::State &state, const QString &shot, const QString &bezel, const QString &result) {
    const QImage output = ImageFile::load(result);
    for (auto _ : state)
        floorOnce(shot, bezel, output);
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
        const qint64 read = timer.nsecsElapsed();
        timer.start();
        floorOnce(argument(argv, 2), argument(argv, 3), result);
        const qint64 codecs = timer.nsecsElapsed();
        const QByteArray line = QByteArray::number(double(codecs) / 1e6, 'f', 1) + ' ' +
                                QByteArray::number(double(read) / 1e6, 'f', 1) + '\n';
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
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
