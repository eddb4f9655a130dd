// SPDX-License-Identifier: MIT
#include "widgets/segmented_control.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double cornerRadius = 6;

// One segment; draws its share of the joined outline so the row reads as one control.
class SegmentButton : public QAbstractButton {
public:
    SegmentButton(const QString &text, bool first, bool last, QWidget *parent)
        : QAbstractButton(parent), first_(first), last_(last) {
        setText(text);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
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
        if (hasFocus()) {
            QColor ring = colors.color(QPalette::Highlight);
            painter.setPen(QPen(ring, 2));
            painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 4, 4);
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
    bool first_;
    bool last_;
};

} // namespace

SegmentedControl::SegmentedControl(const QString &accessibleName, QWidget *parent)
    : QWidget(parent), layout_(new QHBoxLayout(this)), group_(new QButtonGroup(this)) {
    setAccessibleName(accessibleName);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, this, &SegmentedControl::segmentChosen);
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
}

int SegmentedControl::currentIndex() const {
    return group_->checkedId();
}

QList<QAbstractButton *> SegmentedControl::buttons() const {
    QList<QAbstractButton *> ordered(group_->buttons().size());
    for (QAbstractButton *button : group_->buttons())
        ordered[group_->id(button)] = button;
    return ordered;
}
