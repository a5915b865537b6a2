/*
 * Translates protocol values to their lower-case names and back, with a fallback in each direction
 * for input it does not know.
 */
#include "zanderlin/source/unix_common/Protocol.h"

namespace zanderlin
{
namespace network
{

std::string Protocol::ToStdString(eProtocol protocol)
{
    switch (protocol)
    {
    case invalid:
        return "invalid";
    case tcp:
        return "tcp";
    case udp:
        return "udp";
    case sdp:
        return "sdp";
    case vmci:
        return "vmci";
    }
    // Reached only by a value outside the enumerators, such as a cast 7.
    return "forgotten to implement in Protocol::ToStdString()";
}

Protocol::eProtocol Protocol::FromStdString(const std::string& text)
{
    if (text == "tcp")
    {
        return tcp;
    }
    if (text == "sdp")
    {
        return sdp;
    }
    if (text == "udp")
    {
        return udp;
    }
    if (text == "vmci")
    {
        return vmci;
    }
    return invalid;
}

} // namespace network
} // namespace zanderlin
