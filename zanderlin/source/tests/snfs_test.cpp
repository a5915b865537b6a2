/*
 * Runs the SNFS volume functions and the CvApi requests against a scripted volume. SnfsTest swaps
 * the control function for fakeControl, which logs each command and answers it from the FakeVolume
 * that gFake points to. A test fills in the script, makes a call and then compares results, logged
 * commands and status flags. Chosen commands can be made to fail, to show what callers see
 * afterwards. The last test leaves the control function as it is and checks that requests are then
 * refused.
 */
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "testsupport/TestEnvironment.h"
#include "zanderlin/source/CvApi.h"
#include "zanderlin/source/Snfs.h"
#include "zanderlin/source/Utilities.h"
#include "zanderlin/source/linux/CvApiBlocks.h"

using namespace zanderlin::cvapi;
using zanderlin::Snfs;

namespace
{

// One scripted answer to GetSgInfoRequest. In status, VolumeQuery wants bit 2 (value 4) set in
// group 0 and clear in the data groups, and a data group with status 1 instead of 3 counts as
// offline.
struct Group
{
    std::uint32_t status;
    std::uint64_t first;
    std::uint64_t second;
    std::uint32_t third;
    std::uint32_t blockSize;
};

// A StorNext volume behind the control function: answers the requests from its script,
// keeps the descriptor's status flags and records every call.
struct FakeVolume
{
    // Holds F_GETFL and F_SETFL along with the requests, in order and whether or not they succeed.
    std::vector<int> commands;
    std::vector<int> flagWrites;
    int flags = O_RDWR;
    std::set<int> failing;       // fail with EIO, after scribbling over the block
    // Index 0 is the first F_SETFL: 0 refuses all of them, 1 lets the first pass and refuses those
    // after it, and -1 refuses none.
    int failFlagWritesFrom = -1; // F_SETFL calls from this index on fail with EPERM
    // The index is the group number; a request past the end gets EINVAL, which is how the volume
    // ends.
    std::vector<Group> groups;
    std::vector<std::int32_t> listCapacities;
    std::uint32_t disks = 1;
    std::string serialBytes; // written at the serial's place of the first disk record
    std::string diskRequestPath;
    // Copied as received, before the fake writes its answers 11 and 22 into the caller's block.
    AllocSpaceBlock alloc{};
    VerifyAllocBlock verify{};
    std::uint32_t perfectFit = 99;
    bool rtioBlockSent = false;
    std::uint32_t rtioWord = 0;
    SetRtioBlock setRtio{};
};

// fakeControl has no context argument, so it finds the running test's volume here. SetUp sets the
// pointer and TearDown clears it.
FakeVolume* gFake = nullptr;

// Serves twice: fakeControl takes from it how many bytes to scribble, and
// FailedRequestsLeaveTheOutputsAlone makes every command in it fail. A command without an entry
// can still be made to fail, but its block stays as sent.
const std::map<int, std::size_t> kBlockSizes = {
    {AllocSpaceRequest, sizeof(AllocSpaceBlock)},
    {PunchHoleRequest, sizeof(PunchHoleBlock)},
    {GetSgNameRequest, sizeof(GetSgNameBlock)},
    {GetAffinityRequest, sizeof(AffinityBlock)},
    {GetPhysLocRequest, sizeof(GetPhysLocBlock)},
    {GetRtioRequest, sizeof(GetRtioBlock)},
    {GetQuotaRequest, sizeof(GetQuotaBlock)},
    {GetPerfectFitStatusRequest, sizeof(PerfectFitBlock)},
    {QosClientStatsRequest, sizeof(QosClientStatsBlock)},
    {SetRtioRequest, sizeof(SetRtioBlock)},
    {GetExtListRequest, sizeof(GetExtListBlock)},
    {GetSgInfoRequest, sizeof(GetSgInfoBlock)},
};

// Asks the system which path a descriptor is open on. readlink writes no NUL, so the returned
// length delimits the text; on failure the result is empty.
std::string pathOf(int descriptor)
{
    char buffer[4096];
    const ssize_t length =
        readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), buffer, sizeof(buffer) - 1);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

