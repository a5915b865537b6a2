#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace vyxwsstreaming
{

// Where the one attachment of a call may be written, and how its transfer ended. A call that
// may receive a file carries its target in the SOAP context's user field; the receiving
// callbacks accept only a path that names a plain file directly inside the chosen folder and
// write it into a part file of its own, which takes its final name only through Commit. An
// attachment the server sends unasked, or anywhere else, is refused before anything is written.
//
// The part file is created exclusively, "<name>.part" or, while that name is taken (another
// transfer of the same collection, in this or another program), "<name>.<random>.part": no
// transfer ever opens, renames or removes another's part file.
class DownloadTarget
{
public:
    DownloadTarget(const std::string& folder, const std::string& taskId);
    // Removes its own part file when it was not committed.
    ~DownloadTarget();

    DownloadTarget(const DownloadTarget&) = delete;
    DownloadTarget& operator=(const DownloadTarget&) = delete;

    const std::string& TaskId() const { return mTaskId; }

    // Accepts the path the server named for the first attachment and creates the part file:
    // its descriptor, open for writing, goes to the caller (-1 when it could not be created;
    // the first write then fails). False with the reason for anything else (a second
    // attachment included).
    bool Begin(const std::string& targetPath, int& partFile, std::string& reason);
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

    // The part file this target created; empty until then.
    const std::string& PartPath() const { return mPartPath; }

    // Gives the complete part file its final name, in place of a file of that name; false with
    // the reason when no complete file arrived, the part file is no longer the one created, or
    // the rename failed (the part file is then removed by the destructor).
    bool Commit(std::string& reason);

private:
    // Whether the part file's name still leads to the file this target created.
    bool PartFileIsOwn() const;

    std::string mFolder;
    std::string mTaskId;
    std::string mFinalPath;
    std::string mPartPath;
    std::string mFailure;
    dev_t mPartDevice = 0;
    ino_t mPartInode = 0;
    std::uint64_t mBytesWritten = 0;
    bool mBegun = false;
    bool mComplete = false;
    bool mCommitted = false;
};

} // namespace vyxwsstreaming
