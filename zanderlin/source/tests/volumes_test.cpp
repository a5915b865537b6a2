/*
 * Checks how VolumeInfo describes the volume behind a path. The fixture writes its own mount table
 * over real temporary folders and points the library at it, so file system types and devices can
 * be invented while the paths exist. Serial numbers come from a fake control function that also
 * records which path was asked. Both the table file and the control function are process-wide
 * settings, so each test that changes them has to put them back. The last two tests use the real
 * mount table and compare with system tools or with a tmpfs mounted in a child process.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testsupport/TestEnvironment.h"
#include "testsupport/Unavailable.h"
#include "zanderlin/source/FileOperations.h"
#include "zanderlin/source/Utilities.h"
#include "zanderlin/source/VolumeInfo.h"
#include "zanderlin/source/linux/CvApiBlocks.h"
#include "zanderlin/source/linux/MountTable.h"
#include "zanderlin/source/tests/MountTableText.h"
#include "zanderlin/source/Snfs.h"

namespace fs = std::filesystem;
using zanderlin::VolumeInfo;
using zanderlin::Utilities::convertUtf8ToWideString;
using zanderlin::Utilities::convertWideToUtf8String;
typedef std::vector<std::wstring> Names;

namespace
{

// Takes over the descriptor and closes it. On a pipe the loop ends once every write end is closed,
// so callers must close their own first.
std::string readAll(int descriptor)
{
    std::string text;
    char buffer[4096];
    ssize_t length;
    while ((length = read(descriptor, buffer, sizeof(buffer))) > 0)
        text.append(buffer, static_cast<std::size_t>(length));
    close(descriptor);
    return text;
}

// Runs a program without a shell and answers its standard output.
std::string output(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::string();
    const pid_t child = fork();
    if (child == 0)
    {
        // Standard output now refers to the pipe, so both original descriptors can go; the pipe
        // closes when the program ends.
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execvp finds the end of the arguments by this null pointer. The char pointers borrow
        // from the strings in arguments, which stay alive until the exec.
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached when the exec failed. _exit skips the exit handlers and stdio flushing inherited
        // from the parent. The caller then gets an empty text.
        _exit(127);
    }
    // Without this the parent would hold a write end itself and readAll would wait forever.
    // Reading comes before waitpid because a child with more output than the pipe holds blocks
    // until someone reads.
    close(pipeEnds[1]);
    const std::string text = readAll(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return text;
}

std::string trimmed(const std::string& text)
{
    // For "  ext4\n" first is 2 and last is 5, so four characters remain. Text of blanks alone has
    // no first position and gives an empty string.
    const std::size_t first = text.find_first_not_of(" \t\n");
    const std::size_t last = text.find_last_not_of(" \t\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Input and output of fakeSnfs, kept at file scope because a free function has no object to carry
// them. Tests set the serial and clear the path before installing the fake.
std::string serialOfFake;
std::string serialRequestPath;

// Answers the disk request with one disk whose serial is serialOfFake.
int fakeSnfs(int descriptor, int command, std::intptr_t argument)
{
    // Other commands fail the way a system call does, with -1 and errno.
    if (command != zanderlin::cvapi::GetDiskInfoRequest)
    {
        errno = EINVAL;
        return -1;
    }
    // The link in /proc/self/fd tells which path the caller had opened. readlink adds no
    // terminating NUL, so the length bounds the text; a failure leaves the path empty.
    char link[4096];
    const ssize_t length =
        readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), link, sizeof(link));
    serialRequestPath.assign(link, length > 0 ? static_cast<std::size_t>(length) : 0);
    // The argument carries the address of the request block. The serial is copied with its NUL,
    // hence size() + 1, to a fixed offset in the first record.
    auto* block = reinterpret_cast<zanderlin::cvapi::GetDiskInfoBlock*>(argument);
    *block->count = 1;
    std::memcpy(static_cast<unsigned char*>(block->records) + zanderlin::Snfs::kSerialOffset,
                serialOfFake.c_str(), serialOfFake.size() + 1);
    return 0;
}

// A mount table of its own over folders below a temporary folder.
class VolumeTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Folder name, file system type and device of each mount. "Data" is there twice to test
        // that a volume is listed once, and "my disk" tests a space in a mount point.
        const char* mounts[][3] = {
            {"snfs", "acfs", "snfs1"},         {"fat", "msdos", "/dev/sdb1"},
            {"pdudf", "pdudf", "/dev/sdc1"},   {"cxfs", "cxfs", "cxfsvol"},
            {"nfs", "nfs4", "server:/export"}, {"cdrom", "iso9660", "/dev/sr0"},
            {"Data", "ext4", "/dev/sda1"},     {"proc", "proc", "proc"},
            {"my disk", "ext4", "/dev/sdb2"},  {"Data", "ext4", "/dev/sda1"},
        };
        std::ofstream table(P("mountinfo"));
        // The root entry has id 21, which the other entries name as their parent. Paths outside
        // the folders below fall back to it.
        table << "21 1 8:2 / / rw,relatime shared:1 - ext4 /dev/vda2 rw\n";
        int id = 30;
        for (const auto& mount : mounts)
        {
            // The folders have to exist, since a path that doesn't is answered as unknown. The
            // entries follow the layout of /proc/self/mountinfo, where spaces separate the fields,
            // so the mount point goes through mountTableText first.
            fs::create_directories(P(mount[0]) + "/inner");
            table << id << " 21 0:" << id << " / " << mountTableText(P(mount[0])) << " rw,relatime - "
                  << mount[1] << " " << mount[2] << " rw\n";
            ++id;
        }
        // Closing flushes the entries to disk before the library is told to read them.
        table.close();
        zanderlin::detail::SetMountTableFile(P("mountinfo"));
    }
    // The setting outlives the fixture object; left in place, the VolumeInfoSystem tests would run
    // against this table instead of the real one.
    void TearDown() override { zanderlin::detail::SetMountTableFile(std::string()); }

    std::string P(const std::string& name) const { return mFolder.Path() + "/" + name; }
    std::wstring W(const std::string& name) const { return convertUtf8ToWideString(P(name)); }

    // Googletest builds a new fixture object per test, so each test gets its own folder.
    VyxTest::TemporaryFolder mFolder;
};

} // namespace

TEST_F(VolumeTableTest, VolumesAreDescribedByTheirMounts)
{
    // Some types get a name of their own, such as acfs as SNFS and msdos as FAT32; others are put
    // in upper case, such as nfs4 as NFS4. DMA and SAN are separate answers: cxfs is a SAN volume
    // without DMA. An empty drive text goes with the unknown drive type.
    struct Case
    {
        const char* folder;
        const wchar_t* fileSystem;
        bool dma, san;
        const wchar_t* driveText;
        bool hdd, cdrom, net, unknown;
    } cases[] = {
        {"snfs", L"SNFS", true, true, L"", false, false, false, true},
        {"fat", L"FAT32", false, false, L"HDD", true, false, false, false},
        {"pdudf", L"ProDiscVFS", false, false, L"HDD", true, false, false, false},
        {"cxfs", L"CXFS", false, true, L"", false, false, false, true},
        {"nfs", L"NFS4", false, false, L"NET", false, false, true, false},
        {"cdrom", L"ISO9660", false, false, L"CDROM", false, true, false, false},
        {"Data", L"EXT4", false, false, L"HDD", true, false, false, false},
        {"proc", L"PROC", false, false, L"", false, false, false, true},
        {"my disk", L"EXT4", false, false, L"HDD", true, false, false, false},
    };
    for (const Case& c : cases)
    {
        // The mount point itself, a folder inside it with a trailing slash, and a path with ".."
        // must all lead to the same volume.
        for (const std::string& path :
             {P(c.folder), P(c.folder) + "/inner/", P(c.folder) + "/inner/../inner"})
        {
            VolumeInfo info(convertUtf8ToWideString(path));
            EXPECT_EQ(c.fileSystem, info.FileSystem()) << path;
            EXPECT_EQ(convertUtf8ToWideString(c.folder), info.VolumeName()) << path;
            EXPECT_EQ(c.dma, info.IsSupportingDMA()) << path;
            // The static form takes a path and has to agree with the member.
            EXPECT_EQ(c.dma, VolumeInfo::IsSupportingDMA(convertUtf8ToWideString(path))) << path;
            EXPECT_EQ(c.san, info.IsSAN()) << path;
            EXPECT_EQ(c.driveText, info.DriveTypeStr()) << path;
            EXPECT_EQ(c.hdd, info.IsDriveTypeHDD()) << path;
            EXPECT_EQ(c.cdrom, info.IsDriveTypeCDRom()) << path;
            EXPECT_EQ(c.net, info.IsDriveTypeNet()) << path;
            EXPECT_EQ(c.unknown, info.IsDriveTypeUnknown()) << path;
            EXPECT_FALSE(info.IsDriveTypeTape() || info.IsDriveTypeUSB() || info.IsDriveTypeFloppy() ||
                         info.IsDriveTypeFirewire() || info.IsDriveTypeRemovable() ||
                         info.IsDriveTypeRAMDisk())
                << path;
            // The mounts are invented but the folders are real, so the sizes can be checked for
            // plausible bounds, not for exact values.
            EXPECT_GT(info.TotalBytes(), 0u) << path;
            EXPECT_LE(info.FreeBytes(), info.TotalBytes()) << path;
            // The path is made of "/Volumes/" and the volume name, not of the folder where the
            // volume is really mounted.
            EXPECT_EQ(L"/Volumes/" + convertUtf8ToWideString(c.folder),
                      VolumeInfo::VolumePath(convertUtf8ToWideString(path)))
                << path;
            EXPECT_EQ(VolumeInfo::VolumePath(convertUtf8ToWideString(path)),
                      zanderlin::FileOperations::VolumeNameF(convertUtf8ToWideString(path)))
                << path;
            EXPECT_FALSE(VolumeInfo::IsTapeDrive(convertUtf8ToWideString(path))) << path;
        }
    }
    // Outside every mount of the table but the root: named after the root's device.
    EXPECT_EQ(L"vda2", VolumeInfo(W("")).VolumeName());
}

TEST_F(VolumeTableTest, MountedDrivesAreListedOnce)
{
    // Volumes with an unknown drive type (snfs, cxfs, proc) are left out. Of the two "Data"
    // entries the later one counts, which puts the name after "my disk".
    const Names names{L"vda2", L"fat", L"pdudf", L"nfs", L"cdrom", L"my disk", L"Data"};
    EXPECT_EQ(names, VolumeInfo::Volumes());
    Names points;
    for (const std::wstring& name : names)
        points.push_back(L"/Volumes/" + name);
    EXPECT_EQ(points, VolumeInfo::DeviceMountPoints());

    // The trailing slash is part of the match. The real folder of a mount is not accepted, just
    // the form below /Volumes.
    EXPECT_TRUE(VolumeInfo::IsDeviceMountPoint(L"/Volumes/Data/"));
    EXPECT_FALSE(VolumeInfo::IsDeviceMountPoint(L"/Volumes/Data"));
    EXPECT_TRUE(VolumeInfo::IsDeviceMountPoint(L"/Volumes/my disk/"));
    EXPECT_FALSE(VolumeInfo::IsDeviceMountPoint(L"/Volumes/proc/")); // no drive
    EXPECT_FALSE(VolumeInfo::IsDeviceMountPoint(W("Data/")));

    EXPECT_EQ(Names{L"/"}, VolumeInfo::FileSystemRoot());
    EXPECT_TRUE(VolumeInfo::NetworkDrives().empty());
    EXPECT_EQ(L"any\\thing", VolumeInfo::VolumeDisplayName(L"any\\thing"));
    EXPECT_FALSE(VolumeInfo::IsTapeDrive(L""));

    // A table that can't be opened gives an empty list and unknown volumes instead of an error.
    // TearDown resets the setting.
    zanderlin::detail::SetMountTableFile(P("no-such-table"));
    EXPECT_TRUE(VolumeInfo::Volumes().empty());
    EXPECT_EQ(L"UNKNOWN", VolumeInfo(W("Data")).FileSystem());
}

TEST_F(VolumeTableTest, UnknownPathsGiveTheUnknownAnswers)
{
    // The serial is not empty, so an unwanted request would show both in SANSerialNum and in the
    // recorded path.
    serialOfFake = "never asked";
    serialRequestPath.clear();
    const zanderlin::cvapi::ControlFunction previous = zanderlin::cvapi::SetControlFunction(fakeSnfs);
    // Cut at the NUL, this path would name the StorNext volume's folder.
    for (const std::wstring& path : {W("snfs/missing"), W("snfs/inner") + std::wstring(1, L'\0') + L"x",
                                     W("snfs/inner") + L"\U0001F600", std::wstring()})
    {
        // "snfs/missing" lies below a mount of the table but was not created, and it must not
        // inherit that volume's description. The other paths hold a NUL, a character beyond the
        // BMP, or nothing.
        VolumeInfo info(path);
        EXPECT_EQ(L"UNKNOWN", info.FileSystem());
        EXPECT_EQ(L"UNKNOWN", info.VolumeName());
        EXPECT_TRUE(info.IsDriveTypeUnknown());
        EXPECT_EQ(L"", info.DriveTypeStr());
        EXPECT_EQ(0u, info.FreeBytes());
        EXPECT_EQ(0u, info.TotalBytes());
        EXPECT_FALSE(info.IsSupportingDMA());
        EXPECT_FALSE(info.IsSAN());
        EXPECT_EQ(L"", info.SANSerialNum());
        EXPECT_EQ(L"UNKNOWN", VolumeInfo::VolumePath(path));
    }
    EXPECT_TRUE(serialRequestPath.empty());
    // The checks above are EXPECTs, which don't leave the test on failure, so this restore is
    // still reached.
    zanderlin::cvapi::SetControlFunction(previous);
}

TEST_F(VolumeTableTest, SerialNumberComesFromTheMountPoint)
{
    serialOfFake = "SN-7731";
    serialRequestPath.clear();
    const zanderlin::cvapi::ControlFunction previous = zanderlin::cvapi::SetControlFunction(fakeSnfs);
    EXPECT_EQ(L"SN-7731", VolumeInfo(W("snfs/inner")).SANSerialNum());
    // The request must be made on the mount point although the volume was built from "inner". The
    // kernel reports a resolved path, so the expected one is made canonical in case the temporary
    // folder lies behind a symbolic link.
    EXPECT_EQ(fs::canonical(P("snfs")).string(), serialRequestPath);
    // Cleared again, so that an empty path below proves that the cxfs volume caused no request.
    serialRequestPath.clear();
    EXPECT_EQ(L"", VolumeInfo(W("cxfs/inner")).SANSerialNum()); // a SAN volume, but no StorNext
    EXPECT_TRUE(serialRequestPath.empty());
    zanderlin::cvapi::SetControlFunction(previous);
    // serialOfFake is still set, so an empty answer shows that the fake is no longer in use.
    EXPECT_EQ(L"", VolumeInfo(W("snfs/inner")).SANSerialNum());
}

// The real table against the system's own tools.
TEST(VolumeInfoSystem, FileSystemAndSizeMatchTheSystemTools)
{
    VyxTest::TemporaryFolder folder;
    // -T looks up the file system that holds the folder, which need not be a mount point itself.
    std::string type = trimmed(output({"findmnt", "-no", "FSTYPE", "-T", folder.Path()}));
    const std::string size = trimmed(output({"df", "-B1", "--output=size", folder.Path()}));
    ASSERT_FALSE(type.empty());
    // df prints a heading line before the number. The text after the newline is parsed below, and
    // without a newline substr would throw.
    ASSERT_NE(std::string::npos, size.find('\n'));
    for (char& c : type)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    VolumeInfo info(convertUtf8ToWideString(folder.Path()));
    EXPECT_EQ(convertUtf8ToWideString(type), info.FileSystem());
    EXPECT_EQ(std::stoull(trimmed(size.substr(size.find('\n')))), info.TotalBytes());
    EXPECT_NE(L"UNKNOWN", info.VolumeName());
}

// A volume made for the test: a small tmpfs in a mount namespace of a child process.
TEST(VolumeInfoSystem, FreshTmpfsIsDescribed)
{
    VyxTest::TemporaryFolder folder;
    const std::string mountPoint = folder.Path() + "/ramvolume";
    fs::create_directory(mountPoint);
    int pipeEnds[2];
    // The child can't report through googletest, so it sends its answer as text through this pipe.
    ASSERT_EQ(0, pipe(pipeEnds));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(pipeEnds[0]);
        std::string answer;
        // Read before unshare, because inside a new user namespace the ids show as the overflow id
        // until they are mapped.
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        // With enough privilege a mount namespace alone will do. Otherwise a user namespace is
        // created with it, which the kernel allows only to a single-threaded process; after fork
        // the child has one thread.
        bool isolated = unshare(CLONE_NEWNS) == 0;
        if (!isolated && unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0)
        {
            // Map ourselves to root inside, which may mount there.
            std::ofstream("/proc/self/setgroups") << "deny";
            // "0 uid 1" maps one id, root inside to our user outside. An unprivileged process may
            // write gid_map only after setgroups is denied, so the order matters. Each temporary
            // stream is flushed and closed at the end of its statement.
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
            isolated = true;
        }
        // The whole mount tree is made private before the tmpfs is mounted, or the new mount could
        // propagate back to the parent's namespace. Each failure becomes an answer starting with
        // "SKIP ", so a system that forbids this skips the test instead of failing it.
        if (!isolated)
            answer = std::string("SKIP Cannot make a mount namespace for a tmpfs: ") + std::strerror(errno);
        else if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 mount("vyxtest", mountPoint.c_str(), "tmpfs", 0, "size=4m") != 0)
            answer = std::string("SKIP Cannot mount a tmpfs in a private mount namespace: ") +
                     std::strerror(errno);
        else
        {
            VolumeInfo info(convertUtf8ToWideString(mountPoint + "/"));
            answer = convertWideToUtf8String(info.FileSystem()) + "\n" + std::to_string(info.TotalBytes()) +
                     "\n" + convertWideToUtf8String(info.VolumeName());
        }
        const ssize_t written = write(pipeEnds[1], answer.data(), answer.size());
        // _exit keeps the child from running on into the parent's part of the test and from
        // destroying its copy of folder. An incomplete write is reported by status 1.
        _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    const std::string answer = readAll(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The five characters of the marker are cut off and the rest is given as the reason.
    if (answer.compare(0, 5, "SKIP ") == 0)
        VYX_SKIP_UNAVAILABLE(answer.substr(5));
    // size=4m is 4 * 1024 * 1024 = 4194304 bytes.
    EXPECT_EQ("TMPFS\n4194304\nramvolume", answer);
    // Nothing of the namespace leaks to ours.
    EXPECT_EQ(VolumeInfo(convertUtf8ToWideString(folder.Path())).TotalBytes(),
              VolumeInfo(convertUtf8ToWideString(mountPoint)).TotalBytes());
}
