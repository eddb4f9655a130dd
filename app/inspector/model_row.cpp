// SPDX-License-Identifier: MIT
#include "inspector/model_row.h"

#include "widgets/focus_ring.h"
#include "widgets/icon_view.h"
#include "widgets/symbol_icon.h"
#include "widgets/window_style.h"

#include <QAccessible>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Draws one device model as a card that behaves as a button. The constructor fixes the picture,
// the name and the delete action from its own copy of the group; after that only the selection
// changes, through setSelected. The row changes no model itself: clicks and delete requests leave
// as signals. Painting combines the selection with the button's pressed, hover and focus states.
constexpr QSize thumbnailBox(34, 44);
constexpr int rowMinimumHeight = 56;
constexpr QMargins insets(10, 6, 10, 6);
constexpr int spacing = 10;

} // namespace

ModelRow::ModelRow(const BezelModelGroup &group, const QImage &thumbnail, QWidget *parent)
    : QAbstractButton(parent), group_(group), hasThumbnail_(!thumbnail.isNull()), name_(new QLabel(this)),
      deleteAction_(new QAction(SymbolIcon::icon(Symbol::remove, QPalette::WindowText),
                                QStringLiteral("この機種を削除…"), this)) {
    // The full name goes to the tooltip and to assistive technology because the label shows only
    // the short one.
    setToolTip(group.model);
    setAccessibleName(group.model);
    // This text is not painted, as paintEvent draws only the card and name_ shows the visible
    // name.
    setText(group.model);
    setMinimumHeight(rowMinimumHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);

    // Scaled down when drawn, to the pixel density of the screen.
    auto *picture = new IconView(thumbnailBox, this);
    if (!thumbnail.isNull())
        picture->setIcon(QIcon(QPixmap::fromImage(thumbnail)));

    name_->setText(DeviceCategory::of(group.model).shortName(group.model));
    name_->setFont(WindowStyle::callout(name_->font()));
    name_->setWordWrap(true);
    name_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(insets);
    layout->setSpacing(spacing);
    layout->addWidget(picture, 0, Qt::AlignVCenter);
    layout->addWidget(name_, 1, Qt::AlignVCenter);

    // With this policy Qt builds the context menu from the widget's own actions, so adding the
    // delete action is enough.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(deleteAction_);
    connect(deleteAction_, &QAction::triggered, this, [this] { Q_EMIT deleteRequested(group_); });
}

QString ModelRow::displayName() const {
    return name_->text();
}

void ModelRow::setSelected(bool selected) {
    // The list calls this for all its rows whenever it updates the selection; rows that stay as
    // they are announce nothing and are not repainted.
    if (selected_ == selected)
        return;
    selected_ = selected;
    // The event names which state changed, not its new value, so the flag is true for deselecting
    // as well. Listeners read the value from the row, which is why selected_ is set first.
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    update();
}

void ModelRow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = WindowStyle::accent(palette());
    const double lineWidth = selected_ ? 2 : 1;
    // The border is drawn inside the card, so the path runs half a line in from the edge.
    const QRectF card = QRectF(rect()).adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    QPainterPath shape;
    shape.addRoundedRect(card, 8, 8);

    QColor fill = palette().color(QPalette::Base);
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.1f);
    if (selected_) {
        fill = accent;
        fill.setAlphaF(0.15f);
        border = accent;
    }
    // A selected row keeps its tint whatever the pointer does. Pressed is tested before hover
    // because a pressed row is usually under the pointer too.
    if (!selected_ && isDown())
        fill = fill.darker(108);
    else if (!selected_ && underMouse())
        fill = palette().color(QPalette::AlternateBase);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(border, lineWidth));
    painter.drawPath(shape);
    // Inside the border, so a selected row shows the focus as clearly as any other.
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()).adjusted(2, 2, -2, -2), 6, palette());
}

void ModelRow::enterEvent(QEnterEvent *event) {
    // The fill depends on underMouse, so the row has to be repainted when the pointer enters, and
    // likewise when it leaves.
    update();
    QAbstractButton::enterEvent(event);
}

void ModelRow::leaveEvent(QEvent *event) {
    update();
    QAbstractButton::leaveEvent(event);
}
