// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QSize>
#include <memory>

class AppModel;
class ContentView;
class QSettings;
class QTemporaryDir;
class QTranslator;
class QtUiServices;

// The window face of the program: owns the one application model, made on first use with the
// default bezel library and the user's settings, and the window that shows it. While it lives,
// Qt's own dialogs, menus and buttons speak Japanese like the rest of the window.
class Shotmount {
public:
    Shotmount();
    ~Shotmount();
    Shotmount(const Shotmount &) = delete;
    Shotmount &operator=(const Shotmount &) = delete;

    AppModel &model();
    // Shows the window, creating it on the first call.
    ContentView &openWindow();

    // Opens the window and runs the event loop until it closes; needs a QApplication.
    static int run();
    // Where the first window opens in a screen's free area: at its preferred size where that fits
    // with the window frame, else smaller but never below minimum, and centred.
    static QRect firstWindowGeometry(const QRect &available, QSize minimum);

private:
    std::unique_ptr<QTemporaryDir> scratchSettings_;
    std::unique_ptr<QTranslator> qtTranslations_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<QtUiServices> services_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<ContentView> window_;
};
