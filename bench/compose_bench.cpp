// SPDX-License-Identifier: MIT
// Composing a phone screenshot: on an App Store canvas, at the bezel's size, and as a preview.
#include "bench_images.h"
#include "composer.h"

#include <benchmark/benchmark.h>

namespace {

// Times Composer on one set of pictures drawn in code, which inputs() builds once and the three
// benchmarks share. Members initialise in declaration order, and bezel is detected from
// bezelImage, so it must stay below it.
struct Inputs {
    QImage screenshot = BenchImages::photo(BenchImages::screenshotSize);
    QImage bezelImage = BenchImages::phone(BenchImages::phoneSize).convertToFormat(QImage::Format_ARGB32);
    Bezel bezel = BenchImages::record(bezelImage);
    ComposeSettings gradient{BackgroundStyle::gradient({0.2, 0.33, 0.93, 1}, {0.67, 0.27, 0.8, 1}, 90)};
};

const Inputs &inputs() {
    // Built on the first call. Each benchmark calls this before its loop, which keeps the drawing
    // and detection out of the measured time.
    static const Inputs value;
    return value;
}

void composeFitted(benchmark::State &state) {
    const Inputs &in = inputs();
    const PixelSize canvas{BenchImages::canvasSize.width(), BenchImages::canvasSize.height()};
    for (auto _ : state)
        benchmark::DoNotOptimize(Composer::composeFitted(in.screenshot, in.bezel, in.bezelImage, in.gradient,
                                                         ScreenCrop::fit, canvas));
}
BENCHMARK(composeFitted)->Unit(benchmark::kMillisecond)->UseRealTime();

void composeAtBezelSize(benchmark::State &state) {
    const Inputs &in = inputs();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Composer::compose(in.screenshot, in.bezel, in.bezelImage, ComposeSettings{}, ScreenCrop::fit, 1));
}
BENCHMARK(composeAtBezelSize)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's live preview: at most 2000 pixels on the longer side.
void composePreview(benchmark::State &state) {
    const Inputs &in = inputs();
    // For the 1340 × 2756 frame this is 2000 / 2756 ≈ 0.726. Nothing caps it at 1, so a frame
    // under 2000 pixels would be enlarged.
    const double scale = 2000.0 / double(std::max(in.bezel.imageWidth, in.bezel.imageHeight));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Composer::compose(in.screenshot, in.bezel, in.bezelImage, in.gradient, ScreenCrop::fill, scale));
}
BENCHMARK(composePreview)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
