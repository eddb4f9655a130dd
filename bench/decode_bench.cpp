// SPDX-License-Identifier: MIT
// Decoding the PNGs of an export: Qt's reader against ImageFile::load, whose plain 8-bit PNGs take
// the libdeflate fast path.
#include "bench_images.h"
#include "image_file.h"
#include "sample_app_screen.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <benchmark/benchmark.h>

namespace {

// The shipped 6.3-inch phone bezel, as the build installs it.
const QByteArray &shippedBezel() {
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(SHOTMOUNT_BEZELS "/iPhone 6.3-inch - Black - Portrait.png"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    return bytes;
}

// Phone screenshots in Display P3, written by Qt's writer as a phone writes them: zlib's default
// level, an ICC profile.
QByteArray phonePng(QImage image) {
    image.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return png;
}

// A photo-like one, hard on any inflater.
const QByteArray &screenshot() {
    static const QByteArray bytes = phonePng(BenchImages::photo(BenchImages::screenshotSize));
    return bytes;
}

// A flat interface, as most screenshots are.
const QByteArray &flatScreenshot() {
    static const QByteArray bytes = phonePng(SampleAppScreen::draw());
    return bytes;
}

void qtReader(benchmark::State &state, const QByteArray &(*file)()) {
    const QByteArray &bytes = file();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(QImageReader(&buffer, "png").read());
    }
    state.counters["png bytes"] = double(bytes.size());
}
BENCHMARK_CAPTURE(qtReader, bezel, shippedBezel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(qtReader, screenshot, screenshot)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(qtReader, flat, flatScreenshot)->Unit(benchmark::kMillisecond)->UseRealTime();

void imageFile(benchmark::State &state, const QByteArray &(*file)()) {
    const QByteArray &bytes = file();
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageFile::load(bytes));
    state.counters["png bytes"] = double(bytes.size());
}
BENCHMARK_CAPTURE(imageFile, bezel, shippedBezel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(imageFile, screenshot, screenshot)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(imageFile, flat, flatScreenshot)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv); // the interface screenshot draws text
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
