// SPDX-License-Identifier: MIT
// The work no export can avoid: decoding the screenshot and the bezel and encoding the result,
// timed as the floor for the command-line export.
//
//   export_bench --write-inputs DIR   writes DIR/shot.png and DIR/Bench Phone.png, registers the
//                                     bezel in the library ($XDG_DATA_HOME/Pavilo) and prints
//                                     "bezel W H screen X Y W H"
//   export_bench [--inputs DIR --result PNG] [benchmark options]
//                                     times the floor on those files (default: its own inputs)
#include "bench_images.h"
#include "bezel_library.h"
#include "composer.h"
#include "image_file.h"
#include "png_encoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const QString screenshotName = QStringLiteral("shot.png");
const QString bezelName = QStringLiteral("Bench Phone.png");

void writeInputs(const QString &folder) {
    QDir().mkpath(folder);
    const QDir dir(folder);
    ImageFile::writePNG(BenchImages::photo(BenchImages::screenshotSize), dir.filePath(screenshotName));
    ImageFile::writePNG(BenchImages::phone(BenchImages::phoneSize), dir.filePath(bezelName));
}

void exportFloor(benchmark::State &state, const QString &folder, const QString &result) {
    const QDir dir(folder);
    const QImage output = ImageFile::load(result);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImageFile::load(dir.filePath(screenshotName)));
        benchmark::DoNotOptimize(ImageFile::load(dir.filePath(bezelName)));
        benchmark::DoNotOptimize(PngEncoder::encode(output));
    }
}

// Takes "--name value" out of the arguments, leaving the rest for the benchmark library.
QString takeOption(int &argc, char **argv, const char *name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], name) != 0)
            continue;
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        for (int j = i; j + 2 <= argc; ++j)
            argv[j] = argv[j + 2];
        argc -= 2;
        return value;
    }
    return {};
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (const QString folder = takeOption(argc, argv, "--write-inputs"); !folder.isEmpty()) {
        writeInputs(folder);
        const Bezel bezel = BezelLibrary().add(QDir(folder).filePath(bezelName));
        const Aperture &a = bezel.aperture;
        std::printf("bezel %lld %lld screen %g %g %g %g\n", bezel.imageWidth, bezel.imageHeight, a.x, a.y,
                    a.width, a.height);
        return 0;
    }
    QString folder = takeOption(argc, argv, "--inputs");
    QString result = takeOption(argc, argv, "--result");
    QTemporaryDir own;
    if (folder.isEmpty()) {
        folder = own.path();
        writeInputs(folder);
        const QImage bezelImage = ImageFile::load(QDir(folder).filePath(bezelName));
        result = QDir(folder).filePath(QStringLiteral("result.png"));
        ImageFile::writePNG(Composer::composeFitted(ImageFile::load(QDir(folder).filePath(screenshotName)),
                                                    BenchImages::record(bezelImage), bezelImage,
                                                    ComposeSettings{BackgroundStyle::gradient(
                                                        {0.2, 0.33, 0.93, 1}, {0.67, 0.27, 0.8, 1}, 90)},
                                                    ScreenCrop::fit, {1320, 2868}),
                            result);
    }
    benchmark::RegisterBenchmark("exportFloor", exportFloor, folder, result)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
