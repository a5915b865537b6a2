// The namespace runner gives tests a private loopback on which WS-Discovery's multicast
// group works; nothing here may run outside such a namespace.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"

namespace
{
// Closes its descriptor at the end of the scope, so a test that an ASSERT leaves early still
// releases its socket. A failed socket() gives -1, which is held but not closed.
class Fd
{
public:
    explicit Fd(int fd) : mFd(fd) {}
    ~Fd()
    {
        if (mFd >= 0)
            close(mFd);
    }
    int get() const { return mFd; }

private:
    int mFd;
};
} // namespace

TEST(NetnsRun, OnlyLoopbackIsPresent)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
}

TEST(NetnsRun, MulticastRoundTripOnLoopback)
{
    // Ends the case before a socket is opened when the namespace is not the private one.
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());

    Fd receiver(socket(AF_INET, SOCK_DGRAM, 0));
    ASSERT_GE(receiver.get(), 0);
    int on = 1;
    // Has to be set before bind; it lets this socket share the port with others that set the
    // option too.
    ASSERT_EQ(0, setsockopt(receiver.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on));
    sockaddr_in bindAddress{};
    bindAddress.sin_family = AF_INET;
    bindAddress.sin_port = htons(3702);
    bindAddress.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(0, bind(receiver.get(), reinterpret_cast<sockaddr*>(&bindAddress), sizeof bindAddress));
    ip_mreq membership{};
    inet_pton(AF_INET, "239.255.255.250", &membership.imr_multiaddr);
    // Joins the group on the loopback interface, chosen by its address, instead of one the kernel
    // picks from its routes.
    inet_pton(AF_INET, "127.0.0.1", &membership.imr_interface);
    ASSERT_EQ(0, setsockopt(receiver.get(), IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership))
        << strerror(errno);

    Fd sender(socket(AF_INET, SOCK_DGRAM, 0));
    ASSERT_GE(sender.get(), 0);
    in_addr outgoing{};
    inet_pton(AF_INET, "127.0.0.1", &outgoing);
    // Sends multicast out through loopback as well, the interface on which the receiver joined.
    ASSERT_EQ(0, setsockopt(sender.get(), IPPROTO_IP, IP_MULTICAST_IF, &outgoing, sizeof outgoing));
    sockaddr_in group{};
    group.sin_family = AF_INET;
    group.sin_port = htons(3702);
    inet_pton(AF_INET, "239.255.255.250", &group.sin_addr);
    const std::string payload = "hello multicast";
    ASSERT_EQ(static_cast<ssize_t>(payload.size()),
              sendto(sender.get(), payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&group),
                     sizeof group))
        << strerror(errno);

    pollfd wait{receiver.get(), POLLIN, 0};
    // Waits two seconds at most, so a lost datagram fails the case here instead of blocking in
    // recv.
    ASSERT_EQ(1, poll(&wait, 1, 2000));
    char buffer[64] = {};
    ssize_t got = recv(receiver.get(), buffer, sizeof buffer - 1, 0);
    // recv answers -1 on an error; taking that as length 0 makes the comparison fail cleanly
    // instead of asking for a string of enormous length.
    EXPECT_EQ(payload, std::string(buffer, got > 0 ? got : 0));
}
