// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class AppModel;
class AspectBanner;
class EmptyState;
class FitControl;
class PreviewCanvas;

// The left part of the window: the preview (or the empty state when there is none) on the
// under-page colour, the aspect warning across its top with the rest laid out below it, the fit
// buttons at its top trailing corner, and the drop target for screenshots.
class PreviewPane : public QWidget {
    Q_OBJECT

public:
    explicit PreviewPane(AppModel &model, QWidget *parent = nullptr);

    // True while a drag the pane would take hovers over it.
    bool isTargeted() const { return isTargeted_; }

    PreviewCanvas &canvas() const { return *canvas_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void refresh();
    void layoutLayers();
    void setTargeted(bool targeted);

    AppModel &model_;
    PreviewCanvas *canvas_;
    EmptyState *emptyState_;
    AspectBanner *banner_;
    FitControl *fitControl_;
    QWidget *dropHighlight_;
    bool isTargeted_ = false;
};
