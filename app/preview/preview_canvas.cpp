// SPDX-License-Identifier: MIT
#include "preview/preview_canvas.h"

#include "model/app_model.h"
#include "model/model_observation.h"
#include "widgets/checkerboard.h"
#include "widgets/focus_ring.h"
#include "widgets/window_style.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

using PreviewGeometry::Corner;

namespace {

// Paints the model's preview with a selection frame and corner handles, and turns pointer and key
// input into new crops for the model. Pointer events feed a small state machine: a press picks
// resizing or a possible move, dragChanged passes the translation on, and endDrag clears what the
// drag had stored. Keys take a separate path through keyContext, which refuses them during a drag.
// Both paths set the crop on the model and report snapping through snapFeedback; the model's
// signals then cause the repaint. Positions are in widget coordinates, and dividing by the
// placement's scale gives bezel pixels.
constexpr double frameLineWidth = 1.5;
constexpr double handleSize = 10;
// The square that catches the pointer is larger than the one drawn: it reaches 11 from the corner
// to each side, where the visible handle reaches 5.
constexpr double handleTargetSize = 22;

// Maps a unit point onto rect: {1, 0} on a rect at (10, 20) sized 100 by 50 gives (110, 20).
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
    // A pen is centred on its path, so half its width inwards keeps the whole stroke within rect.
    const double inset = pen.widthF() / 2;
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(inset, inset, -inset, -inset));
}

} // namespace

PreviewCanvas::PreviewCanvas(AppModel &model, QWidget *parent) : QWidget(parent), model_(model) {
    // Without tracking, moves arrive only while a button is down, and the cursor would not follow
    // the handles on hover.
    setMouseTracking(true);
    // A click on the picture takes the focus, so a number being typed in the inspector is committed.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("プレビュー"));
    setWhatsThis(QStringLiteral("矢印キーで移動（Shift で 10 px）、+ / − で拡大・縮小"));
    // Painting and the spoken description read the same model state, so one list serves both; a
    // field newly read by either needs its signal here.
    const auto changes = {&AppModel::previewChanged,      &AppModel::cropChanged,
                          &AppModel::screenshotChanged,   &AppModel::selectedBezelFileChanged,
                          &AppModel::turnedToChanged,     &AppModel::bezelsChanged,
                          &AppModel::exportSizeIDChanged, &AppModel::backgroundKindChanged};
    // update has several overloads, and qOverload<> picks the one without arguments.
    observe(model_, changes, this, qOverload<>(&PreviewCanvas::update));
    observe(model_, changes, this, &PreviewCanvas::showDescription);
    showDescription();
}

// Gives an empty text unless preview, bezel and export canvas are all there; the screenshot's part
// is added when the model has a frame for it. Sizes and positions are rounded to whole pixels, so
// 12.5 reads 13.
QString PreviewCanvas::description() const {
    const std::optional<Bezel> bezel = model_.selectedBezel();
    const std::optional<PixelSize> canvas = model_.exportCanvas();
    if (!model_.preview() || !bezel || !canvas)
        return {};
    const auto whole = [](double value) { return QString::number(std::lround(value)); };
    QStringList parts{bezel->modelName(), bezel->effectiveOrientation().label() + QStringLiteral("向き"),
                      QStringLiteral("%1×%2 px").arg(canvas->width).arg(canvas->height),
                      QStringLiteral("背景: ") + model_.backgroundKind().rawValue()};
    if (const std::optional<QRectF> frame = model_.imageFrame())
        parts.append(QStringLiteral("スクリーンショット %1×%2 px（X %3、Y %4）")
                         .arg(whole(frame->width()), whole(frame->height()), whole(frame->left()),
                              whole(frame->top())));
    return parts.join(QStringLiteral("・"));
}

void PreviewCanvas::showDescription() {
    const QString text = description();
    // Many of the watched signals leave the text as it was; comparing first avoids announcing an
    // unchanged description to accessibility clients.
    if (text != accessibleDescription())
        setAccessibleDescription(text);
}

QRectF PreviewCanvas::area() const {
    constexpr double inset = PreviewGeometry::areaInset;
    return QRectF(rect()).adjusted(inset, inset, -inset, -inset);
}