// Keeps to the convention of fcntl: -1 with errno set on failure. The argument is a pointer to a
// block for the requests and the flags themselves for F_SETFL.
int fakeControl(int descriptor, int command, std::intptr_t argument)
{
    FakeVolume& fake = *gFake;
    fake.commands.push_back(command);
    void* block = reinterpret_cast<void*>(argument);
    if (command == F_GETFL)
    {
        if (fake.failing.count(F_GETFL))
        {
            errno = EIO;
            return -1;
        }
        return fake.flags;
    }
    if (command == F_SETFL)
    {
        // Taken before the write is logged, so counting starts at 0. A refused write is logged too
        // but leaves flags as they were.
        const int index = static_cast<int>(fake.flagWrites.size());
        fake.flagWrites.push_back(static_cast<int>(argument));
        if (fake.failFlagWritesFrom >= 0 && index >= fake.failFlagWritesFrom)
        {
            errno = EPERM;
            return -1;
        }
        fake.flags = static_cast<int>(argument);
        return 0;
    }
    if (fake.failing.count(command))
    {
        // With 0xFF in each byte, a caller that copies the block out despite the failure hands
        // back changed values.
        const auto size = kBlockSizes.find(command);
        if (block && size != kBlockSizes.end())
            std::memset(block, 0xFF, size->second);
        errno = EIO;
        return -1;
    }
    switch (command)
    {
    case GetSgInfoRequest:
    {
        GetSgInfoBlock& request = *static_cast<GetSgInfoBlock*>(block);
        // Logged before the range check, so the request that finds the end counts too: three
        // groups give four entries.
        fake.listCapacities.push_back(*request.listCapacity);
        if (request.group < 0 || static_cast<std::size_t>(request.group) >= fake.groups.size())
        {
            errno = EINVAL;
            return -1;
        }
        const Group& group = fake.groups[static_cast<std::size_t>(request.group)];
        request.status = group.status;
        request.first = group.first;
        request.second = group.second;
        request.third = group.third;
        request.fourth = 4;
        request.sixth = group.blockSize;
        std::snprintf(request.name, sizeof(request.name), "sg%d", request.group);
        return 0;
    }
    case GetDiskInfoRequest:
    {
        GetDiskInfoBlock& request = *static_cast<GetDiskInfoBlock*>(block);
        // Resolved during the call, since the test hands over a path and does not hold the
        // descriptor itself.
        fake.diskRequestPath = pathOf(descriptor);
        *request.count = fake.disks;
        unsigned char* record = static_cast<unsigned char*>(request.records);
        // The length is not held to one record, which lets a test write on into the next one.
        std::memcpy(record + Snfs::kSerialOffset, fake.serialBytes.data(), fake.serialBytes.size());
        return 0;
    }
    case AllocSpaceRequest:
        fake.alloc = *static_cast<AllocSpaceBlock*>(block);
        static_cast<AllocSpaceBlock*>(block)->first = 11;
        static_cast<AllocSpaceBlock*>(block)->second = 22;
        return 0;
    case VerifyAllocRequest:
        fake.verify = *static_cast<VerifyAllocBlock*>(block);
        return 0;
    case SetPerfectFitStatusRequest:
        fake.perfectFit = static_cast<SetPerfectFitStatusBlock*>(block)->enable;
        return 0;
    case EnableRtioRequest:
        // CvApi_EnableRtio sends no block when its second argument is 0, so a null pointer is a
        // normal case here.
        fake.rtioBlockSent = block != nullptr;
        fake.rtioWord = block ? static_cast<EnableRtioBlock*>(block)->words[1] : 0;
        return 0;
    case SetRtioRequest:
        // The copy has to come first, as 77 then overwrites the value that was sent.
        fake.setRtio = *static_cast<SetRtioBlock*>(block);
        static_cast<SetRtioBlock*>(block)->inOut = 77;
        return 0;
    case GetAffinityRequest:
        static_cast<AffinityBlock*>(block)->affinity = 0xABC;
        return 0;
    // Other commands, such as DisableRtioRequest, succeed with their block untouched.
    default:
        return 0;
    }
}

