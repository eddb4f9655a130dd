// SPDX-License-Identifier: MIT
#include "inspector/transform_section.h"

#include "model/app_model.h"
#include "widgets/number_field.h"
#include "widgets/window_style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A caption-sized label in a fixed box, then the field.
QWidget *cell(NumberField *field, QWidget *parent) {
    auto *widget = new QWidget(parent);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = new QLabel(field->accessibleName(), widget);
    label->setFont(WindowStyle::caption(label->font()));
    WindowStyle::useSecondaryText(*label);
    label->setFixedWidth(24);
    label->setBuddy(field);
    layout->addWidget(label);
    layout->addWidget(field, 1);
    return widget;
}

NumberField *field(const QString &title, QWidget *parent) {
    return new NumberField(title, NumberField::Digits::atMostOne, parent);
}

} // namespace

TransformSection::TransformSection(AppModel &model, QWidget *parent)
    : QWidget(parent), model_(model), width_(field(QStringLiteral("幅"), this)),
      height_(field(QStringLiteral("高さ"), this)), x_(field(QStringLiteral("X"), this)),
      y_(field(QStringLiteral("Y"), this)) {
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->addWidget(cell(width_, this), 0, 0);
    grid->addWidget(cell(height_, this), 0, 1);
    grid->addWidget(cell(x_, this), 1, 0);
    grid->addWidget(cell(y_, this), 1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(WindowStyle::sectionHeader(QStringLiteral("サイズと位置"), this));
    layout->addLayout(grid);
    layout->addWidget(
        WindowStyle::note(QStringLiteral("単位は px。X・Y は画面領域の左上が原点です（縦横比は固定）"),
                          WindowStyle::smallCaption, this));

    connect(width_, &NumberField::committed, &model_, &AppModel::setImageWidth);
    connect(height_, &NumberField::committed, &model_, &AppModel::setImageHeight);
    connect(x_, &NumberField::committed, this, [this](double x) { model_.setImageOrigin(x, std::nullopt); });
    connect(y_, &NumberField::committed, this, [this](double y) { model_.setImageOrigin(std::nullopt, y); });

    for (auto changed : {&AppModel::screenshotChanged, &AppModel::cropChanged, &AppModel::bezelsChanged,
                         &AppModel::selectedBezelFileChanged, &AppModel::turnedToChanged})
        connect(&model_, changed, this, &TransformSection::refresh);
    refresh();
}

void TransformSection::refresh() {
    const std::optional<QRectF> frame = model_.imageFrame();
    setVisible(frame.has_value());
    if (!frame)
        return;
    width_->setValue(frame->width());
    height_->setValue(frame->height());
    x_->setValue(frame->left());
    y_->setValue(frame->top());
}
