// SPDX-License-Identifier: MIT
// Test entry: every suite runs against throw-away data and config folders and an offscreen display.
#include "scratch_home.h"

#include <gtest/gtest.h>
#ifdef SHOTMOUNT_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char **argv) {
    const ScratchHome home;
    if (!home.isValid())
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication::setApplicationName(QStringLiteral("Shotmount"));
    TestApplication::setOrganizationName(QStringLiteral("Pavilo"));
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
