// SPDX-License-Identifier: MIT
#include "window/status_bar_view.h"

#include "composer.h"
#include "model/app_model.h"
#include "model/model_observation.h"
#include "widgets/window_style.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Shows a summary of the model as a row of labels. detailTexts makes the list of texts, refresh
// spreads it over a fixed set of labels, and texts reads back what is showing. This count must be
// no smaller than the longest list detailTexts returns, or the last entries would be dropped.
constexpr int detailCount = 4;

QStringList detailTexts(const AppModel &model) {
    const std::optional<Bezel> bezel = model.selectedBezel();
    if (!bezel)
        return {QStringLiteral("ベゼルが未選択です")};
    const PixelSize size = Composer::outputSize(*bezel, 1);
    return {bezel->modelName(), bezel->effectiveOrientation().label() + QStringLiteral("向き"),
            QStringLiteral("%1×%2").arg(size.width).arg(size.height),
            QStringLiteral("背景: ") + model.backgroundKind().rawValue()};
}

} // namespace

StatusBarView::StatusBarView(AppModel &model, QWidget *parent)
    : QWidget(parent), model_(model), exportHint_(new QLabel(QStringLiteral("Ctrl+E で書き出し"), this)) {
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(12);
    for (int i = 0; i < detailCount; ++i) {
        details_.append(new QLabel(this));
        row->addWidget(details_.last());
    }
    row->addStretch(1);
    row->addWidget(exportHint_);
    // Finds the detail labels and the export hint alike, so it has to run after all of them exist.
    for (QLabel *label : findChildren<QLabel *>()) {
        label->setFont(WindowStyle::caption(font()));
        WindowStyle::useSecondaryText(*label);
    }
    observe(model_,
            {&AppModel::selectedBezelFileChanged, &AppModel::turnedToChanged, &AppModel::bezelsChanged,
             &AppModel::backgroundKindChanged, &AppModel::previewChanged},
            this, &StatusBarView::refresh);
    refresh();
}

QStringList StatusBarView::texts() const {
    QStringList shown;
    // isHidden tests the label's own flag, so the texts are reported even before the window is
    // shown.
    for (const QLabel *label : details_)
        if (!label->isHidden())
            shown.append(label->text());
    if (!exportHint_->isHidden())
        shown.append(exportHint_->text());
    return shown;
}

void StatusBarView::refresh() {
    const QStringList texts = detailTexts(model_);
    for (int i = 0; i < detailCount; ++i) {
        // With no bezel there is one text: label 0 shows it, and labels 1 to 3 are hidden and
        // emptied.
        details_[i]->setVisible(i < texts.size());
        details_[i]->setText(i < texts.size() ? texts[i] : QString());
    }
    exportHint_->setVisible(model_.preview().has_value());
}
