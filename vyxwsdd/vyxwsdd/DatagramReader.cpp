/*
 * One thread fills a queue of datagrams and another empties it. Start launches Run, which sleeps
 * in poll on the socket and on an eventfd, reads batches into the scratch area and hands them to
 * Store; Store copies each non-empty datagram that fits the limit, with its sender, into the last
 * block of a deque, and Take copies the oldest one out of the first block. The blocks, counters
 * and interrupt flag are shared under mLock, while the scratch area belongs to the thread alone.
 * Stop ends the filling side and Interrupt the taking side, independently of each other.
 */
#include "vyxwsdd/vyxwsdd/DatagramReader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <new>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

namespace VyxWsdd
{

namespace
{

// Any UDP datagram fits.
constexpr std::size_t MAX_DATAGRAM = 65536;
constexpr std::size_t BLOCK_SIZE = 256 * 1024;
// One read takes up to a batch of datagrams, each in a place of its own.
constexpr unsigned BATCH = 16;
constexpr auto BURST_GAP = std::chrono::microseconds(200);

// Header written in front of the bytes of a queued datagram. Header and bytes lie contiguously in
// one block and never straddle two.
struct Record
{
    std::size_t size; // of the datagram that follows
    socklen_t peerLength;
    sockaddr_storage peer;
};

// Rounds up so that the next Record starts at a properly aligned address. With an alignment of 8,
// 1001 becomes (1001 + 7) / 8 * 8 = 1008.
constexpr std::size_t Aligned(std::size_t size)
{
    return (size + alignof(Record) - 1) / alignof(Record) * alignof(Record);
}

static_assert(BLOCK_SIZE >= Aligned(sizeof(Record) + MAX_DATAGRAM), "a block holds the largest datagram");

} // namespace

// munmap needs the mapped length, so every Block must be mapped with exactly BLOCK_SIZE bytes.
void DatagramReader::Unmap::operator()(char* bytes) const
{
    munmap(bytes, BLOCK_SIZE);
}

DatagramReader::DatagramReader(int socket, std::size_t byteLimit) : mSocket(socket), mByteLimit(byteLimit) {}

// The thread uses the members, so it must be joined before they are destroyed. The socket is not
// closed here; it stays the caller's.
DatagramReader::~DatagramReader()
{
    Stop();
}

bool DatagramReader::Start()
{
    // A negative descriptor is refused because poll ignores such entries: the thread would only
    // ever wait for its wake-up.
    if (mThread.joinable() || mSocket < 0)
        return false;
    if (!mScratch)
        mScratch.reset(new (std::nothrow) char[BATCH * MAX_DATAGRAM]);
    if (!mScratch)
        return false;
    // The eventfd must exist before the thread starts, since Run polls it from its first round.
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

// Does nothing when no thread runs, so calling it again, or from the destructor after an explicit
// call, is harmless.
void DatagramReader::Stop()
{
    if (!mThread.joinable())
        return;
    const std::uint64_t one = 1;
    while (write(mWake, &one, sizeof one) < 0 && errno == EINTR)
    {
    }
    // Join before closing: the thread may still be polling mWake, and a closed descriptor number
    // can be reused for something else.
    mThread.join();
    close(mWake);
    mWake = -1;
}

// Answers a block with null bytes when the mapping fails; Store tests for that and drops the
// datagram.
DatagramReader::Block DatagramReader::NewBlock()
{
    Block block;
    void* bytes =
        mmap(nullptr, BLOCK_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (bytes != MAP_FAILED)
        block.bytes.reset(static_cast<char*>(bytes));
    return block;
}

void DatagramReader::Store(const mmsghdr* messages, unsigned count)
{
    std::size_t stored = 0;
    {
        std::lock_guard<std::mutex> lock(mLock);
        for (unsigned i = 0; i < count; ++i)
        {
            const std::size_t size = messages[i].msg_len;
            // An empty datagram holds no message.
            if (size == 0)
                continue;
            const std::size_t recordSize = Aligned(sizeof(Record) + size);
            // The subtraction is clamped so that the unsigned difference cannot wrap. With a limit
            // of 1000 and 900 bytes queued, 100 remain, so a record of 152 is dropped, though a
            // smaller one later in the batch may still fit.
            if (recordSize > mByteLimit - std::min(mQueuedBytes, mByteLimit))
            {
                ++mDropped;
                continue;
            }
            // The rest of a block that is too short for the record stays unused; written marks
            // where its records end.
            if (mBlocks.empty() || BLOCK_SIZE - mBlocks.back().written < recordSize)
            {
                // The spare was reset by Take, so it starts at offset 0 like a new block. Reusing
                // it saves a mapping.
                Block block = mSpare.bytes ? std::move(mSpare) : NewBlock();
                mSpare = Block();
                if (!block.bytes)
                {
                    ++mDropped; // out of memory
                    continue;
                }
                mBlocks.push_back(std::move(block));
            }
            Block& last = mBlocks.back();
            char* place = last.bytes.get() + last.written;
            const msghdr& header = messages[i].msg_hdr;
            auto* record = new (place) Record;
            record->size = size;
            record->peerLength = header.msg_namelen;
            std::memcpy(&record->peer, header.msg_name,
                        std::min<std::size_t>(header.msg_namelen, sizeof record->peer));
            std::memcpy(place + sizeof(Record), header.msg_iov[0].iov_base, size);
            last.written += recordSize;
            mQueuedBytes += recordSize;
            ++mQueuedCount;
            ++stored;
        }
    }
    // One wake-up covers the whole batch: a taker that finds mQueuedCount above zero does not wait
    // at all.
    if (stored != 0)
        mQueued.notify_one();
}

void DatagramReader::Run()
{
    char* const scratch = mScratch.get();
    iovec places[BATCH];
    sockaddr_storage peers[BATCH];
    mmsghdr messages[BATCH];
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
        // A descriptor that is not open would make poll return at once every time, so the thread
        // ends instead of spinning.
        if ((waits[0].revents & POLLNVAL) != 0)
            return;
        // Take everything that is waiting before sleeping again. In a burst the next datagram
        // follows within microseconds: look again for a short while rather than give the
        // processor away and wait to be woken.
        auto idleSince = std::chrono::steady_clock::now();
        for (;;)
        {
            // recvmmsg overwrites the headers, msg_namelen among them, so they are set up afresh
            // before every read.
            for (unsigned i = 0; i < BATCH; ++i)
            {
                places[i] = iovec{scratch + i * MAX_DATAGRAM, MAX_DATAGRAM};
                messages[i] = mmsghdr{};
                messages[i].msg_hdr.msg_name = &peers[i];
                messages[i].msg_hdr.msg_namelen = sizeof peers[i];
                messages[i].msg_hdr.msg_iov = &places[i];
                messages[i].msg_hdr.msg_iovlen = 1;
            }
            // MSG_DONTWAIT keeps this call from blocking even on a blocking socket; sleeping is
            // left to poll, which also watches mWake.
            const int received = recvmmsg(mSocket, messages, BATCH, MSG_DONTWAIT, nullptr);
            if (received < 0)
            {
                if (errno == EINTR || ((errno == EAGAIN || errno == EWOULDBLOCK) &&
                                       std::chrono::steady_clock::now() - idleSince < BURST_GAP))
                    continue;
                break; // nothing more waiting, or an error that the read has cleared
            }
            // Every successful read restarts the gap, so the thread returns to poll only once the
            // socket has been empty for about 200 microseconds.
            idleSince = std::chrono::steady_clock::now();
            Store(messages, static_cast<unsigned>(received));
        }
    }
}

std::size_t DatagramReader::Take(char* buffer, std::size_t length, sockaddr_storage& peer,
                                 socklen_t& peerLength, int timeout)
{
    std::unique_lock<std::mutex> lock(mLock);
    const auto ready = [this] { return mQueuedCount != 0 || mInterrupted; };
    if (timeout == 0)
        mQueued.wait(lock, ready);
    else
    {
        // Both forms end up in microseconds: 5 becomes 5,000,000 and -500 becomes 500. Widening
        // before the negation keeps the smallest int from overflowing.
        const auto wait = timeout > 0 ? std::chrono::microseconds(std::chrono::seconds(timeout))
                                      : std::chrono::microseconds(-static_cast<long long>(timeout));
        if (!mQueued.wait_for(lock, wait, ready))
            return 0;
    }
    // Checked before the queue, so an interrupt wins over datagrams that are still waiting; these
    // stay queued.
    if (mInterrupted)
        return 0;
    // Blocks before the last one that are read to their end were left by the reader for good.
    while (mBlocks.front().read == mBlocks.front().written)
    {
        // Only one spare is kept: a block already held there is unmapped by the assignment.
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
    // Must be the same sum as in Store, from the full stored size and not the truncated one, or
    // read would miss the next record and mQueuedBytes would drift.
    const std::size_t recordSize = Aligned(sizeof(Record) + record.size);
    first.read += recordSize;
    mQueuedBytes -= recordSize;
    --mQueuedCount;
    return size;
}

void DatagramReader::Interrupt()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Set under the lock so that a taker between testing the condition and falling asleep
        // cannot miss the notification. Nothing here resets the flag.
        mInterrupted = true;
    }
    mQueued.notify_all();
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
