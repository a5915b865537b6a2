#pragma once

#include <cstdint>
#include <string>

#include <sys/stat.h>

#include "zanderlin/source/Exception.h"
#include "zanderlin/source/LocaleText.h"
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

// A path as a message names it: whole, in UTF-8. The narrow conversion would cut it at its first
// letter beyond ASCII, and the layer's encoder drops what lies beyond the BMP; a character that
// no text can hold (a NUL, a surrogate, a value beyond Unicode) shows as U+FFFD.
inline std::string pathInMessage(const std::wstring& path)
{
    std::string text;
    text.reserve(path.size());
    for (const wchar_t character : path)
    {
        const auto value = static_cast<char32_t>(static_cast<std::uint32_t>(character));
        LocaleText::AppendUtf8(value == 0 ? U'\uFFFD' : value, text);
    }
    return text;
}

// A fixed text, the path and a closing text, as every message of the layer is built.
inline std::string message(const char* head, const std::wstring& path, const char* tail)
{
    return head + pathInMessage(path) + tail;
}

inline std::string message(const char* head, const std::wstring& first, const char* middle,
                           const std::wstring& second, const char* tail)
{
    return head + pathInMessage(first) + middle + pathInMessage(second) + tail;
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
