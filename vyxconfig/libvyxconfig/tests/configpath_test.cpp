/*
 * Checks how ConfigPath builds the locations of settings files and static data, and how it
 * creates, finds and removes a settings file. Settings paths are the data home, a prefix, a
 * product folder and a file name joined together, while static data is expected next to the
 * running executable. The prefix is state shared by the whole process, so the test that changes it
 * has to put it back. The tests of settings files work in a data home of their own and compare
 * ConfigPath's answers with the file system.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "vyxconfig/libvyxconfig/ConfigPath.h"
#include "zanderlin/source/Exception.h"

namespace fs = std::filesystem;
using VyxConfig::ConfigPath;

namespace
{

// Follows the /proc/self/exe link to the real binary, so the result does not depend on the working
// directory. The slash is added because parent_path gives none and the expected paths are joined
// by plain concatenation.
QString executableFolder()
{
    return QString::fromStdString(fs::canonical("/proc/self/exe").parent_path().string() + "/");
}

} // namespace

TEST(ConfigPath, EveryKindAndProductLiesBelowTheDataFolder)
{
    VyxTest::ScopedDataHome dataHome;
    const QString base = QString::fromStdString(dataHome.Path()) + "/VYX/";

    // Names are appended directly to a folder that ends in a slash: NetworkConf for ProductOstrel
    // gives base + "Ostrel/" + "Network.conf". ServiceConf and ServiceConf2 share one file name,
    // so for the same product they mean the same file.
    const struct
    {
        ConfigPath::eConfigType type;
        const char* file;
    } kinds[] = {
        {ConfigPath::TestConf, "Test.conf"},
        {ConfigPath::WsddClientConf, "wsdd_client.conf"},
        {ConfigPath::MosServicesCfg, "mos_services.cfg"},
        {ConfigPath::MaintenanceConf, "Maintenance.conf"},
        {ConfigPath::ServiceConf, "Service.conf"},
        {ConfigPath::NetGroupConf, "NetGroup.conf"},
        {ConfigPath::OstrelWebServiceConf, "OstrelWebService.conf"},
        {ConfigPath::ControlWebServiceConf, "ControlWebService.conf"},
        {ConfigPath::WebServiceConf, "WebService.conf"},
        {ConfigPath::ServiceConf2, "Service.conf"},
        {ConfigPath::NetworkConf, "Network.conf"},
        {static_cast<ConfigPath::eConfigType>(11), ""}, // unknown kinds name the folder itself
    };
    // The value 6 lies outside the listed products and is answered like ProductBase, with no
    // folder of its own.
    const struct
    {
        ConfigPath::eConfigProduct product;
        const char* folder;
    } products[] = {
        {ConfigPath::ProductBase, ""},
        {ConfigPath::ProductDornik, "Dornik/"},
        {ConfigPath::ProductOstrel, "Ostrel/"},
        {ConfigPath::ProductMorvanto, "Morvanto/"},
        {ConfigPath::ProductMaintenanceServer, "MaintenanceServer/"},
        {ConfigPath::ProductMaintenanceClient, "MaintenanceClient/"},
        {static_cast<ConfigPath::eConfigProduct>(6), ""},
    };
    for (const auto& product : products)
    {
        const QString folder = base + product.folder;
        // The three folder queries have to agree, since the file paths below are checked against
        // the same folder.
        EXPECT_EQ(folder, ConfigPath::GetBaseDirectory(product.product)) << product.folder;
        EXPECT_EQ(folder, ConfigPath::GetBaseDynamicDataFileDirectory(product.product));
        EXPECT_EQ(folder, ConfigPath::GetDynamicDataFilePath(ConfigPath::DynamicDataFolder, product.product));
        for (const auto& kind : kinds)
        {
            EXPECT_EQ(folder + kind.file, ConfigPath::GetPath(kind.type, product.product))
                << product.folder << kind.file;
        }
    }
}

TEST(ConfigPath, StaticDataLiesBesideTheExecutable)
{
    const QString folder = executableFolder();
    EXPECT_EQ(folder, ConfigPath::GetBaseDirectoryOrig());
    EXPECT_EQ(folder + "Ostrel/", ConfigPath::GetBaseStaticDataFileDirectory(ConfigPath::ProductOstrel));

    // The product folder comes first and the file's own subfolders follow it. WebRootFolder names
    // a folder and therefore keeps its trailing slash.
    const struct
    {
        ConfigPath::eStaticDataFile file;
        ConfigPath::eConfigProduct product;
        const char* path;
    } cases[] = {
        {ConfigPath::MimeTypesFile, ConfigPath::ProductDornik, "Dornik/mime.types"},
        {ConfigPath::UserFile, ConfigPath::ProductBase, ".vyxuser"},
        {ConfigPath::TrustStoreCertificate, ConfigPath::ProductOstrel,
         "Ostrel/security/truststore/vyxcacert.pem"},
        {ConfigPath::KeyStoreCertificate, ConfigPath::ProductBase, "security/keystore/vyxsws.pem"},
        {ConfigPath::WebRootFolder, ConfigPath::ProductBase, "www/"},
        {ConfigPath::ServiceDescriptionFile, ConfigPath::ProductMorvanto,
         "Morvanto/VyxOstrelWebservice.wsdl"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(folder + c.path, ConfigPath::GetStaticDataFilePath(c.file, c.product)) << c.path;
    }
}

TEST(ConfigPath, TestPrefixMovesSettingsButNotStaticData)
{
    VyxTest::ScopedDataHome dataHome;
    const QString home = QString::fromStdString(dataHome.Path()) + "/";
    // Taken before the prefix changes, to be compared with the answer given afterwards.
    const QString staticPath =
        ConfigPath::GetStaticDataFilePath(ConfigPath::WebRootFolder, ConfigPath::ProductBase);

    // The value "Test" is not taken over and the prefix stays "VYX/", whereas "tmp/run1/" below
    // takes effect.
    ConfigPath::SetBasePrefixForTest("Test");
    EXPECT_EQ("VYX/", ConfigPath::GetBasePrefix());
    ConfigPath::SetBasePrefixForTest("tmp/run1/");
    EXPECT_EQ(home + "tmp/run1/Network.conf",
              ConfigPath::GetPath(ConfigPath::NetworkConf, ConfigPath::ProductBase));
    EXPECT_EQ(staticPath,
              ConfigPath::GetStaticDataFilePath(ConfigPath::WebRootFolder, ConfigPath::ProductBase));
    // Puts the process-wide prefix back for the tests that run later. The checks above are
    // EXPECTs, which do not leave the test when they fail, so this line is still reached.
    ConfigPath::SetBasePrefixForTest("VYX/");
    EXPECT_EQ("VYX/", VyxConfig::global_path_prefix());
}

TEST(ConfigPath, CreateCheckAndRemoveASettingsFile)
{
    VyxTest::ScopedDataHome dataHome;
    const auto kind = ConfigPath::MaintenanceConf;
    const auto product = ConfigPath::ProductMaintenanceServer;
    const std::string path = ConfigPath::GetPath(kind, product).toStdString();

    EXPECT_FALSE(ConfigPath::CheckExists(kind, product));
    EXPECT_TRUE(ConfigPath::Remove(kind, product)); // nothing there is fine
    // The product folder does not exist yet, so Create has to make it as well as the empty file.
    ASSERT_TRUE(ConfigPath::Create(kind, product));
    EXPECT_TRUE(ConfigPath::CheckExists(kind, product));
    EXPECT_EQ(0u, fs::file_size(path));

    // The temporary stream is closed at the end of the statement, so the size is final: 8 bytes
    // for "[Group]" and 6 for "key=1", newlines included, make 14.
    std::ofstream(path) << "[Group]\nkey=1\n";
    EXPECT_TRUE(ConfigPath::Create(kind, product)); // an existing file is left alone
    EXPECT_EQ(14u, fs::file_size(path));

    EXPECT_TRUE(ConfigPath::Remove(kind, product));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(ConfigPath::CheckExists(kind, product));
}

TEST(ConfigPath, FailuresAreAnsweredOrPassedOn)
{
    VyxTest::ScopedDataHome dataHome;
    // "VYX" is a file, so no product folder can be made below it.
    std::ofstream(dataHome.Path() + "/VYX") << "in the way";
    EXPECT_FALSE(ConfigPath::Create(ConfigPath::WsddClientConf, ConfigPath::ProductDornik));
    // The blocking file has to go before the directories below can be made in its place.
    fs::remove(dataHome.Path() + "/VYX");

    // A folder that is not empty stands where the settings file should be.
    const std::string path =
        ConfigPath::GetPath(ConfigPath::NetworkConf, ConfigPath::ProductBase).toStdString();
    fs::create_directories(path + "/inside");
    try
    {
        ConfigPath::Remove(ConfigPath::NetworkConf, ConfigPath::ProductBase);
        // Reached only when Remove returns normally, which would otherwise pass unnoticed.
        ADD_FAILURE() << "no exception";
    }
    catch (const zanderlin::Exception::Generic& error)
    {
        EXPECT_EQ("Could not delete the file '" + path + "'.", std::string(error.what()));
    }

    // The byte 0xFF never occurs in valid UTF-8, and GetPath is expected to throw rather than
    // return an altered path. This step comes last because it replaces the data home that the
    // earlier steps rely on.
    setenv("XDG_DATA_HOME", "/tmp/data\xFF", 1);
    EXPECT_THROW(ConfigPath::GetPath(ConfigPath::NetworkConf, ConfigPath::ProductBase),
                 zanderlin::Exception::Generic);
}
