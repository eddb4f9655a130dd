// SPDX-License-Identifier: MIT
#include "widgets/segmented_control.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double cornerRadius = 6;

// One segment; draws its share of the joined outline so the row reads as one control. The
// control holds the focus for all its segments and draws it on the one the arrows start from.
class SegmentButton : public QAbstractButton {
public:
    SegmentButton(const QString &text, bool first, bool last, SegmentedControl *control)
        : QAbstractButton(control), control_(control), first_(first), last_(last) {
        setText(text);
        setCheckable(true);
        // Only one of the row can be on: assistive technology announces the segments as radio
        // buttons (the button group does the actual exclusion).
        setAutoExclusive(true);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 20, std::max(26, metrics.height() + 10)};
    }
    QSize minimumSizeHint() const override { return {sizeHint().width() / 2, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette &colors = palette();
        // Extend the rectangle past the inner edges so only the row's outer corners are rounded.
        QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (!first_)
            box.setLeft(box.left() - cornerRadius * 2);
        if (!last_)
            box.setRight(box.right() + cornerRadius * 2);
        QPainterPath shape;
        shape.addRoundedRect(box, cornerRadius, cornerRadius);
        painter.setClipRect(rect());

        QColor fill = colors.color(QPalette::Button);
        if (isChecked())
            fill = colors.color(QPalette::Highlight);
        else if (isDown())
            fill = fill.darker(112);
        else if (underMouse() && isEnabled())
            fill = fill.lighter(104);
        painter.fillPath(shape, fill);
        QColor border = colors.color(QPalette::WindowText);
        border.setAlphaF(0.22f);
        painter.setPen(QPen(border, 1));
        painter.drawPath(shape);
        if (!last_)
            painter.drawLine(QPointF(width() - 0.5, 3), QPointF(width() - 0.5, height() - 3));

        QColor textColor =
            isChecked() ? colors.color(QPalette::HighlightedText) : colors.color(QPalette::ButtonText);
        if (!isEnabled())
            textColor.setAlphaF(0.4f);
        painter.setPen(textColor);
        painter.drawText(rect(), Qt::AlignCenter, text());
        if (control_->hasFocus() && control_->focusedIndex() == control_->buttons().indexOf(this)) {
            // The checked segment is filled with the highlight colour, so its ring is the text's.
            painter.setPen(QPen(textColor, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 4, 4);
        }
    }

    void enterEvent(QEnterEvent *event) override {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    SegmentedControl *control_;
    bool first_;
    bool last_;
};

} // namespace

SegmentedControl::SegmentedControl(const QString &accessibleName, QWidget *parent)
    : QWidget(parent), layout_(new QHBoxLayout(this)), group_(new QButtonGroup(this)) {
    setAccessibleName(accessibleName);
    // One Tab stop for the whole row; the arrow keys move between the segments.
    setFocusPolicy(Qt::StrongFocus);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, this, &SegmentedControl::segmentChosen);
    // The focus ring follows the checked segment, however it changed.
    connect(group_, &QButtonGroup::idToggled, this, [this] { update(); });
}

void SegmentedControl::setSegments(const QStringList &labels) {
    if (labels == segments())
        return;
    for (QAbstractButton *button : group_->buttons()) {
        group_->removeButton(button);
        delete button;
    }
    for (int index = 0; index < labels.size(); ++index) {
        auto *button = new SegmentButton(labels[index], index == 0, index == labels.size() - 1, this);
        group_->addButton(button, index);
        layout_->addWidget(button);
    }
}

QStringList SegmentedControl::segments() const {
    QStringList labels;
    for (QAbstractButton *button : buttons())
        labels.append(button->text());
    return labels;
}

void SegmentedControl::setCurrentIndex(int index) {
    // An exclusive group refuses to uncheck its last checked button, so lift the rule briefly.
    group_->setExclusive(false);
    for (QAbstractButton *button : group_->buttons())
        button->setChecked(group_->id(button) == index);
    group_->setExclusive(true);
    if (hasFocus())
        announceFocusedSegment();
    update();
}

int SegmentedControl::currentIndex() const {
    return group_->checkedId();
}

int SegmentedControl::focusedIndex() const {
    return std::max(currentIndex(), 0);
}

void SegmentedControl::choose(int index) {
    const QList<QAbstractButton *> segments = buttons();
    if (index < 0 || index >= segments.size() || index == currentIndex())
        return;
    segments[index]->click();
}

void SegmentedControl::announceFocusedSegment() {
    const QList<QAbstractButton *> segments = buttons();
    if (segments.isEmpty())
        return;
    QAccessibleEvent event(segments[focusedIndex()], QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void SegmentedControl::keyPressEvent(QKeyEvent *event) {
    const bool reversed = isRightToLeft();
    const int focused = focusedIndex();
    switch (event->key()) {
    case Qt::Key_Left:
        choose(reversed ? focused + 1 : focused - 1);
        break;
    case Qt::Key_Right:
        choose(reversed ? focused - 1 : focused + 1);
        break;
    case Qt::Key_Up:
        choose(focused - 1);
        break;
    case Qt::Key_Down:
        choose(focused + 1);
        break;
    case Qt::Key_Home:
        choose(0);
        break;
    case Qt::Key_End:
        choose(static_cast<int>(buttons().size()) - 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The arrows already choose; these pick the first segment of a row where none is on.
        choose(focused);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SegmentedControl::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    update();
    // Qt announces the control itself once this returns; the segment the focus rests on comes
    // after it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus())
                announceFocusedSegment();
        },
        Qt::QueuedConnection);
}

void SegmentedControl::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    update();
}

QList<QAbstractButton *> SegmentedControl::buttons() const {
    QList<QAbstractButton *> ordered(group_->buttons().size());
    for (QAbstractButton *button : group_->buttons())
        ordered[group_->id(button)] = button;
    return ordered;
}
