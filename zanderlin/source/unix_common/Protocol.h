#pragma once

#include <string>

namespace zanderlin
{
namespace network
{

class Protocol
{
public:
    enum eProtocol
    {
        invalid = 0,
        tcp = 1,
        udp = 2,
        sdp = 3,
        vmci = 4
    };

    static std::string ToStdString(eProtocol protocol);
    // Exact, case-sensitive; any other text gives invalid.
    static eProtocol FromStdString(const std::string& text);
};

} // namespace network
} // namespace zanderlin
