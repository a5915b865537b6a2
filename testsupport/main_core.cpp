/*
 * Runs the linked GoogleTest cases while a QCoreApplication exists and returns the status that
 * ProgramResult chooses.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "testsupport/Unavailable.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    VyxTest::InstallUnavailableReport();
    QCoreApplication app(argc, argv);
    return VyxTest::ProgramResult(RUN_ALL_TESTS());
}
