// SPDX-License-Identifier: MIT
#pragma once

#include "app_store_size.h"
#include "aspect_matcher.h"
#include "bezel.h"
#include "bezel_library.h"
#include "bezel_model_group.h"
#include "bezel_orientation.h"
#include "bezel_selection.h"
#include "compose_settings.h"
#include "device_category.h"
#include "model/background_kind.h"
#include "model/drop_target.h"
#include "pixel_size.h"
#include "preset.h"
#include "preset_store.h"
#include "rgba_color.h"
#include "rotation.h"
#include "screen_crop.h"

#include <QColor>
#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class PreviewComposer;
class QMimeData;
class QSettings;
class UiServices;

// Everything the window shows and every action it offers. Lives on the GUI thread; the views read
// the getters, redraw on the change signals and call the operations. No action lets an error
// escape: failures end up in errorMessage.
class AppModel : public QObject {
    Q_OBJECT

public:
    // settings and services must outlive the model. shippedBezels is the folder whose bezels are
    // copied into the library on its first start only.
    AppModel(BezelLibrary library, QSettings &settings, UiServices &services,
             const std::optional<QString> &shippedBezels = BezelLibrary::shippedBezelsDirectory(),
             QObject *parent = nullptr);
    ~AppModel() override;

    // The UI colour as an sRGB colour; an invalid colour gives opaque black.
    static RGBAColor rgbaColor(const QColor &color);
    static QColor uiColor(const RGBAColor &color);

    const BezelLibrary &library() const { return library_; }

    // --- Observed fields: each has a change signal below ---------------------------------------
    const QList<Bezel> &bezels() const { return bezels_; }
    // Small images keyed by bezelFile.
    const QMap<QString, QImage> &thumbnails() const { return thumbnails_; }
    const QList<Preset> &presets() const { return presets_; }
    const std::optional<QImage> &originalScreenshot() const { return originalScreenshot_; }
    // originalScreenshot turned by rotation.
    const std::optional<QImage> &screenshot() const { return screenshot_; }
    Rotation rotation() const { return rotation_; }
    const QString &screenshotName() const { return screenshotName_; }
    const std::optional<QImage> &preview() const { return preview_; }
    const std::optional<QString> &errorMessage() const { return errorMessage_; }
    const std::optional<Bezel> &editingBezel() const { return editingBezel_; }
    const std::optional<QString> &exportSizeID() const { return exportSizeID_; }
    bool isImporting() const { return isImporting_; }
    const std::optional<QString> &importSummary() const { return importSummary_; }
    const std::optional<QString> &selectedBezelFile() const { return selectedBezelFile_; }
    BackgroundKind backgroundKind() const { return backgroundKind_; }
    const QColor &solidColor() const { return solidColor_; }
    const QColor &gradientStart() const { return gradientStart_; }
    const QColor &gradientEnd() const { return gradientEnd_; }
    double gradientAngle() const { return gradientAngle_; }
    const ScreenCrop &crop() const { return crop_; }
    // Image of the selected bezel, turned to turnedTo when set (not observed: follows the selection).
    const std::optional<QImage> &bezelImage() const { return bezelImage_; }
    const std::optional<BezelOrientation> &turnedTo() const { return turnedTo_; }
    bool isAspectBannerDismissed() const { return isAspectBannerDismissed_; }
    DeviceCategory browsingCategory() const { return browsingCategory_; }

    // The fields the views write. Assigning the current value notifies nobody (except where a
    // handler must run on every assignment: exportSizeID, selectedBezelFile).
    void setErrorMessage(const std::optional<QString> &message);
    void setEditingBezel(const std::optional<Bezel> &bezel);
    void setExportSizeID(const std::optional<QString> &id);
    void setImportSummary(const std::optional<QString> &summary);
    // Shows the bezel unturned. The change signal comes after turn, image, category, crop and
    // preview have followed the new choice.
    void setSelectedBezelFile(const std::optional<QString> &bezelFile);
    void setBackgroundKind(BackgroundKind kind);
    void setSolidColor(const QColor &color);
    void setGradientStart(const QColor &color);
    void setGradientEnd(const QColor &color);
    void setGradientAngle(double degrees);

