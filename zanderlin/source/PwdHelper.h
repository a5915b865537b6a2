#pragma once

#include <string>
#include <vector>

#include <pwd.h>

#include "zanderlin/source/SondrelExport.h"

namespace zanderlin
{

// Lookups in the user database. The entry's texts point into the caller's buffer, which grows
// as the system asks (4096 bytes at first, at most 2 MiB). True only when an entry was found.
class SONDREL_EXPORT PwdHelper
{
public:
    static bool getPwdFromUid(const unsigned int& uid, passwd* entry, std::vector<char>& buffer);
    static bool getPwdFromUsername(const std::string& name, passwd* entry, std::vector<char>& buffer);
};

} // namespace zanderlin
