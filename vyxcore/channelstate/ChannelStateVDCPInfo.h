#pragma once

#include <QDomElement>
#include <QtGlobal>

#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// VDCP file counters of a channel; -1 stands for no value.
class SONDREL_EXPORT ChannelStateVDCPInfo
{
public:
    void Clear();

    // Child elements "vdcpfilelimit", "vdcpknownfiles" and "vdcpignoredfiles".
    void ToXml(QDomElement& element) const;
    // An absent element reads as -1.
    void FromXml(const QDomElement& element);

    qint32 mFileLimit = -1;
    qint32 mKnownFiles = -1;
    qint32 mIgnoredFiles = -1;
};

} // namespace VyxCore
