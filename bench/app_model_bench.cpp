// SPDX-License-Identifier: MIT
// Cost of one drag update of the live preview, against a full-size export of the same picture.
#include "composer.h"
#include "model/app_model.h"
#include "model/ui_services.h"
#include "scratch_home.h"

#include <QColorSpace>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>

namespace {

// A 6.3-inch phone: 1206 × 2622 screen inside a 1350 × 2760 frame with rounded corners.
const QSize phoneSize(1350, 2760);
// The window sits centred in the frame: 72 + 1206 + 72 = 1350 across and 69 + 2622 + 69 = 2760
// down. The drawn hole, the screenshot's size and the bezel's recorded aperture all come from this
// rectangle, so they stay in step when it changes.
const QRect phoneScreen(72, 69, 1206, 2622);
constexpr double screenRadius = 150;

// Answers each request with nothing, so a run never waits for a user or depends on what the
// clipboard holds.
class NoPanels : public UiServices {
public:
    std::optional<QString> chooseScreenshotFile(const std::optional<QString> &) override {
        return std::nullopt;
    }
    QStringList chooseBezelFilesOrFolders(const QString &) override { return {}; }
    std::optional<QString> chooseExportFile(const QString &, const std::optional<QString> &) override {
        return std::nullopt;
    }
    const QMimeData *clipboardContents() override { return nullptr; }
};

QImage phoneFrame() {
    QImage image(phoneSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(28, 28, 30));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(phoneSize)), 210, 210);
    // Clear mode zeroes colour and alpha whatever the brush holds, which opens the screen window.
    // In the default mode this call would only paint more dark body.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.drawRoundedRect(QRectF(phoneScreen), screenRadius, screenRadius);
    return image;
}

// A Display P3 screenshot with gradients and shapes, as phones write them.
QImage screenshot() {
    QImage image(phoneScreen.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, QColor(250, 120, 40));
    gradient.setColorAt(1, QColor(40, 90, 230));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    // Four columns by ten rows, the row coming from integer division. The last tile, i = 39,
    // starts at 40 + 3 * 290 = 910 and 120 + 9 * 250 = 2370 and ends at 1160 × 2570, still inside
    // the 1206 × 2622 picture.
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 180, 230));
        painter.drawRoundedRect(QRectF(40 + (i % 4) * 290, 120 + (i / 4) * 250, 250, 200), 30, 30);
    }
    painter.end();
    // This only tags the pixels as Display P3; their values are not converted.
    image.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    return image;
}

