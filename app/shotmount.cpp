// SPDX-License-Identifier: MIT
#include "shotmount.h"

#include "file_system.h"
#include "model/app_model.h"
#include "window/content_view.h"
#include "window/qt_ui_services.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

constexpr QSize preferredWindowSize(1240, 820);
// Room for the frame the window manager draws around the window (title bar, borders), which is
// unknown until the window is shown.
constexpr QSize frameAllowance(16, 48);
const QString applicationID = QStringLiteral(SHOTMOUNT_APP_ID);
constexpr int iconSizes[] = {SHOTMOUNT_ICON_SIZES};

// Without a desktop session Qt finds no icon theme; Debian's standard theme fills the gaps.
void useStandardIconThemeAsFallback() {
    const QString fallback = QIcon::fallbackThemeName();
    if (fallback.isEmpty() || fallback == QStringLiteral("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

// The installed theme icon when there is one; otherwise the renditions compiled into the
// executable. Code linked without them (the tests) simply gets an empty icon.
QIcon applicationIcon() {
    QIcon fallback;
    for (const int size : iconSizes)
        fallback.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(applicationID),
                         QSize(size, size));
    return QIcon::fromTheme(applicationID, fallback);
}

} // namespace

// The whole interface is Japanese, so Qt's catalogue is too, whatever the user's locale. Without
// the catalogue installed Qt's texts simply stay English.
Shotmount::Shotmount() : qtTranslations_(std::make_unique<QTranslator>()) {
    if (qtTranslations_->load(QStringLiteral("qtbase_ja"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslations_.get());
}

// The window goes before the model it shows, the model before the services and settings it uses.
Shotmount::~Shotmount() {
    window_.reset();
    model_.reset();
}

AppModel &Shotmount::model() {
    if (!model_) {
        // QSettings reads its file at once, so a pipe there would stall the start and a device
        // might never end; the next save would replace either. Such a file is left alone, and
        // this run's settings are kept in a scratch file instead.
        const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                             QStringLiteral("/Pavilo/Shotmount.conf");
        const bool usable = FileSystem::isRegularFile(file) || !QFileInfo(file).exists();
        if (!usable)
            scratchSettings_ = std::make_unique<QTemporaryDir>();
        settings_ = std::make_unique<QSettings>(
            usable ? file : scratchSettings_->filePath(QStringLiteral("Shotmount.conf")),
            QSettings::IniFormat);
        services_ = std::make_unique<QtUiServices>();
        model_ = std::make_unique<AppModel>(BezelLibrary(), *settings_, *services_);
        if (!usable)
            model_->setErrorMessage(
                QStringLiteral("設定ファイルが通常のファイルではないため、設定を保存できません: ") + file);
    }
    return *model_;
}

ContentView &Shotmount::openWindow() {
    if (!window_) {
        useStandardIconThemeAsFallback();
        // Before the window exists: Wayland takes the app id from it when the window is created.
        QGuiApplication::setDesktopFileName(applicationID);
        QApplication::setWindowIcon(applicationIcon());
        window_ = std::make_unique<ContentView>(model());
        services_->setWindow(window_.get());
        // Desktops open a new window on the screen with the pointer.
        QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            window_->setScreen(screen);
            window_->setGeometry(firstWindowGeometry(screen->availableGeometry(), window_->minimumSize()));
        } else {
            window_->resize(preferredWindowSize);
        }
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    return *window_;
}

QRect Shotmount::firstWindowGeometry(const QRect &available, QSize minimum) {
    const QSize room = available.size() - frameAllowance;
    QRect geometry(QPoint(), preferredWindowSize.boundedTo(room).expandedTo(minimum));
    geometry.moveCenter(available.center());
    // A window larger than the screen keeps its title bar on it.
    geometry.moveTop(std::max(geometry.top(), available.top() + frameAllowance.height() / 2));
    geometry.moveLeft(std::max(geometry.left(), available.left()));
    return geometry;
}

int Shotmount::run() {
    Shotmount scene;
    scene.openWindow();
    return QApplication::exec();
}
