// SPDX-License-Identifier: MIT
// State, derived values, start-up and the live preview of the window's model.
#include "model/app_model.h"

#include "bezel_catalog.h"
#include "bezel_naming.h"
#include "composer.h"
#include "error.h"
#include "image_file.h"
#include "image_rotation.h"
#include "model/preview_composer.h"
#include "model_order.h"
#include "text.h"

#include <QSettings>
#include <algorithm>
#include <cmath>

namespace {

// Keeps the window's state and its live preview in step. A setter stores its field and announces a
// real change, and those that affect the picture then recompose the preview. Choosing a bezel runs
// a longer chain in a fixed order: turn, image, category, crop and preview, then the selection
// signal. Derived values are worked out from the fields on each read, except the model groups,
// which are rebuilt together with the bezel list. Failures end up in errorMessage, through
// guarded() or a direct call to report().
const QString exportSizeKey = QStringLiteral("exportSizeID");
// The longer side of the live preview never exceeds this many pixels.
constexpr double previewLimit = 2000;
constexpr int thumbnailMaxPixel = 200;

} // namespace

// The stored library_ is declared before presetStore_, so it is already initialised when its
// appDirectory() is read; the parameter itself has been moved from by then.
AppModel::AppModel(BezelLibrary library, QSettings &settings, UiServices &services,
                   const std::optional<QString> &shippedBezels, QObject *parent)
    : QObject(parent), library_(std::move(library)), settingsStore_(settings), services_(services),
      presetStore_(library_.appDirectory()), solidColor_(QColor::fromRgbF(0.1f, 0.1f, 0.1f, 1)),
      gradientStart_(QColor::fromRgbF(0.35f, 0.4f, 0.95f, 1)),
      gradientEnd_(QColor::fromRgbF(0.7f, 0.3f, 0.85f, 1)),
      previewComposer_(std::make_unique<PreviewComposer>()),
      importWatcher_(new QFutureWatcher<ImportJobResult>(this)) {
    connect(importWatcher_, &QFutureWatcher<ImportJobResult>::finished, this, &AppModel::finishImport);
    guarded({}, [&] {
        // Assigned directly, since nobody can be connected to the model yet and the stored value
        // needs no writing back.
        exportSizeID_ = textSetting(exportSizeKey);
        // The order matters: copied bezels must be on disk before the list is read, and the
        // default choice is taken from the groups that reloadBezels() builds.
        installShippedBezels(shippedBezels);
        reloadBezels();
        presets_ = presetStore_.load();
        setSelectedBezelFile(defaultBezelFile());
    });
}

AppModel::~AppModel() {
    // The import job holds only copies, but its results and progress are meant for this object.
    importWatcher_->disconnect(this);
    // Blocks until a running import returns. The disconnect comes first, so finishImport() cannot
    // be called on a model that is being torn down.
    importWatcher_->waitForFinished();
}

RGBAColor AppModel::rgbaColor(const QColor &color) {
    if (!color.isValid())
        return {0, 0, 0, 1};
    const QColor srgb = color.toRgb();
    return {srgb.redF(), srgb.greenF(), srgb.blueF(), srgb.alphaF()};
}

QColor AppModel::uiColor(const RGBAColor &color) {
    return color.color();
}