class SnfsTest : public ::testing::Test
{
protected:
    // gFake comes first, because fakeControl dereferences it on any call. The earlier control
    // function is kept so that TearDown can put it back for tests outside this fixture.
    void SetUp() override
    {
        gFake = &mFake;
        mPrevious = SetControlFunction(fakeControl);
    }
    void TearDown() override
    {
        SetControlFunction(mPrevious);
        gFake = nullptr;
    }

    // Three groups that make a sound volume: metadata, then two data groups.
    static std::vector<Group> SoundVolume()
    {
        return {{4, 0, 0, 0, 0}, {3, 100, 10, 5, 4096}, {3, 200, 20, 9, 8192}};
    }

    FakeVolume mFake;
    ControlFunction mPrevious = nullptr;
    const int mDescriptor = 42; // the fake never looks at it, except for the disk request
};

} // namespace

TEST_F(SnfsTest, VolumeQueryAddsUpTheDataStripeGroups)
{
    mFake.groups = SoundVolume();
    std::unique_ptr<Snfs::SNFS_VOLUME_DATA_BUFFER> buffer(new Snfs::SNFS_VOLUME_DATA_BUFFER());
    std::wstring error = L"untouched";
    EXPECT_TRUE(Snfs::VolumeQuery(mDescriptor, *buffer, error));
    EXPECT_EQ(L"untouched", error);
    // The count includes the metadata group, whose values are 0 here. The sums are 100 + 200 = 300
    // and 10 + 20 = 30, and largestThird is the greater of 5 and 9.
    EXPECT_EQ(3u, buffer->count);
    EXPECT_EQ(300u, buffer->totalFirst);
    EXPECT_EQ(30u, buffer->totalSecond);
    EXPECT_EQ(9u, buffer->largestThird);
    EXPECT_EQ(8192u, buffer->blockSize);
    // An offset is the sum of first over the data groups before it: 0 for group 1, then 100 for
    // group 2.
    EXPECT_EQ(0u, buffer->groups[1].offset);
    EXPECT_EQ(100u, buffer->groups[2].offset);
    EXPECT_STREQ("sg2", buffer->groups[2].name);
    // Groups 0 to 2 answer, group 3 ends the volume.
    EXPECT_EQ(std::vector<int>(4, GetSgInfoRequest), mFake.commands);
    EXPECT_EQ(std::vector<std::int32_t>(4, 32), mFake.listCapacities);
}

TEST_F(SnfsTest, VolumeQueryFailures)
{
    // One metadata group and 128 data groups, each sound by itself, so that the number alone is
    // wrong.
    std::vector<Group> many(129, Group{3, 1, 1, 1, 512});
    many[0].status = 4;
    // Bit 2 is tried both ways: 3 lacks it in group 0, and 7 = 4 + 3 has it in a data group. One
    // group and 129 groups share a message, as both numbers are out of range.
    struct Case
    {
        const char* what;
        std::vector<Group> groups;
        const wchar_t* error;
    } cases[] = {
        {"no group", {}, L"No valid stripe group."},
        {"metadata only", {{4, 0, 0, 0, 0}}, L"Invalid or unsupported number of stripe groups."},
        {"129 groups", many, L"Invalid or unsupported number of stripe groups."},
        {"group 0 without bit 2",
         {{3, 0, 0, 0, 0}, {3, 1, 1, 1, 512}},
         L"Invalid or unsupported stripe group configuration."},
        {"data group with bit 2",
         {{4, 0, 0, 0, 0}, {7, 1, 1, 1, 512}},
         L"Invalid or unsupported stripe group configuration."},
        {"data group offline",
         {{4, 0, 0, 0, 0}, {3, 1, 1, 1, 512}, {1, 1, 1, 1, 512}},
         L"Stripe group invalid or offline."},
        {"last block size 0",
         {{4, 0, 0, 0, 0}, {3, 1, 1, 1, 512}, {3, 1, 1, 1, 0}},
         L"Invalid blocksize (0 bytes)."},
    };
    std::unique_ptr<Snfs::SNFS_VOLUME_DATA_BUFFER> buffer(new Snfs::SNFS_VOLUME_DATA_BUFFER());
    for (const Case& c : cases)
    {
        mFake.groups = c.groups;
        std::wstring error;
        EXPECT_FALSE(Snfs::VolumeQuery(mDescriptor, *buffer, error)) << c.what;
        EXPECT_EQ(std::wstring(L"Error obtaining SNFS information: ") + c.error, error) << c.what;
    }
}

