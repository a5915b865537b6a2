/*
 * Builds the paths of settings and data files by joining a root folder, a product folder and a
 * file name taken from enum-to-text tables. Settings and dynamic data share one root, which
 * includes the replaceable prefix; static data starts at the executable's folder and ignores the
 * prefix. GetPath is the common base of CheckExists, Create and Remove, so they agree on the file
 * they mean. The joins insert no separators, so each folder part must bring its own trailing "/".
 */
#include "vyxconfig/libvyxconfig/ConfigPath.h"

#include <QFile>

#include "zanderlin/source/Application.h"
#include "zanderlin/source/FileOperations.h"
#include "zanderlin/source/System.h"

namespace VyxConfig
{

QString& global_path_prefix()
{
    // Built on first use, so a caller during static initialisation finds it ready.
    static QString prefix(QStringLiteral("VYX/"));
    return prefix;
}

ConfigPath::ConfigTypeName::ConfigTypeName()
{
    // A new enumerator needs its line here as well, since GetPath takes the file name from this
    // table.
    Add(TestConf, "Test.conf");
    Add(WsddClientConf, "wsdd_client.conf");
    Add(MosServicesCfg, "mos_services.cfg");
    Add(MaintenanceConf, "Maintenance.conf");
    Add(ServiceConf, "Service.conf");
    Add(NetGroupConf, "NetGroup.conf");
    Add(OstrelWebServiceConf, "OstrelWebService.conf");
    Add(ControlWebServiceConf, "ControlWebService.conf");
    Add(WebServiceConf, "WebService.conf");
    Add(ServiceConf2, "Service.conf"); // the same file as ServiceConf
    Add(NetworkConf, "Network.conf");
}

ConfigPath::ConfigProductPath::ConfigProductPath()
{
    Add(ProductBase, "");
    Add(ProductDornik, "Dornik/");
    Add(ProductOstrel, "Ostrel/");
    Add(ProductMorvanto, "Morvanto/");
    Add(ProductMaintenanceServer, "MaintenanceServer/");
    Add(ProductMaintenanceClient, "MaintenanceClient/");
}

ConfigPath::StaticDataFileName::StaticDataFileName()
{
    Add(MimeTypesFile, "mime.types");
    Add(UserFile, ".vyxuser");
    Add(TrustStoreCertificate, "vyxcacert.pem");
    Add(KeyStoreCertificate, "vyxsws.pem");
    Add(WebRootFolder, "");
    Add(ServiceDescriptionFile, "VyxOstrelWebservice.wsdl");
}

ConfigPath::DynamicDataFileName::DynamicDataFileName()
{
    Add(DynamicDataFolder, "");
}

// These tables are built during static initialisation, not on first use like the prefix, so paths
// can be requested once this file's statics exist.
ConfigPath::ConfigTypeName ConfigPath::ConfigTypeName::mInstance;
ConfigPath::ConfigProductPath ConfigPath::ConfigProductPath::mInstance;
ConfigPath::StaticDataFileName ConfigPath::StaticDataFileName::mInstance;
ConfigPath::DynamicDataFileName ConfigPath::DynamicDataFileName::mInstance;

namespace
{

QString productFolder(ConfigPath::eConfigProduct product)
{
    return QString::fromUtf8(ConfigPath::ConfigProductPath::mInstance.Text(product));
}

} // namespace

QString ConfigPath::GetBaseDirectory(eConfigProduct product)
{
    // For ProductOstrel this gives the application-data folder followed by "VYX/Ostrel/", to which
    // GetPath adds a name such as "Service.conf".
    return QString::fromStdWString(zanderlin::System::commonApplicationDataPath()) + global_path_prefix() +
           productFolder(product);
}

QString ConfigPath::GetPath(eConfigType type, eConfigProduct product)
{
    return GetBaseDirectory(product) + QString::fromUtf8(ConfigTypeName::mInstance.Text(type));
}

bool ConfigPath::CheckExists(eConfigType type, eConfigProduct product)
{
    return zanderlin::FileOperations::Exists(GetPath(type, product).toStdWString());
}

bool ConfigPath::Create(eConfigType type, eConfigProduct product)
{
    // The folder comes first because opening a QFile creates a missing file but not a missing
    // folder.
    const std::wstring folder = GetBaseDirectory(product).toStdWString();
    if (!zanderlin::FileOperations::Exists(folder) && !zanderlin::FileOperations::CreateDirectory(folder))
    {
        return false;
    }
    const QString path = GetPath(type, product);
    if (zanderlin::FileOperations::Exists(path.toStdWString()))
    {
        return true;
    }
    QFile file(path);
    // ReadWrite creates the file without truncating, so content survives even if another process
    // made the file after the check above.
    const bool created = file.open(QIODevice::ReadWrite);
    file.close();
    return created;
}

bool ConfigPath::Remove(eConfigType type, eConfigProduct product)
{
    const std::wstring path = GetPath(type, product).toStdWString();
    // A file that is already missing counts as removed, so a repeated call answers true too.
    if (zanderlin::FileOperations::Exists(path))
    {
        zanderlin::FileOperations::DeleteF(path);
    }
    return true;
}

QString ConfigPath::GetBasePrefix()
{
    return global_path_prefix();
}

void ConfigPath::SetBasePrefixForTest(const QString& prefix)
{
    // Without the slash the prefix would merge with the product folder: "Test" and "Ostrel/" would
    // become "TestOstrel/".
    if (prefix.endsWith(QLatin1Char('/')))
    {
        global_path_prefix() = prefix;
    }
}

QString ConfigPath::GetBaseDirectoryOrig()
{
    return QString::fromStdWString(zanderlin::Application::executablePath());
}

QString ConfigPath::GetBaseStaticDataFileDirectory(eConfigProduct product)
{
    return GetBaseDirectoryOrig() + productFolder(product);
}

QString ConfigPath::GetStaticDataFilePath(eStaticDataFile file, eConfigProduct product)
{
    QString path = GetBaseStaticDataFileDirectory(product);
    // Three kinds have a subfolder of their own; the rest lie directly in the product folder.
    // KeyStoreCertificate for ProductOstrel ends in "Ostrel/security/keystore/vyxsws.pem".
    switch (file)
    {
    case WebRootFolder:
        path += QStringLiteral("www/");
        break;
    case KeyStoreCertificate:
        path += QStringLiteral("security/keystore/");
        break;
    case TrustStoreCertificate:
        path += QStringLiteral("security/truststore/");
        break;
    default:
        break;
    }
    return path + QString::fromUtf8(StaticDataFileName::mInstance.Text(file));
}

QString ConfigPath::GetBaseDynamicDataFileDirectory(eConfigProduct product)
{
    // Because this is the settings folder, a prefix set for a test moves dynamic data along with
    // the settings.
    return GetBaseDirectory(product);
}

QString ConfigPath::GetDynamicDataFilePath(eDynamicDataFile file, eConfigProduct product)
{
    return GetBaseDynamicDataFileDirectory(product) +
           QString::fromUtf8(DynamicDataFileName::mInstance.Text(file));
}

} // namespace VyxConfig
