#pragma once

#include <string>

#include "zanderlin/source/SondrelExport.h"

namespace zanderlin
{

// The running executable, from which the data files beside it are found.
class SONDREL_EXPORT Application
{
public:
    // The executable's folder, ending with "/"; empty when the path holds no "/".
    // Throws Exception::Generic when the path cannot be determined.
    static std::wstring executablePath();
    // What follows the last "/" of the executable's path.
    static std::wstring executableName();
};

} // namespace zanderlin
