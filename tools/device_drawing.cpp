// SPDX-License-Identifier: MIT
#include "device_drawing.h"

#include <QColorSpace>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Paints a phone, tablet, laptop or watch around a screen of a given pixel size and returns the
// picture with the aperture that describes its opening. Borders are fractions of the screen width,
// rounded to whole pixels. Phone, tablet and watch share slab() for the layout and drawFace() for
// metal, glass and cut-out; the laptop lays out its lid and base itself. Order matters, as later
// paint covers earlier: parts standing out come first, then the body, the cut, and last what lies
// on the glass or inside the opening. The helpers expect a painter without pen or brush and leave
// it so.
QPainterPath roundedPath(const QRectF &r, double topLeft, double topRight, double bottomRight,
                         double bottomLeft) {
    QPainterPath path;
    path.moveTo(r.left() + topLeft, r.top());
    path.lineTo(r.right() - topRight, r.top());
    // Qt measures angles counter-clockwise from three o'clock, so a sweep of -90 turns clockwise,
    // the way the path runs. With a radius of 0 the lines already meet in the corner and no arc is
    // needed. Radii are not limited here: two on the same edge must fit its length.
    if (topRight > 0)
        path.arcTo(QRectF(r.right() - 2 * topRight, r.top(), 2 * topRight, 2 * topRight), 90, -90);
    path.lineTo(r.right(), r.bottom() - bottomRight);
    if (bottomRight > 0)
        path.arcTo(QRectF(r.right() - 2 * bottomRight, r.bottom() - 2 * bottomRight, 2 * bottomRight,
                          2 * bottomRight),
                   0, -90);
    path.lineTo(r.left() + bottomLeft, r.bottom());
    if (bottomLeft > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), 270, -90);
    path.lineTo(r.left(), r.top() + topLeft);
    if (topLeft > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * topLeft, 2 * topLeft), 180, -90);
    path.closeSubpath();
    return path;
}

QPainterPath roundedPath(const QRectF &r, double radius) {
    return roundedPath(r, radius, radius, radius, radius);
}

QImage transparentCanvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is painted over
    // it.
    image.fill(Qt::transparent);
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

// Metal shaded across the given axis: dark at the very edges, a bright rim just inside them.
QLinearGradient metalGradient(const QRectF &r, const Finish &finish, Qt::Orientation across, double rim) {
    const bool horizontal = across == Qt::Horizontal;
    QLinearGradient gradient(r.topLeft(), horizontal ? r.topRight() : r.bottomLeft());
    const double span = horizontal ? r.width() : r.height();
    // rim is in pixels and the stops are fractions of the span. The cap of 0.45 keeps edge below 1
    // - edge, so the stops stay in order on narrow parts. For a body 1310 wide with a rim of 16,
    // edge is about 0.012 and the bright line lies about 5 pixels in.
    const double edge = std::min(0.45, rim / span);
    gradient.setColorAt(0, finish.shade);
    gradient.setColorAt(edge * 0.3, finish.light);
    gradient.setColorAt(edge, finish.base);
    gradient.setColorAt(1 - edge, finish.base);
    gradient.setColorAt(1 - edge * 0.3, finish.light);
    gradient.setColorAt(1, finish.shade);
    return gradient;
}

// Light from above: a faint brightening at the top and darkening at the bottom over the metal.
void shadeFromAbove(QPainter &painter, const QPainterPath &path, const QRectF &r) {
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, QColor(255, 255, 255, 40));
    // Fully transparent in the middle, so the metal keeps its own colour there.
    gradient.setColorAt(0.5, QColor(255, 255, 255, 0));
    gradient.setColorAt(1, QColor(0, 0, 0, 40));
    painter.fillPath(path, gradient);
}

void outline(QPainter &painter, const QRectF &r, double radius, const Finish &finish) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(finish.outline, 1.5));
    // A stroke is centred on its path, so moving a 1.5 wide line in by 0.75 keeps all of it inside
    // the body. The radius shrinks by the same amount to stay concentric.
    painter.drawPath(roundedPath(r.adjusted(0.75, 0.75, -0.75, -0.75), std::max(0.0, radius - 0.75)));
    QColor highlight = finish.light;
    highlight.setAlpha(170);
    painter.setPen(QPen(highlight, 2));
    // Two pixels wide at 2.5 in, this line covers 1.5 to 3.5 and so begins exactly where the
    // outline ends.
    painter.drawPath(roundedPath(r.adjusted(2.5, 2.5, -2.5, -2.5), std::max(0.0, radius - 2.5)));
    painter.setPen(Qt::NoPen);
}

