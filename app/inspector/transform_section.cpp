// SPDX-License-Identifier: MIT
#include "inspector/transform_section.h"

#include "model/app_model.h"
#include "widgets/labelled_number_field.h"
#include "widgets/window_style.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

// Shows the screenshot's frame as four number fields and passes typed numbers to the model. A
// committed number goes only to a setter of the model; the model's change signals then run
// refresh, which reads the frame back into all four fields.
TransformSection::TransformSection(AppModel &model, QWidget *parent) : QWidget(parent), model_(model) {
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    // Creates a captioned cell, places it in the grid and returns only the number field inside,
    // the part that is used later.
    const auto addField = [this, grid](const QString &title, int row, int column) {
        auto *cell = new LabelledNumberField(
            title, NumberField::Digits::atMostOne,
            {.labelWidth = 24, .spacing = 4, .captionLabel = true, .fieldWidth = std::nullopt}, this);
        grid->addWidget(cell, row, column);
        return cell->field();
    };
    width_ = addField(QStringLiteral("幅"), 0, 0);
    height_ = addField(QStringLiteral("高さ"), 0, 1);
    x_ = addField(QStringLiteral("X"), 1, 0);
    y_ = addField(QStringLiteral("Y"), 1, 1);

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
    // X and Y are committed separately, so each passes nullopt for the other axis: typing 12 for X
    // calls setImageOrigin(12, nullopt).
    connect(x_, &NumberField::committed, this, [this](double x) { model_.setImageOrigin(x, std::nullopt); });
    connect(y_, &NumberField::committed, this, [this](double y) { model_.setImageOrigin(std::nullopt, y); });

    for (auto changed : {&AppModel::screenshotChanged, &AppModel::cropChanged, &AppModel::bezelsChanged,
                         &AppModel::selectedBezelFileChanged, &AppModel::turnedToChanged})
        connect(&model_, changed, this, &TransformSection::refresh);
    // Nothing has been signalled yet, so the first values and the visibility are set by hand.
    refresh();
}

void TransformSection::refresh() {
    const std::optional<QRectF> frame = model_.imageFrame();
    // Without a frame the whole section disappears. The fields keep their old numbers while hidden
    // and are overwritten before a new frame is seen.
    setVisible(frame.has_value());
    if (!frame)
        return;
    width_->setValue(frame->width());
    height_->setValue(frame->height());
    x_->setValue(frame->left());
    y_->setValue(frame->top());
}
