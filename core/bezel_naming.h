// SPDX-License-Identifier: MIT
#pragma once

#include "bezel_orientation.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// What a bezel's file and folder names say about it.
struct BezelMeta {
    std::optional<QString> model;
    std::optional<QString> color;
    std::optional<BezelOrientation> orientation;
    std::optional<QString> variant;

    friend bool operator==(const BezelMeta &, const BezelMeta &) = default;
};

// Reading model, colour, orientation and variant from names; pure functions of their arguments.
namespace BezelNaming {

// Trimmed, with any run of leading "bezel" words followed by "-", "_" or spaces removed.
QString officialName(const QString &name);

// "Inner Open", "Outer Closed", "Outer Open".
const QStringList &knownVariants();
// The Japanese label of a known variant (exact comparison); any other text unchanged.
QString variantLabel(const QString &variant);

// Lower-case folder names that say nothing about the model.
const QSet<QString> &genericFolderNames();
bool isGenericFolder(const QString &name);

// fileName is a last path component, usually with its extension.
BezelMeta parse(const QString &fileName, const std::optional<QString> &folderName = std::nullopt);

} // namespace BezelNaming
