// SPDX-License-Identifier: MIT
#include "inspector/add_bezel_button.h"

#include "widgets/focus_ring.h"
#include "widgets/window_style.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Paints a dashed button by hand and switches it between an idle "add" look and a busy look with a
// spinner. setImporting() changes the mode, resets the counts and starts or stops the timer that
// advances the spinner; setProgress() then supplies the counts. label() derives the text from that
// state for painting, size and accessible name alike, so call setImporting(true) before the first
// setProgress(), or the counts are reset to zero.
constexpr int buttonMinimumHeight = 36;
constexpr int glyphSize = 12;
constexpr int gap = 6;
constexpr int spinnerSpokes = 12;

} // namespace

AddBezelButton::AddBezelButton(QWidget *parent) : QAbstractButton(parent) {
    setToolTip(QStringLiteral("ベゼル PNG、または機種名のフォルダを追加（ここへドロップでも可）"));
    setAccessibleName(QStringLiteral("追加"));
    setFont(WindowStyle::caption(font()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    spinnerTimer_.setInterval(80);
    // One step every 80 ms takes the leading spoke round its 12 positions in about a second.
    connect(&spinnerTimer_, &QTimer::timeout, this, [this] {
        spinnerStep_ = (spinnerStep_ + 1) % spinnerSpokes;
        update();
    });
}

void AddBezelButton::setImporting(bool importing) {
    // A repeated call with the same state must not wipe the progress counts or restart the timer.
    if (importing_ == importing)
        return;
    importing_ = importing;
    done_ = 0;
    total_ = 0;
    // Disabling the button is what makes it ignore clicks during an import.
    setEnabled(!importing);
    setCursor(importing ? Qt::BusyCursor : Qt::PointingHandCursor);
    if (importing)
        spinnerTimer_.start();
    else
        spinnerTimer_.stop();
    setAccessibleName(label());
    update();
}

void AddBezelButton::setProgress(qint64 done, qint64 total) {
    done_ = done;
    total_ = total;
    setAccessibleName(label());
    update();
}

QString AddBezelButton::label() const {
    if (!importing_)
        return QStringLiteral("追加");
    // Until a positive total is known there is no fraction to show; with 3 of 10 done the text
    // ends in "3/10".
    if (total_ <= 0)
        return QStringLiteral("取り込み中…");
    return QStringLiteral("取り込み中… %1/%2").arg(done_).arg(total_);
}

QSize AddBezelButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(label()) + glyphSize + gap + 24,
            std::max(buttonMinimumHeight, metrics.height() + 16)};
}

void AddBezelButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The button is disabled while importing, but the progress it shows is still meant to be
    // read, so it keeps the colours of an enabled button.
    QPalette colors = palette();
    // Drawing below takes its colours from this copy, so the widget's own palette stays as it is.
    colors.setCurrentColorGroup(QPalette::Active);

    QPen dashes(underMouse() && isEnabled() ? WindowStyle::secondary(colors) : WindowStyle::tertiary(colors),
                1);
    // Dash lengths count in pen widths, so with a 1-pixel pen they are 4 pixels on and 3 off.
    dashes.setDashPattern({4, 3});
    painter.setPen(dashes);
    painter.setBrush(isDown() ? WindowStyle::tertiary(colors) : Qt::transparent);
    // The half-pixel inset puts the 1-pixel outline on pixel centres, so it stays sharp and inside
    // the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    if (hasFocus())
        FocusRing::paint(painter, rect(), 8, colors);

    const QColor color = WindowStyle::secondary(colors);
    const QString text = label();
    const QFontMetrics metrics(font());
    // Icon, gap and text are centred as one block, so the icon moves left as the label grows.
    const int width = glyphSize + gap + metrics.horizontalAdvance(text);
    const double left = (this->width() - width) / 2.0;
    const QRectF icon(left, (height() - glyphSize) / 2.0, glyphSize, glyphSize);
    if (importing_)
        paintSpinner(painter, icon, color);
    else
        paintPlus(painter, icon, color);
    painter.setPen(color);
    painter.drawText(QRectF(icon.right() + gap, 0, metrics.horizontalAdvance(text) + 1, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text);
}

void AddBezelButton::paintPlus(QPainter &painter, const QRectF &box, const QColor &color) const {
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = box.center();
    // For the 12-pixel box the arm is 5 pixels; the spare pixel leaves room for the round cap of
    // the 1.6-pixel pen.
    const double arm = box.width() / 2 - 1;
    painter.drawLine(QPointF(centre.x() - arm, centre.y()), QPointF(centre.x() + arm, centre.y()));
    painter.drawLine(QPointF(centre.x(), centre.y() - arm), QPointF(centre.x(), centre.y() + arm));
}

void AddBezelButton::paintSpinner(QPainter &painter, const QRectF &box, const QColor &color) const {
    // Spokes fading behind the leading one, like the desktop's busy indicator.
    const QPointF centre = box.center();
    const double outer = box.width() / 2;
    for (int spoke = 0; spoke < spinnerSpokes; ++spoke) {
        // Age is how many steps a spoke lies behind the leader. At step 2, spoke 2 has age 0 and
        // full opacity, spoke 1 has age 1 and 11/12, and spoke 3 wraps round to age 11 and 1/12.
        // Adding spinnerSpokes keeps the left side of the modulo from going negative.
        const int age = (spinnerStep_ - spoke + spinnerSpokes) % spinnerSpokes;
        QColor faded = color;
        faded.setAlphaF(color.alphaF() * static_cast<float>(1.0 - age / double(spinnerSpokes)));
        // Saving and restoring per spoke keeps the rotations from adding up.
        painter.save();
        painter.translate(centre);
        painter.rotate(spoke * 360.0 / spinnerSpokes);
        painter.setPen(QPen(faded, 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -outer * 0.45), QPointF(0, -outer));
        painter.restore();
    }
}
