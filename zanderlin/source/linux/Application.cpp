#include "zanderlin/source/Application.h"

#include <unistd.h>

#include "zanderlin/source/Exception.h"
#include "zanderlin/source/linux/SystemText.h"

namespace zanderlin
{
namespace
{

// The kernel's link resolves symbolic links; it is the one reliable source here.
std::wstring runningExecutable()
{
    char buffer[1024];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
    std::wstring path;
    // A full buffer may hold a cut path.
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof(buffer)) ||
        !detail::decodeSystemPath(std::string(buffer, static_cast<std::size_t>(length)), path))
    {
        throw Exception::Generic("Retrieving the executable path failed!");
    }
    return path;
}

} // namespace

std::wstring Application::executablePath()
{
    const std::wstring path = runningExecutable();
    const std::wstring::size_type last = path.rfind(L'/');
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last + 1);
}

std::wstring Application::executableName()
{
    const std::wstring path = runningExecutable();
    const std::wstring::size_type last = path.rfind(L'/');
    return last == std::wstring::npos ? path : path.substr(last + 1);
}

} // namespace zanderlin