void drawMetalBody(QPainter &painter, const QRectF &body, double radius, double rim, const Finish &finish) {
    const QPainterPath path = roundedPath(body, radius);
    painter.fillPath(path, metalGradient(body, finish, Qt::Horizontal, rim));
    shadeFromAbove(painter, path, body);
    outline(painter, body, radius, finish);
}

// Black cover glass around the screen, a touch lighter at the top where it catches the light.
void drawGlass(QPainter &painter, const QPainterPath &path, const QRectF &r) {
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, QColor(26, 26, 29));
    gradient.setColorAt(1, QColor(8, 8, 9));
    painter.fillPath(path, gradient);
}

void clearScreen(QPainter &painter, const QPainterPath &screen) {
    // Clear erases to transparent whatever the brush colour is. The normal mode must come back
    // afterwards, or the lens and island painted next would erase too.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(screen, Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void drawLens(QPainter &painter, QPointF centre, double diameter) {
    const double radius = diameter / 2;
    // The focal point lies up and to the left of the centre, which puts the lighter glass on that
    // side; the small spot below sits in the same direction.
    QRadialGradient glass(centre, radius, centre - QPointF(radius * 0.3, radius * 0.3));
    glass.setColorAt(0, QColor(44, 56, 82));
    glass.setColorAt(0.6, QColor(14, 18, 28));
    glass.setColorAt(1, QColor(4, 4, 6));
    painter.setBrush(glass);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(QColor(120, 140, 190, 110));
    painter.drawEllipse(centre - QPointF(radius * 0.35, radius * 0.35), radius * 0.18, radius * 0.18);
    // drawButton() and other outlines call drawPath() without setting a brush, so one left here
    // would fill them.
    painter.setBrush(Qt::NoBrush);
}

// A button standing out of a body edge; r includes the part hidden under the body.
void drawButton(QPainter &painter, const QRectF &r, const Finish &finish, Qt::Orientation across) {
    // Half the shorter side rounds the ends fully, giving a capsule.
    const double radius = std::min(r.width(), r.height()) / 2;
    // Half the span is more than metalGradient() allows, so its cap of 0.45 applies and the
    // shading runs over nearly the whole button.
    const double rim = (across == Qt::Horizontal ? r.width() : r.height()) * 0.5;
    painter.fillPath(roundedPath(r, radius), metalGradient(r, finish, across, rim));
    painter.setPen(QPen(finish.outline, 1.2));
    painter.drawPath(roundedPath(r.adjusted(0.6, 0.6, -0.6, -0.6), std::max(0.0, radius - 0.6)));
    painter.setPen(Qt::NoPen);
}

// A device drawn as one slab: its body with the screen inset into it, on a transparent canvas
// with room around the body for what stands out of its edges.
struct Slab {
    QRectF body;
    QRectF screen;
    QImage image;
};

Slab slab(QSize screen, int inset, int marginX, int marginY) {
    // A 1206 × 2622 screen with an inset of 52 and margins of 12 gives a body of 1310 × 2726 at
    // (12, 12), the screen at (64, 64) and a canvas of 1334 × 2750.
    const QRectF body(marginX, marginY, screen.width() + 2 * inset, screen.height() + 2 * inset);
    return {body, QRectF(marginX + inset, marginY + inset, screen.width(), screen.height()),
            transparentCanvas(int(body.width()) + 2 * marginX, int(body.height()) + 2 * marginY)};
}

void startPainting(QPainter &painter, QImage &image) {
    // The painter works on the caller's image, so that image must outlive the painting, and the
    // caller ends the painter before handing the image on.
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
}

