// SPDX-License-Identifier: MIT
#include "inspector/background_section.h"

#include "model/app_model.h"
#include "widgets/color_well.h"
#include "widgets/segmented_control.h"
#include "widgets/window_style.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The slider moves in tenths of a degree so a stored angle with a fraction keeps its place.
constexpr int sliderSteps = 10;

// A round colour swatch without button chrome.
class SwatchButton : public QAbstractButton {
public:
    // The hex value is the only name a swatch has, so it serves as both accessible name and
    // tooltip.
    SwatchButton(const QColor &color, QWidget *parent) : QAbstractButton(parent), color_(color) {
        setFixedSize(22, 22);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(color.name());
        setToolTip(color.name(QColor::HexRgb).toUpper());
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor border = palette().color(QPalette::WindowText);
        border.setAlphaF(0.2f);
        // The focus shows as a ring in the accent colour, whatever colour the swatch itself is.
        const double lineWidth = hasFocus() ? 2 : 1;
        painter.setPen(QPen(hasFocus() ? WindowStyle::accent(palette()) : border, lineWidth));
        painter.setBrush(isDown() ? color_.darker(115) : color_);
        // The pen straddles the ellipse's edge, so the shape shrinks by half the line width: 1
        // pixel with focus, 0.5 without. Otherwise the outer half of the ring would be cut off at
        // the widget's border.
        const double inset = lineWidth / 2;
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }

private:
    QColor color_;
};

// Callers cast the widget's layout() to QHBoxLayout without a check, so this must go on installing
// exactly that type.
QWidget *row(QWidget *parent) {
    auto *widget = new QWidget(parent);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return widget;
}

// A colour well with its title beside it.
void addTitledWell(QHBoxLayout *layout, ColorWell *well, QWidget *parent) {
    // Reuses the well's accessible name as the visible title, so the two cannot differ; the name
    // has to be set before this call.
    auto *title = new QLabel(well->accessibleName(), parent);
    title->setFont(WindowStyle::callout(title->font()));
    title->setBuddy(well);
    layout->addWidget(title);
    layout->addWidget(well);
}

} // namespace

const QList<QColor> &BackgroundSection::swatches() {
    // Built once and kept for the life of the program, which is why a reference can be returned.
    static const QList<QColor> colors{
        QColor(255, 255, 255), QColor::fromRgbF(0.1f, 0.1f, 0.1f),
        QColor(0, 122, 255),   QColor(255, 149, 0),
        QColor(52, 199, 89),   QColor(255, 45, 85),
    };
    return colors;
}

QString BackgroundSection::angleText(double degrees) {
    // 359.9 reads "359°" and does not round up to a full turn. The label can therefore show a
    // lower number than the nearest degree to the slider's position.
    return QStringLiteral("%1°").arg(static_cast<qint64>(std::trunc(degrees)));
}

