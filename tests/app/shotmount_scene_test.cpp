// SPDX-License-Identifier: MIT
// Desktop integration of the window face.
#include "model/app_model.h"
#include "shotmount.h"
#include "window/content_view.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

TEST(ShotmountSceneDesktop, NamesItsDesktopEntryBeforeTheWindowAppears) {
    QGuiApplication::setDesktopFileName(QString());
    Shotmount scene;
    scene.openWindow();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(SHOTMOUNT_APP_ID))
        << "the desktop matches the window to its launcher entry and icon by this id";
}

} // namespace
