#pragma once

#include <list>
#include <string>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/split.hpp>

namespace VyxWsdd
{

// Blank-separated lists of the WS-Discovery Types and XAddrs elements. A run of blanks
// separates like one blank; a leading or trailing blank gives an empty first or last entry and
// an empty text one empty entry. A null text gives no entries (the second form then leaves out
// as it was).
inline void SplitQNames(const char* text, std::list<std::string>& out)
{
    if (text == nullptr)
    {
        return;
    }
    std::list<std::string> entries;
    boost::algorithm::split(entries, text, boost::algorithm::is_any_of(" "),
                            boost::algorithm::token_compress_on);
    out.swap(entries);
}

inline std::list<std::string> SplitQNames(const char* text)
{
    std::list<std::string> entries;
    SplitQNames(text, entries);
    return entries;
}

// The entries joined with single blanks.
inline std::string JoinQNames(const std::list<std::string>& entries)
{
    return boost::algorithm::join(entries, " ");
}

} // namespace VyxWsdd
