#pragma once

#include <QString>
#include <QtGlobal>

namespace VyxGui
{

// The string hash of Qt 4.8. Stored message keys use it: Qt's current qHash is seeded per run
// and would forget every key at the next start.
inline quint32 Qt48StringHash(const QString& text)
{
    quint32 h = 0;
    const QChar* p = text.constData();
    for (int n = text.size(); n > 0; --n, ++p)
    {
        h = (h << 4) + p->unicode();
        h ^= (h & 0xF0000000u) >> 23;
        h &= 0x0FFFFFFFu;
    }
    return h;
}

} // namespace VyxGui
