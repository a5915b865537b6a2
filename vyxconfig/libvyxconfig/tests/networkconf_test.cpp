// Network.conf against a tap link made inside the private network namespace.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestLink.h"
#include "vyxconfig/libvyxconfig/ConfigNetworkCommon.h"

namespace fs = std::filesystem;
using VyxConfig::ConfigNetworkCommon;
using VyxConfig::ConfigPath;

namespace
{

// Given to the tap link and also written to the settings file, so that a lookup by hardware
// address can succeed.
const char* const kMac = "00:1b:21:0a:0b:0c";

// What must stay as it was: the file's bytes and time and the folder's entries.
struct Snapshot
{
    std::string bytes;
    // Nanoseconds since the epoch; stays 0 when the file cannot be examined.
    std::int64_t modified = 0;
    std::vector<std::string> entries;

    bool operator==(const Snapshot& other) const
    {
        return bytes == other.bytes && modified == other.modified && entries == other.entries;
    }
};

// Gives each test its own data home and a link vtap0 with the address 10.0.0.7. The settings file
// does not exist until a test writes it, so a test chooses whether the stored address agrees with
// the link's.
class NetworkConfTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
        ASSERT_TRUE(mTap.Ok());
        ASSERT_TRUE(mTap.AddAddress("10.0.0.7/24"));
        mPath = ConfigPath::GetPath(ConfigPath::NetworkConf, ConfigPath::ProductBase).toStdString();
        // Ensures that the path lies in the temporary data home before a test writes, replaces or
        // removes anything there.
        ASSERT_EQ(mHome.Path() + "/VYX/Network.conf", mPath);
    }

    void WriteFile(const std::string& content)
    {
        fs::create_directories(fs::path(mPath).parent_path());
        // The stream is a temporary and is closed at the end of this statement. The time has to be
        // set after that, since a later write would replace it.
        std::ofstream(mPath, std::ios::binary | std::ios::trunc) << content;
        // An old time, so that any write would show; a new one per version, since Qt reads a
        // file of the same size and time from its cache.
        ++mVersion;
        // Access and modification time are both set: the first version gets 1000000001 seconds,
        // the second 1000000002.
        const struct timespec times[2] = {{1000000000 + mVersion, 0}, {1000000000 + mVersion, 0}};
        utimensat(AT_FDCWD, mPath.c_str(), times, 0);
    }

    // An empty argument leaves its key out of the file altogether, instead of writing a key with
    // an empty value.
    void WriteSettings(const std::string& ip, const std::string& mac)
    {
        std::string content = "[Interface]\n";
        if (!ip.empty())
            content += "IP=" + ip + "\n";
        if (!mac.empty())
            content += "MAC=" + mac + "\n";
        WriteFile(content);
    }

    Snapshot Take() const
    {
        Snapshot snapshot;
        // A missing file simply gives empty bytes, so a snapshot can be taken in any state.
        std::ifstream in(mPath, std::ios::binary);
        snapshot.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        struct stat status;
        if (stat(mPath.c_str(), &status) == 0)
            snapshot.modified = status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec;
        // Walks the whole data home rather than one folder, so a stray file left anywhere in it
        // would show up as well.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(mHome.Path()))
            snapshot.entries.push_back(entry.path().string());
        // Directory iteration has no defined order, so unsorted lists could differ although
        // nothing changed.
        std::sort(snapshot.entries.begin(), snapshot.entries.end());
        return snapshot;
    }

    VyxTest::ScopedDataHome mHome;
    VyxTest::TestLink mTap{"vtap0", VyxTest::TestLink::Tap, kMac};
    std::string mPath;
    long mVersion = 0;
};

} // namespace

