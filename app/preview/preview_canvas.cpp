// SPDX-License-Identifier: MIT
#include "preview/preview_canvas.h"

#include "model/app_model.h"
#include "model/model_observation.h"
#include "widgets/checkerboard.h"
#include "widgets/focus_ring.h"
#include "widgets/window_style.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

using PreviewGeometry::Corner;

namespace {

constexpr double frameLineWidth = 1.5;
constexpr double handleSize = 10;
constexpr double handleTargetSize = 22;

QPointF cornerOf(const QRectF &rect, QPointF unit) {
    return {rect.x() + rect.width() * unit.x(), rect.y() + rect.height() * unit.y()};
}

QRectF centredSquare(QPointF centre, double side) {
    return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

Qt::CursorShape resizeCursor(Corner corner) {
    const bool fallingDiagonal = corner == Corner::topLeading || corner == Corner::bottomTrailing;
    return fallingDiagonal ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
}

// Strokes the outline inside rect, as a border.
void strokeInside(QPainter &painter, const QRectF &rect, const QPen &pen) {
    const double inset = pen.widthF() / 2;
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(inset, inset, -inset, -inset));
}

} // namespace

PreviewCanvas::PreviewCanvas(AppModel &model, QWidget *parent) : QWidget(parent), model_(model) {
    setMouseTracking(true);
    // A click on the picture takes the focus, so a number being typed in the inspector is committed.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("プレビュー"));
    observe(model_,
            {&AppModel::previewChanged, &AppModel::cropChanged, &AppModel::screenshotChanged,
             &AppModel::selectedBezelFileChanged, &AppModel::turnedToChanged, &AppModel::bezelsChanged,
             &AppModel::exportSizeIDChanged, &AppModel::backgroundKindChanged},
            this, qOverload<>(&PreviewCanvas::update));
}

QRectF PreviewCanvas::area() const {
    constexpr double inset = PreviewGeometry::areaInset;
    return QRectF(rect()).adjusted(inset, inset, -inset, -inset);
}

QRectF PreviewCanvas::pictureRect() const {
    const std::optional<QImage> &preview = model_.preview();
    const QRectF bounds = area();
    return preview ? PreviewGeometry::pictureRect(bounds.size(), preview->size()).translated(bounds.topLeft())
                   : QRectF();
}

std::optional<PreviewGeometry::Placement> PreviewCanvas::placement() const {
    const std::optional<QImage> &preview = model_.preview();
    const std::optional<Bezel> bezel = model_.selectedBezel();
    if (!preview || !bezel)
        return std::nullopt;
    const std::optional<PixelSize> canvas = model_.exportSize() ? model_.exportCanvas() : std::nullopt;
    const QRectF bounds = area();
    PreviewGeometry::Placement placed =
        PreviewGeometry::displayedImage(bounds.size(), preview->size(), *bezel, canvas);
    placed.origin += bounds.topLeft();
    return placed;
}

std::optional<QRectF> PreviewCanvas::selectionRect() const {
    const std::optional<PreviewGeometry::Placement> placed = placement();
    const std::optional<QImage> &screenshot = model_.screenshot();
    if (!placed || !screenshot)
        return std::nullopt;
    const Aperture aperture = model_.selectedBezel()->aperture;
    return PreviewGeometry::inArea(
        *placed, model_.crop().imageRect(screenshot->width(), screenshot->height(), aperture));
}

std::optional<QRectF> PreviewCanvas::handleTarget(Corner corner) const {
    const std::optional<QRectF> selection = selectionRect();
    if (!selection)
        return std::nullopt;
    return centredSquare(cornerOf(*selection, PreviewGeometry::unit(corner)), handleTargetSize);
}

std::optional<Corner> PreviewCanvas::handleAt(QPointF position) const {
    // Later handles lie on top of earlier ones.
    for (auto corner = PreviewGeometry::corners.rbegin(); corner != PreviewGeometry::corners.rend();
         ++corner) {
        const std::optional<QRectF> target = handleTarget(*corner);
        if (target && target->contains(position))
            return *corner;
    }
    return std::nullopt;
}

void PreviewCanvas::paintEvent(QPaintEvent *) {
    const QRectF picture = pictureRect();
    if (picture.isEmpty())
        return;
    QPainter painter(this);
    if (model_.backgroundKind() == BackgroundKind::transparent && !model_.exportSize())
        Checkerboard::paint(painter, picture);
    paintPicture(painter, picture);
    if (const std::optional<QRectF> selection = selectionRect())
        paintSelection(painter, *selection);
    if (hasFocus())
        FocusRing::paint(painter, rect(), 8, palette());
}

const QImage &PreviewCanvas::shownPicture() {
    const QRectF picture = pictureRect();
    const std::optional<QImage> &preview = model_.preview();
    if (!preview || picture.isEmpty()) {
        scaledPicture_ = QImage();
        return scaledPicture_;
    }
    const double ratio = devicePixelRatioF();
    const QSize shown = (picture.size() * ratio).toSize().expandedTo({1, 1});
    // Scaling once with a filter keeps strong reductions free of aliasing.
    if (scaledFrom_ != preview->cacheKey() || scaledPicture_.size() != shown ||
        scaledPicture_.devicePixelRatio() != ratio) {
        scaledPicture_ = preview->scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaledPicture_.setDevicePixelRatio(ratio);
        scaledFrom_ = preview->cacheKey();
    }
    return scaledPicture_;
}

