/*
 * Writes three VDCP file counters as child elements of an XML element and reads them back by the
 * same names.
 */
#include "vyxcore/channelstate/ChannelStateVDCPInfo.h"

#include "vyxcore/xml/XmlPixie.h"

namespace VyxCore
{

void ChannelStateVDCPInfo::Clear()
{
    *this = ChannelStateVDCPInfo();
}

void ChannelStateVDCPInfo::ToXml(QDomElement& element) const
{
    XmlPixie pixie(element);
    if (!pixie.IsValidForWrite())
    {
        return;
    }
    // A counter of -1 is written like any other number, so "no value" survives the round trip.
    pixie.InsertValue("vdcpfilelimit", static_cast<int>(mFileLimit), XmlPixie::StorageElement);
    pixie.InsertValue("vdcpknownfiles", static_cast<int>(mKnownFiles), XmlPixie::StorageElement);
    pixie.InsertValue("vdcpignoredfiles", static_cast<int>(mIgnoredFiles), XmlPixie::StorageElement);
}

void ChannelStateVDCPInfo::FromXml(const QDomElement& element)
{
    const XmlPixie pixie(element);
    if (!pixie.IsValidForRead())
    {
        // The counters keep their earlier values here; only a readable element sets absent ones to
        // -1.
        return;
    }
    mFileLimit = pixie.ReadValue("vdcpfilelimit", -1, XmlPixie::StorageElement);
    mKnownFiles = pixie.ReadValue("vdcpknownfiles", -1, XmlPixie::StorageElement);
    mIgnoredFiles = pixie.ReadValue("vdcpignoredfiles", -1, XmlPixie::StorageElement);
}

} // namespace VyxCore
