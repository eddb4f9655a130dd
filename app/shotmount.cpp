// SPDX-License-Identifier: MIT
#include "shotmount.h"

#include "app_model.h"
#include "content_view.h"
#include "qt_ui_services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QSettings>

namespace {

constexpr QSize preferredWindowSize(1240, 820);

// Without a desktop session Qt finds no icon theme; Debian's standard theme fills the gaps.
void useStandardIconThemeAsFallback() {
    const QString fallback = QIcon::fallbackThemeName();
    if (fallback.isEmpty() || fallback == QStringLiteral("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

} // namespace

Shotmount::Shotmount() = default;

// The window goes before the model it shows, the model before the services and settings it uses.
Shotmount::~Shotmount() {
    window_.reset();
    model_.reset();
}

AppModel &Shotmount::model() {
    if (!model_) {
        settings_ = std::make_unique<QSettings>(QStringLiteral("Pavilo"), QStringLiteral("Shotmount"));
        services_ = std::make_unique<QtUiServices>();
        model_ = std::make_unique<AppModel>(BezelLibrary(), *settings_, *services_);
    }
    return *model_;
}

ContentView &Shotmount::openWindow() {
    if (!window_) {
        useStandardIconThemeAsFallback();
        window_ = std::make_unique<ContentView>(model());
        services_->setWindow(window_.get());
        QSize size = preferredWindowSize;
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableSize()).expandedTo(window_->minimumSize());
        window_->resize(size);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    return *window_;
}

int Shotmount::run() {
    Shotmount scene;
    scene.openWindow();
    return QApplication::exec();
}
