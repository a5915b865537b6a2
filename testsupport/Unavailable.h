#pragma once

#include <string>

// Skips the running case where this machine lacks what it needs: a right only root has, a
// device node it may not open, a tool that is not installed. When no case failed, the program
// ends by naming every such case with its reason and exits with UnavailableExitCode, which CTest
// shows as skipped (SKIP_RETURN_CODE of vyx_add_test): a fault after that, at exit, still
// fails the test. Skips by design stay plain GTEST_SKIP and leave the test passed.
#define VYX_SKIP_UNAVAILABLE(reason) GTEST_SKIP() << ::VyxTest::NoteUnavailable(reason)

namespace VyxTest
{

// Notes the running case as one that could not run here; answers the reason.
std::string NoteUnavailable(const std::string& reason);

// Installs the report at the end of the program (the test mains call it).
void InstallUnavailableReport();

const int UnavailableExitCode = 77;

// The program's exit status from RUN_ALL_TESTS's: UnavailableExitCode when every case passed or
// was skipped and some could not run here.
int ProgramResult(int testsResult);

// The program's path in Debian's folders (sbin included, which a user's PATH lacks) or in
// /usr/local; empty when it is not installed.
std::string FindProgram(const std::string& name);

} // namespace VyxTest