// The section holds no background settings of its own. A control passes the user's choice to the
// model, and the model's change signals lead back to the show methods, so changes made elsewhere
// appear here by the same route.
BackgroundSection::BackgroundSection(AppModel &model, QWidget *parent)
    : QWidget(parent), model_(model),
      kindPicker_(new SegmentedControl(QStringLiteral("種類"), this)), kinds_{BackgroundKind::transparent,
                                                                              BackgroundKind::solid,
                                                                              BackgroundKind::gradient} {
    QStringList labels;
    // The segments are created in the order of kinds_, so a segment's index is also an index into
    // that list; both the handler below and showKind() depend on this.
    for (BackgroundKind kind : kinds_)
        labels.append(kind.shortName());
    kindPicker_->setSegments(labels);
    connect(kindPicker_, &SegmentedControl::segmentChosen, this, [this](int index) {
        // Guards the list access against an index that matches no segment, such as -1.
        if (index >= 0 && index < kinds_.size())
            model_.setBackgroundKind(kinds_[index]);
    });

    buildSolidRow();
    buildGradientRows();
    transparentNote_ =
        WindowStyle::note(QStringLiteral("ベゼルの外側は透明で書き出します"), WindowStyle::caption, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(WindowStyle::sectionHeader(QStringLiteral("背景"), this));
    layout->addWidget(kindPicker_);
    layout->addWidget(solidRow_);
    layout->addWidget(gradientRows_);
    layout->addWidget(transparentNote_);

    connect(&model_, &AppModel::backgroundKindChanged, this, &BackgroundSection::showKind);
    // The three signals need one common signature, since the braced list must deduce a single
    // member-pointer type.
    for (auto changed :
         {&AppModel::solidColorChanged, &AppModel::gradientStartChanged, &AppModel::gradientEndChanged})
        connect(&model_, changed, this, &BackgroundSection::showColors);
    connect(&model_, &AppModel::gradientAngleChanged, this, &BackgroundSection::showAngle);
    // The signals report later changes only, so the current state is shown once by hand. This has
    // to follow the build calls, which create the widgets being filled.
    showKind();
    showColors();
    showAngle();
}

void BackgroundSection::buildSolidRow() {
    solidRow_ = row(this);
    auto *layout = static_cast<QHBoxLayout *>(solidRow_->layout());
    for (const QColor &color : swatches()) {
        auto *swatch = new SwatchButton(color, solidRow_);
        // color is copied into the lambda, so the handler does not depend on the loop's reference.
        connect(swatch, &QAbstractButton::clicked, this, [this, color] { model_.setSolidColor(color); });
        layout->addWidget(swatch);
        swatchButtons_.append(swatch);
    }
    layout->addStretch(1);
    solidWell_ = new ColorWell(QStringLiteral("色"), solidRow_);
    // The well and the swatches set the same model colour, so a click on a swatch also reaches the
    // well through showColors().
    connect(solidWell_, &ColorWell::colorPicked, &model_, &AppModel::setSolidColor);
    layout->addWidget(solidWell_);
}

void BackgroundSection::buildGradientRows() {
    gradientRows_ = new QWidget(this);
    auto *rows = new QVBoxLayout(gradientRows_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);

    QWidget *colors = row(gradientRows_);
    auto *colorsLayout = static_cast<QHBoxLayout *>(colors->layout());
    startWell_ = new ColorWell(QStringLiteral("開始"), colors);
    endWell_ = new ColorWell(QStringLiteral("終了"), colors);
    addTitledWell(colorsLayout, startWell_, colors);
    colorsLayout->addSpacing(8);
    addTitledWell(colorsLayout, endWell_, colors);
    colorsLayout->addStretch(1);
    connect(startWell_, &ColorWell::colorPicked, &model_, &AppModel::setGradientStart);
    connect(endWell_, &ColorWell::colorPicked, &model_, &AppModel::setGradientEnd);

    QWidget *angle = row(gradientRows_);
    auto *angleLayout = static_cast<QHBoxLayout *>(angle->layout());
    auto *title = new QLabel(QStringLiteral("角度"), angle);
    title->setFont(WindowStyle::callout(title->font()));
    angleSlider_ = new QSlider(Qt::Horizontal, angle);
    angleSlider_->setAccessibleName(QStringLiteral("角度"));
    // With ten steps to a degree the range is 0 to 3600; a single step is 1° and a page step 15°.
    angleSlider_->setRange(0, 360 * sliderSteps);
    angleSlider_->setSingleStep(sliderSteps);
    angleSlider_->setPageStep(15 * sliderSteps);
    title->setBuddy(angleSlider_);
    angleLabel_ = new QLabel(angle);
    // A fixed width keeps the slider from changing length as the number of digits changes.
    angleLabel_->setFixedWidth(40);
    angleLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    angleLayout->addWidget(title);
    angleLayout->addWidget(angleSlider_, 1);
    angleLayout->addWidget(angleLabel_);
    // Dividing by a double keeps the tenths: slider value 123 becomes 12.3°, where integer
    // division would give 12°.
    connect(angleSlider_, &QSlider::valueChanged, this,
            [this](int value) { model_.setGradientAngle(value / double(sliderSteps)); });

    rows->addWidget(colors);
    rows->addWidget(angle);
}

void BackgroundSection::showKind() {
    const BackgroundKind kind = model_.backgroundKind();
    // indexOf() gives -1 for a kind that is not in the list.
    kindPicker_->setCurrentIndex(static_cast<int>(kinds_.indexOf(kind)));
    // At most one of the three parts is visible, because each tests for a different kind.
    solidRow_->setVisible(kind == BackgroundKind::solid);
    gradientRows_->setVisible(kind == BackgroundKind::gradient);
    transparentNote_->setVisible(kind == BackgroundKind::transparent);
}

void BackgroundSection::showColors() {
    solidWell_->setColor(model_.solidColor());
    startWell_->setColor(model_.gradientStart());
    endWell_->setColor(model_.gradientEnd());
}

void BackgroundSection::showAngle() {
    const double angle = model_.gradientAngle();
    // setValue() emits valueChanged, which would write the slider's rounded value back to the
    // model. A stored 12.34° sits at step 123 and would turn into 12.3° merely by being shown. The
    // blocker lasts to the end of the method.
    const QSignalBlocker blocker(angleSlider_);
    // QSlider clamps to its range, so an angle of 400° would rest at the 360° end while the label
    // still reads 400°.
    angleSlider_->setValue(static_cast<int>(std::lround(angle * sliderSteps)));
    // Uses the model's angle and not the slider position, so the text is free of the slider's
    // rounding and clamping.
    angleLabel_->setText(angleText(angle));
}
