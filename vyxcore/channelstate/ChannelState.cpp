/*
 * Keeps a channel's state, operation and mode in step with their display texts, and turns the
 * whole record into an option string and back. ToOrloOption appends the items through the
 * BuildOrloOption overloads and leaves the group, status, VDCP and drop items to
 * ChannelStateClient. FromOrloOption looks the items up by key and stores them through the setters
 * and the small readers below. A key therefore has to be spelled the same on both sides.
 */
#include "vyxcore/channelstate/ChannelState.h"

#include "vyxcore/channelstate/ChannelStateClient.h"
#include "vyxcore/channelstate/EnumText.h"
#include "vyxcore/channelstate/OptionText.h"

namespace VyxCore
{

namespace
{
// Item writers put the comma in front of their item, so the first item of a string passes false
// and the string never ends in a stray comma.
const char* Comma(bool leadingComma)
{
    return leadingComma ? "," : "";
}

// The display text of a token item: empty when absent or too long.
std::string DisplayItem(const char* text, const char* key)
{
    std::string bytes;
    if (!OptionText::ReadText(text, key, bytes))
    {
        // Empty makes the setters fall back to the value's own display text, so nothing left over
        // from a failed read may stay here.
        bytes.clear();
    }
    return bytes;
}

// Leaves the field as it was when the item cannot be read, which is how a partial option string
// updates only what it names.
void ReadText(const char* text, const char* key, QString& field)
{
    std::string bytes;
    if (OptionText::ReadText(text, key, bytes))
    {
        field = QString::fromStdString(bytes);
    }
}

// A number beyond the field's range is clamped to it.
void ReadLeadingNumber(const char* text, const char* key, qint32& field)
{
    std::string token;
    if (OptionText::ReadToken(text, key, token))
    {
        // For example, 3000000000 is stored as 2147483647 and does not wrap to a negative number.
        field = OptionText::ClampToInt32(OptionText::LeadingNumber(token));
    }
}

// Like the readers above, this changes the field only when the item is there.
void ReadReal(const char* text, const char* key, double& field)
{
    std::string token;
    if (OptionText::ReadToken(text, key, token))
    {
        field = OptionText::LeadingReal(token);
    }
}
} // namespace

// The display texts have to match the default values given to the three enumerations in the class,
// so a change of a default there needs one here. The texts are taken from the tables as they
// stand, without the translation lookup that the setters use.
ChannelState::ChannelState()
    : mOperationModeDisplayText(
          QString::fromStdString(OperationModeDisplayText::mInstance.Text(OperationModeUnknown))),
      mServerStateDisplayText(
          QString::fromStdString(ServerStateDisplayText::mInstance.Text(ServerStateOffline))),
      mOperationDisplayText(QString::fromStdString(OperationDisplayText::mInstance.Text(OperationUnknown)))
{
}

// Setting the value through this method, not the public field, keeps the display text in step with
// it.
void ChannelState::SetServerState(eServerState state)
{
    mServerState = state;
    mServerStateDisplayText = EnumText::Translated(ServerStateDisplayText::mInstance.Text(state));
}

void ChannelState::SetOperation(eOperation operation)
{
    mOperation = operation;
    mOperationDisplayText = EnumText::Translated(OperationDisplayText::mInstance.Text(operation));
}

void ChannelState::SetOperationMode(eOperationMode mode)
{
    mOperationMode = mode;
    mOperationModeDisplayText = EnumText::Translated(OperationModeDisplayText::mInstance.Text(mode));
}

void ChannelState::SetServerState(const std::string& option, const std::string& display)
{
    // The value has to be stored first, since the display text below is chosen from it. A token
    // without a row gives ServerStateOffline, the same value a new record starts with.
    mServerState = ServerStateOrlo::mInstance.TextToEnum(option, ServerStateOffline);
    mServerStateDisplayText =
        EnumText::DisplayText(ServerStateDisplayText::mInstance, mServerState, option, display);
}

void ChannelState::SetOperation(const std::string& option, const std::string& display)
{
    // An unknown token falls back to OperationUnknown, but the token itself is still handed on for
    // the display text.
    mOperation = OperationOrlo::mInstance.TextToEnum(option, OperationUnknown);
    mOperationDisplayText =
        EnumText::DisplayText(OperationDisplayText::mInstance, mOperation, option, display);
}

void ChannelState::SetOperationMode(const std::string& option, const std::string& display)
{
    mOperationMode = OperationModeOrlo::mInstance.TextToEnum(option, OperationModeUnknown);
    mOperationModeDisplayText =
        EnumText::DisplayText(OperationModeDisplayText::mInstance, mOperationMode, option, display);
}

bool ChannelState::BuildOrloOption(std::string& option, const std::string& token, const char* key,
                                   bool leadingComma)
{
    // The token is written as it stands, without quotes or escapes, so it must not hold a comma or
    // other character that has a meaning in the option string. Free text belongs in
    // BuildOrloOptionTrigraph.
    OptionText::AppendItem(option, "%s%s=%s", Comma(leadingComma), key, token.c_str());
    return true;
}

bool ChannelState::BuildOrloOptionTrigraph(std::string& option, const QString& text, const char* key,
                                           bool leadingComma)
{
    // Has to outlive the call below, which gets a pointer into it. The length is counted in bytes,
    // not characters.
    const QByteArray bytes = text.toUtf8();
    return OptionText::AppendTextItem(option, key, leadingComma, bytes.constData(),
                                      static_cast<std::size_t>(bytes.size()));
}

bool ChannelState::BuildOrloOption(std::string& option, qint32 value, const char* key, bool leadingComma)
{
    OptionText::AppendItem(option, "%s%s=%d", Comma(leadingComma), key, value);
    return true;
}

bool ChannelState::BuildOrloOption(std::string& option, double value, const char* key, bool leadingComma)
{
    // "%.16g" through the C locale: a decimal comma would split the item
    OptionText::AppendItem(option, "%s%s=%s", Comma(leadingComma), key,
                           OptionText::FormatReal(value).c_str());
    return true;
}

bool ChannelState::BuildOrloOption(std::string& option, qint64 value, const char* key, bool leadingComma)
{
    // qint64 is a long long on every platform Qt supports, which is what the format expects.
    OptionText::AppendItem(option, "%s%s=%lld", Comma(leadingComma), key, value);
    return true;
}

bool ChannelState::BuildOrloOption(std::string& option, quint32 value, const char* key, bool leadingComma)
{
    OptionText::AppendItem(option, "%s%s=%u", Comma(leadingComma), key, value);
    return true;
}

bool ChannelState::BuildOrloOption(std::string& option, const std::vector<qint64>& values, const char* key,
                                   bool leadingComma)
{
    // Checked before the first append, so a refused list leaves the option unchanged.
    if (values.size() > 2147483647u)
    {
        return false;
    }
    OptionText::AppendItem(option, "%s%s=[", Comma(leadingComma), key);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        // The longest element is a comma, the 20 characters of -9223372036854775808 and the
        // terminating null, 22 bytes in all.
        char element[32];
        VyxCore::snprintf(element, sizeof element, "%s%lld", i == 0 ? "" : ",", values[i]);
        // Elements go straight to the string, so a long list is not cut by the item buffer. The
        // values 3 and 4 under the key k give k=[3,4].
        option += element;
    }
    option += ']';
    return true;
}

