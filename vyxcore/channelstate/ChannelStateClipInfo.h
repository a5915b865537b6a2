#pragma once

#include <string>

#include <QString>

#include "platform/vyxlog/OrloTypes.h"
#include "vyxcore/base/EnumStrings.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// The clip loaded on a channel.
class SONDREL_EXPORT ChannelStateClipInfo
{
public:
    class SONDREL_EXPORT TimecodeTypeOrlo : public EnumStrings<OrloTcType>
    {
    public:
        TimecodeTypeOrlo();
        static const TimecodeTypeOrlo mInstance;
    };

    class SONDREL_EXPORT TimecodeTypeDisplayText : public EnumStrings<OrloTcType>
    {
    public:
        TimecodeTypeDisplayText();
        static const TimecodeTypeDisplayText mInstance;
    };

    ChannelStateClipInfo();

    // The value of the token (OrloTcInternal for an unknown one) with the given display text, or
    // the value's own when none is given.
    void SetActiveTimecodeType(const std::string& option, const std::string& display);

    QString mName;
    QString mFormat;
    QString mFormatDisplayText;
    qint32 mPixelType = 0;
    qint64 mInPoint = -1;
    qint64 mOutPoint = -1;
    qint64 mDropVideo = 0;
    qint64 mDropAudio = 0;
    OrloTcType mActiveTimecodeType = OrloTcInternal;
    QString mActiveTimecodeTypeDisplayText;
};

} // namespace VyxCore
