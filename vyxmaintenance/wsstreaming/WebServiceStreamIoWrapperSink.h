#pragma once

#include <cstdint>
#include <string>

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

    // Bytes taken into the file; 0 when nothing could be written (WriteError then says why).
    long WriteToFile(const char* bytes, long count);
    // Closes the file; true only when it was open, every write took all its bytes and the close
    // succeeded (CloseError says why not, when the close itself failed).
    bool Close();

    const std::string& TaskId() const { return mTaskId; }
    // Bytes taken into the file so far.
    std::uint64_t BytesWritten() const { return mBytesWritten; }
    // The system's error number of the first write that failed, or of the close; 0 if none.
    int WriteError() const { return mWriteError; }
    int CloseError() const { return mCloseError; }

private:
    int mFd;
    std::string mTaskId;
    int mWriteError = 0;
    int mCloseError = 0;
    std::uint64_t mBytesWritten = 0;
};

} // namespace vyxwsstreaming
