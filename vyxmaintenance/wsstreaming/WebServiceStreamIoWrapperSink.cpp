#include "vyxmaintenance/wsstreaming/WebServiceStreamIoWrapperSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>

namespace vyxwsstreaming
{
namespace
{
// O_NONBLOCK keeps a FIFO in the folder from blocking the open; the flag is dropped again for
// a plain file, the only kind that is written.
int OpenPlainFileForWriting(const std::string& path)
{
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        return -1;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

WebServiceStreamIoWrapperSink::WebServiceStreamIoWrapperSink(std::string path, const std::string& taskId)
    : mTaskId(taskId)
{
    const int fd = OpenPlainFileForWriting(path);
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
