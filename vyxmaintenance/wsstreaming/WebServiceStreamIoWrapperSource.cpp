/*
 * Reads a file block by block for sending and counts the bytes handed out against a total stated
 * at the start, from which progress and completeness are derived.
 */
#include "vyxmaintenance/wsstreaming/WebServiceStreamIoWrapperSource.h"

#include <exception>
#include <stdexcept>

namespace vyxwsstreaming
{

WebServiceStreamIoWrapperSource::WebServiceStreamIoWrapperSource(std::string path, const std::string& taskId,
                                                                 std::uint64_t totalSize)
    : mTaskId(taskId), mTotalSize(totalSize)
{
    try
    {
        mFile.open(path, std::ios_base::in | std::ios_base::binary);
    }
    catch (const std::exception&)
    {
        // left closed: every read reports -1
    }
    // Zero is refused because GetReadPercents divides by this value.
    if (mTotalSize == 0)
    {
        throw std::runtime_error("no valid file size given.");
    }
}

long WebServiceStreamIoWrapperSource::ReadFromFile(char* buffer, long count)
{
    if (!mFile.is_open())
    {
        return -1;
    }
    try
    {
        const std::streamsize read = mFile.read(buffer, count);
        if (read < 0)
        {
            return 0; // end of file: not an error, and nothing to count
        }
        mBytesRead += read;
        return static_cast<long>(read);
    }
    catch (const std::exception&)
    {
        return -1;
    }
}

double WebServiceStreamIoWrapperSource::GetReadPercents() const
{
    // A file can hold more than the stated total: after 12 bytes of a stated 10 the value stays at
    // 100, while IsReadComplete, which asks for equality, turns false. With 4 of 10 it is 40.
    if (static_cast<std::uint64_t>(mBytesRead) > mTotalSize)
    {
        return 100.0;
    }
    return static_cast<double>(mBytesRead) * 100.0 / static_cast<double>(mTotalSize);
}

bool WebServiceStreamIoWrapperSource::IsReadComplete() const
{
    return static_cast<std::uint64_t>(mBytesRead) == mTotalSize;
}

} // namespace vyxwsstreaming
