// SPDX-License-Identifier: MIT
#pragma once

#include "model/ui_services.h"

#include <QPointer>
#include <QWidget>

// The real panels (QFileDialog) and the system clipboard, titled in Japanese.
class QtUiServices : public UiServices {
public:
    explicit QtUiServices(QWidget *window = nullptr) : window_(window) {}

    // The window the panels open over; may be set once the window exists.
    void setWindow(QWidget *window) { window_ = window; }

    std::optional<QString> chooseScreenshotFile(const std::optional<QString> &startDirectory) override;
    QStringList chooseBezelFilesOrFolders(const QString &message) override;
    std::optional<QString> chooseExportFile(const QString &fileName,
                                            const std::optional<QString> &startDirectory) override;
    const QMimeData *clipboardContents() override;

private:
    QPointer<QWidget> window_;
};
