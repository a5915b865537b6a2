/*
 * Formats through std::vsnprintf, handing it null for size 0, then writes the last byte itself
 * whatever result came back, negative ones included.
 */
#include "vyxcore/channelstate/Snprintf.h"

#include <cstdarg>
#include <cstdio>

namespace VyxCore
{

int snprintf(char* buffer, std::size_t size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int result = std::vsnprintf(size == 0 ? nullptr : buffer, size, format, arguments);
    va_end(arguments);
    if (size != 0)
    {
        buffer[size - 1] = '\0';
    }
    return result;
}

} // namespace VyxCore
