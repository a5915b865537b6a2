/*
 * Parses a TCP endpoint from text, checks it and turns it back into text. Each constructor that
 * takes arguments matches the address against an anchored pattern and then limits the port; the
 * first defect leaves through refuse(), so a finished object holds a dotted address and a port
 * below 65536. The address is stored without "tcp:", and GetFullUrl() puts the prefix back.
 */
#include "vyxcore/address/VyxAddress.h"

#include <stdexcept>

#include <boost/lexical_cast.hpp>
#include <boost/regex.hpp>

namespace VyxCore
{
namespace
{

const unsigned int kPortLimit = 65536;

const boost::regex& urlPattern()
{
    static const boost::regex pattern("^tcp:(\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}):(\\d{1,5})$",
                                      boost::regex::perl);
    return pattern;
}

const boost::regex& addressPattern()
{
    static const boost::regex pattern("^(\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3})$", boost::regex::perl);
    return pattern;
}

const boost::regex& prefixedAddressPattern()
{
    // The optional prefix is group 1, so the address is group 2 here, not group 1 as in
    // urlPattern().
    static const boost::regex pattern("^(tcp:)?(\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3})$",
                                      boost::regex::perl);
    return pattern;
}

[[noreturn]] void refuse(const char* defect, const std::string& text)
{
    throw std::invalid_argument(std::string("Not a valid VyxAddress (") + defect + "): " + text);
}

// Decimal text read as an unsigned number; false when it is no number or 65536 or above.
// A "-" would negate modulo 2^32 and turn "-4294967295" into port 1, so only a negative zero
// is taken.
bool readPort(const std::string& text, unsigned int& port)
{
    // A lone "-" gets past this test and fails in lexical_cast.
    if (!text.empty() && text[0] == '-' && text.find_first_not_of('0', 1) != std::string::npos)
    {
        return false;
    }
    try
    {
        port = boost::lexical_cast<unsigned int>(text);
    }
    catch (const boost::bad_lexical_cast&)
    {
        return false;
    }
    return port < kPortLimit;
}

} // namespace

VyxAddress::VyxAddress() : mAddress("0.0.0.0"), mPort(0) {}

VyxAddress::VyxAddress(const std::string& url) : mPort(0)
{
    boost::smatch parts;
    if (!boost::regex_match(url, parts, urlPattern()))
    {
        refuse("bad format", url);
    }
    // Writes straight into mPort; a refused value does no harm, since the throw ends construction.
    if (!readPort(parts.str(2), mPort))
    {
        refuse("bad port", url);
    }
    mAddress = parts.str(1);
}

VyxAddress::VyxAddress(const std::string& address, unsigned int port) : mAddress(address), mPort(port)
{
    if (!boost::regex_match(address, addressPattern()))
    {
        refuse("bad address", address);
    }
    if (port >= kPortLimit)
    {
        refuse("bad port", std::to_string(port));
    }
}

VyxAddress::VyxAddress(const std::string& address, const std::string& port) : mPort(0)
{
    boost::smatch parts;
    if (!boost::regex_match(address, parts, prefixedAddressPattern()))
    {
        refuse("bad address", address);
    }
    if (!readPort(port, mPort))
    {
        refuse("bad port", port);
    }
    mAddress = parts.str(2);
}

std::string VyxAddress::GetFullUrl() const
{
    return "tcp:" + ToString();
}

std::string VyxAddress::ToString() const
{
    return mAddress + ":" + std::to_string(mPort);
}

} // namespace VyxCore
