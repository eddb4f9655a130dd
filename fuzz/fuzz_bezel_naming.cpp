// SPDX-License-Identifier: MIT
// Model, colour, orientation and variant read from names: the input is a file name, optionally
// followed by a NUL and a folder name.
#include "bezel_library.h"
#include "bezel_naming.h"
#include "device_category.h"
#include "fuzz_support.h"
#include "text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QList<QByteArray> pieces = Fuzz::pieces(data, size);
    const QString fileName = QString::fromUtf8(pieces.at(0));
    const std::optional<QString> folderName =
        pieces.size() > 1 ? std::optional(QString::fromUtf8(pieces.at(1))) : std::nullopt;

    const BezelMeta meta = BezelNaming::parse(fileName, folderName);
    for (const std::optional<QString> &part : {meta.model, meta.color, meta.variant})
        if (part && part->isEmpty())
            Fuzz::broken("a name part that is read is not empty");
    if (meta.variant && !BezelNaming::knownVariants().contains(*meta.variant))
        Fuzz::broken("a variant read from a name is a known one");
    // Trimming a tab after a removed "bezel-" can bring another one to the front, which the rule
    // leaves; without tabs a second pass finds nothing to remove.
    const QString official = BezelNaming::officialName(fileName);
    if (!fileName.contains(u'\t') && BezelNaming::officialName(official) != official)
        Fuzz::broken("the official name of a name without tabs is its own official name");
    if (meta.model) {
        const DeviceCategory category = DeviceCategory::of(*meta.model);
        category.shortName(*meta.model);
    }
    BezelNaming::variantLabel(fileName);
    BezelNaming::isGenericFolder(fileName);
    BezelLibrary::defaultName(fileName);
    BezelLibrary::modelFolderName(fileName);
    Text::localizedStandardCompare(fileName, folderName.value_or(QString()));
    return 0;
}