TEST_F(SnfsTest, RequestsCarryTheirCodesAndBlocks)
{
    // The last argument picks the request: false sends AllocSpaceRequest, true sends
    // VerifyAllocRequest. The size travels in first and the other fields go out as 0.
    EXPECT_EQ(0, Snfs::Alloc(mDescriptor, 4096, false));
    EXPECT_EQ(4096u, mFake.alloc.first);
    EXPECT_EQ(0u, mFake.alloc.second);
    EXPECT_EQ(0u, mFake.alloc.third);
    EXPECT_EQ(0u, mFake.alloc.fourth);
    EXPECT_EQ(0, Snfs::Alloc(mDescriptor, 8192, true));
    EXPECT_EQ(8192u, mFake.verify.first);
    EXPECT_EQ(0u, mFake.verify.second);
    EXPECT_EQ(0u, mFake.verify.third);

    std::unique_ptr<Snfs::SNFS_DISK_INFO> disks(new Snfs::SNFS_DISK_INFO());
    EXPECT_EQ(0, Snfs::DiskInfo(mDescriptor, 0, *disks));
    EXPECT_EQ(1u, disks->count);

    // 5 goes out as 1: the status is reduced to on or off.
    EXPECT_EQ(0, CvApi_SetPerfectFitStatus(mDescriptor, 5));
    EXPECT_EQ(1u, mFake.perfectFit);
    EXPECT_EQ(0, CvApi_SetPerfectFitStatus(mDescriptor, 0));
    EXPECT_EQ(0u, mFake.perfectFit);

    std::uint32_t value = 3;
    EXPECT_EQ(0, CvApi_SetRtio(mDescriptor, &value, 0, 9)); // leaves the flag alone
    EXPECT_EQ(77u, value);
    // The fake saw the 3 that was passed in, while value now holds the 77 it answered.
    EXPECT_EQ(3u, mFake.setRtio.inOut);
    EXPECT_EQ(9u, mFake.setRtio.third);

    EXPECT_EQ((std::vector<int>{AllocSpaceRequest, VerifyAllocRequest, GetDiskInfoRequest,
                                SetPerfectFitStatusRequest, SetPerfectFitStatusRequest, SetRtioRequest}),
              mFake.commands);
}

