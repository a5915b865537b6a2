#include "clientcommon/VersionToStr.h"

namespace VyxCore
{

QString VersionToStr(quint32 version)
{
    if (version == 0)
    {
        return QStringLiteral("n/a");
    }
    return QStringLiteral("%1.%2.%3.%4")
        .arg((version >> 24) & 0xFF)
        .arg((version >> 16) & 0xFF)
        .arg((version >> 8) & 0xFF)
        .arg(version & 0xFF);
}

namespace Copyright
{
QByteArray Years(int startYear)
{
    const int finalYear = QByteArray("2016").toInt();
    // 2015 gives "2015-2016", while 2016 and later years stand alone.
    if (startYear < finalYear)
    {
        return QByteArray::number(startYear) + "-" + QByteArray::number(finalYear);
    }
    return QByteArray::number(startYear);
}
} // namespace Copyright

} // namespace VyxCore
