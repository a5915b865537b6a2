#pragma once

#include <string>

// Skips the running case where this machine lacks what it needs: a right only root has, a
// device node it may not open, a tool that is not installed. When no case failed, the program
// ends by naming every such case with its reason, and with the line that makes CTest show the
// test as skipped (SKIP_REGULAR_EXPRESSION of vyx_add_test). Skips by design stay plain
// GTEST_SKIP and leave the test passed.
#define VYX_SKIP_UNAVAILABLE(reason) GTEST_SKIP() << ::VyxTest::NoteUnavailable(reason)

namespace VyxTest
{

// Notes the running case as one that could not run here; answers the reason.
std::string NoteUnavailable(const std::string& reason);

// Installs the report at the end of the program (the test mains call it).
void InstallUnavailableReport();

// The program's path in Debian's folders (sbin included, which a user's PATH lacks) or in
// /usr/local; empty when it is not installed.
std::string FindProgram(const std::string& name);

} // namespace VyxTest
