#include "vyxconfig/libvyxconfig/wsdd/ConfigHandlerWsddConfig.h"

#include <exception>

#include <QFile>
#include <QMutexLocker>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include "vyxconfig/libvyxconfig/wsdd/ConfigWsddClient.h"
#include "vyxcore/base/LogRecord.h"
#include "zanderlin/source/FileOperations.h"

namespace VyxConfig
{

namespace
{

const char* const Component = "Config";

void logCopyFailure(const QString& path)
{
    VYX_LOG(3, 0, Component,
            QStringLiteral("Could not copy file: %1 use new file with empty default list.\n").arg(path));
}

// The plain-text predecessor beside the settings file; empty when the settings folder is unknown,
// since no handler operation throws.
QString legacyFilePath()
{
    try
    {
        return ConfigPath::GetPath(ConfigPath::MosServicesCfg, ConfigPath::ProductBase);
    }
    catch (const std::exception&)
    {
        return QString();
    }
}

// A static entry needs an address that makes a strict URL with a host.
bool isValidLegacyAddress(const QString& address)
{
    const QString http = QStringLiteral("http://");
    const QUrl url(address.startsWith(http) ? address : http + address, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

enum eLegacyList
{
    LegacyStatic,
    LegacyWhite,
    LegacyBlack
};

// Plain text: "#" comments, "[whitelist]", "[blacklist]" and "[static]" switch lists (static
// first), every other line is "address[ dornikIp[ ...]]" with single blanks between fields.
void readLegacyText(QTextStream& text, ConfigWsddClient& config)
{
    eLegacyList list = LegacyStatic;
    while (!text.atEnd())
    {
        QString line = text.readLine();
        const int comment = line.indexOf(QLatin1Char('#'));
        if (comment >= 0)
        {
            line.truncate(comment);
        }
        line = line.trimmed();
        if (line.isEmpty())
        {
            continue;
        }
        if (line.contains(QLatin1String("[whitelist]")))
        {
            list = LegacyWhite;
            continue;
        }
        if (line.contains(QLatin1String("[blacklist]")))
        {
            list = LegacyBlack;
            continue;
        }
        if (line.contains(QLatin1String("[static]")))
        {
            list = LegacyStatic;
            continue;
        }
        const QStringList fields = line.split(QLatin1Char(' '));
        const QString& address = fields.at(0);
        auto entry = std::make_shared<ConfigWsddClientEntry>(
            address, QLatin1String(ConfigWsddClientEntry::TYPE_CHANNEL), fields.value(1));
        switch (list)
        {
        case LegacyStatic:
            if (isValidLegacyAddress(address))
            {
                config.AddStaticEntry(entry);
            }
            break;
        case LegacyWhite:
            config.AddWhiteListEntry(entry);
            break;
        case LegacyBlack:
            config.AddBlackListEntry(entry);
            break;
        }
    }
}

} // namespace

ConfigHandlerWsddConfig::ConfigHandlerWsddConfig(const QString& path, double version,
                                                 ConfigPath::eConfigProduct product)
    : ConfigHandlerBase(product)
{
    mPath = path;
    if (version > -1)
    {
        mVersion = VersionText(version);
        convertConfigFileToVersion();
    }
}

void ConfigHandlerWsddConfig::convertConfigFileToVersion() const
{
    bool copyLegacy = false;
    if (!zanderlin::FileOperations::IsFile(mPath.toStdWString()))
    {
        const QString legacyPath = legacyFilePath();
        if (legacyPath.isEmpty() || !QFile::exists(legacyPath))
        {
            VYX_LOG(3, 0, Component,
                    QStringLiteral(
                        "Could not open config file for conversion: %1 \n Default settings are written.")
                        .arg(mPath));
            return;
        }
        VYX_LOG(3, 0, Component,
                QStringLiteral("Found old config but no new one: %1 \n Load defaults from old file.")
                    .arg(legacyPath));
        copyLegacy = true;
    }

    QMutexLocker<QMutex> lock(&mMutex);
    bool copied = false;
    if (copyLegacy)
    {
        copied = QFile::copy(legacyFilePath(), mPath);
        if (!copied)
        {
            logCopyFailure(mPath);
        }
    }

    bool unreadable = false;
    const double fileVersion = readFileVersion(unreadable);
    if (unreadable && !copied)
    {
        logUnreadable(QStringLiteral("not a settings file"));
    }
    if (!(mVersion.toDouble() > fileVersion))
    {
        return;
    }
    if (!copied)
    {
        // QFile::copy never overwrites: with a backup from an earlier run the current settings
        // would have no copy, so they stay as they are.
        if (!QFile::copy(mPath, mPath + QStringLiteral(".backup")))
        {
            logCopyFailure(mPath);
            return;
        }
        // The file's settings are about to be replaced by what its lines give as legacy text.
        VYX_LOG(
            3, 0, Component,
            QStringLiteral("Converting settings file %1 to version %2; the former file is kept as %1.backup")
                .arg(mPath, mVersion));
    }

    ConfigWsddClient config{QString()};
    QFile file(mPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        VYX_LOG(3, 0, Component, "Could open file to read legacy settings.\n");
        return;
    }
    {
        QTextStream text(&file);
        readLegacyText(text, config);
    }
    file.close();

    // QSettings cannot empty a file that holds plain text: truncate it directly.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    {
        VYX_LOG(3, 0, Component,
                QStringLiteral("Could not empty settings file %1 for conversion.").arg(mPath));
        return;
    }
    file.close();

    lock.unlock();
    SetConfig(std::make_shared<ConfigWsddClient>(config));
    lock.relock();
}

} // namespace VyxConfig