bool ChannelState::ToOrloOption(std::string& option) const
{
    // Reserved on top of what the caller already has in the string, to spare repeated growth while
    // the many items are appended.
    option.reserve(option.size() + 20000);
    // Every item written through this helper has a leading comma, so it can only be used once the
    // first item is in place.
    const auto text = [&option](const QString& value, const char* key)
    { return BuildOrloOptionTrigraph(option, value, key, true); };
    const ChannelStateClipInfo& clip = mOperationState.mClipInfo;
    const ChannelStateProtocol& protocol = mConnection.mProtocol;

    // The one item without a leading comma; it has to stay the first.
    BuildOrloOption(option, ServerStateOrlo::mInstance.Text(mServerState), "state", false);
    // Texts are the items that can be cut, so each one is checked and the first failure ends the
    // string there. The results of the number and token writers are ignored because those always
    // return true.
    if (!text(mServerStateDisplayText, "statedisplay"))
    {
        return false;
    }
    BuildOrloOption(option, OperationOrlo::mInstance.Text(mOperation), "operation", true);
    if (!text(mOperationDisplayText, "operationdisplay"))
    {
        return false;
    }
    BuildOrloOption(option, OperationModeOrlo::mInstance.Text(mOperationMode), "opmode", true);
    if (!text(mOperationModeDisplayText, "opmodedisplay") || !text(mServerInfo.mIp, "siip"))
    {
        return false;
    }
    BuildOrloOption(option, static_cast<qint32>(mServerInfo.mPort), "siport", true);
    if (!text(mServerInfo.mPeerName, "sipeername") || !text(mServerInfo.mChannelName, "sichannelname"))
    {
        return false;
    }
    // The unsigned channel is written as a signed number: 4294967295 travels as -1, and
    // FromOrloOption casts it back to the same value.
    BuildOrloOption(option, static_cast<qint32>(mServerInfo.mChannel), "sichannel", true);
    if (!text(mConnection.mUserPeerName, "couserpeername") || !text(mConnection.mUserIp, "couserip") ||
        !text(mConnection.mUserName, "cousername") || !text(protocol.mVersion, "coprversion"))
    {
        return false;
    }
    BuildOrloOption(option, ChannelStateProtocol::TypeOrlo::mInstance.Text(protocol.mType), "coprtype", true);
    // This key begins differently from coprtype above; FromOrloOption reads it in this spelling,
    // so the two must change together.
    if (!text(protocol.mTypeDisplayText, "cpprdisplay"))
    {
        return false;
    }
    BuildOrloOption(option, mOperationState.mFps, "osfps", true);
    BuildOrloOption(option, mOperationState.mSpeed, "osspeed", true);
    BuildOrloOption(option, mOperationState.mPlaylistInPoint, "osin", true);
    BuildOrloOption(option, mOperationState.mPlaylistOutPoint, "osout", true);
    if (!text(clip.mName, "clipname") || !text(clip.mFormat, "clipformat") ||
        !text(clip.mFormatDisplayText, "clipformatdisplay"))
    {
        return false;
    }
    BuildOrloOption(option, clip.mPixelType, "clippixeltype", true);
    BuildOrloOption(option, clip.mInPoint, "clipin", true);
    BuildOrloOption(option, clip.mOutPoint, "clipout", true);
    BuildOrloOption(option, clip.mDropVideo, "clipdropvideo", true);
    BuildOrloOption(option, clip.mDropAudio, "clipdropaudio", true);
    BuildOrloOption(option, ChannelStateClipInfo::TimecodeTypeOrlo::mInstance.Text(clip.mActiveTimecodeType),
                    "cliptctype", true);
    // The order matters: evaluation stops at the first failure, so no group or status items follow
    // a text that was cut.
    if (!text(clip.mActiveTimecodeTypeDisplayText, "cliptctypedisplay") ||
        !ChannelStateClient::BuildOrloOptionGroupInfo(option, mGroupInfo, true) ||
        !ChannelStateClient::BuildOrloOptionStatusInfo(option, mStatusInfo, true))
    {
        return false;
    }
    // Always returns true, so there is no result to check.
    ChannelStateClient::BuildOrloOptionVDCPInfo(option, mVDCPInfo, true);
    return ChannelStateClient::BuildOrloOptionDrops(option, mOperationState.mDrops, true);
}

