// SPDX-License-Identifier: MIT
// Writing a finished composition as PNG: Qt's own writer against ours, with the sizes they reach.
#include "bench_images.h"
#include "composer.h"
#include "png_encoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <benchmark/benchmark.h>

namespace {

// What an export to an App Store size writes: opaque, gradient, photo in the phone.
const QImage &fittedComposition() {
    // Built on the first call and then kept, so both writers encode the very same image and
    // composing it is paid for once.
    static const QImage image = [] {
        const QImage bezelImage = BenchImages::phone(BenchImages::phoneSize);
        return Composer::composeFitted(
            BenchImages::photo(BenchImages::screenshotSize), BenchImages::record(bezelImage), bezelImage,
            ComposeSettings{BackgroundStyle::gradient({0.2, 0.33, 0.93, 1}, {0.67, 0.27, 0.8, 1}, 90)},
            ScreenCrop::fit, {BenchImages::canvasSize.width(), BenchImages::canvasSize.height()});
    }();
    return image;
}

// What an export at the bezel's own size writes: premultiplied, transparent surround.
const QImage &transparentComposition() {
    static const QImage image = [] {
        const QImage bezelImage = BenchImages::phone(BenchImages::phoneSize);
        return Composer::compose(BenchImages::photo(BenchImages::screenshotSize),
                                 BenchImages::record(bezelImage), bezelImage, ComposeSettings{},
                                 ScreenCrop::fit, 1);
    }();
    return image;
}

// Encodes into memory, which leaves the disk out of the measured time.
QByteArray qtPng(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

// The image comes as a function, not a value: the registrations below run before main, and this
// way nothing is composed until a benchmark runs. The call stands ahead of the loop because only
// the loop is timed.
void qtWriter(benchmark::State &state, const QImage &(*composition)()) {
    const QImage &image = composition();
    qsizetype size = 0;
    for (auto _ : state)
        size = qtPng(image).size();
    // The size reached in the last round, reported beside the time so that speed can be weighed
    // against compression.
    state.counters["png bytes"] = double(size);
}
// Wall time is the measure, because the CPU time of the calling thread would leave out work done
// on other threads.
BENCHMARK_CAPTURE(qtWriter, fitted, fittedComposition)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(qtWriter, transparent, transparentComposition)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Kept in step with qtWriter except for the encoding call, so a difference in time comes from the
// encoder.
void pngEncoder(benchmark::State &state, const QImage &(*composition)()) {
    const QImage &image = composition();
    qsizetype size = 0;
    for (auto _ : state)
        size = PngEncoder::encode(image).size();
    state.counters["png bytes"] = double(size);
}
BENCHMARK_CAPTURE(pngEncoder, fitted, fittedComposition)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(pngEncoder, transparent, transparentComposition)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
