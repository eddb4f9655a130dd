// SPDX-License-Identifier: MIT
#include "bezel.h"

#include "bezel_naming.h"
#include "error.h"
#include "file_system.h"
#include "json_writer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace {

// Every complaint about a record's contents leaves through here as a JsonError. It never returns,
// so callers may use the value they have just checked without another branch.
[[noreturn]] void fail(const QString &reason) {
    throw JsonError(QStringLiteral("ベゼル情報を読めません: ") + reason);
}

// The members of one JSON object, read with the sidecar's rules: null counts as absent,
// unknown members are ignored, and a present member of the wrong type is an error.
class Members {
public:
    Members(QJsonObject object, QString path) : object_(std::move(object)), path_(std::move(path)) {}

    // Folds a missing member and an explicit null into one case, which the other readers build on.
    std::optional<QJsonValue> optional(const QString &key) const {
        const QJsonValue value = object_.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return value;
    }

    QJsonValue required(const QString &key) const {
        const std::optional<QJsonValue> value = optional(key);
        if (!value)
            fail(QStringLiteral("「%1」がありません").arg(name(key)));
        return *value;
    }

    double number(const QString &key) const { return toNumber(key, required(key)); }

    qint64 integer(const QString &key) const {
        const QJsonValue value = required(key);
        // Two different fallbacks agree only when the value is a whole number that fits.
        const qint64 integer = value.toInteger(0);
        // For 2.5 the two calls give 0 and 1, so it is refused; 1179 comes back as itself both
        // times.
        if (!value.isDouble() || integer != value.toInteger(1))
            fail(QStringLiteral("「%1」が整数ではありません").arg(name(key)));
        return integer;
    }

    QString string(const QString &key) const { return toString(key, required(key)); }

    // Only absence is forgiven: a member that is there but is not a string still fails.
    std::optional<QString> optionalString(const QString &key) const {
        const std::optional<QJsonValue> value = optional(key);
        if (!value)
            return std::nullopt;
        return toString(key, *value);
    }

    Members object(const QString &key) const { return toObject(key, required(key)); }

    std::optional<Members> optionalObject(const QString &key) const {
        const std::optional<QJsonValue> value = optional(key);
        if (!value)
            return std::nullopt;
        return toObject(key, *value);
    }

private:
    // The dotted place of a member from the root, for error messages, such as
    // aperture.cornerRadii.topLeft. The root's own path is empty and adds no dot.
    QString name(const QString &key) const { return path_.isEmpty() ? key : path_ + u'.' + key; }

    void requireType(const QString &key, const QJsonValue &value, QJsonValue::Type type) const {
        if (value.type() != type)
            fail(QStringLiteral("「%1」の型が違います").arg(name(key)));
    }

    double toNumber(const QString &key, const QJsonValue &value) const {
        // Qt reports whole numbers as Double too, so 44 and 44.5 both pass.
        requireType(key, value, QJsonValue::Double);
        return value.toDouble();
    }

    QString toString(const QString &key, const QJsonValue &value) const {
        requireType(key, value, QJsonValue::String);
        return value.toString();
    }

    Members toObject(const QString &key, const QJsonValue &value) const {
        requireType(key, value, QJsonValue::Object);
        // The nested reader takes the longer path along, so its errors name the full place.
        return Members(value.toObject(), name(key));
    }

    QJsonObject object_;
    QString path_;
};

CornerRadii readRadii(const Members &members) {
    return {members.number(QStringLiteral("topLeft")), members.number(QStringLiteral("topRight")),
            members.number(QStringLiteral("bottomRight")), members.number(QStringLiteral("bottomLeft"))};
}

Aperture readAperture(const Members &members) {
    Aperture aperture{members.number(QStringLiteral("x")),
                      members.number(QStringLiteral("y")),
                      members.number(QStringLiteral("width")),
                      members.number(QStringLiteral("height")),
                      members.number(QStringLiteral("cornerRadius")),
                      std::nullopt};
    // The separate radii may be left out, but once the object is there all four are required. The
    // single cornerRadius is required either way.
    if (const std::optional<Members> radii = members.optionalObject(QStringLiteral("cornerRadii")))
        aperture.cornerRadii = readRadii(*radii);
    return aperture;
}

std::optional<BezelOrientation> readOrientation(const Members &members) {
    const std::optional<QString> raw = members.optionalString(QStringLiteral("orientation"));
    if (!raw)
        return std::nullopt;
    // An unknown word is an error and is not treated as absent; otherwise the orientation would
    // quietly be guessed from the aperture.
    const std::optional<BezelOrientation> orientation = BezelOrientation::fromRawValue(*raw);
    if (!orientation)
        fail(QStringLiteral("向き「%1」は portrait か landscape でなければなりません").arg(*raw));
    return orientation;
}

