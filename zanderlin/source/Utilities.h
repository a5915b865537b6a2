#pragma once

#include <string>

#include "zanderlin/source/SondrelExport.h"

// Text conversions and path shaping of the operating-system layer. Wide strings hold one code
// point per element; only the Basic Multilingual Plane is converted.
namespace zanderlin
{
namespace Utilities
{

SONDREL_EXPORT std::wstring convertUtf8ToWideString(const std::string& utf8);
// length 0 reads up to the terminating NUL; a null pointer gives an empty string.
SONDREL_EXPORT std::wstring convertUtf8ToWideString(const char* utf8, unsigned long length);

// The multi-byte form is UTF-8 here, so this copies the text up to its NUL.
SONDREL_EXPORT bool convertUtf8ToMultiByte(const char* utf8, std::string& multiByte);

SONDREL_EXPORT std::string convertWideToUtf8String(const std::wstring& wide);
SONDREL_EXPORT std::string convertWideToUtf8String(const wchar_t* wide, unsigned long length);

// Byte by byte through the classic locale; no multi-byte decoding.
SONDREL_EXPORT std::wstring convertNarrowToWideString(const char* narrow);
SONDREL_EXPORT std::wstring convertNarrowToWideString(const std::string& narrow);
SONDREL_EXPORT std::string convertWideToNarrowString(const std::wstring& wide);

// Replaces percent escapes by their bytes; an empty result for a malformed escape.
SONDREL_EXPORT std::string decode_percents(const std::string& text);

SONDREL_EXPORT bool isPathTooLong(const std::wstring& path, bool isDirectory);

// A fresh UUID as "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
SONDREL_EXPORT std::string uuidString();
SONDREL_EXPORT std::wstring uuidWString();

// The UTF-8 form of a path for a system call. False when that form holds a NUL byte or the
// path holds a character beyond the BMP, which the encoder drops: the system would see a
// different path, so such a path is refused.
SONDREL_EXPORT bool systemPath(const std::wstring& path, std::string& utf8);

// Backslashes become "/", except a leading pair (network path); with trailingSeparator a
// non-empty path ends with "/".
template <class C>
std::basic_string<C>& unifyPath(std::basic_string<C>& path, bool trailingSeparator = false)
{
    const C backslash = static_cast<C>('\\');
    const C slash = static_cast<C>('/');
    typename std::basic_string<C>::size_type start = 0;
    if (path.size() >= 2 && path[0] == backslash && path[1] == backslash)
    {
        start = 2;
    }
    for (typename std::basic_string<C>::size_type i = start; i < path.size(); ++i)
    {
        if (path[i] == backslash)
        {
            path[i] = slash;
        }
    }
    if (trailingSeparator && !path.empty() && path[path.size() - 1] != slash)
    {
        path.push_back(slash);
    }
    return path;
}

SONDREL_EXPORT std::wstring& platformPath(std::wstring& path, bool trailingSeparator);

// The last component of a path; one trailing "/" is ignored.
template <class C>
const std::basic_string<C> fileName(const std::basic_string<C>& path)
{
    const C slash = static_cast<C>('/');
    std::basic_string<C> copy(path);
    if (copy.size() >= 2)
    {
        unifyPath(copy, false);
        if (copy[copy.size() - 1] == slash)
        {
            copy.erase(copy.size() - 1);
        }
    }
    const typename std::basic_string<C>::size_type last = copy.rfind(slash);
    if (last != std::basic_string<C>::npos)
    {
        return copy.substr(last + 1);
    }
    return copy;
}

} // namespace Utilities
} // namespace zanderlin
