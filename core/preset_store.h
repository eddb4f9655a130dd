// SPDX-License-Identifier: MIT
#pragma once

#include "preset.h"

#include <QList>

// The presets file "presets.json"; re-read on every operation, written atomically.
struct PresetStore {
    // A plain file path; the name keeps the design's vocabulary.
    QString fileURL;

    explicit PresetStore(const QString &directory);

    // Never fails: a missing or damaged file reads as no presets.
    QList<Preset> load() const;
    // Replace by name in place, or append. Throws on a failed write.
    QList<Preset> upsert(const Preset &preset) const;
    // Remove every preset of that name ("delete" is a C++ keyword). Throws on a failed write.
    QList<Preset> remove(const QString &name) const;
    void save(const QList<Preset> &presets) const;
};
