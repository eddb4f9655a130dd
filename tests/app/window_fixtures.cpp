// SPDX-License-Identifier: MIT
#include "window_fixtures.h"

#include "fixtures.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace WindowFixtures {

// Counts the request before answering, so a cancelled panel, scripted as nullopt, is counted too.
std::optional<QString> ScriptedUiServices::chooseScreenshotFile() {
    ++screenshotRequests;
    return screenshotFile;
}

QStringList ScriptedUiServices::chooseBezelFilesOrFolders(const QString &) {
    return bezelPaths;
}

// The proposed name and folder are ignored; the answer is the scripted one.
std::optional<QString> ScriptedUiServices::chooseExportFile(const QString &, const std::optional<QString> &) {
    ++exportRequests;
    return exportFile;
}

// The pointer refers to a member, so it stays valid as long as these services and must not be
// deleted by the caller.
const QMimeData *ScriptedUiServices::clipboardContents() {
    return &clipboard;
}

ModelEnvironment::ModelEnvironment()
    : library_(directory_.path() + QStringLiteral("/app")),
      settings_(directory_.path() + QStringLiteral("/settings.ini"), QSettings::IniFormat) {
    // EXPECT rather than ASSERT, since ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(directory_.isValid()) << "no temporary folder for the window test";
}

Bezel ModelEnvironment::addBezel(const BezelSpec &spec) {
    EXPECT_FALSE(model_) << "bezels must be registered before the model starts";
    library_.ensureDirectories();
    Bezel bezel;
    bezel.name = spec.model;
    bezel.model = spec.model;
    // The colour becomes part of the file name: "iPhone 15 - Black.png" with one, "iPhone 15.png"
    // without.
    bezel.bezelFile =
        spec.model + (spec.color ? QStringLiteral(" - ") + *spec.color : QString()) + QStringLiteral(".png");
    bezel.imageWidth = spec.image.width();
    bezel.imageHeight = spec.image.height();
    bezel.aperture = {double(spec.screen.x()),
                      double(spec.screen.y()),
                      double(spec.screen.width()),
                      double(spec.screen.height()),
                      0,
                      std::nullopt};
    bezel.orientation = spec.orientation;
    bezel.color = spec.color;
    // A bezel is a picture and a JSON file, both at paths the library derives from the bezel, so
    // its fields must be filled in first.
    Fixtures::save(Fixtures::frame(spec.image, spec.screen), library_.imageURL(bezel));
    bezel.write(library_.jsonURL(bezel));
    return bezel;
}

AppModel &ModelEnvironment::model() {
    // Creation waits for the first use so that addBezel() can fill the library beforehand. Later
    // calls return the same model.
    if (!model_)
        model_ = std::make_unique<AppModel>(library_, settings_, services, std::nullopt);
    return *model_;
}

void ModelEnvironment::loadScreenshot(QSize size, QColor color) {
    model().loadScreenshot(png(Fixtures::filled(size, color)), QStringLiteral("shot"));
}

QString ModelEnvironment::path(const QString &name) const {
    return directory_.filePath(name);
}

QByteArray png(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes into bytes, which therefore holds the encoded file once save() returns.
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG")) << "could not encode a fixture image";
    return bytes;
}

} // namespace WindowFixtures
