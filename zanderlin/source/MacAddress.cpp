/*
 * Turns text into a six-byte address packed in an integer, and back into text. SetMacAddress
 * gathers all pairs before it touches the value, so a failed parse clears only the valid flag.
 */
#include "zanderlin/source/MacAddress.h"

#include <cstdio>
#include <vector>

namespace zanderlin
{
namespace network
{

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

MacAddress::MacAddress(const std::string& text)
{
    SetMacAddress(text);
}

bool MacAddress::SetMacAddress(const std::string& text)
{
    // Leftmost non-overlapping pairs of hex digits; anything else, lone digits included, is skipped.
    std::vector<unsigned> pairs;
    for (std::string::size_type i = 0; i + 1 < text.size();)
    {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high >= 0 && low >= 0)
        {
            pairs.push_back(static_cast<unsigned>(high * 16 + low));
            i += 2;
        }
        else
        {
            // Moves one character, not two, so that a pair starting at the next one is still
            // found: "0:1B" skips "0" and ":" and then reads 1B.
            ++i;
        }
    }
    if (pairs.size() != 6)
    {
        mValid = false;
        return mValid;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        // Pair i lands in bits 8*i and up: "00:1B:21:0A:0B:0C" gives 0x0C0B0A211B00. GetMacAddress
        // shifts in the same order.
        value |= static_cast<std::uint64_t>(pairs[i]) << (8 * i);
    }
    mValue = value;
    mValid = true;
    return mValid;
}

std::string MacAddress::GetMacAddress() const
{
    // Six pairs and five colons are 17 characters, plus the NUL.
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", unsigned(mValue & 0xFF),
                  unsigned((mValue >> 8) & 0xFF), unsigned((mValue >> 16) & 0xFF),
                  unsigned((mValue >> 24) & 0xFF), unsigned((mValue >> 32) & 0xFF),
                  unsigned((mValue >> 40) & 0xFF));
    return text;
}

} // namespace network
} // namespace zanderlin
