/*
 * Turns the blank-separated text of a Types element into a list of names and back; a tab or line
 * break does not separate.
 */
#include "vyxwsdd/vyxwsdd/WSDDQNames.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/split.hpp>

namespace VyxWsdd
{

std::list<std::string> SplitQNames(const char* text)
{
    std::list<std::string> names;
    SplitQNames(text, names);
    return names;
}

void SplitQNames(const char* text, std::list<std::string>& out)
{
    if (!text)
        return;
    std::list<std::string> names;
    boost::algorithm::split(names, text, boost::algorithm::is_any_of(" "),
                            boost::algorithm::token_compress_on);
    // Replaces the old content as a whole: "a  b" leaves exactly "a" and "b" in out.
    out.swap(names);
}

std::string JoinQNames(const std::list<std::string>& names)
{
    return boost::algorithm::join(names, " ");
}

} // namespace VyxWsdd
