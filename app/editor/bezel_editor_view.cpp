// SPDX-License-Identifier: MIT
#include "editor/bezel_editor_view.h"

#include "editor/aperture_overlay.h"
#include "model/app_model.h"
#include "widgets/labelled_number_field.h"
#include "widgets/window_style.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Builds and drives the modal sheet for correcting a bezel's screen area, name and corner radii.
// The constructor copies the bezel into draft_, creates the fields and ends with showDraft(),
// which writes the draft into the number fields and the preview. From then on a committed number
// or a click on the per-corner box changes draft_ first and calls showDraft() again, so the
// widgets follow the draft and not each other. The name field stays outside that loop and writes
// to the draft as the user types. The image is fetched on first show, and save() submits the draft
// and closes the sheet.
constexpr int columnSpacing = 12;
constexpr int rowSpacing = 6;

// Both number grids build their cells here, so label and field widths are the same in each and
// their columns line up.
LabelledNumberField *labelled(const QString &title, QWidget *parent) {
    return new LabelledNumberField(title, NumberField::Digits::shortest,
                                   {.labelWidth = 30, .spacing = 0, .captionLabel = false, .fieldWidth = 70},
                                   parent);
}

// Adds a labelled field to the grid and returns the field.
NumberField *addField(QGridLayout *layout, const QString &title, int row, int column) {
    // The cell's parent is the widget the grid is installed on, so the layout needs an owner
    // before this runs; grid() sees to that by passing the owner to the QGridLayout constructor.
    LabelledNumberField *cell = labelled(title, layout->parentWidget());
    layout->addWidget(cell, row, column);
    return cell->field();
}

QGridLayout *grid(QWidget *owner) {
    auto *layout = new QGridLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(columnSpacing);
    layout->setVerticalSpacing(rowSpacing);
    // Keeps the cells at their natural width, packed to the leading edge.
    layout->setColumnStretch(3, 1);
    return layout;
}

} // namespace

BezelEditorView::BezelEditorView(AppModel &model, const Bezel &bezel, QWidget *parent)
    : QDialog(parent), model_(model), draft_(bezel) {
    setWindowTitle(QStringLiteral("画面領域の確認"));
    setModal(true);
    setFixedSize(460, 720);

    auto *title = new QLabel(QStringLiteral("画面領域の確認"), this);
    title->setFont(WindowStyle::headline(title->font()));
    QLabel *note = WindowStyle::note(
        QStringLiteral("赤い枠が検出された画面領域です。ズレていれば数値を直してください。"),
        WindowStyle::caption, this);
    overlay_ = new ApertureOverlay(this);
    overlay_->setFixedHeight(380);

    // Shows the model name if the bezel has one, otherwise its plain name.
    nameField_ = new QLineEdit(draft_.model.value_or(draft_.name), this);
    nameField_->setPlaceholderText(QStringLiteral("機種名"));
    nameField_->setAccessibleName(QStringLiteral("機種名"));
    // textEdited fires for the user's typing only, not for setText(). An existing model name is
    // kept equal to the name, while a bezel without one stays without one.
    connect(nameField_, &QLineEdit::textEdited, this, [this](const QString &text) {
        draft_.name = text;
        if (draft_.model)
            draft_.model = text;
    });
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    nameRow->addWidget(new QLabel(QStringLiteral("機種名"), this));
    nameRow->addWidget(nameField_, 1);

    perCorner_ = new QCheckBox(QStringLiteral("角ごとに角丸を設定"), this);
    // clicked, unlike toggled, is not emitted by setChecked(), so showDraft() can set the box
    // without running setPerCorner() again.
    connect(perCorner_, &QCheckBox::clicked, this, &BezelEditorView::setPerCorner);

    closeButton_ = new QPushButton(QStringLiteral("閉じる（変更を破棄）"), this);
    saveButton_ = new QPushButton(QStringLiteral("保存"), this);
    // Only the save button answers Return, wherever the focus is.
    closeButton_->setAutoDefault(false);
    saveButton_->setAutoDefault(false);
    saveButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton_, &QPushButton::clicked, this, &BezelEditorView::save);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);
    buttons->addWidget(saveButton_);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    // This stretch and the one at the end share the spare height, which keeps the content centred
    // in the fixed-size sheet when the corner grid appears or disappears.
    column->addStretch(1);
    column->addWidget(title);
    column->addWidget(note);
    column->addWidget(overlay_);
    column->addLayout(nameRow);
    column->addWidget(buildApertureGrid());
    column->addWidget(perCorner_);
    column->addWidget(buildCornerGrid());
    column->addLayout(buttons);
    column->addStretch(1);

    // Must come after both grids are built, because showDraft() dereferences every number field,
    // the corner grid and the overlay.
    showDraft();
}

