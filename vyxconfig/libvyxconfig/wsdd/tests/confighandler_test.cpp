/*
 * Runs the settings handlers against real files in a temporary data folder and checks what they
 * detect, convert, back up, load and log. A test puts raw text in place, constructs a handler,
 * whose constructor already does the version check and any conversion, and then looks at the file,
 * the backup, the loaded lists and the captured log. The log gathers records over a whole test, so
 * it is cleared before a step whose own records matter.
 */
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "vyxconfig/libvyxconfig/wsdd/ConfigHandlerWsddConfig.h"
#include "vyxconfig/libvyxconfig/wsdd/ConfigWsddClient.h"
#include "vyxconfig/libvyxconfig/wsdd/tests/IniText.h"

using VyxConfig::ConfigBasePtr;
using VyxConfig::ConfigHandlerBase;
using VyxConfig::ConfigHandlerWsddConfig;
using VyxConfig::ConfigPath;
using VyxConfig::ConfigWsddClient;
using VyxConfig::ConfigWsddClientEntryPtr;
using VyxConfig::ConfigWsddClientPtr;

namespace
{

// Flattens a list into "IP|Port|Type|DornikIP;" per entry, so one string comparison covers number,
// order and fields of the entries; an empty list gives "".
std::string Texts(const VyxConfig::ConfigWsddClientEntryList& list)
{
    std::string all;
    for (const ConfigWsddClientEntryPtr& e : list.GetEntries())
    {
        all +=
            (e->GetIP() + "|" + QString::number(e->GetPort()) + "|" + e->GetType() + "|" + e->GetDornikIP())
                .toStdString() +
            ";";
    }
    return all;
}

// The discovery settings file and its legacy predecessor in a fresh settings folder.
class SettingsFile : public ::testing::Test
{
protected:
    // Writing a file with a stream does not create its folder, so the folder has to be there
    // before the first Put.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mDataHome.Path()) + "/VYX")); }

    std::string Path() const { return mPath.toStdString(); }
    std::string Backup() const { return Path() + ".backup"; }
    std::string Legacy() const { return mLegacy.toStdString(); }