QRectF PreviewCanvas::pictureRect() const {
    const std::optional<QImage> &preview = model_.preview();
    const QRectF bounds = area();
    // PreviewGeometry gets just the size of the area, so its result is moved by the area's corner
    // into widget coordinates.
    return preview ? PreviewGeometry::pictureRect(bounds.size(), preview->size()).translated(bounds.topLeft())
                   : QRectF();
}

std::optional<PreviewGeometry::Placement> PreviewCanvas::placement() const {
    const std::optional<QImage> &preview = model_.preview();
    const std::optional<Bezel> bezel = model_.selectedBezel();
    if (!preview || !bezel)
        return std::nullopt;
    const std::optional<PixelSize> canvas = model_.appStoreCanvas();
    const QRectF bounds = area();
    PreviewGeometry::Placement placed =
        PreviewGeometry::displayedImage(bounds.size(), preview->size(), *bezel, canvas);
    // Same shift as in pictureRect, so that the frame and handles line up with the drawn picture.
    placed.origin += bounds.topLeft();
    return placed;
}

std::optional<QRectF> PreviewCanvas::selectionRect() const {
    const std::optional<PreviewGeometry::Placement> placed = placement();
    const std::optional<QImage> &screenshot = model_.screenshot();
    if (!placed || !screenshot)
        return std::nullopt;
    // placement returned a value, which it does only with a selected bezel, so this dereference
    // holds.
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

// Targets overlap once the selection is less than 22 wide or high; walking backwards then picks
// the handle painted last.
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
    // Layers go from back to front: the checkerboard shows through clear pixels of the picture,
    // and the frame, handles and focus ring lie above. Without a picture nothing is painted, not
    // even the ring.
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

// Keeps one scaled copy, identified by the preview's cache key, the size in device pixels and the
// pixel ratio. A repaint that changes none of them, such as one for the focus, reuses it.
const QImage &PreviewCanvas::shownPicture() {
    const QRectF picture = pictureRect();
    const std::optional<QImage> &preview = model_.preview();
    if (!preview || picture.isEmpty()) {
        // scaledFrom_ keeps its old key here. That is harmless, because the null picture's size of
        // 0 by 0 cannot equal a wanted size of at least 1 by 1, so the next preview is scaled
        // afresh.
        scaledPicture_ = QImage();
        return scaledPicture_;
    }
    const double ratio = devicePixelRatioF();
    // At a ratio of 1.5, a picture of 300.4 by 650.2 becomes 450.6 by 975.3 and rounds to 451 by
    // 975. The lower bound of 1 keeps a very thin picture from rounding to nothing.
    const QSize shown = (picture.size() * ratio).toSize().expandedTo({1, 1});
    // Scaling once with a filter keeps strong reductions free of aliasing.
    if (scaledFrom_ != preview->cacheKey() || scaledPicture_.size() != shown ||
        scaledPicture_.devicePixelRatio() != ratio) {
        scaledPicture_ = preview->scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // With the ratio set, drawImage lays one image pixel on one device pixel instead of
        // enlarging the picture by the ratio.
        scaledPicture_.setDevicePixelRatio(ratio);
        scaledFrom_ = preview->cacheKey();
    }
    return scaledPicture_;
}

void PreviewCanvas::paintPicture(QPainter &painter, const QRectF &picture) {
    // Copied pixel for pixel from a whole device pixel on: a fractional position would resample
    // the picture once more and soften it.
    const double ratio = devicePixelRatioF();
    // For example x = 10.3 at a ratio of 1.5 is device pixel 15.45, which rounds to 15 and gives
    // 10 again in widget units.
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
        // The handle is centred on the corner, so half of it lies outside the frame on each axis.
        const QRectF handle = centredSquare(cornerOf(selection, PreviewGeometry::unit(corner)), handleSize);
        painter.fillRect(handle, Qt::white);
        strokeInside(painter, handle, QPen(accent, frameLineWidth));
    }
}

// The focus ring depends on hasFocus, so gaining or losing the focus needs a repaint.
void PreviewCanvas::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    update();
}

void PreviewCanvas::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    update();
}

