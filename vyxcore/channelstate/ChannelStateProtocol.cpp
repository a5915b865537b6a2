/*
 * Keeps the protocol type and its display text in step; code that writes mType directly must
 * update the text itself.
 */
#include "vyxcore/channelstate/ChannelStateProtocol.h"

#include "vyxcore/channelstate/EnumText.h"

namespace VyxCore
{

// Looks up the same value that mType starts with in the header, so change both together.
ChannelStateProtocol::ChannelStateProtocol()
    : mTypeDisplayText(QString::fromStdString(TypeDisplayText::mInstance.Text(TypeOstrelLegacy)))
{
}

void ChannelStateProtocol::SetType(eType type)
{
    mType = type;
    mTypeDisplayText = QString::fromStdString(TypeDisplayText::mInstance.Text(type));
}

void ChannelStateProtocol::SetType(const std::string& option, const std::string& display)
{
    mType = TypeOrlo::mInstance.TextToEnum(option, TypeOstrelLegacy);
    mTypeDisplayText = EnumText::DisplayText(TypeDisplayText::mInstance, mType, option, display);
}

} // namespace VyxCore
