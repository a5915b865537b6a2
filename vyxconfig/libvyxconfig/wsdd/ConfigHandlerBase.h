#pragma once

#include <memory>

#include <QMutex>
#include <QString>

#include "vyxconfig/libvyxconfig/ConfigBase.h"
#include "vyxconfig/libvyxconfig/ConfigPath.h"

namespace VyxConfig
{

typedef std::shared_ptr<ConfigBase> ConfigBasePtr;

// A versioned INI settings file: the settings version ("1.0") is the top-level group, and each
// settings object reads and writes its own group below it. Short-lived: made for every read
// and write. Loading, saving and converting through one handler are serialised; two handlers
// on the same file do not exclude each other. Nothing is reported to the caller: failures are
// logged.
class ConfigHandlerBase
{
public:
    explicit ConfigHandlerBase(ConfigPath::eConfigProduct product);
    // A version of -1 or less leaves the version text empty: the top level of the file is used.
    ConfigHandlerBase(const QString& path, double version, ConfigPath::eConfigProduct product);
    virtual ~ConfigHandlerBase();

    ConfigHandlerBase(const ConfigHandlerBase&) = delete;
    ConfigHandlerBase& operator=(const ConfigHandlerBase&) = delete;

    // The greatest top-level group name that is a finite number; -1 when there is none.
    double GetConfigVersionFromFile() const;

    // A new settings object of class T with the settings name and the handler's product, read
    // from the file (empty lists when there is nothing to read).
    template <class T> std::shared_ptr<T> GetConfig(const QString& configName) const
    {
        auto config = std::make_shared<T>(configName);
        config->SetProductType(mProduct);
        loadSettings(config);
        return config;
    }

    template <class T> void SetConfig(const std::shared_ptr<T>& config) const
    {
        SetConfig(std::static_pointer_cast<ConfigBase>(config));
    }

    // A new, empty object of the given object's class and product type, read from the file; the
    // given pointer itself when no object can be made.
    ConfigBasePtr GetConfig(const ConfigBasePtr& config) const;
    // An empty pointer writes nothing.
    void SetConfig(const ConfigBasePtr& config) const;

    const QString& GetPath() const { return mPath; }
    const QString& GetVersion() const { return mVersion; }

protected:
    void loadSettings(const ConfigBasePtr& config) const;
    void saveSettings(const ConfigBasePtr& config) const;
    virtual void convertConfigFileToVersion() const;

    static QString VersionText(double version);
    // GetConfigVersionFromFile that also tells whether Qt could not read the file. Qt keeps
    // what it parsed per file and reports a damaged file only when it parses it again, so
    // this is known only on the first read after the file changed.
    double readFileVersion(bool& unreadable) const;
    void logUnreadable(const QString& reason) const;

    QString mPath;
    QString mVersion;
    ConfigPath::eConfigProduct mProduct;
    mutable QMutex mMutex;

private:
    void init(const QString& path, double version);
};

} // namespace VyxConfig
