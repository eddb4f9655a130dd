// SPDX-License-Identifier: MIT
#include "inspector/inspector_view.h"

#include "inspector/background_section.h"
#include "inspector/bezel_section.h"
#include "inspector/export_size_section.h"
#include "inspector/preset_section.h"
#include "inspector/transform_section.h"
#include "model/app_model.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The column's own inset, kept below the opened presets.
constexpr int revealMargin = 16;

} // namespace

InspectorView::InspectorView(AppModel &model, QWidget *parent) : QScrollArea(parent) {
    setFixedWidth(300);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    // Not a Tab stop of its own (the controls inside are); a click on its blank space still takes
    // the focus from a number field, which then commits what was typed.
    setFocusPolicy(Qt::ClickFocus);
    setBackgroundRole(QPalette::Window);

    auto *column = new QWidget(this);
    column->setBackgroundRole(QPalette::Window);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(20);

    // Made in the order they are shown, which is the order Tab visits them in.
    auto *bezels = new BezelSection(model, column);
    layout->addWidget(bezels);
    layout->addWidget(new TransformSection(model, column));
    layout->addWidget(new BackgroundSection(model, column));
    layout->addWidget(new ExportSizeSection(model, column));
    auto *presets = new PresetSection(model, column);
    layout->addWidget(presets);
    layout->addStretch(1);
    setWidget(column);

    connect(bezels, &BezelSection::deleteModelRequested, this, &InspectorView::deleteModelRequested);
    connect(presets, &PresetSection::savePresetRequested, this, &InspectorView::savePresetRequested);
    // Opening the group lays out the column at once, but the scroll area learns of the column's
    // new height only from an event posted meanwhile: taken first, it leaves room to scroll to.
    connect(presets, &PresetSection::expanded, this, [this, presets] {
        QCoreApplication::sendPostedEvents(viewport(), QEvent::LayoutRequest);
        ensureWidgetVisible(presets, 0, revealMargin);
    });

    for (QComboBox *menu : column->findChildren<QComboBox *>())
        menu->installEventFilter(this);
    for (QSlider *slider : column->findChildren<QSlider *>())
        slider->installEventFilter(this);
}

bool InspectorView::eventFilter(QObject *watched, QEvent *event) {
    // Scrolling the column must not change the export size or a colour on the way past a menu
    // or the angle slider under the pointer; the wheel always scrolls the column. (The scroll
    // area watches its own scroll bars too, and those must keep their wheel.)
    const bool control = qobject_cast<QComboBox *>(watched) || qobject_cast<QSlider *>(watched);
    if (control && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
