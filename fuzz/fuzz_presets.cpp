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
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The store reads its file by name. Here the name leads to a file in memory, so that an input
// costs no write to the disk.
int memoryFile(const QTemporaryDir &folder) {
    const int descriptor = ::memfd_create("presets.json", MFD_CLOEXEC);
    const QString target = QStringLiteral("/proc/self/fd/%1").arg(descriptor);
    if (descriptor < 0 || !QFile::link(target, folder.filePath(QStringLiteral("presets.json"))))
        Fuzz::broken("the presets file in memory can be made");
    return descriptor;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QTemporaryDir folder;
    static const int file = memoryFile(folder);
    const PresetStore store(folder.path());
    if (::ftruncate(file, 0) != 0 || ::pwrite(file, data, size, 0) != ssize_t(size))
        Fuzz::broken("the presets file in memory can be written");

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
