#pragma once

#include <cstdint>
#include <string>

namespace vyxwsstreaming
{

// Where the one attachment of a call may be written, and how its transfer ended. A call that
// may receive a file carries its target in the SOAP context's user field; the receiving
// callbacks accept only a path that names a plain file directly inside the chosen folder and
// write it as "<name>.part", which takes its final name only through Commit. An attachment
// the server sends unasked, or anywhere else, is refused before anything is written.
class DownloadTarget
{
public:
    DownloadTarget(const std::string& folder, const std::string& taskId);
    // Removes a part file that was not committed.
    ~DownloadTarget();

    DownloadTarget(const DownloadTarget&) = delete;
    DownloadTarget& operator=(const DownloadTarget&) = delete;

    const std::string& TaskId() const { return mTaskId; }

    // Accepts the path the server named for the first attachment and gives the part file to
    // write; false with the reason for anything else (a second attachment included).
    bool Begin(const std::string& targetPath, std::string& partPath, std::string& reason);
    // The transfer of the begun file ended; complete only when every byte reached the disk.
    void End(bool complete, std::uint64_t bytesWritten);
    bool IsComplete() const { return mComplete; }
    // Bytes of the file that reached the disk.
    std::uint64_t BytesWritten() const { return mBytesWritten; }

    // Why the receiving callbacks refused or broke off the transfer, as a sentence for the user;
    // the first one found is kept. Empty while nothing went wrong on this side.
    void SetFailure(const std::string& cause);
    const std::string& Failure() const { return mFailure; }
    // The final path once Begin accepted one.
    const std::string& FinalPath() const { return mFinalPath; }

    // Gives the complete part file its final name; false with the reason when no complete
    // file arrived or the rename failed (the part file is then removed by the destructor).
    bool Commit(std::string& reason);

private:
    std::string mFolder;
    std::string mTaskId;
    std::string mFinalPath;
    std::string mPartPath;
    std::string mFailure;
    std::uint64_t mBytesWritten = 0;
    bool mBegun = false;
    bool mComplete = false;
    bool mCommitted = false;
};

} // namespace vyxwsstreaming
