// SPDX-License-Identifier: MIT
// Writing the framed PNG, and the presets.
#include "model/app_model.h"

#include "bezel_naming.h"
#include "composer.h"
#include "export_naming.h"
#include "file_system.h"
#include "image_file.h"
#include "model/ui_services.h"
#include "text.h"

#include <QFileInfo>
#include <QSettings>

namespace {

// Builds the framed PNG from the current screenshot, bezel, settings and crop, and keeps named
// presets of bezel and background. Export asks for a target, remembers its folder in the settings
// store under this key, then composes and writes. Saving and deleting a preset both pass the
// store's answer through storePresets, which updates the list and tells the user when a damaged
// file was set aside. Applying a preset goes through the ordinary setters.
const QString lastExportDirectoryKey = QStringLiteral("lastExportDirectory");

} // namespace

// With no screenshot name and no bezel, the parts are "screenshot" and "bezel"; the canvas passed
// here is the one exportPNG later composes for.
QString AppModel::suggestedFileName() const {
    const QString base = screenshotName_.isEmpty() ? QStringLiteral("screenshot") : screenshotName_;
    const std::optional<Bezel> bezel = selectedBezel();
    const QString model = bezel ? BezelNaming::officialName(bezel->modelName()) : QStringLiteral("bezel");
    return ExportNaming::fileName(base, model, appStoreCanvas());
}

void AppModel::exportPNG() {
    guarded({}, [&] {
        const std::optional<Bezel> bezel = selectedBezel();
        // Leaves before the dialog opens: all three are dereferenced below.
        if (!screenshot_ || !bezel || !bezelImage_)
            return;
        const std::optional<QString> chosen =
            services_.chooseExportFile(suggestedFileName(), textSetting(lastExportDirectoryKey));
        if (!chosen)
            return;
        const QString path = FileSystem::absolutePath(*chosen);
        // Remembered before composing, so a failed export still reopens in the same folder.
        settingsStore_.setValue(lastExportDirectoryKey, QFileInfo(path).absolutePath());
        // The inner guard puts the export prefix on failures from here on; the outer one has none
        // for the earlier steps.
        guarded(QStringLiteral("書き出しに失敗: "), [&] {
            // A pipe or device chosen as the file is refused in its own words before any work.
            FileSystem::requireReplaceable(path);
            const std::optional<PixelSize> canvas = appStoreCanvas();
            const Composer::Composition composition =
                Composer::prepareForExport(*screenshot_, *bezel, *bezelImage_, settings(), crop_, canvas);
            ImageFile::writePNG(composition.surface, composition.paintRows, path);
        });
    });
}

// The name is trimmed first, so " Blue " is saved as "Blue" and a name of spaces saves nothing.
void AppModel::savePreset(const QString &name) {
    guarded({}, [&] {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty())
            return;
        const Preset preset{trimmed, selectedBezelFile_, settings()};
        storePresets(presetStore_.upsert(preset));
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
            // The flag must come down on failure too, or later setters would still run as part of
            // a preset.
            isApplying_ = false;
            throw;
        }
        isApplying_ = false;
        // A preset whose bezel is no longer in bezels_ falls through to the refresh: the current
        // bezel stays and the new background is shown.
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
    guarded({}, [&] { storePresets(presetStore_.remove(preset.name)); });
}

// Replaces the whole list with what the store returned, so presets_ follows the saved state rather
// than being edited separately.
void AppModel::storePresets(const PresetStore::Saved &saved) {
    assign(presets_, saved.presets, &AppModel::presetsChanged);
    if (saved.keptAside)
        setErrorMessage(
            QStringLiteral("プリセットのファイルに読み込めない部分があったため、元のファイルを ") +
            *saved.keptAside + QStringLiteral(" に残し、読み込めたプリセットで保存し直しました"));
}
