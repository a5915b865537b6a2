#pragma once

#include <QString>

#include "vyxcore/base/EnumStrings.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxConfig
{

// The folder prefix between the common application-data folder and a product folder,
// "VYX/" unless a test replaced it. Created on first use.
SONDREL_EXPORT QString& global_path_prefix();

// The one authority for where settings and data files lie: settings below the common
// application-data folder, static data beside the executable, each in an optional product
// folder. Paths are built by concatenation; every folder ends with "/".
class SONDREL_EXPORT ConfigPath
{
public:
    enum eConfigType : int
    {
        TestConf = 0,
        WsddClientConf = 1,
        MosServicesCfg = 2,
        MaintenanceConf = 3,
        ServiceConf = 4,
        NetGroupConf = 5,
        OstrelWebServiceConf = 6,
        ControlWebServiceConf = 7,
        WebServiceConf = 8,
        ServiceConf2 = 9,
        NetworkConf = 10
    };

    enum eConfigProduct : int
    {
        ProductBase = 0,
        ProductDornik = 1,
        ProductOstrel = 2,
        ProductMorvanto = 3,
        ProductMaintenanceServer = 4,
        ProductMaintenanceClient = 5
    };

    enum eStaticDataFile : int
    {
        MimeTypesFile = 0,
        UserFile = 1,
        TrustStoreCertificate = 2,
        KeyStoreCertificate = 3,
        WebRootFolder = 4,
        ServiceDescriptionFile = 5
    };

    enum eDynamicDataFile : int
    {
        DynamicDataFolder = 0
    };

    class SONDREL_EXPORT ConfigTypeName : public VyxCore::EnumStrings<eConfigType>
    {
    public:
        ConfigTypeName();
        static ConfigTypeName mInstance;
    };

    class SONDREL_EXPORT ConfigProductPath : public VyxCore::EnumStrings<eConfigProduct>
    {
    public:
        ConfigProductPath();
        static ConfigProductPath mInstance;
    };

    class SONDREL_EXPORT StaticDataFileName : public VyxCore::EnumStrings<eStaticDataFile>
    {
    public:
        StaticDataFileName();
        static StaticDataFileName mInstance;
    };

    class SONDREL_EXPORT DynamicDataFileName : public VyxCore::EnumStrings<eDynamicDataFile>
    {
    public:
        DynamicDataFileName();
        static DynamicDataFileName mInstance;
    };

    // Settings files. The folder operations throw zanderlin::Exception::Generic when the
    // common application-data folder cannot be determined.
    static QString GetBaseDirectory(eConfigProduct product);
    static QString GetPath(eConfigType type, eConfigProduct product);
    static bool CheckExists(eConfigType type, eConfigProduct product);
    // Creates the folder and an empty file when missing; an existing file is left alone.
    static bool Create(eConfigType type, eConfigProduct product);
    // True once the file is gone; a failed deletion throws zanderlin::Exception::Generic.
    static bool Remove(eConfigType type, eConfigProduct product);

    static QString GetBasePrefix();
    // Keeps a test's settings apart; a prefix without a trailing "/" is ignored. Call it
    // before other threads build paths.
    static void SetBasePrefixForTest(const QString& prefix);

    // Static data beside the executable.
    static QString GetBaseDirectoryOrig();
    static QString GetBaseStaticDataFileDirectory(eConfigProduct product);
    static QString GetStaticDataFilePath(eStaticDataFile file, eConfigProduct product);

    // Data files in the settings folder.
    static QString GetBaseDynamicDataFileDirectory(eConfigProduct product);
    static QString GetDynamicDataFilePath(eDynamicDataFile file, eConfigProduct product);
};

} // namespace VyxConfig