void PreviewCanvas::paintPicture(QPainter &painter, const QRectF &picture) {
    // Copied pixel for pixel from a whole device pixel on: a fractional position would resample
    // the picture once more and soften it.
    const double ratio = devicePixelRatioF();
    painter.drawImage(
        QPointF(std::round(picture.x() * ratio) / ratio, std::round(picture.y() * ratio) / ratio),
        shownPicture());
}

void PreviewCanvas::paintSelection(QPainter &painter, const QRectF &selection) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = WindowStyle::accent(palette());
    QPen dashed(accent, frameLineWidth);
    // Dash lengths are in line widths.
    dashed.setDashPattern({6 / frameLineWidth, 4 / frameLineWidth});
    strokeInside(painter, selection, dashed);
    for (const Corner corner : PreviewGeometry::corners) {
        const QRectF handle = centredSquare(cornerOf(selection, PreviewGeometry::unit(corner)), handleSize);
        painter.fillRect(handle, Qt::white);
        strokeInside(painter, handle, QPen(accent, frameLineWidth));
    }
}

void PreviewCanvas::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    update();
}

void PreviewCanvas::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    update();
}

void PreviewCanvas::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A drag still open here lost its release (a grab or a dialog took it); this press starts anew.
    endDrag();
    pressPosition_ = event->position();
    updateCursor(pressPosition_);
    if (const std::optional<Corner> corner = handleAt(pressPosition_)) {
        // A handle follows the pointer from the press on.
        gesture_ = Gesture::resizing;
        resizeCorner_ = *corner;
        dragChanged(pressPosition_);
    } else if (pictureRect().contains(pressPosition_)) {
        gesture_ = Gesture::pressedOnPicture;
    }
    event->accept();
}

void PreviewCanvas::mouseMoveEvent(QMouseEvent *event) {
    if (gesture_ != Gesture::none && !(event->buttons() & Qt::LeftButton))
        endDrag(); // the button came up where this widget never heard of it
    if (gesture_ == Gesture::none)
        updateCursor(event->position());
    else
        dragChanged(event->position());
    event->accept();
}

void PreviewCanvas::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || gesture_ == Gesture::none) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragChanged(event->position());
    endDrag();
    updateCursor(event->position());
    event->accept();
}

void PreviewCanvas::dragChanged(QPointF position) {
    const QPointF translation = position - pressPosition_;
    if (gesture_ == Gesture::pressedOnPicture) {
        if (QLineF({0, 0}, translation).length() < PreviewGeometry::moveThreshold)
            return;
        gesture_ = Gesture::moving;
        setCursor(Qt::ClosedHandCursor);
    }
    // An update depends on the translation alone: the same one again (a release where the
    // pointer last moved) would only compose the same preview once more.
    if (translation == lastTranslation_)
        return;
    lastTranslation_ = translation;
    if (gesture_ == Gesture::moving)
        moveChanged(translation);
    else if (gesture_ == Gesture::resizing)
        resizeChanged(resizeCorner_, translation);
}

// Every update starts again from the crop the drag began with and the whole translation, so
// rounding and clamping in earlier updates never accumulate.
void PreviewCanvas::moveChanged(QPointF translation) {
    const std::optional<Bezel> bezel = model_.selectedBezel();
    if (!bezel)
        return;
    if (!dragStartCrop_)
        dragStartCrop_ = model_.crop();
    const std::optional<PreviewGeometry::Placement> placed = placement();
    if (!placed || !(placed->scale > 0))
        return;
    const double k = placed->scale;
    const ScreenCrop moved = PreviewGeometry::movedCrop(*dragStartCrop_, translation, k, bezel->aperture);
    snapFeedback(model_.moveCrop(moved, PreviewGeometry::snapDistance / k));
}

void PreviewCanvas::resizeChanged(Corner corner, QPointF translation) {
    if (!resizeStartCrop_)
        resizeStartCrop_ = model_.crop();
    const std::optional<Bezel> bezel = model_.selectedBezel();
    const std::optional<QImage> &screenshot = model_.screenshot();
    const std::optional<PreviewGeometry::Placement> placed = placement();
    if (!bezel || !screenshot || !placed || !(placed->scale > 0))
        return;
    const double k = placed->scale;
    const Aperture &aperture = bezel->aperture;
    const double sw = screenshot->width();
    const double sh = screenshot->height();
    const QRectF start = resizeStartCrop_->imageRect(sw, sh, aperture);
    const QPointF moved = cornerOf(start, PreviewGeometry::unit(corner));
    const QPointF anchor = cornerOf(start, PreviewGeometry::opposite(corner));
    const std::optional<double> factor = PreviewGeometry::resizeFactor(moved, anchor, translation, k);
    if (!factor)
        return;
    const ScreenCrop::SnappedFactor snap =
        ScreenCrop::snapFactor(*factor, moved, anchor, aperture, PreviewGeometry::snapDistance / k);
    model_.setCrop(resizeStartCrop_->resized(snap.factor, anchor, sw, sh, aperture));
    snapFeedback(snap.snapped);
}

void PreviewCanvas::endDrag() {
    gesture_ = Gesture::none;
    lastTranslation_.reset();
    dragStartCrop_.reset();
    resizeStartCrop_.reset();
    wasSnapped_ = false;
}

void PreviewCanvas::snapFeedback(bool snapped) {
    if (snapped && !wasSnapped_)
        Q_EMIT snapCaught();
    wasSnapped_ = snapped;
}

void PreviewCanvas::updateCursor(QPointF position) {
    if (const std::optional<Corner> corner = handleAt(position))
        setCursor(resizeCursor(*corner));
    else if (pictureRect().contains(position))
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}
