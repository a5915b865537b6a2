/*
 * Loads and stores settings objects in an INI file, below a top-level group named after the
 * settings version. Reading makes an empty object of the wanted class, gives it a product type and
 * lets it read its own keys; writing lets the object write them. Both open a fresh QSettings under
 * the handler's mutex and wrap the object's work in the version group, so path and version must be
 * set before either is used. Problems with the file end up in the log, not with the caller.
 */
#include "vyxconfig/libvyxconfig/wsdd/ConfigHandlerBase.h"

#include <cmath>

#include <QFile>
#include <QMutexLocker>
#include <QSettings>
#include <QStringList>

#include "vyxcore/base/LogRecord.h"

namespace VyxConfig
{

namespace
{

const char* const Component = "Config";

} // namespace

// Leaves path and version empty for a derived class to fill in its own constructor, where a call
// to convertConfigFileToVersion reaches its override.
ConfigHandlerBase::ConfigHandlerBase(ConfigPath::eConfigProduct product) : mProduct(product) {}

ConfigHandlerBase::ConfigHandlerBase(const QString& path, double version, ConfigPath::eConfigProduct product)
    : mProduct(product)
{
    init(path, version);
}

ConfigHandlerBase::~ConfigHandlerBase() = default;

// One decimal is kept, so 1 gives "1.0" and 1.04 gives "1.0" too: versions that differ only after
// the first decimal share a group.
QString ConfigHandlerBase::VersionText(double version)
{
    return QString::number(version, 'f', 1);
}

void ConfigHandlerBase::init(const QString& path, double version)
{
    mPath = path;
    const QString versionText = VersionText(version);
    double fileVersion = -1;
    if (QFile::exists(mPath))
    {
        fileVersion = GetConfigVersionFromFile();
        // A mismatch is only logged, and the requested version stays in use. A file without a
        // numeric group counts as -1 and is logged here as well.
        if (fileVersion != version)
        {
            VYX_LOG(
                2, 0, Component,
                QStringLiteral("Requested and found config version do not match: requested version: %1 file "
                               "version: %2")
                    .arg(versionText)
                    .arg(fileVersion));
        }
    }
    else
    {
        VYX_LOG(3, 0, Component, QStringLiteral("init from non existent file %1.").arg(mPath));
    }
    if (version > -1)
    {
        mVersion = versionText;
        // Inside this constructor this is always the base class's own (empty) operation.
        convertConfigFileToVersion();
    }
    VYX_LOG(
        3, 0, Component,
        QStringLiteral("Created ConfigHandler for following path: %1, Requested Version: %2 File Version: %3")
            .arg(mPath, mVersion)
            .arg(fileVersion));
}

double ConfigHandlerBase::GetConfigVersionFromFile() const
{
    bool unreadable = false;
    return readFileVersion(unreadable);
}

void ConfigHandlerBase::logUnreadable(const QString& reason) const
{
    VYX_LOG(2, 0, Component, QStringLiteral("Could not read settings file %1: %2").arg(mPath, reason));
}

// Takes no lock, because the conversion in ConfigHandlerWsddConfig calls it with mMutex held and
// that mutex is not recursive. Groups "1.0", "2.0" and "Other" give 2 and a log entry about
// several versions.
double ConfigHandlerBase::readFileVersion(bool& unreadable) const
{
    QSettings settings(mPath, QSettings::IniFormat);
    unreadable = settings.status() != QSettings::NoError;
    double greatest = -1;
    int numeric = 0;
    const QStringList groups = settings.childGroups();
    for (const QString& group : groups)
    {
        bool ok = false;
        const double value = group.toDouble(&ok);
        if (ok && std::isfinite(value))
        {
            ++numeric;
            greatest = std::max(greatest, value);
        }
    }
    if (numeric > 1)
    {
        VYX_LOG(2, 0, Component, "Found more than one pure number group name!");
    }
    return greatest;
}

ConfigBasePtr ConfigHandlerBase::GetConfig(const ConfigBasePtr& config) const
{
    // Empty either because no object was given or because ShallowClone returned null, as a failed
    // allocation makes it do in ConfigWsddClient.
    ConfigBasePtr empty(config ? config->ShallowClone() : nullptr);
    if (!empty)
    {
        VYX_LOG(3, 0, Component,
                QStringLiteral("Could not clone Config. Type: %1 Return Standard initialized object")
                    .arg(config ? config->GetConfigName() : QString()));
        return config;
    }
    // The shallow clone does not bring the product type along, so it is carried over by hand.
    empty->SetProductType(config->GetProductType());
    loadSettings(empty);
    return empty;
}

void ConfigHandlerBase::SetConfig(const ConfigBasePtr& config) const
{
    if (!config)
    {
        VYX_LOG(3, 0, Component,
                QStringLiteral("No settings object given: nothing written to %1").arg(mPath));
        return;
    }
    saveSettings(config);
}

void ConfigHandlerBase::loadSettings(const ConfigBasePtr& config) const
{
    QMutexLocker<QMutex> lock(&mMutex);
    // A missing file is no error: reading goes on, and the object sees nothing but missing keys.
    if (!QFile::exists(mPath))
    {
        VYX_LOG(3, 0, Component,
                QStringLiteral(
                    "Load Settings from non existent file %1. Prepare for standard Config object Type: %2")
                    .arg(mPath, config->GetConfigName()));
    }
    QSettings settings(mPath, QSettings::IniFormat);
    settings.beginGroup(mVersion);
    config->ReadConfigFromQSetting(settings);
    settings.endGroup();
    if (settings.status() != QSettings::NoError)
    {
        logUnreadable(QStringLiteral("defaults are used"));
    }
}

void ConfigHandlerBase::saveSettings(const ConfigBasePtr& config) const
{
    QMutexLocker<QMutex> lock(&mMutex);
    QSettings settings(mPath, QSettings::IniFormat);
    settings.beginGroup(mVersion);
    config->WriteConfigToQSetting(settings);
    settings.endGroup();
    // Forces the write now. Left to the destructor, it would happen after the status check and a
    // failure would go unlogged.
    settings.sync();
    if (settings.status() == QSettings::AccessError)
    {
        VYX_LOG(2, 0, Component, QStringLiteral("Could not write settings file %1").arg(mPath));
    }
}

// Plain handlers have nothing to convert; ConfigHandlerWsddConfig overrides this.
void ConfigHandlerBase::convertConfigFileToVersion() const {}

} // namespace VyxConfig