// The fake scribbles over the block before failing: nothing of it may reach the caller.
TEST_F(SnfsTest, FailedRequestsLeaveTheOutputsAlone)
{
    for (const auto& size : kBlockSizes)
        mFake.failing.insert(size.first);

    std::uint64_t a = 1, b = 2, c = 3, d = 4;
    EXPECT_EQ(EIO, CvApi_AllocSpace(mDescriptor, &a, &b, 0, 0));
    EXPECT_EQ(EIO, CvApi_PunchHole(mDescriptor, &a, &b, &c, &d));
    EXPECT_EQ(EIO, CvApi_GetAffinity(mDescriptor, &c));
    EXPECT_TRUE(a == 1 && b == 2 && c == 3 && d == 4);

    std::uint32_t number = 5;
    char name[256] = "kept";
    EXPECT_EQ(EIO, CvApi_GetSgName(mDescriptor, 1, &number, name));
    EXPECT_EQ(EIO, CvApi_GetSgName(mDescriptor, 0, &number, name));
    EXPECT_EQ(5u, number);
    EXPECT_STREQ("kept", name);

    std::uint32_t words[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(EIO, CvApi_GetRtio(mDescriptor, 0, &words[0], &words[1], &words[2], &words[3], &words[4]));
    EXPECT_EQ(EIO, CvApi_GetPerfectFitStatus(mDescriptor, &words[0]));
    EXPECT_EQ(EIO, CvApi_QosClientStats(mDescriptor, &words[1], 0, nullptr));
    EXPECT_EQ(EIO, CvApi_GetExtList(mDescriptor, 0, &words[2], nullptr));
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3, 4, 5}), std::vector<std::uint32_t>(words, words + 5));

    // Filled with 7 and compared over the whole length, so a single byte of the fake's 0xFF would
    // show.
    unsigned char location[72];
    unsigned char quota[32];
    std::memset(location, 7, sizeof(location));
    std::memset(quota, 7, sizeof(quota));
    EXPECT_EQ(EIO, CvApi_GetPhysLoc(mDescriptor, 0, location));
    EXPECT_EQ(EIO, CvApi_GetQuota(mDescriptor, 0, "user", quota));
    EXPECT_EQ(std::vector<unsigned char>(72, 7), std::vector<unsigned char>(location, location + 72));
    EXPECT_EQ(std::vector<unsigned char>(32, 7), std::vector<unsigned char>(quota, quota + 32));

    std::uint32_t value = 1;
    EXPECT_EQ(EIO, CvApi_SetRtio(mDescriptor, &value, 8, 0));
    EXPECT_EQ(1u, value);

    Snfs::SNFS_SG_DATA group{};
    group.first = 123;
    std::strcpy(group.name, "kept");
    EXPECT_FALSE(Snfs::CheckStripeGroup(mDescriptor, 0, group));
    EXPECT_EQ(123u, group.first);
    EXPECT_STREQ("kept", group.name);
}

TEST_F(SnfsTest, OverlongQuotaNamesAreRefusedUnsent)
{
    // 256 characters are refused with EINVAL before the control function is called, hence the
    // empty log; 255 is the longest name that passes.
    const std::string name(256, 'q');
    unsigned char quota[32];
    EXPECT_EQ(EINVAL, CvApi_SetQuota(mDescriptor, name.c_str(), 0, 0, 0, 0));
    EXPECT_EQ(EINVAL, CvApi_GetQuota(mDescriptor, 0, name.c_str(), quota));
    EXPECT_TRUE(mFake.commands.empty());
    EXPECT_EQ(0, CvApi_SetQuota(mDescriptor, name.substr(0, 255).c_str(), 0, 0, 0, 0));
}

