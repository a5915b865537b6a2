#pragma once

#include <string>

#include <sys/stat.h>

#include "zanderlin/source/Exception.h"
#include "zanderlin/source/Utilities.h"

// Helpers shared by the file operations' sources.
namespace zanderlin
{
namespace detail
{

// The form on which directory operations work: unified, ending with "/".
inline std::wstring directoryForm(std::wstring path)
{
    return Utilities::unifyPath(path, true);
}

// The UTF-8 form of the entry itself: one trailing "/" removed, so that "/" stays "/".
inline std::string entryForm(const std::string& utf8)
{
    if (utf8.size() >= 2 && utf8.back() == '/')
    {
        return utf8.substr(0, utf8.size() - 1);
    }
    return utf8;
}

// A fixed text, the path and a closing text, as every message of the layer is built.
inline std::string message(const char* head, const std::wstring& path, const char* tail)
{
    return head + Utilities::convertWideToNarrowString(path) + tail;
}

inline std::string message(const char* head, const std::wstring& first, const char* middle,
                           const std::wstring& second, const char* tail)
{
    return head + Utilities::convertWideToNarrowString(first) + middle +
           Utilities::convertWideToNarrowString(second) + tail;
}

// The status of a path; a path the system cannot be given answers false.
inline bool statusOf(const std::wstring& path, struct stat& status, bool followLinks)
{
    std::string utf8;
    if (!Utilities::systemPath(path, utf8))
    {
        return false;
    }
    return (followLinks ? stat(utf8.c_str(), &status) : lstat(utf8.c_str(), &status)) == 0;
}

} // namespace detail
} // namespace zanderlin
