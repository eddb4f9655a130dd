// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"

#include <QColor>
#include <QImage>
#include <QSize>

// The metal of a device body: its main tone, the highlight along its edges and the shadow at them.
struct Finish {
    QColor base;
    QColor light;
    QColor shade;
    QColor outline;

    static Finish black();
    static Finish silver();
};

// A device frame drawn around a transparent screen, with that screen's window in image pixels.
struct DrawnBezel {
    QImage image;
    Aperture aperture;
};

// Generic devices drawn from the pixel size of their screen. Every part of the frame is opaque and
// touches the rest of it, so the only enclosed transparent area is the screen.
namespace DeviceDrawing {

DrawnBezel phone(QSize screen, double screenRadius, const Finish &finish);
DrawnBezel tablet(QSize screen, double screenRadius, const Finish &finish);
// A laptop seen from the front: the lid with its screen, above the hinge and the base.
DrawnBezel laptop(QSize screen, double screenTopRadius, const Finish &finish);
DrawnBezel watch(QSize screen, double screenRadius, const Finish &finish);

} // namespace DeviceDrawing
