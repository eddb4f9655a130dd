// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

// While it lives, the program's data, settings and caches (sidecar records, decoded bezels) go to a
// temporary folder of its own, so that test and benchmark programs leave the user's folders as
// they were. Nothing is redirected when that folder cannot be made.
class ScratchHome {
public:
    ScratchHome() {
        if (!isValid())
            return;
        qputenv("XDG_DATA_HOME", (folder_.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (folder_.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_CACHE_HOME", (folder_.path() + QStringLiteral("/cache")).toUtf8());
    }

    bool isValid() const { return folder_.isValid(); }

private:
    QTemporaryDir folder_;
};