// Enabling sets the status flag before the request is sent, and disabling clears it before. If the
// request is then refused, a second F_GETFL and F_SETFL pair puts the flag back and EIO is
// returned. If putting it back fails as well, the later error, EPERM, is returned and the flag
// stays cleared. When the flag cannot be read or written in the first place, the request is not
// sent.
TEST_F(SnfsTest, RtioRequestsTurnTheStatusFlag)
{
    const int base = O_RDWR;
    const int sync = base | kSyncWriteFlag;
    struct Case
    {
        const char* what;
        std::function<int()> call;
        int flagsBefore;
        std::set<int> failing;
        int failFlagWritesFrom;
        int result;
        std::vector<int> commands;
        int flagsAfter;
    } cases[] = {
        {"set", [] { return CvSetUnixRtio(42); }, base, {}, -1, 0, {F_GETFL, F_SETFL}, sync},
        {"clear", [] { return CvClearUnixRtio(42); }, sync, {}, -1, 0, {F_GETFL, F_SETFL}, base},
        {"set, status unreadable",
         [] { return CvSetUnixRtio(42); },
         base,
         {F_GETFL},
         -1,
         EIO,
         {F_GETFL},
         base},
        {"enable",
         [] { return CvApi_EnableRtio(42, 1); },
         base,
         {},
         -1,
         0,
         {F_GETFL, F_SETFL, EnableRtioRequest},
         sync},
        {"enable refused",
         [] { return CvApi_EnableRtio(42, 1); },
         base,
         {EnableRtioRequest},
         -1,
         EIO,
         {F_GETFL, F_SETFL, EnableRtioRequest, F_GETFL, F_SETFL},
         base},
        {"enable, flag not set",
         [] { return CvApi_EnableRtio(42, 1); },
         base,
         {},
         0,
         EPERM,
         {F_GETFL, F_SETFL},
         base},
        {"disable",
         [] { return CvApi_DisableRtio(42); },
         sync,
         {},
         -1,
         0,
         {F_GETFL, F_SETFL, DisableRtioRequest},
         base},
        {"disable refused",
         [] { return CvApi_DisableRtio(42); },
         sync,
         {DisableRtioRequest},
         -1,
         EIO,
         {F_GETFL, F_SETFL, DisableRtioRequest, F_GETFL, F_SETFL},
         sync},
        {"disable refused, flag not restored",
         [] { return CvApi_DisableRtio(42); },
         sync,
         {DisableRtioRequest},
         1,
         EPERM,
         {F_GETFL, F_SETFL, DisableRtioRequest, F_GETFL, F_SETFL},
         base},
    };
    for (const Case& c : cases)
    {
        // A fresh volume empties the logs, which matters because failFlagWritesFrom counts from
        // the first logged write. The assignment keeps the object, so gFake still points to it.
        mFake = FakeVolume();
        mFake.flags = c.flagsBefore;
        mFake.failing = c.failing;
        mFake.failFlagWritesFrom = c.failFlagWritesFrom;
        EXPECT_EQ(c.result, c.call()) << c.what;
        EXPECT_EQ(c.commands, mFake.commands) << c.what;
        EXPECT_EQ(c.flagsAfter, mFake.flags) << c.what;
    }

    mFake = FakeVolume();
    EXPECT_EQ(0, CvApi_EnableRtio(42, 1));
    EXPECT_TRUE(mFake.rtioBlockSent);
    // The 1 arrives as 256 in the second word of the block.
    EXPECT_EQ(256u, mFake.rtioWord);
    EXPECT_EQ(0, CvApi_EnableRtio(42, 0));
    EXPECT_FALSE(mFake.rtioBlockSent);
}

// With 8 in flags, the value decides: 1 sets the status flag and 0 clears it, but 0x80 beside the
// 8 sets it even for 0. Without the 8, a value of 0 clears the flag, 0x80 clears it even for 5,
// and 5 with no bits leaves it alone. After a refused request, a flag just set is cleared again.
TEST_F(SnfsTest, SetRtioTurnsTheFlagByItsArguments)
{
    const int base = O_RDWR;
    const int sync = base | kSyncWriteFlag;
    const std::vector<int> set = {F_GETFL, F_SETFL};
    struct Case
    {
        std::uint32_t flags;
        std::uint32_t value;
        int flagsBefore;
        bool fails;
        std::vector<int> flagCalls; // before the request, and after it when it fails
        int flagsAfter;
    } cases[] = {
        {8, 1, base, false, set, sync},
        {8, 0, sync, false, set, base},
        {8 | 0x80, 0, base, false, set, sync},
        {0, 0, sync, false, set, base},
        {0x80, 5, sync, false, set, base},
        {0, 5, sync, false, {}, sync},
        {8, 1, base, true, {F_GETFL, F_SETFL, F_GETFL, F_SETFL}, base},
        {0, 5, base, true, set, sync}, // the flag was left alone, yet a failure sets it
    };
    for (const Case& c : cases)
    {
        mFake = FakeVolume();
        mFake.flags = c.flagsBefore;
        if (c.fails)
            mFake.failing.insert(SetRtioRequest);
        std::uint32_t value = c.value;
        EXPECT_EQ(c.fails ? EIO : 0, CvApi_SetRtio(42, &value, c.flags, 0)) << c.flags << " " << c.value;
        std::vector<int> flagCalls;
        for (int command : mFake.commands)
            if (command != SetRtioRequest)
                flagCalls.push_back(command);
        EXPECT_EQ(c.flagCalls, flagCalls) << c.flags << " " << c.value;
        EXPECT_EQ(c.flagsAfter, mFake.flags) << c.flags << " " << c.value;
        // 77 is the fake's answer; a failed call keeps the value passed in despite the scribbled
        // block.
        EXPECT_EQ(c.fails ? c.value : 77u, value);
    }
}

