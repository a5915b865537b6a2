#pragma once

#include <string>

#include "zanderlin/source/Utilities.h"

namespace zanderlin
{
namespace detail
{

// Decodes a path that the system handed out. The layer's decoder covers only the BMP and
// replaces what it cannot use, so a name outside it would come back as a different path;
// such a path is refused (false) rather than used.
inline bool decodeSystemPath(const std::string& utf8, std::wstring& wide)
{
    wide = Utilities::convertUtf8ToWideString(utf8);
    return Utilities::convertWideToUtf8String(wide) == utf8;
}

} // namespace detail
} // namespace zanderlin
