// SPDX-License-Identifier: MIT
#include "compose_settings.h"

#include "error.h"

#include <QStringList>

namespace {

// Converts composition settings to JSON and back, with the background nested as one case key
// around that case's own object. Writing visits the variant; reading checks the outer object,
// picks the case key, then reads the inner object. Both directions share these keys, so changing
// one makes JSON written earlier unreadable. Any wrong shape found here throws JsonError; no
// default is filled in.
const QString solidKey = QStringLiteral("solid");
const QString gradientKey = QStringLiteral("gradient");
const QString transparentKey = QStringLiteral("transparent");
const QString colorKey = QStringLiteral("_0");
const QString startKey = QStringLiteral("start");
const QString endKey = QStringLiteral("end");
const QString angleKey = QStringLiteral("angleDegrees");
const QString backgroundKey = QStringLiteral("background");

// Merges the lambdas' call operators into one overload set, so std::visit picks by alternative. An
// alternative that no lambda accepts fails to compile.
template <class... Cases> struct Overloaded : Cases... { using Cases::operator()...; };
// Spelled out for compilers without class template argument deduction for aggregates (clang 14).
template <class... Cases> Overloaded(Cases...) -> Overloaded<Cases...>;

QJsonObject readObject(const QJsonValue &json, const QString &what) {
    if (!json.isObject())
        throw JsonError(QStringLiteral("%1がオブジェクトではありません").arg(what));
    return json.toObject();
}

// Only an absent key throws here: a JSON null is a value, not undefined, and goes on to the
// caller's own type check.
QJsonValue member(const QJsonObject &object, const QString &key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        throw JsonError(QStringLiteral("キー \"%1\" がありません").arg(key));
    return value;
}

// The one case key present; other members are ignored.
QString caseKey(const QJsonObject &json) {
    QStringList found;
    for (const QString &key : {solidKey, gradientKey, transparentKey})
        if (json.contains(key))
            found.append(key);
    // Both none and several are refused: {} finds 0 keys, and an object with "solid" and
    // "gradient" finds 2.
    if (found.size() != 1)
        throw JsonError(QStringLiteral("Invalid number of keys found, expected one."));
    return found.first();
}

BackgroundStyle::Gradient readGradient(const QJsonObject &json) {
    BackgroundStyle::Gradient gradient;
    gradient.start = RGBAColor::fromJson(member(json, startKey));
    gradient.end = RGBAColor::fromJson(member(json, endKey));
    const QJsonValue angle = member(json, angleKey);
    if (!angle.isDouble())
        throw JsonError(QStringLiteral("\"%1\" が数値ではありません").arg(angleKey));
    gradient.angleDegrees = angle.toDouble();
    return gradient;
}

} // namespace

QJsonObject BackgroundStyle::toJson() const {
    return std::visit(Overloaded{
                          [](const Solid &solid) {
                              return QJsonObject{{solidKey, QJsonObject{{colorKey, solid.color.toJson()}}}};
                          },
                          [](const Gradient &gradient) {
                              return QJsonObject{
                                  {gradientKey, QJsonObject{{startKey, gradient.start.toJson()},
                                                            {endKey, gradient.end.toJson()},
                                                            {angleKey, gradient.angleDegrees}}}};
                          },
                          [](const Transparent &) {
                              // The empty object is needed: fromJson requires an object under
                              // every case key, so null would be refused.
                              return QJsonObject{{transparentKey, QJsonObject{}}};
                          },
                      },
                      value);
}

BackgroundStyle BackgroundStyle::fromJson(const QJsonValue &json) {
    const QJsonObject outer = readObject(json, QStringLiteral("背景"));
    const QString key = caseKey(outer);
    const QJsonObject inner = readObject(outer.value(key), QStringLiteral("背景 \"%1\" の中身").arg(key));
    if (key == solidKey)
        return solid(RGBAColor::fromJson(member(inner, colorKey)));
    if (key == gradientKey)
        return {readGradient(inner)};
    // caseKey returns one of three keys, and two are handled above.
    return transparent();
}

QJsonObject ComposeSettings::toJson() const {
    return {{backgroundKey, background.toJson()}};
}

ComposeSettings ComposeSettings::fromJson(const QJsonValue &json) {
    const QJsonObject settings = readObject(json, QStringLiteral("設定"));
    return {BackgroundStyle::fromJson(member(settings, backgroundKey))};
}
