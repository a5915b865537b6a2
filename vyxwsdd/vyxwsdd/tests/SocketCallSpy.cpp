/*
 * Defines socket functions that dynamic linking finds ahead of the C library's, so calls made
 * anywhere in the process can pass through them. Each one compares the calling thread with
 * gSpiedThread, notes the call on a match, and forwards to the next definition unless it is a read
 * on the watched thread. The notes and the watched id are shared by the whole process, so one spy
 * can be in use at a time: a second would clear the first one's notes and take over its thread.
 */
#include "vyxwsdd/vyxwsdd/tests/SocketCallSpy.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <mutex>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>

namespace
{

// A default id equals that of no running thread, so it means that nobody is watched. It is atomic
// because the wrappers read it on whatever thread calls them, without taking gSpyLock.
std::atomic<std::thread::id> gSpiedThread{};
std::mutex gSpyLock;
std::vector<std::string> gSpiedCalls;

bool Spied()
{
    return gSpiedThread.load() == std::this_thread::get_id();
}

void Note(const std::string& call)
{
    std::lock_guard<std::mutex> lock(gSpyLock);
    gSpiedCalls.push_back(call);
}

// RTLD_NEXT searches the objects behind this one in load order; an ordinary lookup could find the
// wrappers below and make them call themselves.
template <typename Function> Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

std::string ReadCall(const char* name, int flags)
{
    return (flags & MSG_PEEK) != 0 ? std::string(name) + " MSG_PEEK" : std::string(name);
}

} // namespace

namespace VyxTest
{

// Clears the old notes before it publishes the id: the watched thread may already be running, and
// calls noted before the clear would be lost.
SocketCallSpy::SocketCallSpy(std::thread::id thread)
{
    {
        std::lock_guard<std::mutex> lock(gSpyLock);
        gSpiedCalls.clear();
    }
    gSpiedThread = thread;
}

SocketCallSpy::~SocketCallSpy()
{
    gSpiedThread = std::thread::id();
}

std::vector<std::string> SocketCallSpy::Calls() const
{
    std::lock_guard<std::mutex> lock(gSpyLock);
    return gSpiedCalls;
}

} // namespace VyxTest

// The build hides symbols by default; these must stand in front of the C library's.
#define SPY_EXPORT __attribute__((visibility("default")))

extern "C"
{

    SPY_EXPORT int poll(pollfd* fds, nfds_t count, int timeout)
    {
        static const auto next = Next<int (*)(pollfd*, nfds_t, int)>("poll");
        if (Spied())
            Note("poll");
        return next(fds, count, timeout);
    }

    SPY_EXPORT int select(int count, fd_set* read, fd_set* write, fd_set* error, timeval* timeout)
    {
        static const auto next = Next<int (*)(int, fd_set*, fd_set*, fd_set*, timeval*)>("select");
        if (Spied())
            Note("select");
        return next(count, read, write, error, timeout);
    }

    SPY_EXPORT ssize_t recv(int fd, void* buffer, size_t length, int flags)
    {
        static const auto next = Next<ssize_t (*)(int, void*, size_t, int)>("recv");
        if (Spied())
        {
            Note(ReadCall("recv", flags));
            // Set after Note, whose locking and allocation may change errno; the caller reads it
            // together with the -1.
            errno = EAGAIN;
            return -1;
        }
        return next(fd, buffer, length, flags);
    }

    SPY_EXPORT ssize_t recvfrom(int fd, void* buffer, size_t length, int flags, sockaddr* from,
                                socklen_t* fromLength)
    {
        static const auto next =
            Next<ssize_t (*)(int, void*, size_t, int, sockaddr*, socklen_t*)>("recvfrom");
        if (Spied())
        {
            Note(ReadCall("recvfrom", flags));
            errno = EAGAIN;
            return -1;
        }
        return next(fd, buffer, length, flags, from, fromLength);
    }

    SPY_EXPORT ssize_t send(int fd, const void* buffer, size_t length, int flags)
    {
        static const auto next = Next<ssize_t (*)(int, const void*, size_t, int)>("send");
        if (Spied())
            Note("send");
        return next(fd, buffer, length, flags);
    }

    SPY_EXPORT ssize_t sendto(int fd, const void* buffer, size_t length, int flags, const sockaddr* to,
                              socklen_t toLength)
    {
        static const auto next =
            Next<ssize_t (*)(int, const void*, size_t, int, const sockaddr*, socklen_t)>("sendto");
        if (Spied())
            Note("sendto");
        return next(fd, buffer, length, flags, to, toLength);
    }

    SPY_EXPORT int shutdown(int fd, int how)
    {
        static const auto next = Next<int (*)(int, int)>("shutdown");
        if (Spied())
            Note("shutdown");
        return next(fd, how);
    }

} // extern "C"
