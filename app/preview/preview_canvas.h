// SPDX-License-Identifier: MIT
#pragma once

#include "preview/preview_geometry.h"
#include "screen_crop.h"

#include <QImage>
#include <QWidget>
#include <optional>

class AppModel;

// The composed preview scaled to fit, with the screenshot's dashed frame and corner handles.
// Dragging the picture moves the screenshot, dragging a handle resizes it about the opposite
// corner; both snap to the screen's edges. With the focus, the arrow keys move the screenshot by
// a bezel pixel (ten with Shift) and + / − resize it about its centre, snapping the same way.
// The picture is laid out in the preview area, inset inside the widget; the widget covers the
// whole pane so that a frame and handles reaching past the area stay visible and within reach.
class PreviewCanvas : public QWidget {
    Q_OBJECT

public:
    explicit PreviewCanvas(AppModel &model, QWidget *parent = nullptr);

    // The rectangle the picture is fitted into.
    QRectF area() const;
    // Where the picture lies; empty without a preview. All rectangles are in widget coordinates.
    QRectF pictureRect() const;
    // The screenshot's rectangle; nothing unless a bezel and a screenshot are present.
    std::optional<QRectF> selectionRect() const;
    // The square reacting to the pointer around the handle of corner.
    std::optional<QRectF> handleTarget(PreviewGeometry::Corner corner) const;
    // What the picture shows, in words, for assistive technology; empty without a preview.
    QString description() const;
    // The preview as drawn: scaled to the picture's size in device pixels of the screen, so it is
    // as sharp as the screen allows. Null without a preview.
    const QImage &shownPicture();

Q_SIGNALS:
    // A drag has just caught an edge of the screen area; no haptic tick exists here to play.
    void snapCaught();

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Gesture { none, pressedOnPicture, moving, resizing };

    std::optional<PreviewGeometry::Placement> placement() const;
    std::optional<PreviewGeometry::Corner> handleAt(QPointF position) const;
    void paintPicture(QPainter &painter, const QRectF &picture);
    void paintSelection(QPainter &painter, const QRectF &selection) const;

    void dragChanged(QPointF position);
    void moveChanged(QPointF translation);
    void resizeChanged(PreviewGeometry::Corner corner, QPointF translation);
    void endDrag();
    // What a key needs: the screen area, the screenshot's size and the catch distance in bezel
    // pixels; nothing while there is nothing to move.
    struct KeyContext {
        Aperture aperture;
        double screenshotWidth;
        double screenshotHeight;
        double snapThreshold;
    };
    std::optional<KeyContext> keyContext() const;
    // Each returns false when there is nothing to move.
    bool keyMoved(QPointF step);
    bool keyResized(double factor);
    void showDescription();
    void snapFeedback(bool snapped);
    void updateCursor(QPointF position);

    AppModel &model_;
    Gesture gesture_ = Gesture::none;
    QPointF pressPosition_;
    std::optional<QPointF> lastTranslation_;
    PreviewGeometry::Corner resizeCorner_ = PreviewGeometry::Corner::bottomTrailing;
    std::optional<ScreenCrop> dragStartCrop_;
    std::optional<ScreenCrop> resizeStartCrop_;
    bool wasSnapped_ = false;
    // The preview scaled smoothly to its shown size, remade when either changes.
    QImage scaledPicture_;
    qint64 scaledFrom_ = 0;
};
