// SPDX-License-Identifier: MIT
#include "preview/fit_control.h"

#include "model/app_model.h"
#include "widgets/resize_button.h"

#include <QHBoxLayout>

// Lays out two buttons whose clicks go straight to the model's fit and fill actions, and shows the
// row while the model has a preview. The constructor calls refresh itself, since previewChanged
// reports later changes and not the present state.
FitControl::FitControl(AppModel &model, QWidget *parent) : QWidget(parent), model_(model) {
    auto *fit = new ResizeButton(QStringLiteral("収める"), this);
    auto *fill = new ResizeButton(QStringLiteral("埋める"), this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(fit);
    row->addWidget(fill);
    connect(fit, &ResizeButton::clicked, &model_, &AppModel::fitToScreen);
    connect(fill, &ResizeButton::clicked, &model_, &AppModel::fillScreen);
    connect(&model_, &AppModel::previewChanged, this, &FitControl::refresh);
    refresh();
}

void FitControl::refresh() {
    setVisible(model_.preview().has_value());
}
