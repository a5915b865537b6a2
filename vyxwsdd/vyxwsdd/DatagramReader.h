#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

#include "zanderlin/source/SondrelExport.h"

namespace VyxWsdd
{

// Drains a UDP socket on a thread of its own into a queue that the parser takes from. Parsing a
// message takes several times longer than a peer needs to send one, and the socket's receive
// buffer is capped by the system (net.core.rmem_max): without a reader that keeps up, a burst of
// announcements overflows it and the kernel drops the rest. Datagrams are read in batches and
// kept in large blocks, so that the reader does not allocate per datagram. The queue is
// bounded by the bytes it holds (each datagram with a small record of its sender); datagrams
// past the bound are dropped and counted, as the kernel would.
class SONDREL_EXPORT DatagramReader
{
public:
    // Ample for a site's burst of announcements (10,000 Hellos of about 1 KB each).
    static constexpr std::size_t DEFAULT_BYTE_LIMIT = 32 * 1024 * 1024;

    explicit DatagramReader(int socket, std::size_t byteLimit = DEFAULT_BYTE_LIMIT);
    ~DatagramReader();

    DatagramReader(const DatagramReader&) = delete;
    DatagramReader& operator=(const DatagramReader&) = delete;

    // False when the thread cannot be started; the socket is then left to be read directly.
    bool Start();
    // Ends and joins the thread; what is queued stays to be taken.
    void Stop();

    // Copies the oldest queued datagram into the buffer (truncated to length, as recvfrom
    // truncates) and its sender into peer. Waits for one as gSOAP's receive time-out says:
    // > 0 seconds, < 0 microseconds, 0 until one comes or the reader is interrupted. Returns 0
    // when the time is up or the reader is interrupted.
    std::size_t Take(char* buffer, std::size_t length, sockaddr_storage& peer, socklen_t& peerLength,
                     int timeout);
    // Ends a waiting Take at once, and every later one: the taker is being stopped.
    void Interrupt();

    unsigned long GetDropped() const;
    std::size_t GetQueued() const;

private:
    struct Unmap
    {
        void operator()(char* bytes) const;
    };
    struct Block
    {
        std::unique_ptr<char, Unmap> bytes;
        std::size_t written = 0; // published by the reader under the lock
        std::size_t read = 0;
    };

    void Run();
    // Adds the datagrams of one read to the queue under one lock.
    void Store(const mmsghdr* messages, unsigned count);
    // Mapped with its pages in place: touching fresh pages one at a time costs the reader more
    // than reading the datagrams.
    static Block NewBlock();

    const int mSocket;
    const std::size_t mByteLimit;
    int mWake = -1;                   // eventfd that ends the thread
    std::unique_ptr<char[]> mScratch; // where the reader's reads land
    std::thread mThread;

    mutable std::mutex mLock;
    std::condition_variable mQueued;
    std::deque<Block> mBlocks;
    Block mSpare; // a drained block kept for the reader
    std::size_t mQueuedBytes = 0;
    std::size_t mQueuedCount = 0;
    unsigned long mDropped = 0;
    bool mInterrupted = false;
};

} // namespace VyxWsdd
