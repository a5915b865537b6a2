#include "vyxwsdd/vyxwsdd/DatagramReader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace VyxWsdd
{

DatagramReader::DatagramReader(int socket, std::size_t byteLimit) : mSocket(socket), mByteLimit(byteLimit) {}

DatagramReader::~DatagramReader()
{
    Stop();
}

bool DatagramReader::Start()
{
    if (mThread.joinable() || mSocket < 0)
        return false;
    mWake = eventfd(0, EFD_CLOEXEC);
    if (mWake < 0)
        return false;
    try
    {
        mThread = std::thread(&DatagramReader::Run, this);
    }
    catch (const std::exception&)
    {
        close(mWake);
        mWake = -1;
        return false;
    }
    return true;
}

void DatagramReader::Stop()
{
    if (!mThread.joinable())
        return;
    const std::uint64_t one = 1;
    while (write(mWake, &one, sizeof one) < 0 && errno == EINTR)
    {
    }
    mThread.join();
    close(mWake);
    mWake = -1;
}

void DatagramReader::Run()
{
    // Any UDP datagram fits.
    std::vector<char> buffer(65536);
    for (;;)
    {
        pollfd waits[2] = {{mSocket, POLLIN, 0}, {mWake, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (waits[1].revents != 0)
            return;
        if ((waits[0].revents & POLLNVAL) != 0)
            return;
        // Take everything that is waiting before sleeping again.
        for (;;)
        {
            sockaddr_storage peer{};
            socklen_t peerLength = sizeof peer;
            const ssize_t received = recvfrom(mSocket, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                              reinterpret_cast<sockaddr*>(&peer), &peerLength);
            if (received < 0)
            {
                if (errno == EINTR)
                    continue;
                break; // nothing more waiting, or an error that the read has cleared
            }
            // An empty datagram holds no message.
            if (received > 0)
                Queue(buffer.data(), static_cast<std::size_t>(received), peer, peerLength);
        }
    }
}

void DatagramReader::Queue(const char* bytes, std::size_t size, const sockaddr_storage& peer,
                           socklen_t peerLength)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (size > mByteLimit - std::min(mQueuedBytes, mByteLimit))
        {
            ++mDropped;
            return;
        }
        mQueue.push_back(Datagram{std::vector<char>(bytes, bytes + size), peer, peerLength});
        mQueuedBytes += size;
    }
    mQueued.notify_one();
}

std::size_t DatagramReader::Take(char* buffer, std::size_t length, sockaddr_storage& peer,
                                 socklen_t& peerLength, int timeout)
{
    std::unique_lock<std::mutex> lock(mLock);
    const auto ready = [this] { return !mQueue.empty(); };
    if (timeout == 0)
        mQueued.wait(lock, ready);
    else
    {
        const auto wait = timeout > 0 ? std::chrono::microseconds(std::chrono::seconds(timeout))
                                      : std::chrono::microseconds(-static_cast<long long>(timeout));
        if (!mQueued.wait_for(lock, wait, ready))
            return 0;
    }
    Datagram datagram = std::move(mQueue.front());
    mQueue.pop_front();
    mQueuedBytes -= datagram.bytes.size();
    lock.unlock();
    const std::size_t size = std::min(length, datagram.bytes.size());
    std::memcpy(buffer, datagram.bytes.data(), size);
    peer = datagram.peer;
    peerLength = datagram.peerLength;
    return size;
}

unsigned long DatagramReader::GetDropped() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mDropped;
}

std::size_t DatagramReader::GetQueuedBytes() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mQueuedBytes;
}

} // namespace VyxWsdd
