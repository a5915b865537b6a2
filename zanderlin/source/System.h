#pragma once

#include <string>
#include <vector>

#include "zanderlin/source/SondrelExport.h"

namespace zanderlin
{

// The host's well-known folders (defined in the shared library) and the starting of outside
// programs (defined in the program itself, zanderlin/source/unix_common/).
class SONDREL_EXPORT System
{
public:
    // Well-known folders; every folder ends with "/". Throw Exception::Generic on failure.
    static std::wstring commonApplicationDataPath();
    static std::wstring genericInstallationPath();
    static std::wstring genericUsersPath();
    static std::wstring userApplicationTempDir();
    static std::vector<std::wstring> restrictedPaths();

    // Starting outside programs. Nothing is reported.
    struct SysShellInfo
    {
        std::wstring program;
        std::wstring arguments;
    };

    static void openWithDefaultProgram(const std::wstring& target, const bool& firstFlag, const bool& wait);
    static void executeShellCommand(const std::wstring& arguments, const bool& firstFlag, const bool& wait);
    static void executeShellCommand(const std::wstring& program, const std::wstring& arguments,
                                    const bool& firstFlag, const bool& wait);
    static void doShellExecute(const std::wstring& program, const std::wstring& arguments,
                               const bool& firstFlag, const bool& wait);
    static void* threadShellExecute(void* info);
    static void forkProcess(const SysShellInfo& info);
    static void parseArguments(const std::string& text, std::vector<std::string>& arguments);
};

} // namespace zanderlin
