// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QMimeData;

// The modal panels and the clipboard the model needs; the window passes the real ones, tests a
// scripted stand-in. Paths are local file-system paths.
class UiServices {
public:
    virtual ~UiServices() = default;

    // One PNG or JPEG file, starting in startDirectory when given; nothing when cancelled.
    virtual std::optional<QString> chooseScreenshotFile(const std::optional<QString> &startDirectory) = 0;
    // PNG files and folders, several at once, with message shown to the user; empty when cancelled.
    virtual QStringList chooseBezelFilesOrFolders(const QString &message) = 0;
    // A PNG file to write, proposing fileName and starting in startDirectory when given; nothing
    // when cancelled.
    virtual std::optional<QString> chooseExportFile(const QString &fileName,
                                                    const std::optional<QString> &startDirectory) = 0;
    // What the clipboard holds right now; null when it holds nothing. Owned by the services and
    // valid until the clipboard changes.
    virtual const QMimeData *clipboardContents() = 0;
};
