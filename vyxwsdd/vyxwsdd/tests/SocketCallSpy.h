#pragma once

#include <string>
#include <thread>
#include <vector>

namespace VyxTest
{

// Notes every socket call (poll, select, recv, recvfrom, send, sendto, shutdown) that one thread
// makes while the spy lives: the test program defines these functions in front of the C
// library's, so it sees the calls that gSOAP makes too. A read on the watched thread fails at
// once with EAGAIN instead of waiting, so that a listener that would block on a socket that its
// reader drains is seen rather than hung.
class SocketCallSpy
{
public:
    explicit SocketCallSpy(std::thread::id thread);
    ~SocketCallSpy();

    SocketCallSpy(const SocketCallSpy&) = delete;
    SocketCallSpy& operator=(const SocketCallSpy&) = delete;

    // "poll", "recv MSG_PEEK", ... in the order made.
    std::vector<std::string> Calls() const;
};

} // namespace VyxTest
