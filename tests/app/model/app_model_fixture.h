// SPDX-License-Identifier: MIT
#pragma once

#include "model/app_model.h"
#include "model/ui_services.h"
#include "values_printers.h"

#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Panels and clipboard that answer from a script and remember what they were asked.
class ScriptedServices : public UiServices {
public:
    struct ExportPanel {
        QString fileName;
        std::optional<QString> startDirectory;
    };

    std::optional<QString> screenshotChoice;
    QStringList bezelChoice;
    std::optional<QString> exportChoice;
    std::unique_ptr<QMimeData> clipboard;

    QStringList bezelMessages;
    QList<ExportPanel> exportPanels;

    QList<std::optional<QString>> screenshotPanels; // the start folder of each open panel
    std::optional<QString> chooseScreenshotFile(const std::optional<QString> &startDirectory) override {
        screenshotPanels.append(startDirectory);
        return screenshotChoice;
    }
    QStringList chooseBezelFilesOrFolders(const QString &message) override;
    std::optional<QString> chooseExportFile(const QString &fileName,
                                            const std::optional<QString> &startDirectory) override;
    const QMimeData *clipboardContents() override { return clipboard.get(); }
};

// What a registered bezel looks like; the image is deviceImage() of image and screen.
struct TestBezel {
    QString file;
    std::optional<QString> model;
    std::optional<BezelOrientation> orientation = BezelOrientation::portrait;
    std::optional<QString> color;
    std::optional<QString> variant;
    QSize image{290, 540};
    QRect screen{20, 20, 250, 500};
};

// A portrait phone frame of the given model whose screen has the proportions 1 : 2.
TestBezel phone(const QString &file, const QString &model,
                const std::optional<QString> &color = std::nullopt);
// The same frame drawn on its side.
TestBezel landscapePhone(const QString &file, const QString &model,
                         const std::optional<QString> &color = std::nullopt);

// A throw-away data folder, settings file and scripted panels, and the model started on them.
class AppModelTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    BezelLibrary library{temp.filePath(QStringLiteral("data"))};
    QSettings settings{temp.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    ScriptedServices services;
    std::unique_ptr<AppModel> model;

    AppModel &start(const std::optional<QString> &shippedBezels = std::nullopt);
    // Writes image and sidecar straight into the library, as an earlier add would have.
    Bezel registerBezel(const TestBezel &drawing);
    // A PNG of horizontal red, green and blue bands in the temporary folder.
    QString screenshotFile(QSize size, const QString &name = QStringLiteral("Shot.png"));
    // A frame PNG outside the library, for adding and importing.
    QString framePNG(const QString &relativePath, QSize size = {290, 540}, QRect screen = {20, 20, 250, 500});
    // Loads a screenshot of that size and checks that it arrived.
    void loadScreenshot(QSize size);
    BezelModelGroup group(const QString &model) const;
};

QImage bandsImage(QSize size);
// A device frame 4 px inside a transparent surround, with a transparent screen.
QImage deviceImage(QSize size, QRect screen);
