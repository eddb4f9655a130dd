// SPDX-License-Identifier: MIT
#include "widgets/symbol_icon.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <map>
#include <optional>
#include <tuple>

namespace {

struct Drawing {
    const char *file;
    // The freedesktop name of the same meaning; empty where the look is our own on purpose.
    const char *themeName;
};

Drawing drawingOf(Symbol symbol) {
    switch (symbol) {
    case Symbol::open:
        return {"folder", "document-open"};
    case Symbol::paste:
        return {"clipboard", "edit-paste"};
    case Symbol::rotateLeft:
        return {"rotate-left", "object-rotate-left"};
    case Symbol::rotateRight:
        return {"rotate-right", "object-rotate-right"};
    case Symbol::exportImage:
        return {"tray-arrow-down", "document-save"};
    case Symbol::dropScreenshot:
        // Themes draw saving here (a floppy disk in some), which is not what the prompt means.
        return {"tray-arrow-down", ""};
    case Symbol::phone:
        return {"phone", "phone"};
    case Symbol::remove:
        return {"trash", "user-trash"};
    case Symbol::warning:
        return {"warning-triangle", ""};
    case Symbol::dismiss:
        return {"close-circle", ""};
    }
    return {"", ""};
}

// The theme's own symbolic icon of that name, or nothing. Qt's lookup falls back to ever shorter
// names, so "x-symbolic" can come back as the full-colour "x": that one is never taken, since
// recolouring it would leave a silhouette.
std::optional<QIcon> themeSymbolic(const char *name) {
    if (*name == '\0')
        return std::nullopt;
    const QString symbolic = QString::fromLatin1(name) + QStringLiteral("-symbolic");
    const QIcon icon = QIcon::fromTheme(symbolic);
    if (icon.isNull() || icon.name() != symbolic)
        return std::nullopt;
    return icon;
}

QColor faded(QColor color, double alpha) {
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// Where the colour comes from: a palette role, or one fixed colour.
struct Ink {
    QPalette::ColorRole role = QPalette::WindowText;
    double alpha = 1;
    std::optional<QColor> fixed;

    QColor color(QIcon::Mode mode) const {
        constexpr double disabledAlpha = 0.4;
        if (fixed)
            return mode == QIcon::Disabled ? faded(*fixed, disabledAlpha) : *fixed;
        const QPalette palette = QApplication::palette();
        if (mode == QIcon::Disabled)
            return faded(palette.color(QPalette::Disabled, role), alpha);
        if (mode == QIcon::Selected)
            return faded(palette.color(QPalette::Active, QPalette::HighlightedText), alpha);
        return faded(palette.color(QPalette::Active, role), alpha);
    }
};

// Draws the drawing (or the theme's icon) anew for every size, pixel density and colour asked
// for, so it stays sharp at any scale; each result is kept for the next time.
class SymbolEngine : public QIconEngine {
public:
    SymbolEngine(Symbol symbol, Ink ink, std::optional<QIcon> themed)
        : symbol_(symbol), ink_(std::move(ink)), themed_(std::move(themed)) {
        QFile file(QStringLiteral(":/symbols/%1.svg").arg(QLatin1String(drawingOf(symbol).file)));
        if (file.open(QIODevice::ReadOnly))
            svg_ = file.readAll();
    }

    QIconEngine *clone() const override { return new SymbolEngine(*this); }
    QString key() const override { return QStringLiteral("ShotmountSymbol"); }
    bool isNull() override { return svg_.isEmpty() && !themed_; }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1);
    }

    // size is in device pixels here.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        QPixmap result = drawn(size, ink_.color(mode));
        result.setDevicePixelRatio(scale);
        return result;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio =
            painter->device() ? painter->device()->devicePixelRatioF() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state, ratio));
    }

private:
    QPixmap drawn(QSize pixels, const QColor &color) {
        if (pixels.isEmpty())
            return {};
        const std::tuple key(pixels.width(), pixels.height(), color.rgba());
        if (const auto found = drawnBefore_.find(key); found != drawnBefore_.end())
            return found->second;
        QPixmap pixmap(pixels);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (themed_) {
            // A symbolic icon is one colour by design; only its shape (the alpha) is kept.
            painter.drawPixmap(QRect(QPoint(0, 0), pixels), themed_->pixmap(pixels, 1.0));
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(QRect(QPoint(0, 0), pixels), color);
        } else {
            QByteArray inked = svg_;
            inked.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
            QSvgRenderer renderer(inked);
            painter.setOpacity(color.alphaF());
            renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
        }
        painter.end();
        drawnBefore_.emplace(key, pixmap);
        return pixmap;
    }

    Symbol symbol_;
    Ink ink_;
    std::optional<QIcon> themed_;
    QByteArray svg_;
    // Few sizes and colours are ever asked for: the toolbar's, the menu's, on one or two screens.
    std::map<std::tuple<int, int, QRgb>, QPixmap> drawnBefore_;
};

} // namespace

namespace SymbolIcon {

QIcon icon(Symbol symbol, QPalette::ColorRole role, double alpha) {
    return QIcon(
        new SymbolEngine(symbol, {role, alpha, std::nullopt}, themeSymbolic(drawingOf(symbol).themeName)));
}

QIcon icon(Symbol symbol, const QColor &color) {
    return QIcon(new SymbolEngine(symbol, {QPalette::WindowText, 1, color}, std::nullopt));
}

} // namespace SymbolIcon