    // Replaces earlier content. The temporary stream is closed at the end of the statement, so the
    // text is on disk before a handler opens the file.
    static void Put(const std::string& path, const std::string& content) { std::ofstream(path) << content; }
    // A file that cannot be opened gives "" just as an empty one does; Exists tells the two apart.
    static std::string Content(const std::string& path)
    {
        std::ifstream file(path);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

    // Builds a new handler for every call, so the version check and a conversion that is due run
    // again before the lists are read.
    ConfigWsddClientPtr Load(const QString& name)
    {
        return ConfigHandlerWsddConfig(mPath, 1.0, ConfigPath::ProductBase).GetConfig<ConfigWsddClient>(name);
    }

    // Has to stay the first member: members are initialised in order of declaration, and the two
    // paths below are worked out once the temporary data folder is in place.
    VyxTest::ScopedDataHome mDataHome;
    const QString mPath = ConfigPath::GetPath(ConfigPath::WsddClientConf, ConfigPath::ProductBase);
    const QString mLegacy = ConfigPath::GetPath(ConfigPath::MosServicesCfg, ConfigPath::ProductBase);
    VyxTest::LogCapture mLog;
};

} // namespace

TEST_F(SettingsFile, VersionIsTheGreatestNumericTopLevelGroup)
{
    struct Case
    {
        const char* content;
        double version;
        bool severalLogged;
    };
    // In the first row 0.9 and 1.0 both count, so 1.0 wins and the log notes several numbers.
    // Groups named by words give -1. "nan" and "inf" are not taken as numbers, which leaves 0.5 as
    // the single one in the third row, without a log record.
    const Case cases[] = {
        {"[0.9]\na=1\n[1.0]\na=1\n[General]\na=1\n", 1.0, true},
        {"[%General]\na=1\n[x]\nb=2\n", -1, false},
        {"[nan]\na=1\n[inf]\na=1\n[0.5]\na=1\n", 0.5, false},
        {"[2.5]\na=1\n", 2.5, false},
    };
    for (const Case& c : cases)
    {
        Put(Path(), c.content);
        // Without this, the record from the first row would still be found in the later rows.
        mLog.Clear();
        EXPECT_EQ(c.version, ConfigHandlerBase(mPath, -1, ConfigPath::ProductBase).GetConfigVersionFromFile())
            << c.content;
        EXPECT_EQ(c.severalLogged, mLog.Contains(2, "Config", "Found more than one pure number group name!"))
            << c.content;
    }
    // A missing file gives the same -1 as a file without a numeric group.
    QFile::remove(mPath);
    EXPECT_EQ(-1, ConfigHandlerBase(mPath, -1, ConfigPath::ProductBase).GetConfigVersionFromFile());
}

TEST_F(SettingsFile, BaseHandlerLogsItsCreationAndWithoutVersionUsesTheTopLevel)
{
    ConfigHandlerBase missing(mPath, 1.0, ConfigPath::ProductBase);
    EXPECT_TRUE(mLog.Contains(3, "Config", "init from non existent file " + Path() + "."));
    EXPECT_TRUE(mLog.Contains(3, "Config",
                              "Created ConfigHandler for following path: " + Path() +
                                  ", Requested Version: 1.0 File Version: -1"));

    Put(Path(), "[0.9]\na=1\n");
    mLog.Clear();
    ConfigHandlerBase older(mPath, 1.0, ConfigPath::ProductBase);
    EXPECT_TRUE(mLog.Contains(2, "Config",
                              "Requested and found config version do not match: requested version: 1.0 file "
                              "version: 0.9"));
    // The sections are sorted by name, and the file has just one, so the first must still be the
    // old version.
    EXPECT_EQ("0.9", IniText::Read(Path()).begin()->first) << "the base handler converts nothing";

    QFile::remove(mPath);
    // Version -1 stands for no version group: the version text is empty and the config's own group
    // becomes the INI section. The key is therefore "whitelist\size" in [WsddClient_T], where a
    // versioned file has "WsddClient_T\whitelist\size" in [1.0].
    ConfigHandlerBase topLevel(mPath, -1, ConfigPath::ProductBase);
    EXPECT_EQ("", topLevel.GetVersion());
    auto config = std::make_shared<ConfigWsddClient>("T");
    config->AddWhiteListEntry(
        std::make_shared<VyxConfig::ConfigWsddClientEntry>("10.0.0.1:8011", "CHANNEL", ""));
    topLevel.SetConfig(config);
    IniText::Sections file = IniText::Read(Path());
    EXPECT_EQ("1", file["WsddClient_T"]["whitelist\\size"]);
    EXPECT_EQ("10.0.0.1|8011|CHANNEL|;", Texts(topLevel.GetConfig<ConfigWsddClient>("T")->GetWhiteList()));
}

TEST_F(SettingsFile, WithoutAnyFileNothingIsWrittenAndTheListsAreEmpty)
{
    const ConfigWsddClientPtr config = Load("MaintenanceClient");
    EXPECT_TRUE(mLog.Contains(3, "Config",
                              "Could not open config file for conversion: " + Path() +
                                  " \n Default settings are written."))
        << mLog.Dump();
    EXPECT_TRUE(mLog.Contains(3, "Config",
                              "Load Settings from non existent file " + Path() +
                                  ". Prepare for standard Config object Type: wsddclient"));
    // The defaults are the same as a newly constructed config of that name: four empty lists.
    EXPECT_TRUE(config->IsValidCopy(ConfigWsddClient("MaintenanceClient")));
    EXPECT_EQ(VyxConfig::ConfigPath::ProductBase, config->GetProductType());
    // Loading with neither file present must not create one.
    EXPECT_FALSE(Exists(Path()));
}

TEST_F(SettingsFile, LegacyFileIsConvertedIntoTheGroupWithoutSettingsName)
{
    const std::string legacy = "# discovery services\n"
                               "10.0.0.7 10.0.0.9\n"
                               "10.0.0.1:port\n"
                               "[whitelist]\n"
                               "10.0.0.5:8011 10.0.0.9  # channel one\n"
                               "http://10.0.0.6\n"
                               "  [blacklist] of the old kind\n"
                               "10.0.0.8:1:2\n"
                               "[static]\n"
                               "http://10.0.0.10:8012 a b\n";
    Put(Legacy(), legacy);
    // Constructing the handler is enough to write the new file; the checks on it come before the
    // first GetConfig.
    ConfigHandlerWsddConfig handler(mPath, 1.0, ConfigPath::ProductBase);
    EXPECT_TRUE(mLog.Contains(
        3, "Config", "Found old config but no new one: " + Legacy() + " \n Load defaults from old file."));

    // The legacy file is only read, and since no file stood at the new path there was nothing to
    // back up.
    EXPECT_EQ(legacy, Content(Legacy()));
    EXPECT_FALSE(Exists(Backup()));
    IniText::Sections file = IniText::Read(Path());
    ASSERT_EQ(1u, file.size());
    EXPECT_EQ("2", file["1.0"]["WsddClient\\static\\size"]);

    const ConfigWsddClientPtr converted = handler.GetConfig<ConfigWsddClient>(QString());
    EXPECT_EQ("10.0.0.7|-1|CHANNEL|10.0.0.9;10.0.0.10|8012|CHANNEL|a;", Texts(converted->GetStaticList()));
    EXPECT_EQ("10.0.0.5|8011|CHANNEL|10.0.0.9;10.0.0.6|-1|CHANNEL|;", Texts(converted->GetWhiteList()));
    EXPECT_EQ("10.0.0.8|-1|CHANNEL|;", Texts(converted->GetBlackList()));
    EXPECT_EQ("", Texts(converted->GetMutedLocalIpList()));
    // The program reads under its own name, which the conversion does not fill.
    EXPECT_TRUE(Load("MaintenanceClient")->IsValidCopy(ConfigWsddClient("MaintenanceClient")));
}

TEST_F(SettingsFile, OlderFileIsBackedUpThenReadAsLegacyTextOnce)
{
    const std::string older = "[0.9]\n"
                              "WsddClient_MaintenanceClient\\static\\1\\IP=10.0.0.1\n"
                              "10.0.0.2:8011\n";
    Put(Path(), older);
    // This address must not turn up in the result: a file at the new path, even an older one, goes
    // before the legacy file.
    Put(Legacy(), "10.0.0.99\n");
    ConfigHandlerWsddConfig(mPath, 1.0, ConfigPath::ProductBase);

    EXPECT_EQ(older, Content(Backup()));
    IniText::Sections file = IniText::Read(Path());
    // The conversion replaces the whole file, so the [0.9] section is gone and only [1.0] is left.
    ASSERT_EQ(1u, file.size()) << Content(Path());
    EXPECT_EQ(1u, file.count("1.0"));
    const ConfigWsddClientPtr converted = Load(QString());
    EXPECT_EQ("10.0.0.2|8011|CHANNEL|;", Texts(converted->GetStaticList()));

    const std::string rewritten = Content(Path());
    // Marks the backup: a second conversion that renewed it would lose this line. The next handler
    // finds version 1.0, so it must change neither file and log nothing.
    std::ofstream(Backup(), std::ios::app) << "# later\n";
    mLog.Clear();
    ConfigHandlerWsddConfig(mPath, 1.0, ConfigPath::ProductBase);
    EXPECT_EQ(rewritten, Content(Path()));
    EXPECT_EQ(older + "# later\n", Content(Backup()));
    EXPECT_TRUE(mLog.Records().empty()) << mLog.Dump();
}

TEST_F(SettingsFile, AFailedBackupLeavesTheFileAsItWas)
{
    const std::string older = "[0.9]\n10.0.0.2:8011\n";
    Put(Path(), older);
    // A backup that is already there makes the copy fail. The handler then gives up the
    // conversion, because it may not overwrite a file it could not save, and the address in the
    // older text is not loaded either.
    Put(Backup(), "earlier backup\n");
    const ConfigWsddClientPtr config = Load(QString());

    EXPECT_TRUE(mLog.Contains(3, "Config",
                              "Could not copy file: " + Path() + " use new file with empty default list.\n"))
        << mLog.Dump();
    EXPECT_EQ(older, Content(Path()));
    EXPECT_EQ("earlier backup\n", Content(Backup()));
    EXPECT_EQ("", Texts(config->GetStaticList()));
}

TEST_F(SettingsFile, CurrentOrNewerFileIsLeftAlone)
{
    // The second text has 2.0 as its greatest version, which is above the requested 1.0; only a
    // lower version starts a conversion.
    for (const std::string content :
         {"[1.0]\nWsddClient\\static\\size=0\n", "[2.0]\nx=1\n[1.0]\nWsddClient\\static\\size=0\n"})
    {
        Put(Path(), content);
        ConfigHandlerWsddConfig(mPath, 1.0, ConfigPath::ProductBase);
        EXPECT_EQ(content, Content(Path()));
        EXPECT_FALSE(Exists(Backup()));
    }
}

TEST_F(SettingsFile, UnusableFilesGiveDefaultsAndARecord)
{
    // A folder where the file should be.
    ASSERT_TRUE(QDir().mkpath(mPath));
    ConfigWsddClientPtr config = Load("MaintenanceClient");
    EXPECT_TRUE(config->IsValidCopy(ConfigWsddClient("MaintenanceClient")));
    EXPECT_TRUE(mLog.Contains(2, "Config", "Could not read settings file " + Path())) << mLog.Dump();
    // The path has to be free again, or the next Put could not create a file there.
    ASSERT_TRUE(QDir().rmdir(mPath));

    // Bytes that are no settings at all: kept in the backup, replaced by what the lines give.
    std::string garbage;
    // 7919 is odd, so the products run through all 256 byte values before they repeat, zero and
    // line breaks among them. The 4096 bytes are thus 16 identical rounds, the same in every run.
    for (int i = 0; i < 4096; ++i)
    {
        garbage += static_cast<char>((i * 7919) % 256);
    }
    Put(Path(), garbage);
    mLog.Clear();
    config = Load("MaintenanceClient");
    EXPECT_TRUE(config->IsValidCopy(ConfigWsddClient("MaintenanceClient")));
    EXPECT_TRUE(mLog.Contains(3, "Config", "Converting settings file " + Path() + " to version 1.0"))
        << mLog.Dump();
    EXPECT_EQ(garbage, Content(Backup()));

    // A current file that Qt cannot parse.
    QFile::remove(QString::fromStdString(Backup()));
    // The group heading without its closing bracket makes the parse fail, and that has to end in
    // an empty list and a record.
    Put(Path(), "[1.0]\nWsddClient_MaintenanceClient\\static\\size=1\n[1.0\n=broken\n");
    mLog.Clear();
    config = Load("MaintenanceClient");
    EXPECT_EQ("", Texts(config->GetStaticList()));
    EXPECT_TRUE(mLog.Contains(2, "Config", "Could not read settings file " + Path())) << mLog.Dump();
}

TEST_F(SettingsFile, ConfigFromAnObjectAndEmptyPointers)
{
    Put(Path(), "[1.0]\nWsddClient\\blacklist\\size=1\nWsddClient\\blacklist\\1\\IP=10.0.0.3\n");
    // A config asked for by name takes the product type of the handler, whatever its own default
    // is.
    ConfigHandlerWsddConfig handler(mPath, 1.0, ConfigPath::ProductOstrel);
    EXPECT_EQ(ConfigPath::ProductOstrel, handler.GetConfig<ConfigWsddClient>("X")->GetProductType());

    auto given = std::make_shared<ConfigWsddClient>("Named");
    given->SetProductType(ConfigPath::ProductDornik);
    // A config asked for by object comes back as a new object that takes its product type from the
    // given one, not from the handler.
    const ConfigBasePtr loaded = handler.GetConfig(ConfigBasePtr(given));
    ASSERT_TRUE(loaded);
    EXPECT_NE(given, loaded);
    EXPECT_EQ(ConfigPath::ProductDornik, loaded->GetProductType());
    // The given object is called "Named", yet the entry comes from the group without a settings
    // name. The file has neither port nor type for it, hence -1 and ALL.
    EXPECT_EQ("10.0.0.3|-1|ALL|;", Texts(static_cast<ConfigWsddClient&>(*loaded).GetBlackList()));

    const std::string before = Content(Path());
    mLog.Clear();
    // Both ways of passing an empty pointer are tried, as base and as derived type. Each leaves
    // the file alone and logs one record, which makes the two counted below.
    handler.SetConfig(ConfigBasePtr());
    handler.SetConfig(ConfigWsddClientPtr());
    EXPECT_EQ(before, Content(Path()));
    EXPECT_EQ(2u, mLog.Find(3, "Config", "").size()) << mLog.Dump();
    EXPECT_FALSE(handler.GetConfig(ConfigBasePtr()));
}
