/*
 * Converts text between wide strings, UTF-8 and single-byte narrow strings, and adds percent
 * decoding, UUID texts and path preparation. The public UTF-8 overloads only settle pointer and
 * length, then pass to decodeUtf8 or encodeUtf8, which do the work. The narrow conversions go
 * through a shared ctype facet instead and map one element to one element. systemPath builds on
 * the encoder but checks the wide text itself, since the encoder reports no loss.
 */
#include "zanderlin/source/Utilities.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>

#include <uuid/uuid.h>

namespace zanderlin
{
namespace Utilities
{
namespace
{

std::wstring decodeUtf8(const unsigned char* bytes, size_t length)
{
    std::wstring result;
    result.reserve(length);
    size_t i = 0;
    // The lead byte tells how many continuation bytes follow, and each of them adds six bits: C3
    // A9 starts with 3, then (3 << 6) | 0x29 gives U+00E9. A four-byte sequence yields four NUL
    // characters, one for its lead and one for each continuation byte.
    while (i < length)
    {
        const unsigned char lead = bytes[i++];
        if (lead < 0x80)
        {
            result.push_back(static_cast<wchar_t>(lead));
            continue;
        }
        int pending;
        uint32_t value;
        if ((lead & 0xE0) == 0xC0)
        {
            pending = 1;
            value = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            pending = 2;
            value = lead & 0x0F;
        }
        else
        {
            // Stray continuation bytes and four-byte leads have no BMP value.
            result.push_back(L'\0');
            continue;
        }
        while (pending > 0)
        {
            // The length is tested first, so a sequence cut off by the end of the input never
            // reads past it. Whatever follows the break is lost: the result is the text so far and
            // a "?".
            if (i >= length || (bytes[i] & 0xC0) != 0x80)
            {
                // A broken sequence ends the conversion, the breaking byte included.
                result.push_back(L'?');
                return result;
            }
            value = (value << 6) | (bytes[i++] & 0x3F);
            --pending;
        }
        result.push_back(static_cast<wchar_t>(value));
    }
    return result;
}

void encodeWideInUtf8(wchar_t character, std::string& out)
{
    // Signed, so a negative element takes the first branch and is cut to its low seven bits. As an
    // example of the three-byte form, U+20AC becomes E2 82 AC.
    const int32_t value = static_cast<int32_t>(character);
    if (value < 0x80)
    {
        out.push_back(static_cast<char>(value & 0x7F));
    }
    else if (value < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | ((value >> 6) & 0x1F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
    else if (value <= 0xFFFF)
    {
        out.push_back(static_cast<char>(0xE0 | ((value >> 12) & 0x0F)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
    // Characters beyond the BMP are left out.
}

std::string encodeUtf8(const wchar_t* wide, size_t length)
{
    std::string result;
    result.reserve(length);
    for (size_t i = 0; i < length; ++i)
    {
        encodeWideInUtf8(wide[i], result);
    }
    return result;
}

const std::ctype<wchar_t>& classicFacet()
{
    // Static because the returned facet reference is valid only while a locale holding it exists.
    // It copies the global locale at the first call, so a later change of the global locale has no
    // effect here.
    static const std::locale locale;
    return std::use_facet<std::ctype<wchar_t>>(locale);
}

} // namespace

std::wstring convertUtf8ToWideString(const std::string& utf8)
{
    return decodeUtf8(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size());
}

std::wstring convertUtf8ToWideString(const char* utf8, unsigned long length)
{
    if (!utf8)
    {
        return std::wstring();
    }
    // Length 0 means "measure it", so such a text must be NUL-terminated; a caller with an empty
    // range that has no terminator cannot pass it as 0.
    const size_t count = length == 0 ? std::strlen(utf8) : static_cast<size_t>(length);
    return decodeUtf8(reinterpret_cast<const unsigned char*>(utf8), count);
}

bool convertUtf8ToMultiByte(const char* utf8, std::string& multiByte)
{
    multiByte = utf8 ? utf8 : "";
    return true;
}

std::string convertWideToUtf8String(const std::wstring& wide)
{
    return encodeUtf8(wide.data(), wide.size());
}

std::string convertWideToUtf8String(const wchar_t* wide, unsigned long length)
{
    if (!wide)
    {
        return std::string();
    }
    const size_t count = length == 0 ? std::wcslen(wide) : static_cast<size_t>(length);
    return encodeUtf8(wide, count);
}

std::wstring convertNarrowToWideString(const char* narrow)
{
    if (!narrow)
    {
        return std::wstring();
    }
    return convertNarrowToWideString(std::string(narrow));
}

std::wstring convertNarrowToWideString(const std::string& narrow)
{
    const std::ctype<wchar_t>& facet = classicFacet();
    std::wstring result;
    result.reserve(narrow.size());
    for (char byte : narrow)
    {
        result.push_back(facet.widen(byte));
    }
    return result;
}

std::string convertWideToNarrowString(const std::wstring& wide)
{
    const std::ctype<wchar_t>& facet = classicFacet();
    std::string result;
    result.reserve(wide.size());
    for (wchar_t character : wide)
    {
        // A character without a narrow form becomes a NUL byte, which keeps the length but ends
        // the text early for C string readers.
        result.push_back(facet.narrow(character, '\0'));
    }
    return result;
}

std::string decode_percents(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    std::string::size_type position = 0;
    for (;;)
    {
        const std::string::size_type percent = text.find('%', position);
        if (percent == std::string::npos)
        {
            result.append(text, position, std::string::npos);
            return result;
        }
        result.append(text, position, percent - position);
        // Fewer than two characters after the percent sign, as in "%4", discards the whole result,
        // including what was already decoded.
        if (text.size() - percent - 1 < 2)
        {
            return std::string();
        }
        const char pair[3] = {text[percent + 1], text[percent + 2], '\0'};
        char* end = nullptr;
        const long value = std::strtol(pair, &end, 16);
        // The end pointer shows whether both characters were used: "4G" stops after the 4 and is
        // refused, while "41" gives the byte 0x41.
        if (end != pair + 2)
        {
            return std::string();
        }
        result.push_back(static_cast<char>(value & 0xFF));
        // Continues behind the escape, so a decoded percent sign is not read again: "%2541"
        // becomes "%41".
        position = percent + 3;
    }
}

bool isPathTooLong(const std::wstring&, bool)
{
    return false;
}

std::string uuidString()
{
    uuid_t uuid;
    uuid_generate(uuid);
    // 36 characters of UUID text and the NUL that uuid_unparse writes.
    char text[37];
    uuid_unparse(uuid, text);
    return std::string("{") + text + "}";
}

std::wstring uuidWString()
{
    return convertUtf8ToWideString(uuidString());
}

bool systemPath(const std::wstring& path, std::string& utf8)
{
    // Written before the checks, so the output is changed even when the answer is false.
    utf8 = convertWideToUtf8String(path);
    for (const wchar_t character : path)
    {
        // The encoder drops or cuts these, which would also name another path.
        if (character < 0 || character > 0xFFFF)
        {
            return false;
        }
    }
    // A system call reads the path up to its first NUL and would act on the shorter name.
    return utf8.find('\0') == std::string::npos;
}

std::wstring& platformPath(std::wstring& path, bool trailingSeparator)
{
    return unifyPath(path, trailingSeparator);
}

} // namespace Utilities
} // namespace zanderlin
