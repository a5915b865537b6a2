#pragma once

#include <cstddef>

#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// The standard bounded formatter that always leaves a NUL in the last byte of the buffer.
// Answers the length the whole text would have; with size 0 it writes nothing.
SONDREL_EXPORT int snprintf(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace VyxCore
