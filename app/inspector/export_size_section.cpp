// SPDX-License-Identifier: MIT
#include "inspector/export_size_section.h"

#include "app_store_size.h"
#include "model/app_model.h"
#include "widgets/window_style.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <cmath>

// Offers the export size as a menu and explains beneath it how the bezel lands on the chosen
// canvas. A choice is written only to the model; the model's change signals then lead to refresh,
// which sets the menu and the lines below it from the model's state. Each size item carries its
// identifier as item data, while the first item carries none and stands for the bezel's own size.
// The labels take information_ as their parent, so that member has to stay declared before them.
ExportSizeSection::ExportSizeSection(AppModel &model, QWidget *parent)
    : QWidget(parent), model_(model), sizeMenu_(new QComboBox(this)), information_(new QWidget(this)),
      placement_(WindowStyle::note(QString(), WindowStyle::smallCaption, information_)),
      transparency_(WindowStyle::note(QString(), WindowStyle::smallCaption, information_)),
      orientation_(WindowStyle::note(QStringLiteral("ベゼルの向きに合わせて縦横を決めます"),
                                     WindowStyle::smallCaption, information_)) {
    sizeMenu_->setAccessibleName(QStringLiteral("書き出しサイズ"));
    sizeMenu_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sizeMenu_->setMinimumContentsLength(12);
    sizeMenu_->setMaxVisibleItems(30);
    // The items must exist before the first refresh, which looks the current size up among them.
    fillMenu();

    auto *lines = new QVBoxLayout(information_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(placement_);
    lines->addWidget(transparency_);
    lines->addWidget(orientation_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(WindowStyle::sectionHeader(QStringLiteral("書き出しサイズ"), this));
    layout->addWidget(sizeMenu_);
    layout->addWidget(information_);

    // Qt sends activated only for a choice made by the user, so the index set in refresh never
    // comes back here as a new choice.
    connect(sizeMenu_, &QComboBox::activated, this, [this](int index) {
        // The first item was given no data, so its variant is invalid and the model receives
        // nullopt instead of an identifier.
        const QVariant id = sizeMenu_->itemData(index);
        model_.setExportSizeID(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    // The braced list needs one common pointer type, so a signal with different parameters would
    // have to be connected on its own.
    for (auto changed :
         {&AppModel::exportSizeIDChanged, &AppModel::bezelsChanged, &AppModel::selectedBezelFileChanged,
          &AppModel::turnedToChanged, &AppModel::backgroundKindChanged})
        connect(&model_, changed, this, &ExportSizeSection::refresh);
    refresh();
}

void ExportSizeSection::fillMenu() {
    auto *items = new QStandardItemModel(sizeMenu_);
    // This item has to stay at row 0, because refresh falls back to that index when no size is
    // found.
    items->appendRow(new QStandardItem(QStringLiteral("ベゼルの元サイズ")));
    QFont headerFont = sizeMenu_->font();
    headerFont.setWeight(QFont::DemiBold);
    QPalette colors = sizeMenu_->palette();
    colors.setCurrentColorGroup(QPalette::Active);
    for (AppStoreSize::Family family : AppStoreSize::Family::allCases()) {
        // Family titles group the sizes; they cannot be chosen themselves, yet are there to be
        // read, so they are dimmed like a heading rather than faded like a disabled item.
        auto *header = new QStandardItem(QStringLiteral("App Store Connect · %1").arg(family.rawValue()));
        header->setFlags(Qt::NoItemFlags);
        header->setFont(headerFont);
        header->setForeground(WindowStyle::secondary(colors));
        items->appendRow(header);
        // The full list is scanned once per family, which keeps the list's own order within each
        // family. A family without sizes would still get its title.
        for (const AppStoreSize &size : AppStoreSize::all()) {
            if (size.family != family)
                continue;
            auto *item =
                new QStandardItem(size.title() + (size.isRequired ? QStringLiteral("（必須）") : QString()));
            // Qt::UserRole is the default role of both itemData and findData, which is why the
            // other methods name no role.
            item->setData(size.id(), Qt::UserRole);
            items->appendRow(item);
        }
    }
    sizeMenu_->setModel(items);
}

void ExportSizeSection::refresh() {
    const std::optional<AppStoreSize> size = AppStoreSize::find(model_.exportSizeID());
    {
        // Setting the index would otherwise emit currentIndexChanged to anyone who reached the
        // menu through sizeMenu.
        const QSignalBlocker blocker(sizeMenu_);
        // An identifier that names no size exports at the bezel's own size, so that is what shows.
        const int index = size ? sizeMenu_->findData(size->id()) : 0;
        sizeMenu_->setCurrentIndex(index);
    }

    const std::optional<Bezel> bezel = model_.selectedBezel();
    const std::optional<PixelSize> canvas = model_.exportCanvas();
    information_->setVisible(size && bezel && canvas);
    if (!size || !bezel || !canvas)
        return;
    // The smaller ratio makes the whole bezel fit. For a 1000×2000 canvas and a 1250×2200 bezel
    // image the ratios are about 0.91 by height and 0.8 by width, so 0.8 is taken and the text
    // says 80%.
    const double scale = std::min(double(canvas->height) / double(bezel->imageHeight),
                                  double(canvas->width) / double(bezel->imageWidth));
    // Image sides of zero can make the ratio infinite or NaN, for which llround has no defined
    // result, so 0 is shown then.
    placement_->setText(QStringLiteral("%1×%2 px · ベゼルを %3% で中央に配置")
                            .arg(canvas->width)
                            .arg(canvas->height)
                            .arg(std::isfinite(scale) ? std::llround(scale * 100) : 0));
    transparency_->setText(
        model_.backgroundKind() == BackgroundKind::transparent
            ? QStringLiteral("App Store Connect は透明を受け付けないため、余白と透明部分は白で書き出します")
            : QStringLiteral("余白と透明部分は背景で埋めます"));
    orientation_->setVisible(size->family == AppStoreSize::Family::iPhone ||
                             size->family == AppStoreSize::Family::iPad);
}
