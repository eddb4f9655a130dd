// SPDX-License-Identifier: MIT
// Opens the real window on a made-up app screenshot, framed on a gradient App Store canvas, and
// saves a picture of the window as a PNG: the README's screenshot, made the same way every time.
// The caller points the XDG folders at a throw-away place so no real library or setting is used.
#include "image_file.h"
#include "model/app_model.h"
#include "sample_app_screen.h"
#include "shotmount.h"
#include "window/content_view.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>
#include <functional>

namespace {

constexpr QSize windowSize(1400, 900);
const QString bezelModel = QStringLiteral("iPhone 6.3-inch");
const QString exportSizeID = QStringLiteral("iPhone-1320x2868");

void fail(const QString &message) {
    std::fprintf(stderr, "window_snapshot: %s\n", qPrintable(message));
}

bool selectModel(AppModel &model) {
    for (const BezelModelGroup &group : model.modelGroups()) {
        if (group.model == bezelModel) {
            model.selectModel(group);
            model.selectColor(QStringLiteral("Black"));
            return true;
        }
    }
    return false;
}

void chooseBackground(AppModel &model) {
    model.setBackgroundKind(BackgroundKind::gradient);
    model.setGradientStart(QColor(255, 154, 139));
    model.setGradientEnd(QColor(106, 90, 205));
    model.setGradientAngle(135);
    model.setExportSizeID(exportSizeID);
}

// Lets the window show, lay out and paint, until ready says so or the time is up.
bool settle(const std::function<bool()> &ready) {
    const QDeadlineTimer deadline(15000);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QCoreApplication::processEvents();
    return true;
}

int snapshot(const QString &output) {
    if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME") || qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")) {
        fail(QStringLiteral("point XDG_DATA_HOME and XDG_CONFIG_HOME at a throw-away folder first"));
        return 2;
    }
    Shotmount scene;
    AppModel &model = scene.model();
    ContentView &window = scene.openWindow();
    window.resize(windowSize);

    // Loaded from a file, as a user would, so the screenshot is named after it.
    const QTemporaryDir shots;
    const QString shot = shots.filePath(QStringLiteral("旅のしおり.png"));
    ImageFile::writePNG(SampleAppScreen::draw(), shot);
    model.loadScreenshot(shot);
    if (!selectModel(model)) {
        fail(QStringLiteral("the library holds no \"%1\" bezel").arg(bezelModel));
        return 1;
    }
    chooseBackground(model);

    const bool ready = settle([&] {
        return model.preview().has_value() && window.windowHandle() && window.windowHandle()->isExposed();
    });
    if (model.errorMessage()) {
        fail(*model.errorMessage());
        return 1;
    }
    if (!ready) {
        fail(QStringLiteral("the window never showed a preview"));
        return 1;
    }

    ImageFile::writePNG(window.grab().toImage(), output);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Shotmount"));
    QApplication::setOrganizationName(QStringLiteral("Pavilo"));
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        fail(QStringLiteral("usage: window_snapshot <output.png>"));
        return 2;
    }
    try {
        return snapshot(arguments.at(1));
    } catch (const Error &error) {
        fail(error.description());
        return 1;
    }
}