// The keys must stay the same as those in readRadii, or a written record could not be read back.
QJsonObject toJson(const CornerRadii &radii) {
    return {{QStringLiteral("topLeft"), radii.topLeft},
            {QStringLiteral("topRight"), radii.topRight},
            {QStringLiteral("bottomRight"), radii.bottomRight},
            {QStringLiteral("bottomLeft"), radii.bottomLeft}};
}

QJsonObject toJson(const Aperture &aperture) {
    QJsonObject object{{QStringLiteral("x"), aperture.x},
                       {QStringLiteral("y"), aperture.y},
                       {QStringLiteral("width"), aperture.width},
                       {QStringLiteral("height"), aperture.height},
                       {QStringLiteral("cornerRadius"), aperture.cornerRadius}};
    if (aperture.cornerRadii)
        object.insert(QStringLiteral("cornerRadii"), toJson(*aperture.cornerRadii));
    return object;
}

// An absent value leaves its key out instead of writing null.
void insertIfPresent(QJsonObject &object, const QString &key, const std::optional<QString> &value) {
    if (value)
        object.insert(key, *value);
}

} // namespace

CornerRadii CornerRadii::uniform(double radius) {
    return {radius, radius, radius, radius};
}

double CornerRadii::average() const {
    return (topLeft + topRight + bottomRight + bottomLeft) * 0.25;
}

// Compares exactly, with no allowance for rounding.
bool CornerRadii::isUniform() const {
    return topLeft == topRight && topRight == bottomRight && bottomRight == bottomLeft;
}

// Each corner takes the radius of the one that turns into its place: {1, 2, 3, 4}, listed
// clockwise from the top left, becomes {4, 1, 2, 3}. The counter-clockwise turn gives {2, 3, 4,
// 1}, and each undoes the other.
CornerRadii CornerRadii::rotatedClockwise() const {
    return {bottomLeft, topLeft, topRight, bottomRight};
}

CornerRadii CornerRadii::rotatedCounterClockwise() const {
    return {topRight, bottomRight, bottomLeft, topLeft};
}

// Shrinks all radii by one common factor until the two on every edge fit its length, which keeps
// their proportions. With 80 at each corner of a 100 x 200 window, the top needs 160, so the
// factor is 100 / 160 = 0.625 and each radius becomes 50. Radii that fit already are left alone.
CornerRadii CornerRadii::fitted(double width, double height) const {
    double scale = 1;
    const std::pair<double, double> edges[] = {{topLeft + topRight, width},
                                               {bottomRight + bottomLeft, width},
                                               {topLeft + bottomLeft, height},
                                               {topRight + bottomRight, height}};
    for (const auto &[sum, length] : edges)
        if (sum > length && sum > 0)
            scale = std::min(scale, length / sum);
    // Negative lengths or radii and NaN products mean no rounding rather than a broken outline.
    const auto scaled = [scale](double radius) {
        // An infinite radius brings the factor down to 0, and infinity times 0 is NaN, which the
        // next line turns into 0.
        const double product = radius * scale;
        return std::isnan(product) || product < 0 ? 0.0 : product;
    };
    return {scaled(topLeft), scaled(topRight), scaled(bottomRight), scaled(bottomLeft)};
}

CornerRadii Aperture::radii() const {
    // The separate radii win over the single one whenever they are present.
    return cornerRadii.value_or(CornerRadii::uniform(cornerRadius));
}

QPainterPath Aperture::clipPath() const {
    // A negative width or height is turned into the same area with positive sides, so the walk
    // below keeps its direction.
    const QRectF r = QRectF(x, y, width, height).normalized();
    const CornerRadii fit = radii().fitted(r.width(), r.height());
    const double minX = r.left(), minY = r.top(), maxX = r.right(), maxY = r.bottom();
    // The walk runs counter-clockwise on screen from the bottom edge, the way QPainterPath counts
    // angles, so every corner is a +90° sweep.
    const auto corner = [](QPainterPath &path, double centreX, double centreY, double radius, double start) {
        // Angles start at three o'clock, so 270 begins at the bottom of the circle. A radius of 0
        // leaves the two lines meeting in the corner point itself.
        path.arcTo(QRectF(centreX - radius, centreY - radius, 2 * radius, 2 * radius), start, 90);
    };
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // For a 100 x 200 window at the origin with radii of 10, the walk starts at (10, 200), runs to
    // (90, 200), rounds the corner about (90, 190) to (100, 190) and goes on up the right side.
    path.moveTo(minX + fit.bottomLeft, maxY);
    path.lineTo(maxX - fit.bottomRight, maxY);
    corner(path, maxX - fit.bottomRight, maxY - fit.bottomRight, fit.bottomRight, 270);
    path.lineTo(maxX, minY + fit.topRight);
    corner(path, maxX - fit.topRight, minY + fit.topRight, fit.topRight, 0);
    path.lineTo(minX + fit.topLeft, minY);
    corner(path, minX + fit.topLeft, minY + fit.topLeft, fit.topLeft, 90);
    path.lineTo(minX, maxY - fit.bottomLeft);
    corner(path, minX + fit.bottomLeft, maxY - fit.bottomLeft, fit.bottomLeft, 180);
    path.closeSubpath();
    return path;
}

