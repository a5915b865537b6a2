#pragma once

#include <cstdint>
#include <string>

#include "zanderlin/source/SondrelExport.h"

namespace zanderlin
{
namespace network
{

// A six-byte hardware address. The first byte of the address is the least significant byte
// of the value.
class SONDREL_EXPORT MacAddress
{
public:
    MacAddress() = default;
    explicit MacAddress(const std::string& text);

    // Takes the hexadecimal byte pairs of the text, whatever separates them; valid only with
    // exactly six. An invalid text leaves the value as it was.
    bool SetMacAddress(const std::string& text);

    // "00:1B:21:0A:0B:0C", also for an invalid address.
    std::string GetMacAddress() const;

    bool IsValid() const { return mValid; }
    std::uint64_t GetValue() const { return mValue; }

    // Values only: the valid flags are not compared.
    bool operator==(const MacAddress& other) const { return mValue == other.mValue; }
    bool operator!=(const MacAddress& other) const { return !(*this == other); }

private:
    bool mValid = false;
    std::uint64_t mValue = 0;
};

} // namespace network
} // namespace zanderlin
