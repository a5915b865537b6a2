/*
 * Answers where the well-known folders are. Most answers are fixed texts, but the common data
 * folder is worked out on each call from the environment or the user database. It is built as
 * UTF-8 and decoded to a wide string last, and a failure in either step ends in the same
 * exception. Nothing here creates a folder or checks that it exists.
 */
#include "zanderlin/source/System.h"

#include <cstdlib>

#include <unistd.h>

#include "zanderlin/source/Exception.h"
#include "zanderlin/source/PwdHelper.h"
#include "zanderlin/source/linux/SystemText.h"

// The well-known folders only; the starting of outside programs belongs to the program.
namespace zanderlin
{
namespace
{

// Removes all closing slashes before adding one: "/data//" becomes "/data/", and "/" becomes empty
// and then "/" again.
std::string withOneTrailingSeparator(std::string folder)
{
    while (!folder.empty() && folder.back() == '/')
    {
        folder.pop_back();
    }
    return folder + "/";
}

// $XDG_DATA_HOME when set and absolute, else ~/.local/share of the user database's entry.
bool commonDataFolder(std::string& folder)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
    {
        folder = withOneTrailingSeparator(dataHome);
        return true;
    }
    passwd entry;
    // The strings of the entry lie in this buffer, so it must live until the home folder has been
    // copied.
    std::vector<char> buffer;
    if (!PwdHelper::getPwdFromUid(getuid(), &entry, buffer) || !entry.pw_dir || entry.pw_dir[0] != '/')
    {
        return false;
    }
    std::string home(entry.pw_dir);
    while (home.size() > 1 && home.back() == '/')
    {
        home.pop_back();
    }
    // A home of "/" is replaced by an empty text; otherwise the result would begin with two
    // slashes.
    folder = withOneTrailingSeparator((home == "/" ? std::string() : home) + "/.local/share");
    return true;
}

} // namespace

std::wstring System::commonApplicationDataPath()
{
    std::string folder;
    std::wstring wide;
    if (!commonDataFolder(folder) || !detail::decodeSystemPath(folder, wide))
    {
        throw Exception::Generic("Retrieving the common application path failed!");
    }
    return wide;
}

std::wstring System::genericInstallationPath()
{
    return L"/opt/";
}

std::wstring System::genericUsersPath()
{
    return L"/home/";
}

std::wstring System::userApplicationTempDir()
{
    return L"/tmp/";
}

std::vector<std::wstring> System::restrictedPaths()
{
    // These entries carry no closing slash, unlike the folders returned above, so a comparison has
    // to bring both to one form.
    return {
        L"/Applications", L"/automount", L"/bin",     L"/cores", L"/dev",         L"/Developer", L"/etc",
        L"/Library",      L"/opt",       L"/plugins", L"/sbin",  L"/System",      L"/usr",       L"/var",
        L"/mach",         L"/private",   L"/net",     L"/home",  L"/mach_kernel", L"/Desktop "}; // the
                                                                                                 // trailing
                                                                                                 // blank
                                                                                                 // belongs to
                                                                                                 // the entry
}

} // namespace zanderlin
