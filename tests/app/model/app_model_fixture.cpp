// SPDX-License-Identifier: MIT
#include "model/app_model_fixture.h"

#include "fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

// Builds the inputs the app model tests run on: scripted panel answers, drawn frames and
// screenshots, library entries and the model itself. Tests register bezels first and then call
// start(), whose model works on the fixture's shared library, settings and services. The panel
// methods log each request before returning the preset choice, so a test can check both what was
// asked and what followed.
QStringList ScriptedServices::chooseBezelFilesOrFolders(const QString &message) {
    bezelMessages.append(message);
    return bezelChoice;
}

std::optional<QString> ScriptedServices::chooseExportFile(const QString &fileName,
                                                          const std::optional<QString> &startDirectory) {
    exportPanels.append({fileName, startDirectory});
    return exportChoice;
}

TestBezel phone(const QString &file, const QString &model, const std::optional<QString> &color) {
    return {file, model, BezelOrientation::portrait, color, std::nullopt};
}

TestBezel landscapePhone(const QString &file, const QString &model, const std::optional<QString> &color) {
    return {file, model, BezelOrientation::landscape, color, std::nullopt, {540, 290}, {20, 20, 500, 250}};
}

QImage bandsImage(QSize size) {
    return Fixtures::bands(size, {Qt::red, Qt::green, Qt::blue});
}

QImage deviceImage(QSize size, QRect screen) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The frame is 8 px smaller and its screen shifted back by 4, so drawing it at (4, 4) puts the
    // screen where the caller asked: 20 becomes 16 and lands on 20 again.
    const QImage frame = Fixtures::frame(size - QSize(8, 8), screen.translated(-4, -4));
    QPainter(&image).drawImage(4, 4, frame);
    return image;
}

AppModel &AppModelTest::start(const std::optional<QString> &shippedBezels) {
    // The new model is built before the old one is destroyed, so reset model first where the two
    // must not overlap.
    model = std::make_unique<AppModel>(library, settings, services, shippedBezels);
    return *model;
}

Bezel AppModelTest::registerBezel(const TestBezel &drawing) {
    library.ensureDirectories();
    const QRectF screen(drawing.screen);
    // Without a model the name falls back to the file name minus its last extension, while the
    // stored model stays empty.
    const Bezel bezel =
        Bezel::make(drawing.model.value_or(QFileInfo(drawing.file).completeBaseName()), drawing.file,
                    drawing.image, {screen.x(), screen.y(), screen.width(), screen.height(), 0, std::nullopt},
                    {drawing.model, drawing.color, drawing.orientation, drawing.variant});
    Fixtures::save(deviceImage(drawing.image, drawing.screen), library.imageURL(bezel));
    bezel.write(library.jsonURL(bezel));
    return bezel;
}

QString AppModelTest::screenshotFile(QSize size, const QString &name) {
    return Fixtures::save(bandsImage(size), temp.filePath(name));
}

QString AppModelTest::framePNG(const QString &relativePath, QSize size, QRect screen) {
    const QString path = temp.filePath(QStringLiteral("sources/") + relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return Fixtures::save(Fixtures::frame(size, screen), path);
}

void AppModelTest::loadScreenshot(QSize size) {
    model->loadScreenshot(screenshotFile(size));
    // ASSERT leaves just this helper, so the calling test continues after a failure.
    ASSERT_TRUE(model->screenshot()) << "the screenshot fixture did not load: "
                                     << model->errorMessage().value_or(QString()).toStdString();
}

BezelModelGroup AppModelTest::group(const QString &name) const {
    for (const BezelModelGroup &candidate : model->modelGroups())
        if (candidate.model == name)
            return candidate;
    // Non-fatal, since gtest's ASSERT macros cannot be used in a function that returns a value.
    ADD_FAILURE() << "no model group " << name.toStdString();
    return {};
}
