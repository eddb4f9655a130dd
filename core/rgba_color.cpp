// SPDX-License-Identifier: MIT
#include "rgba_color.h"

#include "error.h"

#include <algorithm>

namespace {

// Turns a colour into a JSON object of four numbers and back, and into a QColor for painting.
// Reading makes one checked lookup per component and throws at the first bad one. Limits apply
// only when painting, so a component of 1.5 survives a round trip but is painted as 1.
double number(const QJsonObject &object, const QString &key) {
    const QJsonValue value = object.value(key);
    // Tested before the type, since an undefined value is not a double either and would get the
    // wrong message.
    if (value.isUndefined())
        throw JsonError(QStringLiteral("色にキー \"%1\" がありません").arg(key));
    if (!value.isDouble())
        throw JsonError(QStringLiteral("色の \"%1\" が数値ではありません").arg(key));
    return value.toDouble();
}

} // namespace

QColor RGBAColor::color() const {
    // Painting clamps to the sRGB range; QColor would otherwise switch to extended RGB, or refuse
    // an alpha outside 0...1.
    const auto unit = [](double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(r), unit(g), unit(b), unit(a));
}

QJsonObject RGBAColor::toJson() const {
    return {{QStringLiteral("r"), r},
            {QStringLiteral("g"), g},
            {QStringLiteral("b"), b},
            {QStringLiteral("a"), a}};
}

RGBAColor RGBAColor::fromJson(const QJsonValue &json) {
    if (!json.isObject())
        throw JsonError(QStringLiteral("色がオブジェクトではありません"));
    const QJsonObject object = json.toObject();
    RGBAColor color;
    color.r = number(object, QStringLiteral("r"));
    color.g = number(object, QStringLiteral("g"));
    color.b = number(object, QStringLiteral("b"));
    color.a = number(object, QStringLiteral("a"));
    return color;
}
