// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// While it lives, the program's data, settings and caches (sidecar records, decoded bezels) go to
// a temporary folder of its own: a benchmark run by hand leaves the user's folders as they were.
class ScratchHome {
public:
    ScratchHome() {
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(name, QFile::encodeName(folder_.filePath(QString::fromLatin1(name))));
    }

private:
    QTemporaryDir folder_;
};
