// SPDX-License-Identifier: MIT
// Screenshot intake (panel, clipboard, drops) and editing of the crop.
#include "model/app_model.h"

#include "file_system.h"
#include "image_file.h"
#include "model/ui_services.h"
#include "text.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

namespace {

// Takes a screenshot from the file panel, the clipboard or a drop, and turns crop edits into a new
// stored crop. Files and encoded bytes meet in the two loadScreenshot overloads, which decode and
// hand the picture to setScreenshot; that resets rotation and crop and may reselect the bezel.
// Drops and paste commands go through handle, which queues the load on the event loop and returns
// first. The crop editors derive their result from the current screenshot size and the bezel's
// aperture.
const QString pastedName = QStringLiteral("Pasted");
// The folder 開く last took a screenshot from, in the settings store beside the export folder.
const QString lastScreenshotDirectoryKey = QStringLiteral("lastScreenshotDirectory");

// The first file among urls; other URLs are never fetched.
std::optional<QString> firstFile(const QList<QUrl> &urls) {
    // Skips ahead to the first local URL: for a web link followed by a file, the file is returned.
    const auto file =
        std::find_if(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
    if (file == urls.end())
        return std::nullopt;
    return file->toLocalFile();
}

// A drop or paste command offers its first item only.
std::optional<QString> firstItemFile(const QMimeData &data) {
    // Cutting the list to one entry before the search means a web link followed by a file gives
    // nothing here, unlike firstFile on the full list. An empty list stays empty.
    return firstFile(data.urls().mid(0, 1));
}

// The prefix test keeps out non-image types even if an image plugin lists them as readable. The
// supported list is fetched once, on the first call.
bool isDecodableImageFormat(const QString &format) {
    static const QList<QByteArray> supported = QImageReader::supportedMimeTypes();
    return format.startsWith(QLatin1String("image/")) && supported.contains(format.toLatin1());
}

// Looks at the offered formats without fetching bytes, which keeps it cheap enough to ask before a
// drop.
bool hasImageData(const QMimeData &data) {
    if (data.hasImage())
        return true;
    const QStringList formats = data.formats();
    return std::any_of(formats.begin(), formats.end(), isDecodableImageFormat);
}

// PNG first, then any other image encoding Qt reads, then an image placed in-process.
std::optional<QByteArray> imageData(const QMimeData &data) {
    QStringList formats = data.formats();
    // The stable partition moves PNG forward and leaves the rest in the source's order: jpeg,
    // html, png, bmp becomes png, jpeg, html, bmp.
    std::stable_partition(formats.begin(), formats.end(),
                          [](const QString &format) { return format == QLatin1String("image/png"); });
    for (const QString &format : formats) {
        if (!isDecodableImageFormat(format))
            continue;
        const QByteArray bytes = data.data(format);
        // A format may be advertised and still deliver nothing; the next one is then tried.
        if (!bytes.isEmpty())
            return bytes;
    }
    if (!data.hasImage())
        return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data.imageData());
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding the in-process image as PNG gives callers the same kind of result as the branch
    // above: bytes ready to decode.
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

} // namespace

// Both copies start out equal; later turns are computed from originalScreenshot_ and replace
// screenshot_ alone. The crop is reset after the new picture is in place, and the bezel is
// considered last.
void AppModel::setScreenshot(const QImage &image, const QString &name) {
    assign(originalScreenshot_, std::optional(image), &AppModel::originalScreenshotChanged);
    assign(screenshot_, std::optional(image), &AppModel::screenshotChanged);
    assign(isAspectBannerDismissed_, false, &AppModel::isAspectBannerDismissedChanged);
    assign(rotation_, Rotation::none(), &AppModel::rotationChanged);
    assign(screenshotName_, name, &AppModel::screenshotNameChanged);
    storeCrop(clamp(ScreenCrop::fit));
    const std::optional<BezelModelGroup> group = selectedGroup();
    const std::optional<Bezel> current = selectedBezel();
    if (!group || !current) {
        refreshPreview();
        return;
    }
    // The model, colour and variant stay; the orientation may follow the new picture.
    const BezelSelection best =
        group->bestSelection(image.width(), image.height(), current->color, current->variant);
    // Written the same way as in select, so it can be compared with turnedTo_. The file alone is
    // not enough: if the same bezel is now needed on its side, the file matches but the turn
    // differs, and select must run.
    const std::optional<BezelOrientation> turn =
        best.isRotated() ? std::optional(best.orientation) : std::nullopt;
    if (selectedBezelFile_ && Text::equal(*selectedBezelFile_, best.registered.bezelFile) &&
        turn == turnedTo_) {
        refreshPreview();
        return;
    }
    select(best);
}

// The file name without its last suffix becomes the screenshot name, so "home.v2.png" gives
// "home.v2", which later seeds the export name.
void AppModel::loadScreenshot(const QString &path) {
    guarded({}, [&] {
        const QString file = FileSystem::absolutePath(path);
        setScreenshot(ImageFile::load(file), QFileInfo(file).completeBaseName());
    });
}

void AppModel::loadScreenshot(const QByteArray &data, const QString &name) {
    guarded({}, [&] { setScreenshot(ImageFile::load(data), name); });
}

void AppModel::chooseScreenshot() {
    guarded({}, [&] {
        const std::optional<QString> path =
            services_.chooseScreenshotFile(textSetting(lastScreenshotDirectoryKey));
        if (!path)
            return;
        // Remembered before loading, so a file that cannot be read still reopens in its folder.
        settingsStore_.setValue(lastScreenshotDirectoryKey, QFileInfo(*path).absolutePath());
        loadScreenshot(*path);
    });
}

// Prefers a file over image data, since a copied file may carry both and its own name is worth
// keeping. Searches the full URL list, loads at once, and reports an error when nothing usable is
// found.
void AppModel::pasteFromClipboard() {
    guarded({}, [&] {
        const QMimeData *contents = services_.clipboardContents();
        if (contents) {
            if (const std::optional<QString> path = firstFile(contents->urls())) {
                loadScreenshot(*path);
                return;
            }
            if (const std::optional<QByteArray> bytes = imageData(*contents)) {
                loadScreenshot(*bytes, pastedName);
                return;
            }
        }
        setErrorMessage(QStringLiteral("クリップボードに画像がありません"));
    });
}

// False means nothing was taken, also when the guarded call fails before handle returns.
bool AppModel::handleClipboard(DropTarget target) {
    bool handled = false;
    guarded({}, [&] { handled = handle(services_.clipboardContents(), target); });
    return handled;
}

// Answers from URLs and formats alone. Raw image data counts for the screenshot target only,
// because a bezel is added from a path.
bool AppModel::accepts(const QMimeData *data, DropTarget target) {
    return data && (firstItemFile(*data) || (target == DropTarget::screenshot && hasImageData(*data)));
}

// True means a load was queued, not that it succeeded; errors in decoding surface later, from the
// queued call. The lambdas own copies of the path or bytes, and passing this as context drops the
// call if the model is destroyed first.
bool AppModel::handle(const QMimeData *data, DropTarget target) {
    try {
        if (!data)
            return false;
        // The data belongs to the drag: copy what is needed now, load once the drop has returned.
        if (const std::optional<QString> path = firstItemFile(*data)) {
            QMetaObject::invokeMethod(
                this,
                [this, path = *path, target] {
                    if (target == DropTarget::bezel)
                        addBezelOrFolder({path});
                    else
                        loadScreenshot(path);
                },
                Qt::QueuedConnection);
            return true;
        }
        if (target != DropTarget::screenshot)
            return false;
        if (const std::optional<QByteArray> bytes = imageData(*data)) {
            QMetaObject::invokeMethod(
                this, [this, bytes = *bytes] { loadScreenshot(bytes, pastedName); }, Qt::QueuedConnection);
            return true;
        }
    } catch (const std::exception &error) {
        report({}, error);
    }
    return false;
}

// The crop is clamped before snapping, and the return value tells the caller whether the position
// snapped. Without a screenshot or bezel the clamped crop is stored as it is and the result is
// false.
bool AppModel::moveCrop(const ScreenCrop &crop, double snapThreshold) {
    bool snapped = false;
    guarded({}, [&] {
        ScreenCrop next = clamp(crop);
        const std::optional<Bezel> bezel = selectedBezel();
        if (screenshot_ && bezel) {
            const ScreenCrop::SnappedPosition position = next.snappedPosition(
                screenshot_->width(), screenshot_->height(), bezel->aperture, snapThreshold);
            next = position.crop;
            snapped = position.snapped;
        }
        storeCrop(next);
        refreshPreview();
    });
    return snapped;
}

// Width and height edits start from crop_ and go through setCrop; without a screenshot or bezel
// they do nothing.
void AppModel::setImageWidth(double width) {
    guarded({}, [&] {
        const std::optional<Bezel> bezel = selectedBezel();
        if (screenshot_ && bezel)
            setCrop(
                crop_.withImageWidth(width, screenshot_->width(), screenshot_->height(), bezel->aperture));
    });
}

void AppModel::setImageHeight(double height) {
    guarded({}, [&] {
        const std::optional<Bezel> bezel = selectedBezel();
        if (screenshot_ && bezel)
            setCrop(
                crop_.withImageHeight(height, screenshot_->width(), screenshot_->height(), bezel->aperture));
    });
}

void AppModel::setImageOrigin(std::optional<double> x, std::optional<double> y) {
    guarded({}, [&] {
        const std::optional<Bezel> bezel = selectedBezel();
        const std::optional<QRectF> frame = imageFrame();
        if (!screenshot_ || !bezel || !frame)
            return;
        // A missing coordinate keeps its present value: with the frame at (10, 20), x = 40 and no
        // y gives (40, 20).
        setCrop(crop_.withImageOrigin(x.value_or(frame->x()), y.value_or(frame->y()), screenshot_->width(),
                                      screenshot_->height(), bezel->aperture));
    });
}

void AppModel::fitToScreen() {
    setCrop(ScreenCrop::fit);
}

void AppModel::fillScreen() {
    setCrop(ScreenCrop::fill);
}
