// SPDX-License-Identifier: MIT
#include "sample_app_screen.h"

#include <QColorSpace>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace {

// Laid out in points on a 402 × 874 screen, painted at three pixels per point.
constexpr double pointWidth = 402, pointHeight = 874, pixelsPerPoint = 3;
// Side inset shared by the sections below the status bar. Full-width cards come out at 402 - 2 ×
// 20 = 362 points, spanning x from 20 to 382.
constexpr double margin = 20;

const QColor paper(247, 244, 239);
const QColor ink(28, 27, 31);
const QColor muted(120, 116, 124);
const QColor accent(214, 69, 48);
const QColor card(255, 255, 255);

QFont font(double size, bool bold = false) {
    QFont result(QStringLiteral("Noto Sans CJK JP"));
    result.setPixelSize(qRound(size));
    result.setBold(bold);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

// Leaves its font and pen set on the painter, so code that strokes after a call has to choose its
// own pen. No wrap flag is passed, so a box that is too narrow does not break the line.
void text(QPainter &p, const QRectF &box, const QString &line, const QFont &f, const QColor &color,
          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    p.setFont(f);
    p.setPen(color);
    p.drawText(box, int(alignment), line);
}

// Returned as a path so that the same shape can serve both as a fill and as a clip.
QPainterPath rounded(const QRectF &box, double radius) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

// A soft drop shadow under a card: a few widening, fading copies of its outline.
void shadow(QPainter &p, const QRectF &box, double radius) {
    // Has to run before the card is filled, since the copies also cover the card's own area. The
    // growth runs from 1.2 to 7.2 points and the copies sit 3 lower, so the last one reaches 4.2
    // above the card and 10.2 below. Adding the growth to the radius keeps the corners parallel.
    // Each copy is nearly clear; the darkness comes from up to six overlapping.
    for (int step = 1; step <= 6; ++step) {
        const double grow = step * 1.2;
        p.fillPath(rounded(box.adjusted(-grow, -grow + 3, grow, grow + 3), radius + grow),
                   QColor(60, 40, 30, 5));
    }
}

void statusBar(QPainter &p) {
    text(p, QRectF(38, 14, 80, 26), QStringLiteral("9:41"), font(17, true), ink, Qt::AlignCenter);
    // Signal bars, Wi-Fi and battery at the trailing side, clear of the camera island.
    for (int bar = 0; bar < 4; ++bar) {
        // Heights are 4, 6.6, 9.2 and 11.8. Subtracting the height from 32 puts the feet on one
        // line, which is also the bottom of the battery outline.
        const double h = 4 + bar * 2.6;
        p.fillPath(rounded(QRectF(292 + bar * 5, 32 - h, 3.4, h), 1), ink);
    }
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    for (int arc = 0; arc < 3; ++arc) {
        // Arcs of radius 3, 6.6 and 10.2 share the centre (323, 31). Qt counts arc angles in
        // sixteenths of a degree, anticlockwise from three o'clock, so this starts at 45° and
        // sweeps 90°, leaving a fan that opens upwards.
        const double r = 3 + arc * 3.6;
        p.drawArc(QRectF(323 - r, 31 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(339, 20, 25, 12), 3.5, 3.5);
    // The charge is inset 2 from the outline and 18 wide, where a full one would be 21.
    p.fillPath(rounded(QRectF(341, 22, 18, 8), 2), ink);
    p.fillPath(rounded(QRectF(365.5, 24, 1.8, 4), 0.9), ink);
}

void header(QPainter &p) {
    text(p, QRectF(margin, 64, 300, 22), QStringLiteral("おはようございます、さくらさん"), font(15), muted);
    text(p, QRectF(margin, 88, 320, 40), QStringLiteral("どこへ出かけますか？"), font(28, true), ink);
    const QRectF avatar(pointWidth - margin - 44, 72, 44, 44);
    // The gradient is given in the painter's coordinates, so it must be built from the avatar's
    // own corners to move with it.
    QLinearGradient face(avatar.topLeft(), avatar.bottomRight());
    face.setColorAt(0, QColor(255, 183, 120));
    face.setColorAt(1, QColor(232, 98, 86));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(avatar);
    text(p, avatar, QStringLiteral("さ"), font(20, true), Qt::white, Qt::AlignCenter);
}

void searchField(QPainter &p) {
    const QRectF field(margin, 146, pointWidth - 2 * margin, 50);
    shadow(p, field, 16);
    p.fillPath(rounded(field, 16), card);
    p.setPen(QPen(muted, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The lens has its centre at 25 from the field's left and a radius of 7. The handle starts 5
    // right and 5 down of that centre, about 7.07 away, so it meets the rim.
    p.drawEllipse(QRectF(field.left() + 18, field.center().y() - 9, 14, 14));
    p.drawLine(QPointF(field.left() + 30, field.center().y() + 3),
               QPointF(field.left() + 36, field.center().y() + 9));
    text(p, field.adjusted(48, 0, 0, 0), QStringLiteral("行き先・宿・体験を検索"), font(15), muted);
}

// A dusk over hills with a five-storey pagoda, all in flat shapes.
void heroScenery(QPainter &p, const QRectF &box) {
    // Fills the box right into its square corners and relies on the caller's clip to round them.
    // Layers go from back to front, so a new one belongs at its depth in this order.
    QLinearGradient sky(box.topLeft(), box.bottomLeft());
    sky.setColorAt(0, QColor(255, 140, 90));
    sky.setColorAt(0.45, QColor(246, 96, 110));
    sky.setColorAt(1, QColor(96, 52, 120));
    p.fillRect(box, sky);

    QRadialGradient glow(box.left() + box.width() * 0.68, box.top() + box.height() * 0.42, 70);
    glow.setColorAt(0, QColor(255, 236, 190, 230));
    glow.setColorAt(0.35, QColor(255, 220, 160, 160));
    glow.setColorAt(1, QColor(255, 200, 150, 0));
    // Beyond its radius of 70 the gradient continues with its last colour, which is fully
    // transparent, so filling the whole box leaves the rest of the sky as it was.
    p.fillRect(box, glow);

    // The base is measured down from the top of the box. Two sine waves make the ridge, the second
    // at 0.4 of the amplitude, so it strays at most 1.4 × amplitude from the base: 14 points for
    // the first range. The phase gives each range a different outline.
    const auto hills = [&](double base, double amplitude, double phase, const QColor &color) {
        QPainterPath path(QPointF(box.left(), box.bottom()));
        for (double x = 0; x <= box.width(); x += 6) {
            const double y = base + amplitude * std::sin((x / box.width()) * 5.2 + phase) +
                             amplitude * 0.4 * std::sin((x / box.width()) * 13 + phase * 2);
            path.lineTo(box.left() + x, box.top() + y);
        }
        path.lineTo(box.right(), box.bottom());
        path.closeSubpath();
        p.fillPath(path, color);
    };
    hills(box.height() * 0.58, 10, 0.6, QColor(150, 62, 112));
    hills(box.height() * 0.68, 12, 2.1, QColor(104, 40, 92));

    // The pagoda: five roofs narrowing upwards on a slim body, topped by a spire.
    const double cx = box.left() + box.width() * 0.24, ground = box.top() + box.height() * 0.78;
    const QColor silhouette(52, 22, 56);
    for (int storey = 0; storey < 5; ++storey) {
        // Storeys are 17 apart because each is a roof 7 high on a body 10 high, so a body ends
        // exactly where the roof below begins. Changing one of these numbers opens gaps or
        // overlaps unless the others follow. The half width shrinks from 30 to 16.4 at the top.
        const double y = ground - 16 - storey * 17;
        const double half = 30 - storey * 3.4;
        QPainterPath roof;
        roof.moveTo(cx - half, y);
        roof.quadTo(cx - half * 0.55, y - 4, cx - half * 0.5, y - 7);
        roof.lineTo(cx + half * 0.5, y - 7);
        roof.quadTo(cx + half * 0.55, y - 4, cx + half, y);
        roof.closeSubpath();
        p.fillPath(roof, silhouette);
        p.fillRect(QRectF(cx - half * 0.42, y, half * 0.84, 10), silhouette);
    }
    // The top roof peaks at ground - 91. The spire runs from ground - 114 to ground - 90, so it
    // overlaps the roof by one point and no seam shows.
    p.fillRect(QRectF(cx - 1.2, ground - 16 - 4 * 17 - 30, 2.4, 24), silhouette);
    hills(box.height() * 0.8, 8, 4.0, QColor(62, 26, 66));

    // The first stars of the evening.
    const QList<QPointF> places{{0.55, 0.14}, {0.84, 0.27}, {0.42, 0.32}, {0.92, 0.1}, {0.7, 0.07}};
    for (const QPointF &at : places) {
        const QPointF centre(box.left() + at.x() * box.width(), box.top() + at.y() * box.height());
        QPainterPath star;
        for (int point = 0; point < 10; ++point) {
            // Ten corners, 36° apart, alternate between the outer and inner radius. Subtracting a
            // quarter turn points the first one straight up, as y grows downwards.
            const double angle = point * std::numbers::pi / 5 - std::numbers::pi / 2;
            const double radius = point % 2 == 0 ? 4.5 : 1.9;
            const QPointF corner(centre.x() + radius * std::cos(angle),
                                 centre.y() + radius * std::sin(angle));
            // A new path starts at the origin, so a line to the first corner would drag a spike in
            // from there.
            if (point == 0)
                star.moveTo(corner);
            else
                star.lineTo(corner);
        }
        star.closeSubpath();
        p.fillPath(star, QColor(255, 244, 220, 210));
    }
}

void heroCard(QPainter &p) {
    const QRectF box(margin, 216, pointWidth - 2 * margin, 236);
    // Drawn before the clip is set, because the shadow lies mostly outside the card and would be
    // cut away.
    shadow(p, box, 26);
    p.save();
    p.setClipPath(rounded(box, 26));
    heroScenery(p, box);
    // Above its start the veil stays transparent, so only the lowest 110 points darken. The
    // title's box begins 86 above the bottom, where the alpha is already about 41 of 255, which
    // helps white text stand out.
    QLinearGradient veil(box.left(), box.bottom() - 110, box.left(), box.bottom());
    veil.setColorAt(0, QColor(20, 8, 24, 0));
    veil.setColorAt(1, QColor(20, 8, 24, 190));
    p.fillRect(box, veil);
    // Drops the clip, and with it the pen and brush changes made since the save.
    p.restore();

    const QRectF tag(box.left() + 18, box.top() + 18, 52, 26);
    p.fillPath(rounded(tag, 13), QColor(255, 255, 255, 220));
    text(p, tag, QStringLiteral("特集"), font(13, true), accent, Qt::AlignCenter);

    const QRectF heart(box.right() - 18 - 36, box.top() + 14, 36, 36);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(heart);
    QPainterPath shape;
    const QPointF c = heart.center() + QPointF(0, 1);
    // Starts at the bottom tip, 7 below c, climbs the left lobe to the notch 5 above it, then
    // returns through mirrored control points.
    shape.moveTo(c.x(), c.y() + 7);
    shape.cubicTo(c.x() - 14, c.y() - 3, c.x() - 6, c.y() - 13, c.x(), c.y() - 5);
    shape.cubicTo(c.x() + 6, c.y() - 13, c.x() + 14, c.y() - 3, c.x(), c.y() + 7);
    p.fillPath(shape, Qt::white);

    text(p, QRectF(box.left() + 20, box.bottom() - 86, 320, 38), QStringLiteral("京都・紅葉めぐり"),
         font(27, true), Qt::white);
    text(p, QRectF(box.left() + 20, box.bottom() - 48, 320, 24),
         QStringLiteral("3泊4日 · 11月22日出発 · 残り4席"), font(14), QColor(255, 255, 255, 225));
}

void chips(QPainter &p) {
    const QStringList names{QStringLiteral("すべて"), QStringLiteral("温泉"), QStringLiteral("絶景"),
                            QStringLiteral("グルメ"), QStringLiteral("歴史")};
    double x = margin;
    const QFont f = font(14, true);
    const QFontMetricsF metrics(f);
    for (int i = 0; i < names.size(); ++i) {
        // Measured with the same font that draws the label, so the 32 extra leaves 16 on either
        // side. A different font in either place would upset the padding.
        const QRectF chip(x, 470, metrics.horizontalAdvance(names[i]) + 32, 36);
        const bool selected = i == 0;
        if (!selected) {
            p.setPen(QPen(QColor(222, 216, 210), 1));
            p.setBrush(card);
            // A stroke is centred on its path, so moving in by half the pen's width keeps the
            // border inside the chip and its outer size equal to the filled, selected one.
            p.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        } else {
            p.fillPath(rounded(chip, 18), ink);
        }
        text(p, chip, names[i], f, selected ? Qt::white : ink, Qt::AlignCenter);
        x = chip.right() + 8;
    }
}

// Rating and price are held as finished display text and are never calculated with. The two
// colours are the ends of the thumbnail's gradient.
struct Plan {
    QString title;
    QString place;
    QString rating;
    QString price;
    QColor top;
    QColor bottom;
};

// A little picture for each plan: a sun or moon over a horizon in the plan's colours.
void thumbnail(QPainter &p, const QRectF &box, const Plan &plan, int index) {
    p.save();
    p.setClipPath(rounded(box, 14));
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, plan.top);
    fill.setColorAt(1, plan.bottom);
    p.fillRect(box, fill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    // The index moves the disc across, from 0.3 of the width for the first plan to 0.75 for the
    // fourth. In a 64 point box that last centre is at 48, so the radius of 9 still fits.
    p.drawEllipse(QPointF(box.left() + box.width() * (0.3 + 0.15 * index), box.top() + box.height() * 0.36),
                  9, 9);
    QPainterPath land(QPointF(box.left(), box.bottom()));
    // The index also changes the wave's length and phase, giving each plan its own horizon. The
    // land is translucent black, so it takes on a darker shade of the plan's gradient.
    for (double x = 0; x <= box.width(); x += 3)
        land.lineTo(box.left() + x,
                    box.top() + box.height() * 0.66 + 5 * std::sin(x / box.width() * (3 + index) + index));
    land.lineTo(box.right(), box.bottom());
    land.closeSubpath();
    p.fillPath(land, QColor(0, 0, 0, 55));
    p.restore();
}

void planList(QPainter &p) {
    text(p, QRectF(margin, 524, 200, 30), QStringLiteral("人気のプラン"), font(20, true), ink);
    text(p, QRectF(pointWidth - margin - 120, 524, 120, 30), QStringLiteral("すべて見る"), font(14, true),
         accent, Qt::AlignRight | Qt::AlignVCenter);

    const QList<Plan> plans{
        {QStringLiteral("箱根 温泉と美術館の旅"), QStringLiteral("神奈川県 · 1泊2日"),
         QStringLiteral("4.8 (1,204)"), QStringLiteral("¥28,000〜"), QColor(120, 190, 170),
         QColor(40, 110, 120)},
        {QStringLiteral("沖縄 青い海のリゾート"), QStringLiteral("沖縄県 · 3泊4日"),
         QStringLiteral("4.9 (862)"), QStringLiteral("¥64,500〜"), QColor(110, 200, 240),
         QColor(20, 110, 190)},
        {QStringLiteral("富良野 ラベンダー畑"), QStringLiteral("北海道 · 2泊3日"),
         QStringLiteral("4.7 (530)"), QStringLiteral("¥52,800〜"), QColor(200, 170, 235),
         QColor(120, 90, 190)},
        {QStringLiteral("金沢 兼六園と市場めぐり"), QStringLiteral("石川県 · 1泊2日"),
         QStringLiteral("4.6 (418)"), QStringLiteral("¥31,200〜"), QColor(250, 200, 120),
         QColor(200, 110, 60)},
    };
    // Rows start at 566, 662, 758 and 854, with gaps of 12. The tab bar begins at 786, so it
    // covers most of the third row and all of the fourth, as in a list that scrolls on beneath it.
    double y = 566;
    for (int i = 0; i < plans.size(); ++i, y += 96) {
        const Plan &plan = plans[i];
        const QRectF row(margin, y, pointWidth - 2 * margin, 84);
        shadow(p, row, 20);
        p.fillPath(rounded(row, 20), card);
        thumbnail(p, QRectF(row.left() + 10, row.top() + 10, 64, 64), plan, i);
        // 10 of padding, 64 of picture and a gap of 14 make the 88.
        const double left = row.left() + 88;
        text(p, QRectF(left, row.top() + 12, 220, 24), plan.title, font(16, true), ink);
        text(p, QRectF(left, row.top() + 36, 200, 18), plan.place, font(12.5), muted);
        text(p, QRectF(left, row.top() + 56, 20, 18), QStringLiteral("★"), font(13), QColor(240, 170, 40));
        text(p, QRectF(left + 16, row.top() + 56, 120, 18), plan.rating, font(12.5), ink);
        text(p, QRectF(row.right() - 120, row.top() + 52, 106, 22), plan.price, font(16, true), accent,
             Qt::AlignRight | Qt::AlignVCenter);
    }
}

void tabIcon(QPainter &p, int index, const QPointF &c, const QColor &color) {
    p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Needed because chips() leaves a white brush on the painter, which would fill the outlines
    // below.
    p.setBrush(Qt::NoBrush);
    switch (index) {
    case 0: { // home
        QPainterPath house;
        house.moveTo(c + QPointF(-10, -1));
        house.lineTo(c + QPointF(0, -10));
        house.lineTo(c + QPointF(10, -1));
        // A second subpath: the walls start apart from the roof's end, so no line joins the two.
        house.moveTo(c + QPointF(-7, -3));
        house.lineTo(c + QPointF(-7, 10));
        house.lineTo(c + QPointF(7, 10));
        house.lineTo(c + QPointF(7, -3));
        p.drawPath(house);
        break;
    }
    case 1: // search
        p.drawEllipse(QRectF(c.x() - 9, c.y() - 9, 15, 15));
        p.drawLine(c + QPointF(4, 4), c + QPointF(10, 10));
        break;
    case 2: // bookings: a ticket
        p.drawRoundedRect(QRectF(c.x() - 11, c.y() - 7, 22, 15), 3, 3);
        p.drawLine(c + QPointF(3, -7), c + QPointF(3, 8));
        break;
    default: // profile
        p.drawEllipse(QRectF(c.x() - 5, c.y() - 10, 10, 10));
        // Half a turn from three o'clock draws only the upper half of the ellipse, as shoulders
        // under the head.
        p.drawArc(QRectF(c.x() - 10, c.y() + 2, 20, 18), 0, 180 * 16);
        break;
    }
}

void tabBar(QPainter &p) {
    const QRectF bar(0, pointHeight - 88, pointWidth, 88);
    // Slightly see-through, so the rows painted earlier show faintly. This is why the bar has to
    // come after planList().
    p.fillRect(bar, QColor(255, 255, 255, 242));
    p.fillRect(QRectF(0, bar.top(), pointWidth, 0.5), QColor(0, 0, 0, 40));
    const QStringList names{QStringLiteral("ホーム"), QStringLiteral("さがす"), QStringLiteral("予約"),
                            QStringLiteral("マイページ")};
    const double slot = pointWidth / names.size();
    for (int i = 0; i < names.size(); ++i) {
        const QColor color = i == 0 ? accent : muted;
        // With four names a slot is 100.5 wide, so the icons are centred at 50.25, 150.75, 251.25
        // and 351.75. Adding a name narrows the slots by itself, but tabIcon() gives any index
        // past 2 the profile picture.
        tabIcon(p, i, QPointF(slot * (i + 0.5), bar.top() + 22), color);
        text(p, QRectF(slot * i, bar.top() + 36, slot, 16), names[i], font(10.5, i == 0), color,
             Qt::AlignCenter);
    }
    p.fillPath(rounded(QRectF((pointWidth - 140) / 2, pointHeight - 13, 140, 5), 2.5), ink);
}

} // namespace

QImage SampleAppScreen::draw() {
    QImage image(int(pointWidth * pixelsPerPoint), int(pointHeight * pixelsPerPoint), QImage::Format_RGB32);
    // Labels the pixels as sRGB without converting them; the colours above are used as they are.
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(paper);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Must come before any drawing: the helpers work in points, and this maps 402 × 874 of them
    // onto 1206 × 2622 pixels.
    p.scale(pixelsPerPoint, pixelsPerPoint);
    // The helpers share one painter and leave pens, brushes and fonts behind, so each sets what it
    // needs. Later calls paint over earlier ones.
    statusBar(p);
    header(p);
    searchField(p);
    heroCard(p);
    chips(p);
    planList(p);
    tabBar(p);
    return image;
}
