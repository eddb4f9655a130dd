// SPDX-License-Identifier: MIT
// The presets file: any content reads without failing, and every preset read writes back as itself.
#include "error.h"
#include "fuzz_support.h"
#include "json_writer.h"
#include "preset_store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QTemporaryDir folder;
    const PresetStore store(folder.path());
    QFile file(store.fileURL);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(Fuzz::bytes(data, size)) != qint64(size))
        Fuzz::broken("the scratch presets file can be written");
    file.close();

    const QList<Preset> presets = store.load();
    QJsonArray array;
    for (const Preset &preset : presets)
        array.append(preset.toJson());
    QByteArray written;
    try {
        written = JsonWriter::write(array);
    } catch (const JsonError &) {
        return 0; // a value JSON cannot hold is refused, not written
    }
    const QJsonArray reread = QJsonDocument::fromJson(written).array();
    if (reread.size() != presets.size())
        Fuzz::broken("written presets read back as many");
    for (qsizetype i = 0; i < presets.size(); ++i) {
        try {
            if (!(Preset::fromJson(reread.at(i)) == presets.at(i)))
                Fuzz::broken("a preset reads back as it was written");
        } catch (const Error &) {
            Fuzz::broken("a written preset reads again");
        }
    }
    return 0;
}
