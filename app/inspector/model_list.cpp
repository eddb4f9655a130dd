// SPDX-License-Identifier: MIT
#include "inspector/model_list.h"

#include "inspector/add_bezel_button.h"
#include "inspector/model_list_accessible.h"
#include "inspector/model_row.h"
#include "model/app_model.h"
#include "text.h"
#include "widgets/window_style.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int targetInset = 4;

} // namespace

ModelList::ModelList(AppModel &model, QWidget *parent)
    : QWidget(parent), model_(model), layout_(new QVBoxLayout(this)), addButton_(new AddBezelButton(this)) {
    ModelListAccessible::install();
    setAccessibleName(QStringLiteral("機種"));
    setAcceptDrops(true);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(6);
    layout_->addWidget(addButton_);
    connect(addButton_, &QAbstractButton::clicked, &model_, &AppModel::chooseBezelToAdd);

    connect(&model_, &AppModel::bezelsChanged, this, &ModelList::rebuildRows);
    connect(&model_, &AppModel::thumbnailsChanged, this, &ModelList::rebuildRows);
    connect(&model_, &AppModel::browsingCategoryChanged, this, &ModelList::rebuildRows);
    connect(&model_, &AppModel::selectedBezelFileChanged, this, &ModelList::showSelection);
    connect(&model_, &AppModel::turnedToChanged, this, &ModelList::showSelection);
    connect(&model_, &AppModel::isImportingChanged, this, &ModelList::showImporting);
    connect(&model_, &AppModel::importProgressChanged, addButton_, &AddBezelButton::setProgress);
    rebuildRows();
    showImporting();
}

void ModelList::rebuildRows() {
    const QList<BezelModelGroup> groups = model_.visibleGroups();
    QList<BezelModelGroup> shown;
    for (const ModelRow *row : rows_)
        shown.append(row->group());
    // Thumbnails only ever arrive for groups that lacked one, so a changed list or a new picture
    // means new rows; otherwise the rows stay and only the selection is brought up to date.
    bool same = shown == groups;
    for (const ModelRow *row : rows_) {
        const QString key = row->group().representative().bezelFile;
        same = same && row->hasThumbnail() == !model_.thumbnails().value(key).isNull();
    }
    if (!same) {
        // A row may be the sender of the signal that led here, so it is only hidden now.
        for (ModelRow *row : rows_) {
            row->hide();
            layout_->removeWidget(row);
            row->deleteLater();
        }
        rows_.clear();
        for (const BezelModelGroup &group : groups) {
            const QString key = group.representative().bezelFile;
            auto *row = new ModelRow(group, model_.thumbnails().value(key), this);
            connect(row, &QAbstractButton::clicked, this, [this, group] { model_.selectModel(group); });
            connect(row, &ModelRow::deleteRequested, this, &ModelList::deleteModelRequested);
            layout_->insertWidget(static_cast<int>(rows_.size()), row);
            row->show();
            rows_.append(row);
        }
        placeRowsInTabOrder();
    }
    showSelection();
}

// New widgets join the end of the window's Tab order; the rows belong just before the add button.
// Qt only moves a widget to after another, so they are put after the add button and the add button
// then after the last of them.
void ModelList::placeRowsInTabOrder() {
    QWidget *previous = addButton_;
    for (ModelRow *row : rows_) {
        QWidget::setTabOrder(previous, row);
        previous = row;
    }
    if (previous != addButton_)
        QWidget::setTabOrder(previous, addButton_);
}

void ModelList::showSelection() {
    const std::optional<Bezel> selected = model_.selectedBezel();
    for (ModelRow *row : rows_)
        row->setSelected(selected && Text::equal(selected->modelName(), row->group().model));
}

void ModelList::showImporting() {
    addButton_->setImporting(model_.isImporting());
}

void ModelList::setTargeted(bool targeted) {
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    const int inset = targeted ? targetInset : 0;
    layout_->setContentsMargins(inset, inset, inset, inset);
    update();
}

void ModelList::paintEvent(QPaintEvent *) {
    if (!targeted_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(WindowStyle::accent(palette()), 2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

void ModelList::dragEnterEvent(QDragEnterEvent *event) {
    if (!AppModel::accepts(event->mimeData(), DropTarget::bezel))
        return;
    event->acceptProposedAction();
    setTargeted(true);
}

void ModelList::dragMoveEvent(QDragMoveEvent *event) {
    event->acceptProposedAction();
}

void ModelList::dragLeaveEvent(QDragLeaveEvent *) {
    setTargeted(false);
}

void ModelList::dropEvent(QDropEvent *event) {
    setTargeted(false);
    if (model_.handle(event->mimeData(), DropTarget::bezel))
        event->acceptProposedAction();
    else
        event->ignore();
}
