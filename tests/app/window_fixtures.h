// SPDX-License-Identifier: MIT
#pragma once

#include "app_model.h"
#include "bezel.h"
#include "ui_services.h"

#include <QImage>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// A model over a throw-away library and settings, with panels that answer from a script, for the
// window tests.
namespace WindowFixtures {

// Panels and clipboard that answer what the test put in and count how often they were asked.
class ScriptedUiServices : public UiServices {
public:
    std::optional<QString> screenshotFile;
    QStringList bezelPaths;
    std::optional<QString> exportFile;
    QMimeData clipboard;
    int screenshotRequests = 0;
    int exportRequests = 0;

    std::optional<QString> chooseScreenshotFile() override;
    QStringList chooseBezelFilesOrFolders(const QString &message) override;
    std::optional<QString> chooseExportFile(const QString &fileName,
                                            const std::optional<QString> &startDirectory) override;
    const QMimeData *clipboardContents() override;
};

// What a registered bezel drawn in code looks like.
struct BezelSpec {
    QString model = QStringLiteral("iPhone 15");
    QSize image{400, 800};
    QRect screen{50, 50, 300, 700};
    std::optional<BezelOrientation> orientation = BezelOrientation::portrait;
    std::optional<QString> color = std::nullopt;
};

class ModelEnvironment {
public:
    ModelEnvironment();

    // Registers an opaque frame with a transparent screen window; call before model().
    Bezel addBezel(const BezelSpec &spec);
    // The model, created on first use with no shipped bezels.
    AppModel &model();
    // Loads a screenshot of one colour and waits for nothing: loading is synchronous.
    void loadScreenshot(QSize size, QColor color = QColor(40, 120, 220));
    QString path(const QString &name) const;

    ScriptedUiServices services;

private:
    QTemporaryDir directory_;
    BezelLibrary library_;
    QSettings settings_;
    std::unique_ptr<AppModel> model_;
};

// PNG bytes of image.
QByteArray png(const QImage &image);

} // namespace WindowFixtures