std::optional<QString> AppModel::textSetting(const QString &key) const {
    const QVariant value = settingsStore_.value(key);
    // A missing key yields an invalid QVariant, so this one test covers both an absent value and
    // one of another type, which toString() might otherwise convert to text.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// --- Fields the views write ---------------------------------------------------------------------

void AppModel::setErrorMessage(const std::optional<QString> &message) {
    assign(errorMessage_, message, &AppModel::errorMessageChanged);
}

void AppModel::setEditingBezel(const std::optional<Bezel> &bezel) {
    assign(editingBezel_, bezel, &AppModel::editingBezelChanged);
}

void AppModel::setImportSummary(const std::optional<QString> &summary) {
    assign(importSummary_, summary, &AppModel::importSummaryChanged);
}

void AppModel::setExportSizeID(const std::optional<QString> &id) {
    guarded({}, [&] {
        // The setting below is written even when the field already holds this value; only the
        // preview depends on a real change. An absent id removes the key, so the next start reads
        // no size again.
        const bool changed = assign(exportSizeID_, id, &AppModel::exportSizeIDChanged);
        if (id)
            settingsStore_.setValue(exportSizeKey, *id);
        else
            settingsStore_.remove(exportSizeKey);
        if (changed)
            refreshPreview();
    });
}

void AppModel::setSelectedBezelFile(const std::optional<QString> &bezelFile) {
    guarded({}, [&] {
        // Compared before the field is overwritten, because the follow-up below runs even for the
        // same file: choosing the current bezel again drops its turn and reloads its image.
        const bool changed = selectedBezelFile_ != bezelFile;
        selectedBezelFile_ = bezelFile;
        selectedBezelFileDidChange();
        // Told once turn, image, category and crop follow the new choice, so readers see them.
        if (changed)
            Q_EMIT selectedBezelFileChanged();
    });
}

void AppModel::setBackgroundKind(BackgroundKind kind) {
    guarded({}, [&] {
        // assign() emits before the preview is recomposed, so a slot on the change signal still
        // reads the old preview; previewChanged announces the new one. The colour and angle
        // setters below behave alike.
        if (assign(backgroundKind_, kind, &AppModel::backgroundKindChanged))
            refreshPreview();
    });
}

void AppModel::setSolidColor(const QColor &color) {
    guarded({}, [&] {
        if (assign(solidColor_, color, &AppModel::solidColorChanged))
            refreshPreview();
    });
}

void AppModel::setGradientStart(const QColor &color) {
    guarded({}, [&] {
        if (assign(gradientStart_, color, &AppModel::gradientStartChanged))
            refreshPreview();
    });
}

void AppModel::setGradientEnd(const QColor &color) {
    guarded({}, [&] {
        if (assign(gradientEnd_, color, &AppModel::gradientEndChanged))
            refreshPreview();
    });
}

void AppModel::setGradientAngle(double degrees) {
    guarded({}, [&] {
        if (assign(gradientAngle_, degrees, &AppModel::gradientAngleChanged))
            refreshPreview();
    });
}

// --- Internal fields ----------------------------------------------------------------------------

void AppModel::setBezels(const QList<Bezel> &bezels) {
    // An equal list leaves the groups valid, so neither regrouping nor a signal is needed.
    if (bezels_ == bezels)
        return;
    bezels_ = bezels;
    // Kept beside the list so that readers of modelGroups do not regroup on every read.
    modelGroups_ = BezelCatalog::groups(bezels_);
    Q_EMIT bezelsChanged();
}

void AppModel::setBrowsingCategory(DeviceCategory category) {
    assign(browsingCategory_, category, &AppModel::browsingCategoryChanged);
}

void AppModel::setPreview(const std::optional<QImage> &preview) {
    assign(preview_, preview, &AppModel::previewChanged);
}

void AppModel::storeCrop(const ScreenCrop &crop) {
    assign(crop_, crop, &AppModel::cropChanged);
}

void AppModel::report(const QString &prefix, const std::exception &error) noexcept {
    try {
        setErrorMessage(prefix + userDescription(error));
    } catch (const std::exception &) {
        // Out of memory while reporting: nothing sensible is left to show.
    }
}

// --- Derived values -----------------------------------------------------------------------------

ComposeSettings AppModel::settings() const {
    switch (backgroundKind_) {
    case BackgroundKind::solid:
        return {BackgroundStyle::solid(rgbaColor(solidColor_))};
    case BackgroundKind::gradient:
        return {
            BackgroundStyle::gradient(rgbaColor(gradientStart_), rgbaColor(gradientEnd_), gradientAngle_)};
    case BackgroundKind::transparent:
        break;
    }
    return {BackgroundStyle::transparent()};
}

std::optional<AppStoreSize> AppModel::exportSize() const {
    return AppStoreSize::find(exportSizeID_);
}

std::optional<PixelSize> AppModel::exportCanvas() const {
    const std::optional<Bezel> bezel = selectedBezel();
    if (!bezel)
        return std::nullopt;
    // The canvas follows the orientation of the bezel as shown, so a turned bezel gets the canvas
    // for its turned orientation. Without a store size the bezel's own output size at scale 1
    // applies.
    if (const std::optional<AppStoreSize> size = exportSize())
        return size->canvas(bezel->effectiveOrientation());
    return Composer::outputSize(*bezel, 1);
}

std::optional<PixelSize> AppModel::appStoreCanvas() const {
    return exportSize() ? exportCanvas() : std::nullopt;
}

QList<DeviceCategory> AppModel::categories() const {
    return BezelCatalog::categories(modelGroups_);
}

QList<BezelModelGroup> AppModel::visibleGroups() const {
    QList<BezelModelGroup> shown;
    for (const BezelModelGroup &group : modelGroups_)
        if (group.category() == browsingCategory_)
            shown.append(group);
    return ModelOrder::sortedNewestFirst(shown);
}

std::optional<Bezel> AppModel::selectedRegisteredBezel() const {
    // Returns the bezel as the library lists it, ignoring any turn. A selected file that is no
    // longer in the list gives nothing, just like no selection.
    if (!selectedBezelFile_)
        return std::nullopt;
    for (const Bezel &bezel : bezels_)
        if (Text::equal(bezel.bezelFile, *selectedBezelFile_))
            return bezel;
    return std::nullopt;
}

std::optional<Bezel> AppModel::selectedBezel() const {
    // Geometry such as canvas, aspect and crop goes through this turned copy; loading the image
    // file needs selectedRegisteredBezel() instead.
    std::optional<Bezel> bezel = selectedRegisteredBezel();
    if (bezel && turnedTo_)
        return bezel->turned(*turnedTo_);
    return bezel;
}

bool AppModel::isBezelTurned() const {
    const std::optional<Bezel> bezel = selectedRegisteredBezel();
    // A requested orientation equal to the bezel's own does not count as turned.
    return bezel && turnedTo_ && *turnedTo_ != bezel->effectiveOrientation();
}

std::optional<BezelModelGroup> AppModel::selectedGroup() const {
    const std::optional<Bezel> bezel = selectedBezel();
    if (!bezel)
        return std::nullopt;
    const QString model = BezelNaming::officialName(bezel->modelName());
    for (const BezelModelGroup &group : modelGroups_)
        if (Text::equal(group.model, model))
            return group;
    return std::nullopt;
}

std::optional<bool> AppModel::aspectMatches() const {
    // The answer has three states: true, false, or nothing while a screenshot or bezel is missing.
    // Callers compare with false explicitly, so that "nothing to compare" is not taken for a
    // mismatch.
    const std::optional<Bezel> bezel = selectedBezel();
    if (!screenshot_ || !bezel)
        return std::nullopt;
    return AspectMatcher::matches(screenshot_->width(), screenshot_->height(), bezel->aperture,
                                  AspectMatcher::defaultTolerance);
}

bool AppModel::showsAspectBanner() const {
    return aspectMatches() == false && !isAspectBannerDismissed_;
}

QList<AspectMatcher::Suggestion> AppModel::suggestedBezels() const {
    if (!screenshot_ || aspectMatches() != false)
        return {};
    const QList<AspectMatcher::Suggestion> all =
        AspectMatcher::suggestionsAllowingRotation(screenshot_->width(), screenshot_->height(), bezels_,
                                                   selectedBezelFile_, AspectMatcher::defaultTolerance);
    const std::optional<Bezel> current = selectedBezel();
    const std::optional<QString> color = current ? current->color : std::nullopt;
    // Suggestions that differ only in variant or colour share this key, so one entry is left per
    // model, orientation and need for rotation.
    const auto key = [](const AspectMatcher::Suggestion &suggestion) -> QString {
        return BezelNaming::officialName(suggestion.bezel.modelName()) + u'|' +
               suggestion.bezel.effectiveOrientation().rawValue() + u'|' +
               (suggestion.needsRotation ? QStringLiteral("true") : QStringLiteral("false"));
    };
    QList<AspectMatcher::Suggestion> result;
    for (const AspectMatcher::Suggestion &suggestion : all) {
        const auto kept =
            std::find_if(result.begin(), result.end(), [&](const AspectMatcher::Suggestion &other) {
                return Text::equal(key(other), key(suggestion));
            });
        // The first suggestion per key holds the place; a later one replaces it there only if it
        // brings the current bezel's colour. With silver selected, A black, A silver, B black
        // becomes A silver, B black, keeping the matcher's order.
        if (kept == result.end())
            result.append(suggestion);
        else if (!Text::equal(kept->bezel.color, color) && Text::equal(suggestion.bezel.color, color))
            *kept = suggestion;
    }
    return result;
}

std::optional<double> AppModel::screenshotAspect() const {
    if (!screenshot_)
        return std::nullopt;
    return double(screenshot_->width()) / double(screenshot_->height());
}

std::optional<QRectF> AppModel::imageFrame() const {
    const std::optional<Bezel> bezel = selectedBezel();
    if (!screenshot_ || !bezel)
        return std::nullopt;
    const Aperture &aperture = bezel->aperture;
    return crop_.imageRect(screenshot_->width(), screenshot_->height(), aperture)
        .translated(-aperture.x, -aperture.y);
}

std::optional<QString> AppModel::defaultBezelFile() const {
    // Prefers the newest iPhone model. Without iPhones it takes the first group in catalogue
    // order, and an empty library gives no default.
    QList<BezelModelGroup> phones;
    for (const BezelModelGroup &group : modelGroups_)
        if (group.category() == DeviceCategory::iPhone)
            phones.append(group);
    phones = ModelOrder::sortedNewestFirst(phones);
    if (!phones.isEmpty())
        return phones.first().representative().bezelFile;
    if (!modelGroups_.isEmpty())
        return modelGroups_.first().representative().bezelFile;
    return std::nullopt;
}

// --- Start-up, list and selection follow-up -----------------------------------------------------

void AppModel::installShippedBezels(const std::optional<QString> &shippedBezels) {
    // Has its own guard, so a failed copy is reported but start-up goes on with whatever the
    // library already holds.
    guarded(QStringLiteral("同梱ベゼルのコピーに失敗: "),
            [&] { library_.installBundledIfNeeded(shippedBezels); });
}

void AppModel::reloadBezels() {
    try {
        setBezels(library_.list());
    } catch (const std::exception &error) {
        // When listing fails, the previous bezels, groups and thumbnails stay as they were.
        report({}, error);
        return;
    }
    const QList<DeviceCategory> present = categories();
    // The category moves only when the browsed one has no models left; with an empty library it
    // stays unchanged.
    if (!present.isEmpty() && !present.contains(browsingCategory_))
        setBrowsingCategory(present.first());
    bool added = false;
    for (const BezelModelGroup &group : modelGroups_) {
        const Bezel representative = group.representative();
        // Only a group's representative gets a thumbnail, and one already made is reused. An image
        // that gave none is not recorded, so the next reload tries it again.
        if (thumbnails_.contains(representative.bezelFile))
            continue;
        if (std::optional<QImage> thumbnail =
                ImageFile::thumbnail(library_.imageURL(representative), thumbnailMaxPixel)) {
            thumbnails_.insert(representative.bezelFile, *thumbnail);
            added = true;
        }
    }
    if (added)
        Q_EMIT thumbnailsChanged();
}

void AppModel::syncCategory() {
    if (const std::optional<Bezel> bezel = selectedBezel()) {
        setBrowsingCategory(DeviceCategory::of(BezelNaming::officialName(bezel->modelName())));
        return;
    }
    const QList<DeviceCategory> present = categories();
    if (!present.isEmpty() && !present.contains(browsingCategory_))
        setBrowsingCategory(present.first());
}

void AppModel::showCategory(DeviceCategory category) {
    setBrowsingCategory(category);
}

void AppModel::dismissAspectBanner() {
    assign(isAspectBannerDismissed_, true, &AppModel::isAspectBannerDismissedChanged);
}

void AppModel::selectedBezelFileDidChange() {
    // nextTurn_ is a one-time request, used up here, so the next selection without one shows its
    // bezel unturned. This must precede the image load and selectedBezel(), which both read
    // turnedTo_.
    assign(turnedTo_, nextTurn_, &AppModel::turnedToChanged);
    nextTurn_.reset();
    bezelImage_ = loadSelectedBezelImage();
    syncCategory();
    const std::optional<Bezel> bezel = selectedBezel();
    const std::optional<Aperture> aperture = bezel ? std::optional(bezel->aperture) : std::nullopt;
    // The crop survives only if the screen area keeps its size; its position may differ. Going
    // from 1290 × 2796 to another bezel of 1290 × 2796 keeps it, while 2796 × 1290, or the first
    // selection, starts again at fit.
    const bool keep = lastAperture_ && aperture && lastAperture_->width == aperture->width &&
                      lastAperture_->height == aperture->height;
    lastAperture_ = aperture;
    // Comes last because it clamps against the new bezel and also recomposes the preview with the
    // image loaded above.
    setCrop(keep ? crop_ : ScreenCrop::fit);
}

std::optional<QImage> AppModel::loadSelectedBezelImage() const {
    const std::optional<Bezel> registered = selectedRegisteredBezel();
    if (!registered)
        return std::nullopt;
    QImage image;
    try {
        image = library_.loadImage(*registered);
    } catch (const std::exception &) {
        return std::nullopt; // a bezel that cannot be decoded simply shows no preview
    }
    if (image.isNull())
        return std::nullopt;
    // The library's image has the registered orientation, so the pixels are rotated here to agree
    // with the geometry selectedBezel() reports.
    if (turnedTo_ && *turnedTo_ != registered->effectiveOrientation())
        return ImageRotation::rotate(image, Rotation(registered->quarterTurns(*turnedTo_))).value_or(image);
    return image;
}

// --- Crop and preview ---------------------------------------------------------------------------

ScreenCrop AppModel::clamp(const ScreenCrop &crop) const {
    const std::optional<Bezel> bezel = selectedBezel();
    if (screenshot_ && bezel)
        return crop.clamped(screenshot_->width(), screenshot_->height(), bezel->aperture.width,
                            bezel->aperture.height);
    // Without both a screenshot and a bezel there are no sizes to limit an offset by, so only the
    // zoom is kept, raised to at least 1.
    return {std::max(1.0, crop.zoom), 0, 0};
}

void AppModel::setCrop(const ScreenCrop &crop) {
    guarded({}, [&] {
        storeCrop(clamp(crop));
        // Runs even if the crop did not change, because a newly selected bezel relies on this call
        // to appear.
        refreshPreview();
    });
}

void AppModel::refreshPreview() {
    // While the flag is set, refreshes are dropped rather than queued, so whoever sets it has to
    // refresh after clearing it.
    if (isApplying_)
        return;
    const std::optional<Bezel> bezel = selectedBezel();
    if (!screenshot_ || !bezel || !bezelImage_) {
        setPreview(std::nullopt);
        return;
    }
    const PixelSize canvas = *exportCanvas();
    // Scales the longer side down to the limit but never enlarges: 1290 × 2796 gives about 0.715
    // and a 923 × 2000 preview, while 800 × 1600 would give 1.25 and is held at 1.
    const double scale = std::min(previewLimit / double(std::max(canvas.width, canvas.height)), 1.0);
    try {
        if (exportSize()) {
            const auto scaled = [scale](qint64 side) {
                // Keeps a very thin canvas from losing a side: 10000 × 2 at scale 0.2 would round
                // its height of 0.4 to 0.
                return std::max<qint64>(1, std::llround(double(side) * scale));
            };
            setPreview(previewComposer_->composeFitted(*screenshot_, *bezel, *bezelImage_, settings(), crop_,
                                                       {scaled(canvas.width), scaled(canvas.height)}));
        } else {
            setPreview(
                previewComposer_->compose(*screenshot_, *bezel, *bezelImage_, settings(), crop_, scale));
        }
    } catch (const std::exception &error) {
        // The exception arrives before setPreview() is entered, so the last good preview stays
        // visible beside the error.
        report({}, error);
    }
}