// The metal band, the cover glass inside it and the screen cut out of the glass; returns the glass.
QRectF drawFace(QPainter &painter, const Slab &slab, double screenRadius, double inset, double band,
                const Finish &finish) {
    // Adding the inset makes the body's corners concentric with the screen's, and taking the band
    // off again does the same for the glass: 165 + 52 = 217 for the body, 217 - 16 = 201 for the
    // glass.
    const double bodyRadius = screenRadius + inset;
    drawMetalBody(painter, slab.body, bodyRadius, band, finish);
    const QRectF face = slab.body.adjusted(band, band, -band, -band);
    drawGlass(painter, roundedPath(face, bodyRadius - band), face);
    // Comes after metal and glass, because it erases both inside the screen.
    clearScreen(painter, roundedPath(slab.screen, screenRadius));
    return face;
}

Aperture uniformAperture(const QRectF &screen, double radius) {
    // One radius describes all four corners, so the separate radii stay unset.
    return Aperture{screen.x(), screen.y(), screen.width(), screen.height(), radius, std::nullopt};
}

} // namespace

Finish Finish::black() {
    return {QColor(44, 44, 47), QColor(104, 104, 110), QColor(17, 17, 19), QColor(6, 6, 7)};
}

Finish Finish::silver() {
    return {QColor(214, 215, 218), QColor(246, 247, 249), QColor(150, 152, 157), QColor(112, 114, 119)};
}

