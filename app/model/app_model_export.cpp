// SPDX-License-Identifier: MIT
// Writing the framed PNG, and the presets.
#include "model/app_model.h"

#include "bezel_naming.h"
#include "composer.h"
#include "image_file.h"
#include "model/ui_services.h"
#include "text.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString lastExportDirectoryKey = QStringLiteral("lastExportDirectory");

} // namespace

QString AppModel::suggestedFileName() const {
    const QString base = screenshotName_.isEmpty() ? QStringLiteral("screenshot") : screenshotName_;
    const std::optional<Bezel> bezel = selectedBezel();
    const QString model = bezel ? BezelNaming::officialName(bezel->modelName()) : QStringLiteral("bezel");
    QString suffix;
    const std::optional<PixelSize> canvas = exportCanvas();
    if (canvas && exportSize())
        suffix = QStringLiteral("_%1x%2").arg(canvas->width).arg(canvas->height);
    QString name = base + u'_' + model + suffix + QStringLiteral(".png");
    return name.replace(u'/', u'-').replace(u':', u'-');
}

void AppModel::exportPNG() {
    guarded({}, [&] {
        const std::optional<Bezel> bezel = selectedBezel();
        if (!screenshot_ || !bezel || !bezelImage_)
            return;
        const std::optional<QString> path =
            services_.chooseExportFile(suggestedFileName(), textSetting(lastExportDirectoryKey));
        if (!path)
            return;
        // Remembered before composing, so a failed export still reopens in the same folder.
        settingsStore_.setValue(lastExportDirectoryKey, QFileInfo(*path).absolutePath());
        guarded(QStringLiteral("書き出しに失敗: "), [&] {
            const std::optional<AppStoreSize> size = exportSize();
            const Composer::Composition composition =
                size ? Composer::prepareFitted(*screenshot_, *bezel, *bezelImage_, settings(), crop_,
                                               size->canvas(bezel->effectiveOrientation()))
                     : Composer::prepare(*screenshot_, *bezel, *bezelImage_, settings(), crop_, 1);
            ImageFile::writePNG(composition.surface, composition.paintRows, *path);
        });
    });
}

void AppModel::savePreset(const QString &name) {
    guarded({}, [&] {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty())
            return;
        const Preset preset{trimmed, selectedBezelFile_, settings()};
        assign(presets_, presetStore_.upsert(preset), &AppModel::presetsChanged);
    });
}

void AppModel::apply(const Preset &preset) {
    guarded({}, [&] {
        // One rebuild at the end instead of one per background field.
        isApplying_ = true;
        try {
            std::visit(
                [this](const auto &background) {
                    using Kind = std::decay_t<decltype(background)>;
                    if constexpr (std::is_same_v<Kind, BackgroundStyle::Solid>) {
                        setBackgroundKind(BackgroundKind::solid);
                        setSolidColor(uiColor(background.color));
                    } else if constexpr (std::is_same_v<Kind, BackgroundStyle::Gradient>) {
                        setBackgroundKind(BackgroundKind::gradient);
                        setGradientStart(uiColor(background.start));
                        setGradientEnd(uiColor(background.end));
                        setGradientAngle(background.angleDegrees);
                    } else {
                        setBackgroundKind(BackgroundKind::transparent);
                    }
                },
                preset.settings.background.value);
        } catch (...) {
            isApplying_ = false;
            throw;
        }
        isApplying_ = false;
        if (preset.bezelFile) {
            for (const Bezel &bezel : bezels_) {
                if (Text::equal(bezel.bezelFile, *preset.bezelFile)) {
                    setSelectedBezelFile(bezel.bezelFile);
                    return;
                }
            }
        }
        refreshPreview();
    });
}

void AppModel::deletePreset(const Preset &preset) {
    guarded({}, [&] { assign(presets_, presetStore_.remove(preset.name), &AppModel::presetsChanged); });
}
