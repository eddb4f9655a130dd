// SPDX-License-Identifier: MIT
#include "inspector/variant_options.h"

#include "bezel_naming.h"
#include "model/app_model.h"
#include "text.h"
#include "widgets/segmented_control.h"
#include "widgets/window_style.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A heading over its control, items 4 apart.
QVBoxLayout *block(QWidget *widget, const QString &heading) {
    // Constructing the layout with the widget installs it there, so the caller only adds controls
    // below the heading and does not own the result.
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(WindowStyle::sectionHeader(heading, widget));
    return layout;
}

QComboBox *menu(const QString &accessibleName, QWidget *parent) {
    auto *combo = new QComboBox(parent);
    combo->setAccessibleName(accessibleName);
    // The width follows the minimum length of 8 characters and not the longest item, so a long
    // name cannot widen the column.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    return combo;
}

// Fills the menu with (label, value) items and shows current, without telling anyone. The group
// lists each name in the form it met first, so current is found by canonical equality.
void fill(QComboBox *combo, const QStringList &labels, const QStringList &values, const QString &current) {
    // Clearing, adding the first item and setting the index can each emit currentIndexChanged,
    // though the user has chosen nothing.
    const QSignalBlocker blocker(combo);
    combo->clear();
    // The two lists run in parallel, so values must be at least as long as labels. The value is
    // stored as the item's data and is what the handlers read back.
    for (qsizetype index = 0; index < labels.size(); ++index)
        combo->addItem(labels[index], values[index]);
    const auto found = std::find_if(values.begin(), values.end(),
                                    [&current](const QString &value) { return Text::equal(value, current); });
    // The distance from the start is the index: for values A, B, C and current B it is 1. Without
    // a match, -1 leaves the menu with no current item.
    combo->setCurrentIndex(found == values.end() ? -1 : static_cast<int>(found - values.begin()));
}

} // namespace

VariantOptions::VariantOptions(AppModel &model, QWidget *parent)
    : QWidget(parent), model_(model), variantBlock_(new QWidget(this)),
      variantMenu_(menu(QStringLiteral("形態"), variantBlock_)), orientationBlock_(new QWidget(this)),
      orientationControl_(new SegmentedControl(QStringLiteral("向き"), orientationBlock_)),
      turnedNote_(WindowStyle::note(
          QStringLiteral("この向きのベゼルは未登録のため、登録されているベゼルを回転して使っています"),
          WindowStyle::smallCaption, orientationBlock_)),
      colorBlock_(new QWidget(this)), colorMenu_(menu(QStringLiteral("フレームの色"), colorBlock_)) {
    block(variantBlock_, QStringLiteral("形態"))->addWidget(variantMenu_);
    QVBoxLayout *orientation = block(orientationBlock_, QStringLiteral("向き"));
    orientation->addWidget(orientationControl_);
    orientation->addWidget(turnedNote_);
    block(colorBlock_, QStringLiteral("フレームの色"))->addWidget(colorMenu_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(variantBlock_);
    layout->addWidget(orientationBlock_);
    layout->addWidget(colorBlock_);

    // The value comes from the item's data because the label is worded for display and may differ
    // from the name the model knows.
    connect(variantMenu_, &QComboBox::activated, this,
            [this](int index) { model_.selectVariant(variantMenu_->itemData(index).toString()); });
    connect(colorMenu_, &QComboBox::activated, this,
            [this](int index) { model_.selectColor(colorMenu_->itemData(index).toString()); });
    // The control reports only a position, which is looked up in the list stored by the last
    // refresh. A position outside that list is ignored.
    connect(orientationControl_, &SegmentedControl::segmentChosen, this, [this](int index) {
        if (index >= 0 && index < orientations_.size())
            model_.selectOrientation(orientations_[index]);
    });

    for (auto changed :
         {&AppModel::bezelsChanged, &AppModel::selectedBezelFileChanged, &AppModel::turnedToChanged})
        connect(&model_, changed, this, &VariantOptions::refresh);
    refresh();
}

void VariantOptions::refresh() {
    const std::optional<BezelModelGroup> group = model_.selectedGroup();
    const std::optional<Bezel> bezel = model_.selectedBezel();
    if (!group || !bezel) {
        // Hidden blocks keep no stale choices.
        for (QWidget *blockWidget : {variantBlock_, orientationBlock_, colorBlock_})
            blockWidget->hide();
        hide();
        return;
    }

    const QStringList variants = group->variants();
    QStringList variantLabels;
    for (const QString &variant : variants)
        variantLabels.append(BezelNaming::variantLabel(variant));
    // A bezel that names no variant is shown as the group's first one. value(0) also copes with an
    // empty list, where first() must not be called.
    fill(variantMenu_, variantLabels, variants, bezel->variant.value_or(variants.value(0)));
    // A single variant leaves nothing to choose, so the block appears from two upwards; the other
    // two blocks follow the same rule.
    variantBlock_->setVisible(variants.size() >= 2);

    // Kept as a member so that the segments and the handler's lookup share one order. Both have to
    // be replaced together.
    orientations_ = group->selectableOrientations(bezel->variant);
    QStringList orientationLabels;
    for (BezelOrientation orientation : orientations_)
        orientationLabels.append(orientation.label());
    orientationControl_->setSegments(orientationLabels);
    // indexOf gives -1 when the bezel's orientation is not among those offered, and that is passed
    // on as the current index.
    orientationControl_->setCurrentIndex(
        static_cast<int>(orientations_.indexOf(bezel->effectiveOrientation())));
    orientationBlock_->setVisible(orientations_.size() >= 2);
    // The note sits inside the orientation block, so it can be seen only while that block is shown
    // as well.
    turnedNote_->setVisible(model_.isBezelTurned());

    // The colours are those offered for the current orientation and variant, so they are asked for
    // again on each refresh. Colour names serve as both label and value.
    const QStringList colors = group->selectableColors(bezel->effectiveOrientation(), bezel->variant);
    fill(colorMenu_, colors, colors, bezel->color.value_or(colors.value(0)));
    // The test that follows reads isHidden, the blocks' own flags. isVisible would be false for
    // all of them while this widget is hidden, and the section could then never show itself again.
    colorBlock_->setVisible(colors.size() >= 2);
    // With nothing to choose the options take no room, not even the section's spacing.
    setVisible(!variantBlock_->isHidden() || !orientationBlock_->isHidden() || !colorBlock_->isHidden());
}
