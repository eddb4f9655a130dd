// SPDX-License-Identifier: MIT
// Finding the screen window of a large bezel, next to merely decoding its PNG.
#include "bench_images.h"
#include "bezel_detector.h"
#include "image_file.h"
#include "png_encoder.h"

#include <benchmark/benchmark.h>

namespace {

// Times BezelDetector on a large and a phone-sized frame, and ImageFile::load on the large one's
// PNG. Detection and decoding share the pixels from largeBezel(), so their times can be compared
// directly.
const QSize large(3000, 6000);

const QImage &largeBezel() {
    // Drawn once, on first use, and kept for both benchmarks that need it.
    static const QImage image = BenchImages::phone(large).convertToFormat(QImage::Format_ARGB32);
    return image;
}

void detectLargeBezel(benchmark::State &state) {
    const QImage &image = largeBezel();
    for (auto _ : state)
        benchmark::DoNotOptimize(BezelDetector::detect(image));
}
BENCHMARK(detectLargeBezel)->Unit(benchmark::kMillisecond)->UseRealTime();

void decodeLargeBezelPng(benchmark::State &state) {
    // Encoding happens before the loop, so only the decode is timed; the counter reports the size
    // of the compressed input.
    const QByteArray png = PngEncoder::encode(largeBezel());
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageFile::load(png));
    state.counters["png bytes"] = double(png.size());
}
BENCHMARK(decodeLargeBezelPng)->Unit(benchmark::kMillisecond)->UseRealTime();

void detectPhoneBezel(benchmark::State &state) {
    const QImage image = BenchImages::phone(BenchImages::phoneSize).convertToFormat(QImage::Format_ARGB32);
    for (auto _ : state)
        benchmark::DoNotOptimize(BezelDetector::detect(image));
}
BENCHMARK(detectPhoneBezel)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
