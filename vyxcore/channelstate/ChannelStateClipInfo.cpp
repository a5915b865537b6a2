/*
 * Keeps a clip's timecode type and its display text in step: the constructor looks up the text of
 * the default type, and SetActiveTimecodeType replaces both from an option token.
 */
#include "vyxcore/channelstate/ChannelStateClipInfo.h"

#include "vyxcore/channelstate/EnumText.h"

namespace VyxCore
{

ChannelStateClipInfo::ChannelStateClipInfo()
    : mActiveTimecodeTypeDisplayText(
          QString::fromStdString(TimecodeTypeDisplayText::mInstance.Text(OrloTcInternal)))
{
}

void ChannelStateClipInfo::SetActiveTimecodeType(const std::string& option, const std::string& display)
{
    // Set before the text, because the next statement passes the new value on.
    mActiveTimecodeType = TimecodeTypeOrlo::mInstance.TextToEnum(option, OrloTcInternal);
    mActiveTimecodeTypeDisplayText =
        EnumText::DisplayText(TimecodeTypeDisplayText::mInstance, mActiveTimecodeType, option, display);
}

} // namespace VyxCore
