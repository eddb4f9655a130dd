// SPDX-License-Identifier: MIT
#include "preview/preview_pane.h"

#include "model/app_model.h"
#include "preview/aspect_banner.h"
#include "preview/empty_state.h"
#include "preview/fit_control.h"
#include "preview/preview_canvas.h"
#include "widgets/window_style.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace {

// Stacks the canvas, empty state, warning banner, fit buttons and drop highlight as child widgets
// placed by hand, without a Qt layout. A change of preview goes through refresh, which picks the
// canvas or the empty state and then lays everything out; a resize or new banner content needs
// only layoutLayers. Drag events set the targeted flag and the highlight together through
// setTargeted, and a drop is passed on to the model.
constexpr int emptyStateInset = 32;
constexpr int overlayMargin = 12;
constexpr int highlightInset = 8;

// The accent border drawn over the pane while a drop is offered; lets the pointer through.
class DropHighlight : public QWidget {
public:
    explicit DropHighlight(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        constexpr double lineWidth = 3;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(WindowStyle::accent(palette()), lineWidth));
        QPainterPath outline;
        // The pen is centred on its path, so half its width is taken off each side to keep the
        // whole stroke inside the widget.
        const double inset = lineWidth / 2;
        outline.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 12, 12);
        painter.drawPath(outline);
    }
};

} // namespace

PreviewPane::PreviewPane(AppModel &model, QWidget *parent)
    : QWidget(parent), model_(model), canvas_(new PreviewCanvas(model, this)),
      emptyState_(new EmptyState(model, this)), banner_(new AspectBanner(model, this)),
      fitControl_(new FitControl(model, this)), dropHighlight_(new DropHighlight(this)) {
    setAcceptDrops(true);
    connect(&model_, &AppModel::previewChanged, this, &PreviewPane::refresh);
    connect(banner_, &AspectBanner::contentChanged, this, &PreviewPane::layoutLayers);
    // Sets the first visibility and geometry, since no signal has arrived yet.
    refresh();
}

void PreviewPane::refresh() {
    const bool hasPreview = model_.preview().has_value();
    canvas_->setVisible(hasPreview);
    emptyState_->setVisible(!hasPreview);
    layoutLayers();
}

void PreviewPane::layoutLayers() {
    const QRect bounds = rect();
    // While the banner shows, everything else is laid out in the part of the pane below it, so
    // the banner never hides the picture or the handles at its top.
    int top = 0;
    // isHidden tells only whether the banner itself was hidden, so the layout is already right
    // before the window is shown, when isVisible would still be false.
    if (!banner_->isHidden()) {
        // Kept from going negative in a pane narrower than the two margins. In a pane 600 wide the
        // banner gets 576; if it is then 40 high, top becomes 52 and the fit buttons start at 64.
        const int width = std::max(0, bounds.width() - 2 * overlayMargin);
        const int height =
            banner_->hasHeightForWidth() ? banner_->heightForWidth(width) : banner_->sizeHint().height();
        banner_->setGeometry(overlayMargin, overlayMargin, width, height);
        top = overlayMargin + height;
    }
    const QRect below = bounds.adjusted(0, top, 0, 0);
    canvas_->setGeometry(below);

    const QRect emptyBounds =
        below.adjusted(emptyStateInset, emptyStateInset, -emptyStateInset, -emptyStateInset);
    // The empty state takes its preferred size, shrinks only where the inset area is smaller, and
    // is then centred there.
    QRect empty(QPoint(0, 0), emptyState_->sizeHint().boundedTo(emptyBounds.size()));
    empty.moveCenter(emptyBounds.center());
    emptyState_->setGeometry(empty);

    // The fit buttons keep their own margin: 12 below the banner, or 12 below the top.
    const QSize fitSize = fitControl_->sizeHint();
    fitControl_->setGeometry(bounds.width() - overlayMargin - fitSize.width(), top + overlayMargin,
                             fitSize.width(), fitSize.height());

    // Taken from the whole pane rather than the part below the banner, because a drop is accepted
    // anywhere on it.
    dropHighlight_->setGeometry(
        bounds.adjusted(highlightInset, highlightInset, -highlightInset, -highlightInset));
    dropHighlight_->raise();
}

void PreviewPane::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), WindowStyle::underPage(palette()));
}

void PreviewPane::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutLayers();
}

void PreviewPane::setTargeted(bool targeted) {
    isTargeted_ = targeted;
    dropHighlight_->setVisible(targeted);
}

void PreviewPane::dragEnterEvent(QDragEnterEvent *event) {
    // Refusing here also keeps the later move events of this drag away, so dragMoveEvent can
    // accept without checking the data again.
    if (!AppModel::accepts(event->mimeData(), DropTarget::screenshot)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void PreviewPane::dragMoveEvent(QDragMoveEvent *event) {
    event->acceptProposedAction();
}

void PreviewPane::dragLeaveEvent(QDragLeaveEvent *event) {
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void PreviewPane::dropEvent(QDropEvent *event) {
    // A drop ends the drag without a leave event, so the highlight has to be cleared here too,
    // whether or not the model takes the data.
    setTargeted(false);
    if (model_.handle(event->mimeData(), DropTarget::screenshot))
        event->acceptProposedAction();
    else
        event->ignore();
}