bool ChannelState::FromOrloOption(const char* text)
{
    if (text != nullptr)
    {
        ChannelStateClipInfo& clip = mOperationState.mClipInfo;
        ChannelStateProtocol& protocol = mConnection.mProtocol;
        std::string token;
        // A display text is looked at only when its token is present. An option string that holds
        // statedisplay without state changes neither the value nor its text.
        if (OptionText::ReadToken(text, "state", token))
        {
            SetServerState(token, DisplayItem(text, "statedisplay"));
        }
        if (OptionText::ReadToken(text, "operation", token))
        {
            SetOperation(token, DisplayItem(text, "operationdisplay"));
        }
        if (OptionText::ReadToken(text, "opmode", token))
        {
            SetOperationMode(token, DisplayItem(text, "opmodedisplay"));
        }
        if (OptionText::ReadToken(text, "coprtype", token))
        {
            protocol.SetType(token, DisplayItem(text, "cpprdisplay"));
        }
        if (OptionText::ReadToken(text, "cliptctype", token))
        {
            clip.SetActiveTimecodeType(token, DisplayItem(text, "cliptctypedisplay"));
        }

        std::string ip;
        // Address and port are set as a pair. A port without an address is ignored, and an address
        // without a port sets the port to 0, so an old port is never kept with a new address.
        if (OptionText::ReadText(text, "siip", ip))
        {
            const quint16 port = OptionText::ReadToken(text, "siport", token)
                                     ? OptionText::LeadingNumberModulo65536(token)
                                     : 0;
            mServerInfo.SetIpPort(ip, port);
        }

        ReadText(text, "sipeername", mServerInfo.mPeerName);
        ReadText(text, "sichannelname", mServerInfo.mChannelName);
        ReadText(text, "couserpeername", mConnection.mUserPeerName);
        ReadText(text, "couserip", mConnection.mUserIp);
        ReadText(text, "cousername", mConnection.mUserName);
        ReadText(text, "coprversion", protocol.mVersion);
        ReadText(text, "clipname", clip.mName);
        ReadText(text, "clipformat", clip.mFormat);
        ReadText(text, "clipformatdisplay", clip.mFormatDisplayText);

        // the channel travels as "%d", so it is read in that range
        qint32 channel = static_cast<qint32>(mServerInfo.mChannel);
        // Starts from the present channel, so a missing item writes the same value back: the two
        // casts undo each other.
        ReadLeadingNumber(text, "sichannel", channel);
        mServerInfo.mChannel = static_cast<quint32>(channel);
        ReadReal(text, "osfps", mOperationState.mFps);
        ReadReal(text, "osspeed", mOperationState.mSpeed);
        OptionText::ReadInt64(text, "osin", mOperationState.mPlaylistInPoint);
        OptionText::ReadInt64(text, "osout", mOperationState.mPlaylistOutPoint);
        ReadLeadingNumber(text, "clippixeltype", clip.mPixelType);
        OptionText::ReadInt64(text, "clipin", clip.mInPoint);
        OptionText::ReadInt64(text, "clipout", clip.mOutPoint);
        OptionText::ReadInt64(text, "clipdropvideo", clip.mDropVideo);
        OptionText::ReadInt64(text, "clipdropaudio", clip.mDropAudio);

        std::string drops;
        // The drop counters are an option string of their own, carried as the quoted text of one
        // item. ReadText unwraps it, and the copy then parses the inner string before it replaces
        // the counters.
        if (OptionText::ReadText(text, "osdrops", drops))
        {
            Drops copy = mOperationState.mDrops;
            copy.FromOrloOption(drops.c_str());
            mOperationState.mDrops = copy;
        }
    }
    // These three stand outside the null check because they handle a null text themselves: the
    // group stays as it is, while the status and VDCP readers clear what an absent item would
    // clear. Their results are not passed on, so a rejected group does not make this call fail.
    ChannelStateClient::ReadOrloOptionGroupInfo(text, mGroupInfo);
    ChannelStateClient::ReadOrloOptionStatusInfo(text, mStatusInfo);
    ChannelStateClient::ReadOrloOptionVDCPInfo(text, mVDCPInfo);
    return true;
}

} // namespace VyxCore