    // --- Derived values: functions of the fields above, current on every read ---------------
    ComposeSettings settings() const;
    std::optional<AppStoreSize> exportSize() const;
    std::optional<PixelSize> exportCanvas() const;
    // The App Store canvas the export is centred on; none at the bezel's own size.
    std::optional<PixelSize> appStoreCanvas() const;
    const QList<BezelModelGroup> &modelGroups() const { return modelGroups_; }
    QList<DeviceCategory> categories() const;
    QList<BezelModelGroup> visibleGroups() const;
    std::optional<Bezel> selectedRegisteredBezel() const;
    std::optional<Bezel> selectedBezel() const;
    bool isBezelTurned() const;
    std::optional<BezelModelGroup> selectedGroup() const;
    std::optional<bool> aspectMatches() const;
    bool showsAspectBanner() const;
    QList<AspectMatcher::Suggestion> suggestedBezels() const;
    // Width ÷ height of the screenshot.
    std::optional<double> screenshotAspect() const;
    // The screenshot's rectangle in bezel pixels relative to the screen area's top-left corner.
    std::optional<QRectF> imageFrame() const;
    QString suggestedFileName() const;

    // --- State and preview -------------------------------------------------------------------
    void showCategory(DeviceCategory category);
    void dismissAspectBanner();
    // Clamps, stores and recomposes the preview.
    void setCrop(const ScreenCrop &crop);

    // --- Bezel choice and rotation -----------------------------------------------------------
    void selectModel(const BezelModelGroup &group);
    void selectOrientation(BezelOrientation orientation);
    void selectColor(const QString &color);
    void selectVariant(const QString &variant);
    void apply(const AspectMatcher::Suggestion &suggestion);
    void rotateClockwise();
    void rotateCounterClockwise();

    // --- Screenshot intake and crop editing --------------------------------------------------
    void chooseScreenshot();
    void pasteFromClipboard();
    // Takes what it needs from data during the call and loads it afterwards on the GUI thread;
    // true when the first item can be used.
    bool handle(const QMimeData *data, DropTarget target);
    // The paste command: what the clipboard holds, offered to handle() like a drop on target.
    bool handleClipboard(DropTarget target);
    // Whether a drag carrying data may be offered to handle() (for the drop highlight).
    static bool accepts(const QMimeData *data, DropTarget target);
    void loadScreenshot(const QString &path);
    void loadScreenshot(const QByteArray &data, const QString &name);
    // Clamps, snaps to the screen area's edges within threshold bezel pixels, stores and
    // recomposes; true when it snapped.
    bool moveCrop(const ScreenCrop &crop, double snapThreshold);
    void setImageWidth(double width);
    void setImageHeight(double height);
    // An absent coordinate keeps the current one.
    void setImageOrigin(std::optional<double> x, std::optional<double> y);
    void fitToScreen();
    void fillScreen();

    // --- Bezel import and library actions ----------------------------------------------------
    void chooseBezelToAdd();
    void addBezelOrFolder(const QStringList &paths);
    void addBezel(const QString &path, bool openEditor);
    void updateBezel(const Bezel &bezel);
    void deleteModel(const BezelModelGroup &group);
    // The bezel's image for the editor; nothing when it cannot be decoded.
    std::optional<QImage> bezelImage(const Bezel &bezel) const;
    // The report shown after a folder import.
    static QString summary(const BezelLibrary::ImportResult &result);