TEST_F(SnfsTest, SerialNumReadsTheFirstDisk)
{
    VyxTest::TemporaryFolder volume;
    const std::wstring root = zanderlin::Utilities::convertUtf8ToWideString(volume.Path());

    // Both paths fail before a request goes out, as the empty log shows.
    EXPECT_EQ(L"", Snfs::SerialNum(root + L"/missing"));
    EXPECT_EQ(L"", Snfs::SerialNum(root + std::wstring(1, L'\0') + L"x"));
    EXPECT_TRUE(mFake.commands.empty());

    // The NUL ends the serial, and the bytes after it are dropped.
    mFake.serialBytes = std::string("SN-0042") + '\0' + "garbage";
    EXPECT_EQ(L"SN-0042", Snfs::SerialNum(root));
    EXPECT_EQ(volume.Path(), mFake.diskRequestPath);
    EXPECT_EQ(std::vector<int>{GetDiskInfoRequest}, mFake.commands);

    // A record without a NUL ends where the record ends.
    const std::size_t room = Snfs::kDiskRecordSize - Snfs::kSerialOffset;
    // The X characters fill the record from the serial's place to its end, and the next record
    // follows without a gap, so reading on would pick up its text.
    mFake.serialBytes = std::string(room, 'X') + "next record";
    EXPECT_EQ(std::wstring(room, L'X'), Snfs::SerialNum(root));

    // With no disk counted the record is ignored, although the fake still writes the serial into
    // it.
    mFake.disks = 0;
    EXPECT_EQ(L"", Snfs::SerialNum(root));
    mFake.disks = 1;
    mFake.failing.insert(GetDiskInfoRequest);
    EXPECT_EQ(L"", Snfs::SerialNum(root));
}

