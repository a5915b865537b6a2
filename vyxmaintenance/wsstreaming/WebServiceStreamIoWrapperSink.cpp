#include "vyxmaintenance/wsstreaming/WebServiceStreamIoWrapperSink.h"

#include <unistd.h>

#include <cerrno>

namespace vyxwsstreaming
{
WebServiceStreamIoWrapperSink::WebServiceStreamIoWrapperSink(int fd, const std::string& taskId)
    : mFd(fd), mTaskId(taskId)
{
}

WebServiceStreamIoWrapperSink::~WebServiceStreamIoWrapperSink()
{
    Close();
}

long WebServiceStreamIoWrapperSink::WriteToFile(const char* bytes, long count)
{
    if (count <= 0)
    {
        return 0;
    }
    if (mFd < 0)
    {
        mWriteError = mWriteError ? mWriteError : EBADF;
        return 0;
    }
    // Written straight through, so that the error of a write that fails (a full volume) is the
    // system's own and is seen at once; an interrupted write is tried again.
    ssize_t written;
    do
    {
        written = ::write(mFd, bytes, static_cast<std::size_t>(count));
    } while (written < 0 && errno == EINTR);
    if (written <= 0)
    {
        // A regular file takes at least one byte or says why not; nothing taken without a
        // reason counts as an input/output error.
        mWriteError = mWriteError ? mWriteError : (written < 0 ? errno : EIO);
        return 0;
    }
    mBytesWritten += static_cast<std::uint64_t>(written);
    return static_cast<long>(written);
}

bool WebServiceStreamIoWrapperSink::Close()
{
    if (mFd < 0)
    {
        return false;
    }
    // Some file systems (network ones, FUSE) report a failed write only here. The descriptor
    // is gone after close whatever it returns, so it is never closed twice.
    if (::close(mFd) != 0)
    {
        mCloseError = errno;
    }
    mFd = -1;
    return mWriteError == 0 && mCloseError == 0;
}

} // namespace vyxwsstreaming
