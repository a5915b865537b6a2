/*
 * Runs the linked GoogleTest cases while a QApplication exists, on Qt's offscreen platform unless
 * the environment already names another.
 */
#include <QApplication>

#include <cstdlib>

#include <gtest/gtest.h>

#include "testsupport/Unavailable.h"

int main(int argc, char** argv)
{
    // Widget tests never need a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    VyxTest::InstallUnavailableReport();
    QApplication app(argc, argv);
    return VyxTest::ProgramResult(RUN_ALL_TESTS());
}