namespace DeviceDrawing {

DrawnBezel phone(QSize screen, double screenRadius, const Finish &finish) {
    const int w = screen.width();
    // Whole pixels keep the straight edges of the screen on pixel boundaries, so the cut leaves no
    // half-transparent line there. For a width of 1206 these are 36, 16 and 10.
    const int glass = qRound(w * 0.03), band = qRound(w * 0.013), knob = qRound(w * 0.008);
    // The margin holds the part of a button outside the body, plus two spare pixels.
    const int inset = glass + band, margin = knob + 2;
    Slab device = slab(screen, inset, margin, margin);
    const QRectF &body = device.body, &screenRect = device.screen;
    QPainter painter;
    startPainting(painter, device.image);

    const auto sideButton = [&](bool left, double from, double length) {
        // Each button reaches knob pixels outside the body and band pixels under it, on either
        // side. The start and length are fractions of the body's height.
        const double x = left ? body.left() - knob : body.right() - band;
        drawButton(painter, QRectF(x, body.top() + body.height() * from, knob + band, body.height() * length),
                   finish, Qt::Horizontal);
    };
    sideButton(true, 0.175, 0.042); // action button
    sideButton(true, 0.245, 0.068); // volume up
    sideButton(true, 0.33, 0.068);  // volume down
    sideButton(false, 0.26, 0.105); // side button

    // Must follow the buttons, so that the body covers their inner parts.
    drawFace(painter, device, screenRadius, inset, band, finish);

    // The camera island floats in the top of the screen, drawn as part of the frame.
    const double islandWidth = qRound(w * 0.31), islandHeight = qRound(w * 0.091);
    // Painted after the screen is cleared, or the cut would erase it. For a width of 1206 the
    // island is 374 × 110 and starts 34 pixels below the top of the screen.
    const QRectF island(screenRect.center().x() - islandWidth / 2, screenRect.top() + qRound(w * 0.028),
                        islandWidth, islandHeight);
    painter.fillPath(roundedPath(island, islandHeight / 2), QColor(3, 3, 4));
    // Half the island's height in from its right end is the centre of that round end, so the lens
    // sits evenly in it.
    drawLens(painter, QPointF(island.right() - islandHeight / 2, island.center().y()), islandHeight * 0.56);
    // The painter has to let go of the image before it is copied into the result.
    painter.end();
    return {device.image, uniformAperture(screenRect, screenRadius)};
}

DrawnBezel tablet(QSize screen, double screenRadius, const Finish &finish) {
    const int w = screen.width();
    const int glass = qRound(w * 0.045), band = qRound(w * 0.007), knob = qRound(w * 0.004);
    const int inset = glass + band, margin = knob + 2;
    Slab device = slab(screen, inset, margin, margin);
    const QRectF &body = device.body, &screenRect = device.screen;
    QPainter painter;
    startPainting(painter, device.image);

    // Top button near the right corner, volume buttons high on the right side.
    drawButton(
        painter,
        QRectF(body.right() - body.width() * 0.23, body.top() - knob, body.width() * 0.085, knob + band),
        finish, Qt::Vertical);
    for (const double from : {0.07, 0.125})
        drawButton(painter,
                   QRectF(body.right() - band, body.top() + body.height() * from, knob + band,
                          body.height() * 0.045),
                   finish, Qt::Horizontal);

    const QRectF face = drawFace(painter, device, screenRadius, inset, band, finish);
    // The glass between the face's top and the screen is exactly glass pixels high, so half of
    // that centres the lens in the strip.
    drawLens(painter, QPointF(body.center().x(), face.top() + glass / 2.0), glass * 0.24);
    painter.end();
    return {device.image, uniformAperture(screenRect, screenRadius)};
}

DrawnBezel laptop(QSize screen, double screenTopRadius, const Finish &finish) {
    const int w = screen.width();
    const int side = qRound(w * 0.025), top = qRound(w * 0.03), bottom = qRound(w * 0.036);
    const int rim = qRound(w * 0.003), margin = 2;
    // For a 2560 × 1600 screen the side, top and bottom borders are 64, 77 and 92 and the rim is
    // 8, which makes the lid 2704 × 1785.
    const int lidWidth = w + 2 * (side + rim), lidHeight = screen.height() + top + bottom + 2 * rim;
    const int baseWidth = qRound(lidWidth * 1.13), baseHeight = qRound(w * 0.022);
    // Whole-number division keeps the lid on a pixel boundary; with a base 3056 wide it starts at
    // 2 + 352 / 2 = 178.
    const QRectF lid(margin + (baseWidth - lidWidth) / 2, margin, lidWidth, lidHeight);
    const QRectF base(margin, lid.bottom(), baseWidth, baseHeight);
    const QRectF screenRect(lid.left() + rim + side, lid.top() + rim + top, w, screen.height());
    // The base is the widest part and starts right under the lid, so it sets the width while both
    // heights add up: 3060 × 1845 in the same example.
    QImage image = transparentCanvas(baseWidth + 2 * margin, lidHeight + baseHeight + 2 * margin);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // The base: a thin slab lit from above, rounded towards the desk, with the hinge and the
    // thumb notch pressed into its top edge. It touches the lid along a whole edge.
    const double lipRadius = baseHeight * 0.5;
    const QPainterPath basePath = roundedPath(base, 4, 4, lipRadius, lipRadius);
    painter.fillPath(basePath, metalGradient(base, finish, Qt::Horizontal, baseHeight));
    QLinearGradient slab(base.topLeft(), base.bottomLeft());
    slab.setColorAt(0, QColor(255, 255, 255, 60));
    slab.setColorAt(0.35, QColor(255, 255, 255, 0));
    slab.setColorAt(1, QColor(0, 0, 0, 70));
    painter.fillPath(basePath, slab);
    // Starts 2% in from the lid's left side and spans 96% of its width, so it is centred under the
    // lid.
    const QRectF hinge(lid.left() + lidWidth * 0.02, base.top(), lidWidth * 0.96, baseHeight * 0.22);
    painter.fillPath(roundedPath(hinge, 0, 0, hinge.height() / 2, hinge.height() / 2), finish.shade);
    const double notchWidth = baseWidth * 0.14, notchDepth = baseHeight * 0.32;
    const QRectF notch(base.center().x() - notchWidth / 2, base.top(), notchWidth, notchDepth);
    QLinearGradient notchShade(notch.topLeft(), notch.bottomLeft());
    notchShade.setColorAt(0, finish.shade);
    notchShade.setColorAt(1, finish.base);
    // The radius equals the notch's full depth, so each lower corner is a quarter circle reaching
    // up to the top edge.
    painter.fillPath(roundedPath(notch, 0, 0, notchDepth, notchDepth), notchShade);
    painter.setPen(QPen(finish.outline, 1.5));
    painter.drawPath(roundedPath(base.adjusted(0.75, 0.75, -0.75, -0.75), 3, 3, lipRadius, lipRadius));
    painter.setPen(Qt::NoPen);

    const double lidRadius = qRound(w * 0.017), lidFoot = rim;
    const QPainterPath lidPath = roundedPath(lid, lidRadius, lidRadius, lidFoot, lidFoot);
    painter.fillPath(lidPath, metalGradient(lid, finish, Qt::Horizontal, rim * 2.0));
    shadeFromAbove(painter, lidPath, lid);
    // The bottom is not moved in, so the glass runs down to the foot of the lid and no metal band
    // shows above the hinge.
    const QRectF face = lid.adjusted(rim, rim, -rim, 0);
    drawGlass(painter, roundedPath(face, lidRadius - rim, lidRadius - rim, 1, 1), face);
    // Only the upper corners are rounded; the lower ones are cut square, as the aperture below
    // records.
    clearScreen(painter, roundedPath(screenRect, screenTopRadius, screenTopRadius, 0, 0));
    drawLens(painter, QPointF(lid.center().x(), face.top() + top / 2.0), top * 0.2);
    painter.end();

    // The corners differ, so the aperture carries all four radii beside a single one, rounded from
    // their average.
    const CornerRadii radii{screenTopRadius, screenTopRadius, 0, 0};
    return {image, Aperture{screenRect.x(), screenRect.y(), screenRect.width(), screenRect.height(),
                            double(qRound(radii.average())), radii}};
}

DrawnBezel watch(QSize screen, double screenRadius, const Finish &finish) {
    const int w = screen.width();
    const int glass = qRound(w * 0.095), band = qRound(w * 0.05);
    const int crown = qRound(w * 0.075), neck = qRound(w * 0.025), knob = qRound(w * 0.02);
    const int inset = glass + band, margin = crown + 2;
    // Only the sides need room for the crown, so two pixels do above and below. The side margin
    // applies left and right alike, which keeps the body centred: a 416 × 496 screen gives a 604 ×
    // 622 canvas.
    Slab device = slab(screen, inset, margin, 2);
    const QRectF &body = device.body, &screenRect = device.screen;
    QPainter painter;
    startPainting(painter, device.image);

    // Crown on a short neck, seen side-on: a cylinder shaded top to bottom with its knurling.
    const double crownHeight = qRound(w * 0.24), crownCentre = body.top() + body.height() * 0.3;
    // The neck: it starts under the body, stands out by neck pixels and is 60% as high as the
    // crown.
    drawButton(painter,
               QRectF(body.right() - band, crownCentre - crownHeight * 0.3, band + neck, crownHeight * 0.6),
               finish, Qt::Vertical);
    // Starts two pixels inside the neck's outer end so that no gap shows, and ends crown pixels
    // from the body: 31 for a width of 416, two short of the canvas edge.
    const QRectF crownRect(body.right() + neck - 2, crownCentre - crownHeight / 2, crown - neck + 2,
                           crownHeight);
    const QPainterPath crownPath = roundedPath(crownRect, crownRect.width() * 0.3);
    painter.fillPath(crownPath, metalGradient(crownRect, finish, Qt::Vertical, crownHeight * 0.35));
    QColor ridge = finish.shade;
    ridge.setAlpha(150);
    painter.setPen(QPen(ridge, 1.5));
    // Keeps the ridges inside the crown's rounded corners.
    painter.setClipPath(crownPath);
    // A ridge every five pixels: a crown 100 high gets 19, from 4 to 94 below its top.
    for (double y = crownRect.top() + 4; y < crownRect.bottom() - 2; y += 5)
        painter.drawLine(QPointF(crownRect.left() + 3, y), QPointF(crownRect.right() - 2, y));
    // Without this, everything painted afterwards would be confined to the crown.
    painter.setClipping(false);
    painter.setPen(QPen(finish.outline, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(crownPath);
    painter.setPen(Qt::NoPen);
    drawButton(
        painter,
        QRectF(body.right() - band, body.top() + body.height() * 0.5, band + knob, body.height() * 0.2),
        finish, Qt::Horizontal);

    // Covers the inner ends of the neck and the side button, so it has to come after them.
    drawFace(painter, device, screenRadius, inset, band, finish);
    painter.end();
    return {device.image, uniformAperture(screenRect, screenRadius)};
}

} // namespace DeviceDrawing
