/*
 * Runs the linked GoogleTest cases without creating a Qt application object.
 */
#include <gtest/gtest.h>

#include "testsupport/Unavailable.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    VyxTest::InstallUnavailableReport();
    return VyxTest::ProgramResult(RUN_ALL_TESTS());
}
