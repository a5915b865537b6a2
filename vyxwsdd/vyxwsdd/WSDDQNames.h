#pragma once

#include <list>
#include <string>

#include "zanderlin/source/SondrelExport.h"

namespace VyxWsdd
{

// The WS-Discovery Types element is a blank-separated list. Splitting merges adjacent blanks;
// an empty text gives one empty entry and a leading or trailing blank an empty first or last
// entry. A null text gives an empty list (the second form then leaves out unchanged).
SONDREL_EXPORT std::list<std::string> SplitQNames(const char* text);
SONDREL_EXPORT void SplitQNames(const char* text, std::list<std::string>& out);

// The entries joined with single blanks.
SONDREL_EXPORT std::string JoinQNames(const std::list<std::string>& names);

} // namespace VyxWsdd
