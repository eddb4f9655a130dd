// SPDX-License-Identifier: MIT
#include "inspector/bezel_section.h"

#include "inspector/model_list.h"
#include "inspector/variant_options.h"
#include "model/app_model.h"
#include "widgets/segmented_control.h"
#include "widgets/window_style.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Stacks the category picker, model list, variant options and edit button, and keeps the picker
// and button in step with the model. A chosen segment is looked up in categories_ and passed to
// the model, whose signals then refresh the picker; the list and the variant options get the model
// directly. Clicking the edit button sets the model's editing bezel, and delete requests from the
// list are passed on as this section's own signal. Both show methods run once at the end, because
// the signals cover later changes only.
BezelSection::BezelSection(AppModel &model, QWidget *parent)
    : QWidget(parent), model_(model), categoryPicker_(new SegmentedControl(QStringLiteral("種類"), this)),
      modelList_(new ModelList(model, this)), variantOptions_(new VariantOptions(model, this)),
      editButton_(new QPushButton(QStringLiteral("画面領域を編集…"), this)) {
    editButton_->setFont(WindowStyle::caption(editButton_->font()));
    editButton_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(WindowStyle::sectionHeader(QStringLiteral("機種"), this));
    layout->addWidget(categoryPicker_);
    layout->addWidget(modelList_);
    layout->addWidget(variantOptions_);
    layout->addWidget(editButton_, 0, Qt::AlignLeft);

    connect(categoryPicker_, &SegmentedControl::segmentChosen, this, [this](int index) {
        if (index >= 0 && index < categories_.size())
            model_.showCategory(categories_[index]);
    });
    connect(modelList_, &ModelList::deleteModelRequested, this, &BezelSection::deleteModelRequested);
    connect(editButton_, &QPushButton::clicked, this,
            [this] { model_.setEditingBezel(model_.selectedRegisteredBezel()); });

    connect(&model_, &AppModel::bezelsChanged, this, &BezelSection::showCategories);
    connect(&model_, &AppModel::browsingCategoryChanged, this, &BezelSection::showCategories);
    for (auto changed :
         {&AppModel::bezelsChanged, &AppModel::selectedBezelFileChanged, &AppModel::turnedToChanged})
        connect(&model_, changed, this, &BezelSection::showEditButton);
    showCategories();
    showEditButton();
}

void BezelSection::showCategories() {
    // categories_ is replaced together with the segments, so the index a click reports always
    // refers to the list on screen.
    categories_ = model_.categories();
    QStringList labels;
    for (DeviceCategory category : categories_)
        labels.append(category.label());
    categoryPicker_->setSegments(labels);
    // If the browsed category is not in the list, indexOf() gives -1.
    categoryPicker_->setCurrentIndex(static_cast<int>(categories_.indexOf(model_.browsingCategory())));
    // With one category or none there is nothing to choose, so the picker is hidden.
    categoryPicker_->setVisible(categories_.size() >= 2);
}

void BezelSection::showEditButton() {
    // Tied to whether the model has a selected bezel, and evaluated again when the bezels, the
    // selected file or the turned state change.
    editButton_->setEnabled(model_.selectedBezel().has_value());
}