    // --- Export and presets ------------------------------------------------------------------
    void exportPNG();
    void savePreset(const QString &name);
    void apply(const Preset &preset);
    void deletePreset(const Preset &preset);

Q_SIGNALS:
    void bezelsChanged();
    void thumbnailsChanged();
    void presetsChanged();
    void originalScreenshotChanged();
    void screenshotChanged();
    void rotationChanged();
    void screenshotNameChanged();
    void previewChanged();
    void errorMessageChanged();
    void editingBezelChanged();
    void exportSizeIDChanged();
    void isImportingChanged();
    void importSummaryChanged();
    void selectedBezelFileChanged();
    void backgroundKindChanged();
    void solidColorChanged();
    void gradientStartChanged();
    void gradientEndChanged();
    void gradientAngleChanged();
    void cropChanged();
    void turnedToChanged();
    void isAspectBannerDismissedChanged();
    void browsingCategoryChanged();
    // While a folder import runs: files handled so far and files found so far (a later folder's
    // files count once the import reaches it).
    void importProgressChanged(qint64 done, qint64 total);

private:
    // What the background import hands back; it never throws across the thread boundary.
    struct ImportJobResult {
        BezelLibrary::ImportResult total;
        std::optional<QString> error;
    };

    template <typename T, typename Signal> bool assign(T &field, const T &value, Signal changed);
    // Runs an action so that no failure leaves it: each becomes errorMessage, after prefix.
    template <typename Action> void guarded(const QString &prefix, Action &&action) noexcept;
    void setBezels(const QList<Bezel> &bezels);
    void setBrowsingCategory(DeviceCategory category);
    void setPreview(const std::optional<QImage> &preview);
    void storeCrop(const ScreenCrop &crop);
    void report(const QString &prefix, const std::exception &error) noexcept;
    // The text stored under key; nothing when the key is absent or holds something else.
    std::optional<QString> textSetting(const QString &key) const;

    void selectedBezelFileDidChange();
    void installShippedBezels(const std::optional<QString> &shippedBezels);
    void reloadBezels();
    void syncCategory();
    std::optional<QImage> loadSelectedBezelImage() const;
    std::optional<QString> defaultBezelFile() const;
    ScreenCrop clamp(const ScreenCrop &crop) const;
    void refreshPreview();

    void select(const BezelSelection &selection);
    void applyRotation(Rotation rotation, bool thenRefresh);
    void setScreenshot(const QImage &image, const QString &name);
    void importBezelFolders(const QStringList &folders);
    void finishImport();
    void storePresets(const PresetStore::Saved &saved);

    BezelLibrary library_;
    QSettings &settingsStore_;
    UiServices &services_;
    PresetStore presetStore_;

    QList<Bezel> bezels_;
    QList<BezelModelGroup> modelGroups_;
    QMap<QString, QImage> thumbnails_;
    QList<Preset> presets_;
    std::optional<QImage> originalScreenshot_;
    std::optional<QImage> screenshot_;
    Rotation rotation_;
    QString screenshotName_;
    std::optional<QImage> preview_;
    std::optional<QString> errorMessage_;
    std::optional<Bezel> editingBezel_;
    std::optional<QString> exportSizeID_;
    bool isImporting_ = false;
    std::optional<QString> importSummary_;
    std::optional<QString> selectedBezelFile_;
    BackgroundKind backgroundKind_ = BackgroundKind::transparent;
    QColor solidColor_;
    QColor gradientStart_;
    QColor gradientEnd_;
    double gradientAngle_ = 90;
    ScreenCrop crop_ = ScreenCrop::fill;
    std::optional<QImage> bezelImage_;
    bool isApplying_ = false;
    std::optional<BezelOrientation> turnedTo_;
    std::optional<BezelOrientation> nextTurn_;
    std::optional<Aperture> lastAperture_;
    bool isAspectBannerDismissed_ = false;
    DeviceCategory browsingCategory_ = DeviceCategory::iPhone;

    std::unique_ptr<PreviewComposer> previewComposer_;
    QFutureWatcher<ImportJobResult> *importWatcher_ = nullptr;
};

template <typename T, typename Signal> bool AppModel::assign(T &field, const T &value, Signal changed) {
    if (field == value)
        return false;
    field = value;
    Q_EMIT(this->*changed)();
    return true;
}

template <typename Action> void AppModel::guarded(const QString &prefix, Action &&action) noexcept {
    try {
        action();
    } catch (const std::exception &error) {
        report(prefix, error);
    }
}