TEST_F(NetworkConfTest, FindsTheConfiguredInterfaceAndOnlyReadsTheFile)
{
    const std::string found = "ObtainUsableNetworkInterface(): found new ip for interface ";
    // With no hardware address configured, the expected text has two spaces after "interface",
    // because the empty value stands between them.
    const std::string none = "ObtainUsableNetworkInterface(): no ip found for interface ";
    struct Case
    {
        const char* ip;
        const char* mac;
        bool ok;
        int level; // -1: no record
        std::string message;
    } cases[] = {
        {"10.0.0.5", kMac, true, 3, found + kMac + ": new ip 10.0.0.7, old ip 10.0.0.5"},
        {"10.0.0.7", kMac, true, -1, ""},
        {"", "00-1B-21-0A-0B-0C", true, 3, found + "00-1B-21-0A-0B-0C: new ip 10.0.0.7, old ip "},
        {"10.0.0.7", "", true, -1, ""},
        {"10.9.9.9", "", false, 0, none + " with old ip 10.9.9.9"},
        {"10.0.0.5", "00:1b:21:0a:0b:zz", false, 0, none + "00:1b:21:0a:0b:zz with old ip 10.0.0.5"},
        {"10.0.0.5", "00:1b:21:0a:0b:0d", false, 0, none + "00:1b:21:0a:0b:0d with old ip 10.0.0.5"},
        {"", "", false, 0, none + " with old ip "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.ip) + " / " + c.mac);
        WriteSettings(c.ip, c.mac);
        // Taken after the settings are written and before the call, so any difference at the end
        // comes from the lookup.
        const Snapshot before = Take();
        VyxTest::LogCapture log;
        // A marker that no lookup could return; finding it afterwards shows that a failed call did
        // not assign its output.
        QString address = "unchanged";
        EXPECT_EQ(c.ok, ConfigNetworkCommon::ObtainUsableNetworkInterface(address));
        EXPECT_EQ(c.ok ? "10.0.0.7" : "unchanged", address.toStdString());

        const std::vector<VyxTest::LogRecord> records = log.Records();
        if (c.level < 0)
        {
            EXPECT_TRUE(records.empty()) << log.Dump();
        }
        else
        {
            // An ASSERT, since the lines below index the first record; it ends the whole test, not
            // just the current case.
            ASSERT_EQ(1u, records.size()) << log.Dump();
            EXPECT_EQ(c.level, records[0].level);
            EXPECT_EQ(0, records[0].subLevel);
            EXPECT_EQ("Networkconf", records[0].component);
            EXPECT_EQ(c.message, records[0].message);
            EXPECT_FALSE(records[0].hasSourceFile);
            EXPECT_FALSE(records[0].hasFunction);
        }
        EXPECT_TRUE(before == Take()) << "the file must only be read";
    }
}

TEST_F(NetworkConfTest, NarrowAndWideFormsAssignOnlyOnSuccess)
{
    WriteSettings("10.0.0.5", kMac);
    std::string narrow = "unchanged";
    std::wstring wide = L"unchanged";
    EXPECT_TRUE(ConfigNetworkCommon::ObtainUsableNetworkInterface(narrow));
    EXPECT_TRUE(ConfigNetworkCommon::ObtainUsableNetworkInterface(wide));
    EXPECT_EQ("10.0.0.7", narrow);
    EXPECT_EQ(L"10.0.0.7", wide);

    WriteSettings("10.9.9.9", "");
    // The successful calls above have overwritten both markers, so they are set again before the
    // failing ones.
    narrow = "unchanged";
    wide = L"unchanged";
    EXPECT_FALSE(ConfigNetworkCommon::ObtainUsableNetworkInterface(narrow));
    EXPECT_FALSE(ConfigNetworkCommon::ObtainUsableNetworkInterface(wide));
    EXPECT_EQ("unchanged", narrow);
    EXPECT_EQ(L"unchanged", wide);
}

