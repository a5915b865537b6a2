#pragma once

#include <cstdint>
#include <string>

#include <boost/iostreams/device/file_descriptor.hpp>

namespace vyxwsstreaming
{

// The file a received attachment is written to; the handle of one transfer.
class WebServiceStreamIoWrapperSink
{
public:
    // Takes over the descriptor of a file open for writing (DownloadTarget::Begin); with -1
    // (no file could be created) nothing is raised here, the first write then takes nothing.
    WebServiceStreamIoWrapperSink(int fd, const std::string& taskId);
    // Closes the file when Close was not called.
    ~WebServiceStreamIoWrapperSink();

    WebServiceStreamIoWrapperSink(const WebServiceStreamIoWrapperSink&) = delete;
    WebServiceStreamIoWrapperSink& operator=(const WebServiceStreamIoWrapperSink&) = delete;

    // Bytes taken into the file; 0 when nothing could be written.
    long WriteToFile(const char* bytes, long count);
    // Closes the file; true only when it was open, every write took all its bytes and the close
    // succeeded.
    bool Close();

    const std::string& TaskId() const { return mTaskId; }
    // Bytes taken into the file so far.
    std::uint64_t BytesWritten() const { return mBytesWritten; }

private:
    boost::iostreams::file_descriptor_sink mFile;
    std::string mTaskId;
    bool mFailed = false;
    std::uint64_t mBytesWritten = 0;
};

} // namespace vyxwsstreaming
