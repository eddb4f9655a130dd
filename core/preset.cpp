// SPDX-License-Identifier: MIT
#include "preset.h"

#include "error.h"

namespace {

// Turns a preset into a JSON object and back, with one set of keys serving both directions so that
// they agree. Reading checks the shape first and throws JsonError at the first mismatch, so no
// half-filled preset gets out.
const QString bezelFileKey = QStringLiteral("bezelFile");
const QString nameKey = QStringLiteral("name");
const QString settingsKey = QStringLiteral("settings");

} // namespace

QJsonObject Preset::toJson() const {
    QJsonObject json{{nameKey, name}, {settingsKey, settings.toJson()}};
    // An unset file leaves the key out; fromJson takes a missing key and a null alike as unset.
    if (bezelFile)
        json.insert(bezelFileKey, *bezelFile);
    return json;
}

Preset Preset::fromJson(const QJsonValue &json) {
    if (!json.isObject())
        throw JsonError(QStringLiteral("プリセットがオブジェクトではありません"));
    const QJsonObject object = json.toObject();
    const QJsonValue name = object.value(nameKey);
    if (!name.isString())
        throw JsonError(QStringLiteral("プリセットの \"name\" が文字列ではありません"));
    const QJsonValue bezelFile = object.value(bezelFileKey);
    if (!bezelFile.isUndefined() && !bezelFile.isNull() && !bezelFile.isString())
        throw JsonError(QStringLiteral("プリセットの \"bezelFile\" が文字列ではありません"));
    // Only absence is caught here: a null settings value passes and goes on to
    // ComposeSettings::fromJson.
    if (!object.contains(settingsKey))
        throw JsonError(QStringLiteral("プリセットに \"settings\" がありません"));
    Preset preset;
    preset.name = name.toString();
    if (bezelFile.isString())
        preset.bezelFile = bezelFile.toString();
    preset.settings = ComposeSettings::fromJson(object.value(settingsKey));
    return preset;
}