// Without the file system no request reaches the system: on descriptor -1 fcntl itself would
// answer EBADF.
TEST(SnfsStandIn, EveryRequestFailsWithoutASystemCall)
{
    std::uint64_t a = 0, b = 0, c = 0, d = 0;
    std::uint32_t w[5] = {};
    char name[256] = "sg";
    unsigned char area[128] = {};
    std::int32_t capacity = 32;
    const std::function<int()> requests[] = {
        [&] { return CvApi_AllocSpace(-1, &a, &b, 0, 0); },
        [&] { return CvApi_PunchHole(-1, &a, &b, &c, &d); },
        [&] { return CvApi_GetSgName(-1, 1, &w[0], name); },
        [&] { return CvApi_EnableRtio(-1, 1); },
        [&] { return CvApi_DisableRtio(-1); },
        [&] { return CvApi_SetConcWrite(-1); },
        [&] { return CvApi_ClearConcWrite(-1); },
        [&] { return CvApi_CvFstat(-1, area); },
        [&] { return CvApi_GetAffinity(-1, &a); },
        [&] { return CvApi_SwapExtents(-1, 0, 0); },
        [&] { return CvApi_GetPhysLoc(-1, 0, area); },
        [&] { return CvApi_SetRdHoleFail(-1); },
        [&] { return CvApi_ClearRdHoleFail(-1); },
        [&] { return CvApi_GetRtio(-1, 0, &w[0], &w[1], &w[2], &w[3], &w[4]); },
        [&] { return CvApi_SetAffinity(-1, 0); },
        [&] { return CvApi_SetQuota(-1, "user", 0, 0, 0, 0); },
        [&] { return CvApi_GetQuota(-1, 0, "user", area); },
        [&] { return CvApi_GetPerfectFitStatus(-1, &w[0]); },
        [&] { return CvApi_LoadExtents(-1, 0, 0); },
        [&] { return CvApi_CvOpenStat(-1, area); },
        [&] { return CvApi_BulkCreate(-1, area); },
        [&] { return CvApi_BulkFlush(-1); },
        [&] { return CvApi_QosClientStats(-1, &w[0], 0, area); },
        [&] { return CvApi_SetFileSize(-1, 0); },
        [&] { return CvApi_StatPlus(-1, area); },
        [&] { return CvApi_StatFs(-1, area); },
        [&] { return CvApi_VerifyAlloc(-1, 0, 0, 0); },
        [&] { return CvApi_SetPerfectFitStatus(-1, 1); },
        [&] { return CvApi_SetRtio(-1, &w[0], 8, 0); },
        [&] { return CvApi_GetExtList(-1, 0, &w[0], area); },
        [&] { return CvApi_GetVerInfo(-1, area); },
        [&] { return CvApi_GetSgInfo(-1, 0, &a, &b, &w[0], &w[1], &w[2], &w[3], name, area, &capacity); },
        [&] { return CvSetUnixRtio(-1); },
        [&] { return CvClearUnixRtio(-1); },
    };
    int index = 0;
    for (const std::function<int()>& request : requests)
        EXPECT_EQ(EINVAL, request()) << "request " << index++;
    // CvApi_GetDiskInfo differs from the requests above: it returns -1 and leaves the code in
    // errno, which is cleared first so that an older EINVAL cannot pass for it.
    errno = 0;
    EXPECT_EQ(-1, CvApi_GetDiskInfo(-1, 0, area, &w[0]));
    EXPECT_EQ(EINVAL, errno);

    // The status flag stays as it is: on Linux 0x80 is O_EXCL, which F_SETFL would ignore.
    VyxTest::TemporaryFolder folder;
    // The descriptor is open, so a flag call that reached the system could succeed and would show
    // as a result other than EINVAL.
    const int descriptor = CvApi_BulkOpenTargetDir(folder.Path().c_str());
    ASSERT_GE(descriptor, 0);
    const int flags = fcntl(descriptor, F_GETFL);
    EXPECT_EQ(EINVAL, CvSetUnixRtio(descriptor));
    EXPECT_EQ(EINVAL, CvClearUnixRtio(descriptor));
    EXPECT_EQ(flags, fcntl(descriptor, F_GETFL));

    std::unique_ptr<Snfs::SNFS_VOLUME_DATA_BUFFER> buffer(new Snfs::SNFS_VOLUME_DATA_BUFFER());
    std::wstring error;
    EXPECT_FALSE(Snfs::VolumeQuery(descriptor, *buffer, error));
    EXPECT_EQ(L"Error obtaining SNFS information: No valid stripe group.", error);
    EXPECT_EQ(L"", Snfs::SerialNum(zanderlin::Utilities::convertUtf8ToWideString(folder.Path())));

    EXPECT_EQ(0, CvApi_BulkCloseTargetDir(descriptor));
    // The close error is returned as a code, whereas a failed open returns -1.
    EXPECT_EQ(EBADF, CvApi_BulkCloseTargetDir(descriptor));
    EXPECT_EQ(-1, CvApi_BulkOpenTargetDir((folder.Path() + "/missing").c_str()));
}
