#pragma once

#include <string>

#include "zanderlin/source/SondrelExport.h"

namespace zanderlin
{
namespace network
{

// An address kept as the text it was given; the family follows from the text (a ":" means IPv6).
// Nothing is validated or normalised.
class SONDREL_EXPORT IP
{
public:
    IP();
    IP(const char* address);
    IP(const std::string& address);
    IP(const std::wstring& address);

    void set(const char* address);
    void set(const std::string& address);
    void set(const std::wstring& address);

    const char* getChar() const { return mAddress.c_str(); }
    std::string getStdString() const { return mAddress; }
    std::wstring getStdWString() const;

    bool isIPv4() const { return mIsIPv4; }
    void cleanIP();

    bool operator==(const IP& other) const;
    bool operator!=(const IP& other) const { return !(*this == other); }

    // Byte 0 to 3 of an IPv4 or 0 to 15 of an IPv6 address in network order; 0 for any other
    // index or for a text that does not parse.
    char getNetworkByte(unsigned index) const;

private:
    bool mIsIPv4 = true;
    std::string mAddress;
};

} // namespace network
} // namespace zanderlin
