#pragma once

#include <cstdint>
#include <string>

#include <boost/iostreams/device/file_descriptor.hpp>

namespace vyxwsstreaming
{

// The file an attachment is sent from; the handle of one sending transfer.
class WebServiceStreamIoWrapperSource
{
public:
    // Opens the file for binary reading; throws std::runtime_error("no valid file size given.")
    // for a total size of 0.
    WebServiceStreamIoWrapperSource(std::string path, const std::string& taskId, std::uint64_t totalSize);

    WebServiceStreamIoWrapperSource(const WebServiceStreamIoWrapperSource&) = delete;
    WebServiceStreamIoWrapperSource& operator=(const WebServiceStreamIoWrapperSource&) = delete;

    // Bytes read, 0 at the end of the file, -1 when the file is not open or cannot be read.
    // Only bytes actually read are counted.
    long ReadFromFile(char* buffer, long count);
    double GetReadPercents() const;
    bool IsReadComplete() const;

    const std::string& TaskId() const { return mTaskId; }

private:
    boost::iostreams::file_descriptor_source mFile;
    std::string mTaskId;
    std::uint64_t mTotalSize;
    std::int64_t mBytesRead = 0;
};

} // namespace vyxwsstreaming
