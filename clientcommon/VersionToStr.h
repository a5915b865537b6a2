#pragma once

#include <QByteArray>
#include <QString>

namespace VyxCore
{

// A packed version (four 8-bit parts, major in the top byte) as "1.0.1.16"; 0 gives "n/a".
QString VersionToStr(quint32 version);

namespace Copyright
{
// "2009-2016" for a start year before the final year, the start year alone otherwise.
QByteArray Years(int startYear);
} // namespace Copyright

} // namespace VyxCore
