#include "zanderlin/source/LocaleText.h"

#include <cstring>
#include <cwchar>
#include <system_error>

#include <boost/system/system_error.hpp>

namespace zanderlin
{
namespace LocaleText
{
void AppendUtf8(char32_t value, std::string& out)
{
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    {
        value = 0xFFFD;
    }
    if (value < 0x80)
    {
        out.push_back(static_cast<char>(value));
    }
    else if (value < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (value >> 6)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
    else if (value < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (value >> 12)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (value >> 18)));
        out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

std::string ToUtf8(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    std::mbstate_t state{};
    std::size_t position = 0;
    while (position < text.size())
    {
        const unsigned char byte = static_cast<unsigned char>(text[position]);
        // Every encoding a locale may have writes ASCII as itself, also where the C locale
        // refuses the bytes above it.
        if (byte < 0x80 && std::mbsinit(&state))
        {
            result.push_back(static_cast<char>(byte));
            ++position;
            continue;
        }
        wchar_t character = 0;
        const std::size_t used =
            std::mbrtowc(&character, text.data() + position, text.size() - position, &state);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2))
        {
            // A byte that does not decode, or a sequence that the text breaks off: marked, and
            // the next byte read afresh.
            AppendUtf8(0xFFFD, result);
            state = std::mbstate_t{};
            ++position;
            continue;
        }
        // 0 is a NUL byte inside the text: one byte.
        AppendUtf8(static_cast<char32_t>(character), result);
        position += used == 0 ? 1 : used;
    }
    return result;
}

std::string ErrorMessage(int error)
{
    char buffer[512];
    // The GNU form answers the message, in the buffer or a static text.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return ToUtf8(text != nullptr ? text : "");
}

std::string ExceptionMessage(const std::exception& exception)
{
    const char* text = exception.what();
    const std::string message = text != nullptr ? text : "";
    if (dynamic_cast<const std::system_error*>(&exception) != nullptr ||
        dynamic_cast<const boost::system::system_error*>(&exception) != nullptr)
    {
        return ToUtf8(message);
    }
    return message;
}

} // namespace LocaleText
} // namespace zanderlin