TEST_F(NetworkConfTest, AMissingOrGarbledFileGivesNoAddress)
{
    {
        // Nothing has been written yet in this test, so the file is missing here.
        VyxTest::LogCapture log;
        QString address = "unchanged";
        EXPECT_FALSE(ConfigNetworkCommon::ObtainUsableNetworkInterface(address));
        EXPECT_EQ("unchanged", address);
        const std::vector<VyxTest::LogRecord> records = log.Records();
        ASSERT_EQ(1u, records.size()) << log.Dump();
        EXPECT_EQ(0, records[0].level);
        EXPECT_EQ("Networkconf", records[0].component);
        EXPECT_EQ("Network.conf does not exist!", records[0].message);
        EXPECT_TRUE(records[0].hasSourceFile);
        EXPECT_EQ("ObtainUsableNetworkInterface", records[0].function);
    }
    EXPECT_FALSE(fs::exists(mPath)) << "nothing is created";

    // The fixed seed makes the 4096 bytes the same on every run, so a failure can be repeated.
    std::mt19937 random(22);
    std::string garbage(4096, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());
    WriteFile(garbage);
    const Snapshot before = Take();
    QString address = "unchanged";
    EXPECT_FALSE(ConfigNetworkCommon::ObtainUsableNetworkInterface(address));
    EXPECT_EQ("unchanged", address);
    EXPECT_TRUE(before == Take());

    // a folder in the file's place is no file
    fs::remove(mPath);
    // Making one level is enough, as WriteFile has already created the parent folder.
    fs::create_directory(mPath);
    EXPECT_FALSE(ConfigNetworkCommon::ObtainUsableNetworkInterface(address));
}

TEST_F(NetworkConfTest, ParseUrlPutsTheAddressInPlaceOfConfig)
{
    // no file is needed when the URL holds no placeholder
    {
        VyxTest::LogCapture log;
        EXPECT_EQ("tcp:10.0.0.1:8080", VyxConfig::Helper::ParseUrl("tcp:10.0.0.1:8080").GetFullUrl());
        EXPECT_TRUE(log.Records().empty()) << log.Dump();
    }
    {
        VyxTest::LogCapture log;
        try
        {
            // The settings file is still missing, so replacing the placeholder has to fail.
            VyxConfig::Helper::ParseUrl("tcp:config:1");
            ADD_FAILURE() << "no exception";
        }
        catch (const std::runtime_error& error)
        {
            // Callers can tell the two failures apart by type: a failed address lookup throws
            // runtime_error, a badly formed address throws invalid_argument.
            EXPECT_EQ(nullptr, dynamic_cast<const std::invalid_argument*>(&error));
            EXPECT_STREQ("VyxConfig::Helper::ParseUrl: ObtainUsableNetworkInterface failed!", error.what());
        }
        const std::vector<VyxTest::LogRecord> records = log.Records();
        // Two records in a fixed order: the lookup reports the missing file first, then ParseUrl
        // reports the failed lookup.
        ASSERT_EQ(2u, records.size()) << log.Dump();
        EXPECT_EQ("Network.conf does not exist!", records[0].message);
        EXPECT_EQ(0, records[1].level);
        EXPECT_EQ(0, records[1].subLevel);
        EXPECT_EQ("Networkconf", records[1].component);
        EXPECT_EQ("ConfigNetworkCommon::ObtainUsableNetworkInterface failed! throwing runtime_error...",
                  records[1].message);
        EXPECT_TRUE(records[1].hasSourceFile);
        EXPECT_EQ("ParseUrl", records[1].function);
    }

    // The stored address equals the link's, so the lookup succeeds and "config" becomes 10.0.0.7.
    WriteSettings("10.0.0.7", kMac);
    EXPECT_EQ("tcp:10.0.0.7:8080", VyxConfig::Helper::ParseUrl("tcp:config:8080").GetFullUrl());
    // ToString leaves out the "tcp:" prefix that GetFullUrl keeps.
    EXPECT_EQ("10.0.0.7:1", VyxConfig::Helper::ParseUrl("tcp:config:1").ToString());
    // only the first placeholder is replaced
    try
    {
        VyxConfig::Helper::ParseUrl("tcp:configconfig:1");
        ADD_FAILURE() << "no exception";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ("Not a valid VyxAddress (bad format): tcp:10.0.0.7config:1", error.what());
    }
    // The spelling with capitals is refused as a bad address, although the settings file would
    // allow a lookup.
    EXPECT_THROW(VyxConfig::Helper::ParseUrl("Tcp:Config:1"), std::invalid_argument);
}
