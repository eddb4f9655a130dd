// SPDX-License-Identifier: MIT
#pragma once

// Pictures the benchmarks work on, drawn in code so every run sees the same pixels.

#include "bezel.h"
#include "bezel_detector.h"
#include "bezel_library.h"
#include "image_file.h"

#include <QColorSpace>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace BenchImages {

// Smooth colour fields, soft shapes and sensor-like noise: compresses like a photo, not like
// flat user-interface colour.
inline QImage photo(QSize size, quint32 seed = 7) {
    QImage image(size, QImage::Format_RGB32);
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    QRandomGenerator random(seed);
    const double w = size.width(), h = size.height();
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double u = x / w, v = y / h;
            const double r = 120 + 90 * std::sin(3.1 * u + 1.7 * v) + 30 * std::cos(9 * v);
            const double g = 110 + 80 * std::sin(2.3 * v - 1.1 * u + 0.5) + 25 * std::sin(11 * u * v);
            const double b = 130 + 70 * std::cos(4.2 * u * v + 2.0 * u) + 20 * std::sin(7 * u);
            const quint32 noise = random.generate();
            const auto channel = [&](double value, int shift) {
                return std::clamp(int(value) + int((noise >> shift) & 15) - 8, 0, 255);
            };
            line[x] = qRgb(channel(r, 0), channel(g, 4), channel(b, 8));
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator shapes(seed + 1);
    for (int i = 0; i < 24; ++i) {
        const QPointF centre(shapes.bounded(w), shapes.bounded(h));
        const double radius = 40 + shapes.bounded(w / 4);
        QRadialGradient gradient(centre, radius);
        gradient.setColorAt(0, QColor::fromRgb(shapes.generate() | 0xff000000u));
        gradient.setColorAt(1, Qt::transparent);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.setOpacity(0.6);
        painter.drawEllipse(centre, radius, radius);
    }
    return image;
}

// The screen window of phone(): a frame of 5.4 % of the width on every side.
inline QRect phoneScreen(QSize bezel) {
    const int border = bezel.width() * 54 / 1000;
    return QRect(border, border, bezel.width() - 2 * border, bezel.height() - 2 * border);
}

// A phone frame: a rounded body with shaded metal, side buttons, a camera island, a transparent
// surround and a transparent rounded screen window.
inline QImage phone(QSize size) {
    const QRect window = phoneScreen(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const double outerRadius = w * 0.15, screenRadius = window.width() * 0.12;
    QPainterPath body;
    body.addRoundedRect(QRectF(w * 0.006, 0, w * 0.988, h), outerRadius, outerRadius);
    QLinearGradient metal(0, 0, w, h);
    metal.setColorAt(0, QColor(58, 60, 66));
    metal.setColorAt(0.5, QColor(24, 25, 28));
    metal.setColorAt(1, QColor(70, 72, 78));
    painter.fillPath(body, metal);
    painter.fillRect(QRectF(0, h * 0.2, w * 0.006, h * 0.08), QColor(40, 41, 45));
    painter.fillRect(QRectF(w * 0.994, h * 0.25, w * 0.006, h * 0.12), QColor(40, 41, 45));
    QPainterPath hole;
    hole.addRoundedRect(QRectF(window), screenRadius, screenRadius);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(hole, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(5, 5, 6));
    const double island = window.width() * 0.3;
    painter.drawRoundedRect(QRectF(window.center().x() - island / 2, window.top() + window.width() * 0.03,
                                   island, window.width() * 0.08),
                            window.width() * 0.04, window.width() * 0.04);
    return image;
}

// The sizes the comparison uses: a current phone's screenshot and a frame around it.
inline const QSize screenshotSize(1206, 2622);
inline const QSize phoneSize(1340, 2756);
inline const QSize canvasSize(1320, 2868);

// The library's record for a bezel image, its screen window found as on import.
inline Bezel record(const QImage &bezelImage) {
    return Bezel::make(QStringLiteral("Bench Phone"), QStringLiteral("Bench Phone.png"), bezelImage.size(),
                       BezelDetector::detect(bezelImage), BezelMeta{});
}

// count small portrait bezels of different models registered in the library, as a large library
// holds them.
inline void addSmallModels(const BezelLibrary &library, int count) {
    library.ensureDirectories();
    const QImage small = phone(QSize(60, 120));
    for (int i = 1; i <= count; ++i) {
        const QString model = QStringLiteral("Phone %1 Pro").arg(i);
        const QString color = i % 2 ? QStringLiteral("Black") : QStringLiteral("Silver");
        const Bezel bezel = Bezel::make(model, model + QStringLiteral(" - ") + color + QStringLiteral(".png"),
                                        small.size(), BezelDetector::detect(small),
                                        BezelMeta{model, color, BezelOrientation::portrait, std::nullopt});
        ImageFile::writePNG(small, library.imageURL(bezel));
        bezel.write(library.jsonURL(bezel));
    }
}

} // namespace BenchImages
