#include "vyxmaintenance/wsstreaming/WebServiceStreamIoWrapperSink.h"

#include <exception>

namespace vyxwsstreaming
{
WebServiceStreamIoWrapperSink::WebServiceStreamIoWrapperSink(int fd, const std::string& taskId)
    : mTaskId(taskId)
{
    if (fd >= 0)
    {
        mFile.open(fd, boost::iostreams::close_handle);
    }
}

WebServiceStreamIoWrapperSink::~WebServiceStreamIoWrapperSink()
{
    Close();
}

long WebServiceStreamIoWrapperSink::WriteToFile(const char* bytes, long count)
{
    if (!mFile.is_open() || count <= 0)
    {
        mFailed = mFailed || count > 0;
        return 0;
    }
    try
    {
        const std::streamsize written = mFile.write(bytes, count);
        if (written <= 0)
        {
            mFailed = true;
            return 0;
        }
        mBytesWritten += static_cast<std::uint64_t>(written);
        return static_cast<long>(written);
    }
    catch (const std::exception&)
    {
        mFailed = true;
        return 0;
    }
}

bool WebServiceStreamIoWrapperSink::Close()
{
    if (!mFile.is_open())
    {
        return false;
    }
    try
    {
        mFile.close();
    }
    catch (const std::exception&)
    {
        mFailed = true;
    }
    return !mFailed;
}

} // namespace vyxwsstreaming
