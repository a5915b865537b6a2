#pragma once

#include <string>

#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// A server's TCP endpoint: a numeric IPv4 address (one to three digits per part, not limited
// to 255) and a port below 65536, written "tcp:" address ":" port. Every constructor throws
// std::invalid_argument naming the defect and the offending text.
class SONDREL_EXPORT VyxAddress
{
public:
    // "0.0.0.0", port 0.
    VyxAddress();
    // "tcp:" address ":" port, nothing before or after.
    explicit VyxAddress(const std::string& url);
    // The address without a prefix.
    VyxAddress(const std::string& address, unsigned int port);
    // The address with or without "tcp:"; the port as decimal text, "+" allowed.
    VyxAddress(const std::string& address, const std::string& port);

    // "tcp:192.168.0.10:8080"
    std::string GetFullUrl() const;
    // "192.168.0.10:8080"
    std::string ToString() const;

private:
    std::string mAddress;
    unsigned int mPort;
};

} // namespace VyxCore
