#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace VyxTest
{

// A UDP port held by a socket without address reuse, so that a listener's bind of it fails;
// 0 takes one that the system chooses.
class HeldPort
{
public:
    explicit HeldPort(unsigned short port = 0)
    {
        mSocket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        socklen_t length = sizeof address;
        if (mSocket < 0 || bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot hold port " + std::to_string(port));
        mPort = ntohs(address.sin_port);
    }
    ~HeldPort() { close(mSocket); }

    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    unsigned short Port() const { return mPort; }

private:
    int mSocket = -1;
    unsigned short mPort = 0;
};

} // namespace VyxTest
