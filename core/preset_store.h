// SPDX-License-Identifier: MIT
#pragma once

#include "preset.h"

#include <QList>
#include <optional>

// The presets file "presets.json"; re-read on every operation, written atomically. A file that
// does not read completely is never overwritten: a save first moves it aside under a new name.
struct PresetStore {
    // The presets now in the file, and where the file they replaced was kept when it held
    // something that could not be read.
    struct Saved {
        QList<Preset> presets;
        std::optional<QString> keptAside;

        friend bool operator==(const Saved &, const Saved &) = default;
    };

    // A plain file path; the name keeps the design's vocabulary.
    QString fileURL;

    explicit PresetStore(const QString &directory);

    // Never fails: the entries that read, in file order; none when the file is missing or damaged.
    QList<Preset> load() const;
    // Replace by name in place, or append. Throws on a failed write.
    Saved upsert(const Preset &preset) const;
    // Remove every preset of that name ("delete" is a C++ keyword). Throws on a failed write.
    Saved remove(const QString &name) const;
    // Returns where a damaged file was kept, if there was one.
    std::optional<QString> save(const QList<Preset> &presets) const;
};