Bezel Bezel::make(const QString &name, const QString &bezelFile, QSize imageSize, const Aperture &aperture,
                  const BezelMeta &meta) {
    // Filled by position, as in decode: colour and variant are both optional strings, so swapping
    // them would still compile.
    return {name,       bezelFile,        imageSize.width(), imageSize.height(), aperture,
            meta.model, meta.orientation, meta.color,        meta.variant};
}

QString Bezel::modelName() const {
    // A record without a model goes by its name, and either passes through officialName.
    return BezelNaming::officialName(model.value_or(name));
}

BezelOrientation Bezel::effectiveOrientation() const {
    if (orientation)
        return *orientation;
    // A record that does not state its orientation is judged by its window; a square one counts as
    // portrait.
    return aperture.width > aperture.height ? BezelOrientation::landscape : BezelOrientation::portrait;
}

Bezel Bezel::turned(BezelOrientation to) const {
    // Already the right way round: returned untouched, so an orientation that was absent stays
    // absent.
    if (effectiveOrientation() == to)
        return *this;
    const auto W = static_cast<double>(imageWidth);
    const auto H = static_cast<double>(imageHeight);
    const Aperture &a = aperture;
    // The copy keeps bezelFile, which still names the unturned image. Whoever draws it must turn
    // the picture by quarterTurns, asked of the original bezel, since the turned one answers 0.
    Bezel result = *this;
    result.imageWidth = imageHeight;
    result.imageHeight = imageWidth;
    result.aperture.width = a.height;
    result.aperture.height = a.width;
    // Stated outright, because a square window would otherwise count as portrait again after a
    // turn to landscape.
    result.orientation = to;
    if (to == BezelOrientation::landscape) {
        // The image turns a quarter counter-clockwise.
        result.aperture.x = a.y;
        // The old right margin becomes the top one. In a 100 x 200 image, a window at (10, 30) of
        // 70 x 150 moves to (30, 20) and measures 150 x 70, in an image of 200 x 100.
        result.aperture.y = W - (a.x + a.width);
        if (a.cornerRadii)
            result.aperture.cornerRadii = a.cornerRadii->rotatedCounterClockwise();
    } else {
        // The way back, a quarter clockwise: the bottom margin becomes the left one. The window at
        // (30, 20) above returns to x = 100 - (20 + 70) = 10 and y = 30.
        result.aperture.x = H - (a.y + a.height);
        result.aperture.y = a.x;
        if (a.cornerRadii)
            result.aperture.cornerRadii = a.cornerRadii->rotatedClockwise();
    }
    return result;
}

int Bezel::quarterTurns(BezelOrientation to) const {
    if (effectiveOrientation() == to)
        return 0;
    // Counted clockwise: three turns equal the single counter-clockwise one that turned() assumes
    // for landscape. The two must agree, or the window would miss the screen in the picture.
    return to == BezelOrientation::landscape ? 3 : 1;
}

Bezel Bezel::decode(const QByteArray &json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fail(QStringLiteral("JSON として読めません（%1 バイト目）").arg(error.offset));
    // A bare array parses as valid JSON but has no members to read.
    if (!document.isObject())
        fail(QStringLiteral("JSON オブジェクトではありません"));
    const Members members(document.object(), QString());
    // The braces are evaluated from left to right, so a record with several faults reports the
    // first in this order.
    return {members.string(QStringLiteral("name")),
            members.string(QStringLiteral("bezelFile")),
            members.integer(QStringLiteral("imageWidth")),
            members.integer(QStringLiteral("imageHeight")),
            readAperture(members.object(QStringLiteral("aperture"))),
            members.optionalString(QStringLiteral("model")),
            readOrientation(members),
            members.optionalString(QStringLiteral("color")),
            members.optionalString(QStringLiteral("variant"))};
}

// Writes only what a Bezel holds: unknown members that decode passed over are lost when a record
// is read and written again.
QByteArray Bezel::encoded() const {
    QJsonObject object{{QStringLiteral("name"), name},
                       {QStringLiteral("bezelFile"), bezelFile},
                       {QStringLiteral("imageWidth"), imageWidth},
                       {QStringLiteral("imageHeight"), imageHeight},
                       {QStringLiteral("aperture"), toJson(aperture)}};
    insertIfPresent(object, QStringLiteral("model"), model);
    if (orientation)
        object.insert(QStringLiteral("orientation"), orientation->rawValue());
    insertIfPresent(object, QStringLiteral("color"), color);
    insertIfPresent(object, QStringLiteral("variant"), variant);
    return JsonWriter::write(object);
}

Bezel Bezel::load(const QString &path) {
    return decode(FileSystem::readFile(path));
}

void Bezel::write(const QString &path) const {
    // The bytes are complete before the file system is asked to write anything.
    FileSystem::writeAtomically(path, encoded());
}
