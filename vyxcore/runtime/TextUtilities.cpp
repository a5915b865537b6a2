/*
 * Turns byte counts and byte arrays into text, puts extensions on file names and orders variants.
 * The functions are independent of each other and keep no state between calls.
 */
#include "vyxcore/runtime/TextUtilities.h"

#include <QByteArray>
#include <QFileInfo>
#include <QStringList>

namespace VyxCore
{

QString BytesToString(const quint64& bytes)
{
    // Indexed by the number of divisions: 0 is the blank, 1 is K, and 8, the loop's limit, is Y.
    static const char kUnits[] = " KMGTPEZY";
    double value = static_cast<double>(bytes);
    if (value <= 1024.0)
    {
        return QString::number(value, 'f', 0) + QStringLiteral(" bytes");
    }
    int divisions = 0;
    do
    {
        // 1536 becomes 1.5 after one division, giving "1.50 KiB"; 1048576 stops at exactly 1024.0
        // and stays in KiB.
        value /= 1024.0;
        ++divisions;
    } while (value > 1024.0 && divisions < static_cast<int>(sizeof(kUnits)) - 2);
    return QString::number(value, 'f', 2) + QLatin1Char(' ') + QLatin1Char(kUnits[divisions]) +
           QStringLiteral("iB");
}

QString ByteArrayToString(const QByteArray& bytes)
{
    QStringList groups;
    groups.reserve(bytes.size());
    for (char byte : bytes)
    {
        // Without the unsigned cast, byte 255 would come out as -1 where char is signed.
        groups.append(QStringLiteral("%1").arg(static_cast<unsigned char>(byte), 3, 10, QLatin1Char('0')));
    }
    return groups.join(QLatin1Char('-'));
}

QString ForceExtension(const QString& fileName, const QString& extension, Qt::CaseSensitivity sensitivity,
                       bool replace)
{
    const QFileInfo info(fileName);
    // suffix() comes without its dot, so the dot is put back before comparing with the extension.
    if (QString::compare(QLatin1Char('.') + info.suffix(), extension, sensitivity) == 0)
    {
        return fileName;
    }
    // Only the last suffix goes: "archive.tar.gz" with ".zip" becomes "archive.tar.zip".
    return (replace ? info.completeBaseName() : fileName) + extension;
}

int CompareAsNumber(const QVariant& first, const QVariant& second)
{
    if (!first.isValid() || !second.isValid())
    {
        return 0;
    }
    bool firstIsNumber = false;
    bool secondIsNumber = false;
    const qlonglong a = first.toLongLong(&firstIsNumber);
    const qlonglong b = second.toLongLong(&secondIsNumber);
    if (firstIsNumber && secondIsNumber)
    {
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    return QString::compare(first.toString(), second.toString(), Qt::CaseSensitive);
}

} // namespace VyxCore
