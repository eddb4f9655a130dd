// SPDX-License-Identifier: MIT
#include "preset_store.h"

#include "error.h"
#include "file_system.h"
#include "json_writer.h"
#include "text.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {

// The entries that read, and whether anything in the file could not be read.
struct Contents {
    QList<Preset> presets;
    bool damaged = false;
};

Contents decode(const QByteArray &bytes) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        return {{}, true};
    Contents contents;
    for (const QJsonValue &value : document.array()) {
        try {
            contents.presets.append(Preset::fromJson(value));
        } catch (const JsonError &) {
            // One damaged entry hides only itself.
            contents.damaged = true;
        }
    }
    return contents;
}

// A missing file holds nothing; so does anything that is not a regular file, which is never
// opened (a pipe would block) and which the atomic write refuses to replace.
Contents read(const QString &path) {
    if (!FileSystem::isRegularFile(path))
        return {};
    try {
        return decode(FileSystem::readFile(path));
    } catch (const FileError &) {
        return {{}, true};
    }
}

QByteArray encode(const QList<Preset> &presets) {
    QJsonArray array;
    for (const Preset &preset : presets)
        array.append(preset.toJson());
    return JsonWriter::write(array);
}

// A copy as presets-unreadable.json, or the first of presets-unreadable-2.json, -3, … that is
// free; an earlier kept file is never replaced. A copy rather than a move, so that the file stays in
// place should the write that follows fail.
QString keepAside(const QString &path) {
    const QFileInfo info(path);
    const QString stem = info.dir().filePath(info.completeBaseName() + QStringLiteral("-unreadable"));
    QString kept = stem + QStringLiteral(".json");
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
        kept = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".json");
    try {
        FileSystem::copyFile(path, kept);
    } catch (const FileError &error) {
        throw FileError(QStringLiteral("読み込めないプリセットのファイルを残せないため保存しません（") +
                        error.description() + QStringLiteral("）"));
    }
    return kept;
}

template <typename Change> PresetStore::Saved changed(const PresetStore &store, Change change) {
    QList<Preset> presets = store.load();
    change(presets);
    const std::optional<QString> keptAside = store.save(presets);
    return {presets, keptAside};
}

} // namespace

PresetStore::PresetStore(const QString &directory)
    : fileURL(QDir(directory).filePath(QStringLiteral("presets.json"))) {}

QList<Preset> PresetStore::load() const {
    return read(fileURL).presets;
}

PresetStore::Saved PresetStore::upsert(const Preset &preset) const {
    return changed(*this, [&](QList<Preset> &presets) {
        const auto found = std::find_if(presets.begin(), presets.end(), [&](const Preset &existing) {
            return Text::equal(existing.name, preset.name);
        });
        if (found != presets.end())
            *found = preset;
        else
            presets.append(preset);
    });
}

PresetStore::Saved PresetStore::remove(const QString &name) const {
    return changed(*this, [&](QList<Preset> &presets) {
        presets.removeIf([&](const Preset &preset) { return Text::equal(preset.name, name); });
    });
}

std::optional<QString> PresetStore::save(const QList<Preset> &presets) const {
    FileSystem::makeFolder(QFileInfo(fileURL).absolutePath());
    // Encoded before anything moves, so a preset that cannot be written changes nothing.
    const QByteArray bytes = encode(presets);
    std::optional<QString> keptAside;
    if (read(fileURL).damaged)
        keptAside = keepAside(fileURL);
    FileSystem::writeAtomically(fileURL, bytes);
    return keptAside;
}
