// SPDX-License-Identifier: MIT
#pragma once

#include "bezel_naming.h"
#include "bezel_orientation.h"

#include <QByteArray>
#include <QPainterPath>
#include <QSize>
#include <QString>
#include <optional>

// Radii of the four corners of a screen window, in bezel-image pixels.
struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;

    static CornerRadii uniform(double radius);

    double average() const;
    bool isUniform() const;
    CornerRadii rotatedClockwise() const;
    CornerRadii rotatedCounterClockwise() const;
    // Shrunk uniformly, never enlarged, until the two radii on every edge fit along it.
    CornerRadii fitted(double width, double height) const;

    friend bool operator==(const CornerRadii &, const CornerRadii &) = default;
};

// The screen window of a bezel image, top-left origin, y down.
struct Aperture {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double cornerRadius = 0;
    std::optional<CornerRadii> cornerRadii;

    CornerRadii radii() const;
    // Outline of the window with fitted radii, in image pixels with y down like the aperture
    // itself: the composer's clip and the screen-area editor's red frame.
    QPainterPath clipPath() const;

    friend bool operator==(const Aperture &, const Aperture &) = default;
};

// One registered bezel image and what is known about it; stored as a JSON sidecar.
struct Bezel {
    QString name;
    QString bezelFile;
    qint64 imageWidth = 0;
    qint64 imageHeight = 0;
    Aperture aperture;
    std::optional<QString> model;
    std::optional<BezelOrientation> orientation;
    std::optional<QString> color;
    std::optional<QString> variant;

    // The record of an image with its display name, pixel size and screen window, and what its
    // names say about it.
    static Bezel make(const QString &name, const QString &bezelFile, QSize imageSize,
                      const Aperture &aperture, const BezelMeta &meta);

    const QString &id() const { return bezelFile; }
    QString modelName() const;
    BezelOrientation effectiveOrientation() const;
    // The record for using this bezel in the given orientation (turned a quarter when it differs).
    Bezel turned(BezelOrientation to) const;
    // Clockwise quarter turns that take the image to the one turned(to) describes: 0, 1 or 3.
    int quarterTurns(BezelOrientation to) const;

    // Throw JsonError for bad documents or non-finite numbers, FileError for file failures.
    static Bezel decode(const QByteArray &json);
    QByteArray encoded() const;
    static Bezel load(const QString &path);
    void write(const QString &path) const;

    friend bool operator==(const Bezel &, const Bezel &) = default;
};