// A library with the phone frame registered, the model started on it and the screenshot loaded.
struct Scene {
    // Member order matters: settings takes its path from folder, and destruction runs in reverse,
    // so the model goes before the panels and settings it was given, and the folder is removed
    // last.
    QTemporaryDir folder;
    QSettings settings{folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    NoPanels panels;
    std::unique_ptr<AppModel> model;

    // The bezel's image and sidecar and the size setting are written before the model is
    // constructed, so it can find them from its start. Without exportSize the key stays unset, and
    // the fresh folder holds no value from an earlier run.
    explicit Scene(const std::optional<QString> &exportSize) {
        const BezelLibrary library(folder.filePath(QStringLiteral("data")));
        library.ensureDirectories();
        const Aperture screen{double(phoneScreen.x()),
                              double(phoneScreen.y()),
                              double(phoneScreen.width()),
                              double(phoneScreen.height()),
                              screenRadius,
                              std::nullopt};
        const Bezel bezel = Bezel::make(
            QStringLiteral("iPhone 16"), QStringLiteral("phone.png"), phoneSize, screen,
            BezelMeta{QStringLiteral("iPhone 16"), std::nullopt, BezelOrientation::portrait, std::nullopt});
        phoneFrame().save(library.imageURL(bezel), "PNG");
        bezel.write(library.jsonURL(bezel));
        if (exportSize)
            settings.setValue(QStringLiteral("exportSizeID"), *exportSize);
        model = std::make_unique<AppModel>(library, settings, panels, std::nullopt);
        const QString shot = folder.filePath(QStringLiteral("shot.png"));
        screenshot().save(shot, "PNG");
        model->loadScreenshot(shot);
        // Stopping here keeps a failed load from being timed as a very fast update, and
        // dragUpdates() dereferences the preview without a check.
        if (!model->preview())
            std::abort();
    }
};

// One drag update: the screenshot zoomed in and moved, alternating so every update changes it.
void dragUpdates(benchmark::State &state, const std::optional<QString> &exportSize) {
    Scene scene(exportSize);
    // Starting at the loop's zoom of 1.5 leaves only the offsets to change. The first update moves
    // them from 0, 0 to 0.05, 0.02; after that the horizontal one flips between -0.05 and 0.05.
    scene.model->setCrop({1.5, 0, 0});
    bool right = false;
    for (auto _ : state) {
        right = !right;
        scene.model->moveCrop({1.5, right ? 0.05 : -0.05, 0.02}, 8);
        benchmark::DoNotOptimize(scene.model->preview());
    }
    state.counters["previewWidth"] = scene.model->preview()->width();
    state.counters["previewHeight"] = scene.model->preview()->height();
}

void BM_DragUpdateOwnSize(benchmark::State &state) {
    dragUpdates(state, std::nullopt);
}
void BM_DragUpdateAppStoreSize(benchmark::State &state) {
    dragUpdates(state, QStringLiteral("iPhone-1290x2796"));
}

// Composer called directly with the images as loaded: at full size (what an export composes) or
// at the preview's size (what every drag update would cost without the model's cache).
void composeDirectly(benchmark::State &state, const std::optional<QString> &exportSize, bool previewSize) {
    // The model serves only to supply loaded images, settings and crop; the loop bypasses it.
    // Building it stays outside the timed loop.
    Scene scene(exportSize);
    const AppModel &model = *scene.model;
    const Bezel bezel = *model.selectedBezel();
    const PixelSize canvas = *model.exportCanvas();
    // The longer side is capped at 2000 pixels and never enlarged. A 1350 × 2760 canvas, for
    // example, gives 2000 / 2760 ≈ 0.725 and a scaled size of 978 × 2000.
    const double scale =
        previewSize ? std::min(2000.0 / double(std::max(canvas.width, canvas.height)), 1.0) : 1.0;
    const PixelSize scaled{std::llround(double(canvas.width) * scale),
                           std::llround(double(canvas.height) * scale)};
    for (auto _ : state) {
        // The fitted call takes its target as pixels, the other as a factor, so scaled matters
        // only when an export size is set.
        const QImage image = exportSize
                                 ? Composer::composeFitted(*model.screenshot(), bezel, *model.bezelImage(),
                                                           model.settings(), model.crop(), scaled)
                                 : Composer::compose(*model.screenshot(), bezel, *model.bezelImage(),
                                                     model.settings(), model.crop(), scale);
        benchmark::DoNotOptimize(image);
    }
}

void BM_PreviewFromScratchOwnSize(benchmark::State &state) {
    composeDirectly(state, std::nullopt, true);
}
void BM_PreviewFromScratchAppStoreSize(benchmark::State &state) {
    composeDirectly(state, QStringLiteral("iPhone-1290x2796"), true);
}
void BM_ExportComposeOwnSize(benchmark::State &state) {
    composeDirectly(state, std::nullopt, false);
}
void BM_ExportComposeAppStoreSize(benchmark::State &state) {
    composeDirectly(state, QStringLiteral("iPhone-1290x2796"), false);
}

// Five repetitions with only the aggregates reported, so the mean, median and spread show instead
// of five separate rows.
BENCHMARK(BM_DragUpdateOwnSize)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DragUpdateAppStoreSize)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PreviewFromScratchOwnSize)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PreviewFromScratchAppStoreSize)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ExportComposeOwnSize)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ExportComposeAppStoreSize)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) {
    // Declared ahead of the application, so it is destroyed after it.
    const ScratchHome home;
    if (!home.isValid())
        return 1;
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first. The offscreen plugin lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
