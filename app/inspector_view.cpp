// SPDX-License-Identifier: MIT
#include "inspector_view.h"

#include "app_model.h"
#include "background_section.h"
#include "bezel_section.h"
#include "export_size_section.h"
#include "preset_section.h"
#include "transform_section.h"

#include <QVBoxLayout>

// Builds a fixed-width, vertically scrolling column whose sections all edit the one AppModel
// passed in. The sections work on the model directly; only deleting a model and saving a preset
// are forwarded as signals of this view, for its owner to act on.
InspectorView::InspectorView(AppModel &model, QWidget *parent) : QScrollArea(parent) {
    setFixedWidth(300);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setBackgroundRole(QPalette::Window);

    auto *column = new QWidget(this);
    column->setBackgroundRole(QPalette::Window);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(20);

    auto *bezels = new BezelSection(model, column);
    auto *presets = new PresetSection(model, column);
    layout->addWidget(bezels);
    layout->addWidget(new TransformSection(model, column));
    layout->addWidget(new BackgroundSection(model, column));
    layout->addWidget(new ExportSizeSection(model, column));
    layout->addWidget(presets);
    // The stretch takes up spare height, so the sections stay packed at the top when the viewport
    // is taller than they are.
    layout->addStretch(1);
    setWidget(column);

    connect(bezels, &BezelSection::deleteModelRequested, this, &InspectorView::deleteModelRequested);
    connect(presets, &PresetSection::savePresetRequested, this, &InspectorView::savePresetRequested);
}
