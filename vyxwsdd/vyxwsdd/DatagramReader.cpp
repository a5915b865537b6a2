#include "vyxwsdd/vyxwsdd/DatagramReader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <new>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace VyxWsdd
{

namespace
{

// Any UDP datagram fits.
constexpr std::size_t MAX_DATAGRAM = 65536;
constexpr std::size_t BLOCK_SIZE = 1024 * 1024;
constexpr auto BURST_GAP = std::chrono::microseconds(200);

struct Record
{
    std::size_t size; // of the datagram that follows
    socklen_t peerLength;
    sockaddr_storage peer;
};

constexpr std::size_t Aligned(std::size_t size)
{
    return (size + alignof(Record) - 1) / alignof(Record) * alignof(Record);
}

static_assert(BLOCK_SIZE >= sizeof(Record) + MAX_DATAGRAM, "a block holds the largest datagram");

} // namespace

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

char* DatagramReader::ReserveRecord()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mBlocks.empty() && BLOCK_SIZE - mBlocks.back().written >= sizeof(Record) + MAX_DATAGRAM)
            return mBlocks.back().bytes.get() + mBlocks.back().written;
        if (mSpare.bytes)
        {
            mBlocks.push_back(std::move(mSpare));
            mSpare = Block();
            return mBlocks.back().bytes.get();
        }
    }
    Block block;
    block.bytes.reset(new (std::nothrow) char[BLOCK_SIZE]);
    if (!block.bytes)
        return nullptr;
    std::lock_guard<std::mutex> lock(mLock);
    mBlocks.push_back(std::move(block));
    return mBlocks.back().bytes.get();
}

void DatagramReader::Publish(std::size_t recordSize)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        Block& last = mBlocks.back();
        if (recordSize > mByteLimit - std::min(mQueuedBytes, mByteLimit))
        {
            ++mDropped;
            return;
        }
        last.written += recordSize;
        mQueuedBytes += recordSize;
        ++mQueuedCount;
    }
    mQueued.notify_one();
}

void DatagramReader::Run()
{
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
        // Take everything that is waiting before sleeping again. In a burst the next datagram
        // follows within microseconds: look again for a short while rather than give the
        // processor away and wait to be woken.
        auto idleSince = std::chrono::steady_clock::now();
        for (;;)
        {
            char* place = ReserveRecord();
            if (!place)
                return; // out of memory: the socket fills and the kernel drops
            auto* record = new (place) Record{};
            record->peerLength = sizeof record->peer;
            const ssize_t received =
                recvfrom(mSocket, place + sizeof(Record), MAX_DATAGRAM, MSG_DONTWAIT,
                         reinterpret_cast<sockaddr*>(&record->peer), &record->peerLength);
            if (received < 0)
            {
                if (errno == EINTR || ((errno == EAGAIN || errno == EWOULDBLOCK) &&
                                       std::chrono::steady_clock::now() - idleSince < BURST_GAP))
                    continue;
                break; // nothing more waiting, or an error that the read has cleared
            }
            // An empty datagram holds no message.
            if (received == 0)
                continue;
            idleSince = std::chrono::steady_clock::now();
            record->size = static_cast<std::size_t>(received);
            Publish(Aligned(sizeof(Record) + record->size));
        }
    }
}

std::size_t DatagramReader::Take(char* buffer, std::size_t length, sockaddr_storage& peer,
                                 socklen_t& peerLength, int timeout)
{
    std::unique_lock<std::mutex> lock(mLock);
    const auto ready = [this] { return mQueuedCount != 0; };
    if (timeout == 0)
        mQueued.wait(lock, ready);
    else
    {
        const auto wait = timeout > 0 ? std::chrono::microseconds(std::chrono::seconds(timeout))
                                      : std::chrono::microseconds(-static_cast<long long>(timeout));
        if (!mQueued.wait_for(lock, wait, ready))
            return 0;
    }
    // Blocks before the last one that are read to their end were left by the reader for good.
    while (mBlocks.front().read == mBlocks.front().written)
    {
        mSpare = std::move(mBlocks.front());
        mSpare.read = mSpare.written = 0;
        mBlocks.pop_front();
    }
    Block& first = mBlocks.front();
    const auto& record = *reinterpret_cast<const Record*>(first.bytes.get() + first.read);
    const std::size_t size = std::min(length, record.size);
    std::memcpy(buffer, first.bytes.get() + first.read + sizeof(Record), size);
    peer = record.peer;
    peerLength = record.peerLength;
    const std::size_t recordSize = Aligned(sizeof(Record) + record.size);
    first.read += recordSize;
    mQueuedBytes -= recordSize;
    --mQueuedCount;
    return size;
}

unsigned long DatagramReader::GetDropped() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mDropped;
}

std::size_t DatagramReader::GetQueued() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mQueuedCount;
}

} // namespace VyxWsdd
