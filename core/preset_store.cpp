// SPDX-License-Identifier: MIT
#include "preset_store.h"

#include "error.h"
#include "file_system.h"
#include "json_writer.h"
#include "text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {

QList<Preset> decode(const QByteArray &bytes) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        return {};
    QList<Preset> presets;
    for (const QJsonValue &value : document.array())
        presets.append(Preset::fromJson(value));
    return presets;
}

QByteArray encode(const QList<Preset> &presets) {
    QJsonArray array;
    for (const Preset &preset : presets)
        array.append(preset.toJson());
    return JsonWriter::write(array);
}

} // namespace

PresetStore::PresetStore(const QString &directory)
    : fileURL(QDir(directory).filePath(QStringLiteral("presets.json"))) {}

QList<Preset> PresetStore::load() const {
    QFile file(fileURL);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    try {
        return decode(file.readAll());
    } catch (const JsonError &) {
        return {};
    }
}

QList<Preset> PresetStore::upsert(const Preset &preset) const {
    QList<Preset> presets = load();
    const auto found = std::find_if(presets.begin(), presets.end(), [&](const Preset &existing) {
        return Text::equal(existing.name, preset.name);
    });
    if (found != presets.end())
        *found = preset;
    else
        presets.append(preset);
    save(presets);
    return presets;
}

QList<Preset> PresetStore::remove(const QString &name) const {
    QList<Preset> presets = load();
    presets.removeIf([&](const Preset &preset) { return Text::equal(preset.name, name); });
    save(presets);
    return presets;
}

void PresetStore::save(const QList<Preset> &presets) const {
    FileSystem::makeFolder(QFileInfo(fileURL).absolutePath());
    FileSystem::writeAtomically(fileURL, encode(presets));
}
