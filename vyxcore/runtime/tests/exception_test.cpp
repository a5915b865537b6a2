/*
 * Checks the message texts, the inheritance and the process-ending handlers of the exception
 * classes. Ordinary tests compare what() and catch by base class. Functions that end the process
 * run in death tests: a child process takes the exit, and the parent checks its status and its
 * standard error.
 */
#include <csignal>
#include <cstdio>
#include <memory>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "vyxcore/runtime/Exception.h"

TEST(Exception, EveryClassReportsItsOwnMessage)
{
    // Held as std::exception pointers, so what() is reached the way a general handler reaches it.
    // The loop pairs both arrays by index: a new class needs its text at the same place.
    const std::unique_ptr<std::exception> errors[] = {
        std::make_unique<Exception::file_error>("a.txt", "Something failed"),
        std::make_unique<Exception::file_open_error>("a.txt"),
        std::make_unique<Exception::file_read_error>("a.txt"),
        std::make_unique<Exception::file_format_error>("a.txt", "TIFF", "12"),
        std::make_unique<Exception::file_name_generation_error>("take_###.mov"),
        std::make_unique<Exception::pointer_error>("Null widget"),
        std::make_unique<Exception::pointer_invalid_error>()};
    const char* const texts[] = {"Something failed",
                                 "Unable to open a.txt",
                                 "Unable to read a.txt",
                                 "Unable to handle the file format TIFF 12 bit.",
                                 "Error generating the filename take_###.mov",
                                 "Null widget",
                                 "Invalid pointer"};
    for (size_t i = 0; i < std::size(texts); ++i)
    {
        EXPECT_STREQ(texts[i], errors[i]->what()) << i;
    }
}

TEST(Exception, DerivedErrorsAreCaughtAsTheirBases)
{
    // EXPECT_THROW catches by the named type, so a class derived from it passes too.
    EXPECT_THROW(throw Exception::file_open_error("x"), Exception::file_error);
    EXPECT_THROW(throw Exception::pointer_invalid_error(), Exception::pointer_error);
    EXPECT_THROW(throw Exception::file_read_error("x"), std::runtime_error);
}

TEST(Exception, UnexpectedPrintsAndThrowsAnEmptyRuntimeError)
{
    testing::internal::CaptureStdout();
    // Stays in place if nothing is thrown, which tells a missing throw from one with an empty
    // text.
    std::string what = "not thrown";
    try
    {
        Exception::unexpected();
    }
    catch (const std::runtime_error& error)
    {
        what = error.what();
    }
    EXPECT_EQ("Unexpected exception!\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ("", what);
}

namespace
{
void ThrowLogicError()
{
    throw std::logic_error("nobody catches this");
}
} // namespace

// The threadsafe style runs the test binary anew for the child instead of only forking, so threads
// alive in the parent cannot disturb it.
class ExceptionDeathTest : public testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The flush empties the buffer before the descriptor is redirected; otherwise older output would
// land on standard error as well. ExitedWithCode(1) also tells a regular exit from an abort, which
// would end in a signal.
TEST_F(ExceptionDeathTest, TerminatePrintsToStandardOutputAndExitsWithOne)
{
    // Death tests match standard error only: the child sends its standard output there.
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            Exception::terminate();
        },
        testing::ExitedWithCode(1), "Uncaught exception!\n");
}

// Reaches the handler through the C++ runtime instead of a direct call. It is installed inside the
// child, so the test process keeps its own terminate handler.
TEST_F(ExceptionDeathTest, TerminateEndsTheProcessAsAnInstalledHandler)
{
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            std::set_terminate(&Exception::terminate);
            // leaving a noexcept function ends in std::terminate, past the test's own catch
            []() noexcept { ThrowLogicError(); }();
        },
        testing::ExitedWithCode(1), "Uncaught exception!");
}

TEST_F(ExceptionDeathTest, NewHandlerPrintsToStandardErrorAndAborts)
{
    // No redirect is needed because this text already goes to standard error. Abort shows up as a
    // signal, not as an exit code.
    EXPECT_EXIT(Exception::new_handler(), testing::KilledBySignal(SIGABRT),
                "Unable to allocate memory. Terminating program!\n");
}