void PreviewCanvas::keyPressEvent(QKeyEvent *event) {
    // Arrows and signs on the number pad carry this flag; dropping it lets them act like the main
    // keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Shift is part of typing + on most layouts, so it only changes the arrows' step.
    if (modifiers & ~Qt::ShiftModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const double step = modifiers ? PreviewGeometry::largeKeyStep : PreviewGeometry::keyStep;
    bool handled = false;
    switch (event->key()) {
    case Qt::Key_Left:
        handled = keyMoved({-step, 0});
        break;
    case Qt::Key_Right:
        handled = keyMoved({step, 0});
        break;
    case Qt::Key_Up:
        handled = keyMoved({0, -step});
        break;
    case Qt::Key_Down:
        handled = keyMoved({0, step});
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // the + key without Shift
        handled = keyResized(PreviewGeometry::keyZoomStep);
        break;
    case Qt::Key_Minus:
        handled = keyResized(1 / PreviewGeometry::keyZoomStep);
        break;
    default:
        break;
    }
    // A key that found nothing to act on goes to QWidget, which leaves it unaccepted so that a
    // parent can use it.
    if (handled)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// Collects what a key press needs, or nothing when the press must not act. Writing the scale test
// as a negated comparison turns away zero, negative values and NaN alike, before the division
// below.
std::optional<PreviewCanvas::KeyContext> PreviewCanvas::keyContext() const {
    const std::optional<Bezel> bezel = model_.selectedBezel();
    const std::optional<QImage> &screenshot = model_.screenshot();
    const std::optional<PreviewGeometry::Placement> placed = placement();
    // A drag in progress has the screenshot.
    if (!bezel || !screenshot || gesture_ != Gesture::none || !placed || !(placed->scale > 0))
        return std::nullopt;
    // The catch is a distance on screen, turned into bezel pixels here: a distance of 8 at a scale
    // of 0.25 would be 32.
    return KeyContext{bezel->aperture, double(screenshot->width()), double(screenshot->height()),
                      PreviewGeometry::snapDistance / placed->scale};
}

// A press snaps as a drag does, to an edge within the catch that it moves towards, and ticks the
// same way; it never snaps back to an edge it moves away from, so that every press away from an
// edge moves the screenshot at once.
bool PreviewCanvas::keyMoved(QPointF step) {
    const std::optional<KeyContext> context = keyContext();
    if (!context)
        return false;
    const auto &[aperture, sw, sh, threshold] = *context;
    // The step is in bezel pixels, the unit of the size and position fields.
    const ScreenCrop target = PreviewGeometry::movedCrop(model_.crop(), step, 1, aperture)
                                  .clamped(sw, sh, aperture.width, aperture.height);
    // A trial snap that is used just to learn its direction; the model does the real one below.
    const ScreenCrop snapped = target.snappedPosition(sw, sh, aperture, threshold).crop;
    // With a step of 1 to the right, a target at 5 that would snap to 0 gives (0 - 5) * 1 < 0 and
    // counts as backwards; a target at -3 gives 3 and may snap. The axis at rest has a step of 0,
    // so it cannot count as backwards.
    const bool backwards = (snapped.offsetX - target.offsetX) * step.x() < 0 ||
                           (snapped.offsetY - target.offsetY) * step.y() < 0;
    snapFeedback(model_.moveCrop(target, backwards ? 0 : threshold));
    // The key counts as handled even if clamping left the screenshot where it was, so it does not
    // travel on to a parent.
    return true;
}

// Scales about the centre of the screenshot's rectangle, trying for each of two opposite corners
// whether the zoom brings an edge within the catch, and then resizes by the best factor found.
bool PreviewCanvas::keyResized(double factor) {
    const std::optional<KeyContext> context = keyContext();
    if (!context)
        return false;
    const auto &[aperture, sw, sh, threshold] = *context;
    const ScreenCrop crop = model_.crop();
    const QRectF rect = crop.imageRect(sw, sh, aperture);
    const QPointF centre = rect.center();
    // About the centre, two opposite corners between them meet all four edges of the screen.
    std::optional<double> caught;
    for (const QPointF corner : {rect.topLeft(), rect.bottomRight()}) {
        const ScreenCrop::SnappedFactor snap =
            ScreenCrop::snapFactor(factor, corner, centre, aperture, threshold);
        // A press must not be caught by a factor of the other direction or by 1, which would hold
        // the size still: at 1.1 a snap to 1.08 counts, while 1 and 0.98 do not.
        const bool sameWay = factor > 1 ? snap.factor > 1 : snap.factor < 1;
        // Of two catches the one nearer to the requested factor wins: for 1.1, a snap to 1.12 is
        // 0.02 away and beats 1.05, which is 0.05 away.
        if (snap.snapped && sameWay &&
            (!caught || std::abs(snap.factor - factor) < std::abs(*caught - factor)))
            caught = snap.factor;
    }
    model_.setCrop(crop.resized(caught.value_or(factor), centre, sw, sh, aperture));
    snapFeedback(caught.has_value());
    return true;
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
    // Handles are tested before the picture because they can overlap it. A press on neither leaves
    // the gesture at none.
    if (const std::optional<Corner> corner = handleAt(pressPosition_)) {
        // A handle follows the pointer from the press on.
        gesture_ = Gesture::resizing;
        resizeCorner_ = *corner;
        // The translation is zero here but still gets through, since endDrag has emptied
        // lastTranslation_. This stores the starting crop at the press.
        dragChanged(pressPosition_);
    } else if (pictureRect().contains(pressPosition_)) {
        // Not yet a move: the pointer must first travel moveThreshold, so a plain click takes the
        // focus without shifting the crop.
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
    // The release can lie beyond the last reported move, so its position is applied first; endDrag
    // then drops the starting crop this update still needs.
    dragChanged(event->position());
    endDrag();
    // Replaces the closed hand of a finished move by the cursor that fits the place under the
    // pointer.
    updateCursor(event->position());
    event->accept();
}

void PreviewCanvas::dragChanged(QPointF position) {
    const QPointF translation = position - pressPosition_;
    if (gesture_ == Gesture::pressedOnPicture) {
        if (QLineF({0, 0}, translation).length() < PreviewGeometry::moveThreshold)
            return;
        // From here on the translation counts from the press, including the way to the threshold,
        // so the picture catches up with the pointer at once.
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
    // Stored at the first update of the move and kept until endDrag, whatever crops the model is
    // given meanwhile.
    if (!dragStartCrop_)
        dragStartCrop_ = model_.crop();
    const std::optional<PreviewGeometry::Placement> placed = placement();
    if (!placed || !(placed->scale > 0))
        return;
    const double k = placed->scale;
    const ScreenCrop moved = PreviewGeometry::movedCrop(*dragStartCrop_, translation, k, bezel->aperture);
    // Dividing by the scale keeps the catch equally wide on screen, however large the bezel is
    // shown.
    snapFeedback(model_.moveCrop(moved, PreviewGeometry::snapDistance / k));
}

// Keeps the corner opposite the dragged one in place and derives a single factor from the
// pointer's way, so the proportions hold. No usable factor leaves the crop as it was.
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
    // Measured on the starting crop, so the corner and its anchor stay fixed references while the
    // model's crop changes during the drag.
    const QRectF start = resizeStartCrop_->imageRect(sw, sh, aperture);
    const QPointF moved = cornerOf(start, PreviewGeometry::unit(corner));
    const QPointF anchor = cornerOf(start, PreviewGeometry::opposite(corner));
    const std::optional<double> factor = PreviewGeometry::resizeFactor(moved, anchor, translation, k);
    if (!factor)
        return;
    const ScreenCrop::SnappedFactor snap =
        ScreenCrop::snapFactor(*factor, moved, anchor, aperture, PreviewGeometry::snapDistance / k);
    // The factor is relative to the drag's start: an update with 1.5 followed by one with 1.2 ends
    // at 1.2 times the starting size, not at 1.8.
    model_.setCrop(resizeStartCrop_->resized(snap.factor, anchor, sw, sh, aperture));
    snapFeedback(snap.snapped);
}

// Also runs before a new press, where it has to leave no trace of the last drag: a starting crop
// left behind would be taken as the new one. Clearing wasSnapped_ lets the next catch tick again.
void PreviewCanvas::endDrag() {
    gesture_ = Gesture::none;
    lastTranslation_.reset();
    dragStartCrop_.reset();
    resizeStartCrop_.reset();
    wasSnapped_ = false;
}

// Signals the moment of catching, not the time spent at an edge: results of false, true, true,
// false, true emit twice. Drags and key presses share this state.
void PreviewCanvas::snapFeedback(bool snapped) {
    if (snapped && !wasSnapped_)
        Q_EMIT snapCaught();
    wasSnapped_ = snapped;
}

// Tests handles before the picture, in the same order as a press, so the cursor announces what a
// press would do; elsewhere the widget falls back to its inherited cursor.
void PreviewCanvas::updateCursor(QPointF position) {
    if (const std::optional<Corner> corner = handleAt(position))
        setCursor(resizeCursor(*corner));
    else if (pictureRect().contains(position))
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}
