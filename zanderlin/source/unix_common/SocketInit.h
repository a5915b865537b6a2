#pragma once

namespace zanderlin
{
namespace network
{

// Readies the socket layer for resolver calls for its lifetime; POSIX needs nothing.
class SocketInit
{
public:
    SocketInit() : mReserved(0) {}

private:
    unsigned char mReserved;
};

} // namespace network
} // namespace zanderlin
