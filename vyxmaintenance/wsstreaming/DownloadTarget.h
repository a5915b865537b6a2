#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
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
// transfer of the same collection, in this or another program), "<name>.<random>.part", both
// shortened to fit a file name. The target holds the part file and its folder open until the
// file is stored or removed, and reaches both only through them: no transfer ever opens,
// stores or removes another's part file, also when its folder is renamed meanwhile. Nothing a
// transfer stores replaces a file: a taken name gives "<name> (2).<ext>", "(3)", ... On a file
// system with neither hard links nor a rename that refuses to replace (FUSE exFAT), a name is
// first reserved by creating an empty file exclusively, and the part file is renamed over that
// reservation while the name still leads to it; a reservation that someone else removed or
// replaced is left alone and the next name tried. A process that ends between the two leaves
// the empty reservation behind. A reservation or part file is closed before anything is renamed
// onto it or it is removed, and its name is checked to lead to it right before: a user-space
// file system (FUSE exFAT, FAT) would otherwise first rename it to a hidden name, which a full
// volume has no room for, and leave it behind. So a store that fails leaves the folder as it
// was, with its part file gone; a folder that takes no change any more (made read-only
// meanwhile) keeps the part file, and the failure names it. A name the folder's file system
// refuses is told apart from other failures with the same error by a probe under a plain name,
// and named as such. A part file whose name no longer leads to it is named as removed or
// replaced, whatever error the store met (on FUSE exFAT and FAT a hard link's EPERM).
class DownloadTarget
{
public:
    DownloadTarget(const std::string& folder, const std::string& taskId);
    // Removes its own part file when it was not stored.
    ~DownloadTarget();

    DownloadTarget(const DownloadTarget&) = delete;
    DownloadTarget& operator=(const DownloadTarget&) = delete;

    const std::string& TaskId() const { return mTaskId; }

    // Accepts the path the server named for the first attachment and creates the part file: a
    // descriptor of it, open for writing, goes to the caller, who closes it (-1 when no part
    // file could be made; Failure then says why and the first write fails). False with the
    // reason for anything else (a second attachment included).
    bool Begin(const std::string& targetPath, int& partFile, std::string& reason);
    // The transfer of the begun file ended; complete only when every byte reached the disk.
    void End(bool complete, std::uint64_t bytesWritten);
    bool IsComplete() const { return mComplete; }
    // Bytes of the file that reached the disk.
    std::uint64_t BytesWritten() const { return mBytesWritten; }

    // Told on the receiving thread how much of the file has arrived: the bytes written so far
    // and the file's whole size, or -1 where the sender did not say. It is called for every
    // chunk, so it must not block the transfer.
    typedef std::function<void(std::uint64_t received, std::int64_t total)> ReceiveReport;
    void SetReceiveReport(const ReceiveReport& report) { mReceiveReport = report; }
    // The receiving callbacks: the size the sender gave for the begun file (-1: none), then
    // the bytes written so far after each chunk.
    void SetExpectedSize(std::int64_t total) { mExpectedSize = total; }
    void Received(std::uint64_t bytesWritten);

    // Why the receiving callbacks refused or broke off the transfer, as a sentence for the user;
    // the first one found is kept. Empty while nothing went wrong on this side.
    void SetFailure(const std::string& cause);
    const std::string& Failure() const { return mFailure; }
    // The path the server named, once Begin accepted it.
    const std::string& FinalPath() const { return mFinalPath; }

    // The part file this target created; empty until then.
    const std::string& PartPath() const { return mPartPath; }
    // The same in the folder as it is called now.
    std::string PartPathNow() const;

    // Stores the complete part file under its final name or, when a file of that name exists
    // (an earlier collection, another transfer's, another program's), under the first free
    // name made from it; the part file then goes. False with the reason when no complete file
    // arrived, the part file was removed or replaced meanwhile, or it could not be stored: the
    // part file then goes at once, or the reason names it where it has to stay (a folder made
    // read-only meanwhile).
    bool Commit(std::string& reason);
    // After a transfer that failed: the part file goes at once or, where it has to stay (a
    // folder made read-only meanwhile), a sentence that says where the received data is; empty
    // otherwise.
    std::string Abandon();
    // Where Commit stored the file, in the folder as it is called now; empty until then.
    const std::string& StoredPath() const { return mStoredPath; }
    // Whether Commit had to take another name than the final one.
    bool StoredUnderAnotherName() const { return mStoredUnderAnotherName; }
    // Then the name of the file that took the final name, as the folder holds it: on a file
    // system that ignores case it may differ from the final name in case.
    const std::string& TakenName() const { return mTakenName; }

    // Tests: stores by renaming the part file, as on a file system without hard links.
    static void StoreByRenamingForTests(bool byRenaming);
    // Tests: how the file system answers when a part file is stored, and what happens meanwhile.
    struct StoreSeamForTests
    {
        // Hard links fail with EPERM, as on FUSE exFAT and FUSE FAT.
        bool linksFail = false;
        // A rename that refuses to replace fails with EINVAL, as there.
        bool noReplaceRenameFails = false;
        // Asked first whether a name counts as taken (folder descriptor, name), as on a file
        // system that ignores case.
        std::function<bool(int, const std::string&)> nameTaken;
        // Runs on the storing thread once a name was found free, just before the part file is
        // renamed onto it (folder descriptor, name): where another writer may take the name.
        std::function<void(int, const std::string&)> beforeRename;
        // Runs once the part file's name was checked to still lead to it, just before that name
        // is renamed (folder descriptor, the part file's name): where another program may remove
        // or move it.
        std::function<void(int, const std::string&)> beforePartFileRename;
        // Runs once a part file, reservation or probe is closed, just before its name is checked
        // and removed (folder descriptor, name): where another program may put a file there.
        std::function<void(int, const std::string&)> beforeRemove;
    };
    static void SetStoreSeamForTests(const StoreSeamForTests& seam);

private:
    // 0 once the part file is stored under the name, EEXIST when the name is taken, else why not.
    int StoreAs(const std::string& name);
    // StoreAs without links or a rename that refuses to replace: over a reservation of the name.
    int StoreOverReservation(const std::string& name);
    // Whether the part file's name still leads to the file this target holds open.
    bool PartNameIsOwn() const;
    // Closes the part file; with `removeName`, then removes its name if it still leads to it.
    // True when the name could not be removed and still leads to the file.
    bool ClosePartFile(bool removeName);
    // Removes the part file at once after a store or transfer that failed; where it stays (a
    // folder that takes no changes any more), the reason says so and where.
    void RemovePartFileNow(std::string& reason);

    std::string mFolder;
    std::string mTaskId;
    std::string mFinalName;
    std::string mFinalPath;
    std::string mPartName;
    std::string mPartPath;
    std::string mStoredPath;
    std::string mTakenName;
    std::string mFailure;
    ReceiveReport mReceiveReport;
    std::int64_t mExpectedSize = -1;
    int mFolderFd = -1;
    int mPartFd = -1;
    std::uint64_t mBytesWritten = 0;
    bool mBegun = false;
    bool mComplete = false;
    bool mCommitted = false;
    bool mStoredUnderAnotherName = false;
};

} // namespace vyxwsstreaming
