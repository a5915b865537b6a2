// Cases for the test of skips that CTest shows: one that runs, one that cannot run here and one
// that fails. With VYX_PROBE_FAULT_AT_EXIT set the process ends with 3 after main, as a fault in
// a destructor or a sanitizer's check at exit would end it.
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "testsupport/Unavailable.h"

namespace
{
const bool faultAtExit = std::getenv("VYX_PROBE_FAULT_AT_EXIT") && std::atexit([] { ::_exit(3); }) == 0;
}

TEST(Probe, Runs)
{
    SUCCEED();
}

TEST(Probe, CannotRunHere)
{
    VYX_SKIP_UNAVAILABLE("no such device here");
}

TEST(Probe, Fails)
{
    ADD_FAILURE() << "fails on purpose";
}