QWidget *BezelEditorView::buildApertureGrid() {
    auto *owner = new QWidget(this);
    QGridLayout *layout = grid(owner);
    x_ = addField(layout, QStringLiteral("X"), 0, 0);
    y_ = addField(layout, QStringLiteral("Y"), 0, 1);
    // Built without addField() because the whole cell is needed later: showDraft() hides the label
    // together with the field.
    cornerRadiusCell_ = labelled(QStringLiteral("角丸"), owner);
    cornerRadius_ = cornerRadiusCell_->field();
    layout->addWidget(cornerRadiusCell_, 0, 2);
    width_ = addField(layout, QStringLiteral("幅"), 1, 0);
    height_ = addField(layout, QStringLiteral("高さ"), 1, 1);
    imageSize_ =
        WindowStyle::note(QStringLiteral("画像 %1×%2px").arg(draft_.imageWidth).arg(draft_.imageHeight),
                          WindowStyle::caption, owner);
    imageSize_->setWordWrap(false);
    layout->addWidget(imageSize_, 1, 2);

    connectAperture(x_, &Aperture::x);
    connectAperture(y_, &Aperture::y);
    connectAperture(cornerRadius_, &Aperture::cornerRadius);
    connectAperture(width_, &Aperture::width);
    connectAperture(height_, &Aperture::height);
    return owner;
}

QWidget *BezelEditorView::buildCornerGrid() {
    cornerGrid_ = new QWidget(this);
    QGridLayout *layout = grid(cornerGrid_);
    topLeft_ = addField(layout, QStringLiteral("左上"), 0, 0);
    topRight_ = addField(layout, QStringLiteral("右上"), 0, 1);
    bottomLeft_ = addField(layout, QStringLiteral("左下"), 1, 0);
    bottomRight_ = addField(layout, QStringLiteral("右下"), 1, 1);

    connectCorner(topLeft_, &CornerRadii::topLeft);
    connectCorner(topRight_, &CornerRadii::topRight);
    connectCorner(bottomLeft_, &CornerRadii::bottomLeft);
    connectCorner(bottomRight_, &CornerRadii::bottomRight);
    return cornerGrid_;
}

// These values are stored exactly as typed, even negative or beyond the image.
void BezelEditorView::connectAperture(NumberField *field, double Aperture::*member) {
    // The member pointer is captured by value, so each connection keeps writing to its own number
    // in the aperture.
    connect(field, &NumberField::committed, this, [this, member](double value) {
        draft_.aperture.*member = value;
        showDraft();
    });
}

// A corner radius cannot be negative; without per-corner radii there is nothing to write.
void BezelEditorView::connectCorner(NumberField *field, double CornerRadii::*corner) {
    connect(field, &NumberField::committed, this, [this, corner](double value) {
        // Typing -5 stores 0, and the showDraft() below then puts that 0 back into the field in
        // place of what was typed.
        if (draft_.aperture.cornerRadii)
            (*draft_.aperture.cornerRadii).*corner = std::max(value, 0.0);
        showDraft();
    });
}

// Switching on starts all four corners from the single radius, so the outline keeps its shape
// until a corner is edited. Switching off folds the corners back into one radius, and the separate
// values are lost.
void BezelEditorView::setPerCorner(bool on) {
    Aperture &aperture = draft_.aperture;
    if (on) {
        aperture.cornerRadii = CornerRadii::uniform(aperture.cornerRadius);
    } else {
        // An average of 18.75 becomes a single radius of 19. The average has to be read before
        // reset() discards the corners; if there are none, the current radius is rounded instead.
        const double average = aperture.cornerRadii ? aperture.cornerRadii->average() : aperture.cornerRadius;
        aperture.cornerRadius = std::round(average);
        aperture.cornerRadii.reset();
    }
    showDraft();
}

void BezelEditorView::save() {
    model_.updateBezel(draft_);
    accept();
}

void BezelEditorView::showEvent(QShowEvent *event) {
    // A dialog can be shown more than once, so the flag limits the image loading to the first
    // time. It is set even if no image comes back, so a failed load is not repeated.
    if (!wasShown_) {
        wasShown_ = true;
        loaded_ = model_.bezelImage(draft_);
        overlay_->setImage(loaded_);
    }
    QDialog::showEvent(event);
}

void BezelEditorView::showDraft() {
    const Aperture &aperture = draft_.aperture;
    x_->setValue(aperture.x);
    y_->setValue(aperture.y);
    cornerRadius_->setValue(aperture.cornerRadius);
    width_->setValue(aperture.width);
    height_->setValue(aperture.height);

    const bool perCorner = aperture.cornerRadii.has_value();
    // Without per-corner radii the four fields receive default values, which are not seen because
    // the corner grid is hidden below.
    const CornerRadii radii = aperture.cornerRadii.value_or(CornerRadii{});
    topLeft_->setValue(radii.topLeft);
    topRight_->setValue(radii.topRight);
    bottomLeft_->setValue(radii.bottomLeft);
    bottomRight_->setValue(radii.bottomRight);
    perCorner_->setChecked(perCorner);
    // The single radius and the corner grid are never offered together; which one shows depends
    // solely on whether cornerRadii holds a value.
    cornerRadiusCell_->setVisible(!perCorner);
    cornerGrid_->setVisible(perCorner);
    overlay_->setBezel(draft_);
}
