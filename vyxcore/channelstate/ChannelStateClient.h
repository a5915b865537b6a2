#pragma once

#include <string>

#include <QString>

#include "vyxcore/channelstate/ChannelStateGroupInfo.h"
#include "vyxcore/channelstate/ChannelStateStatusInfo.h"
#include "vyxcore/channelstate/ChannelStateVDCPInfo.h"
#include "vyxcore/channelstate/Drops.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// Item builders for senders that assemble a channel state option string field by field, and the
// readers of its group, status and VDCP items. Each builder appends its item, with a leading
// comma when asked, and answers what its item writer answers.
class SONDREL_EXPORT ChannelStateClient
{
public:
    // Option-text tokens, written unchanged.
    static bool BuildOrloOptionOperationMode(std::string& option, const std::string& token,
                                             bool leadingComma);
    static bool BuildOrloOptionOperation(std::string& option, const std::string& token, bool leadingComma);
    static bool BuildOrloOptionProtocolType(std::string& option, const std::string& token, bool leadingComma);
    static bool BuildOrloOptionClipActiveTC(std::string& option, const std::string& token, bool leadingComma);

    // The user's texts (UTF-8) come from outside, so they are quoted and escaped like every
    // other text: a name holding a comma or a quote cannot add items of its own.
    static bool BuildOrloOptionUserName(std::string& option, const std::string& name, bool leadingComma);
    static bool BuildOrloOptionUserPeerName(std::string& option, const std::string& name, bool leadingComma);
    static bool BuildOrloOptionUserIp(std::string& option, const std::string& ip, bool leadingComma);

    static bool BuildOrloOptionChannelName(std::string& option, const QString& name, bool leadingComma);
    static bool BuildOrloOptionProtocolVersion(std::string& option, const QString& version,
                                               bool leadingComma);
    static bool BuildOrloOptionClipName(std::string& option, const QString& name, bool leadingComma);
    static bool BuildOrloOptionClipFormat(std::string& option, const QString& format, bool leadingComma);
    static bool BuildOrloOptionClipFormatDisplayText(std::string& option, const QString& text,
                                                     bool leadingComma);

    static bool BuildOrloOptionClipPixelType(std::string& option, qint32 pixelType, bool leadingComma);
    static bool BuildOrloOptionClipInPoint(std::string& option, qint64 point, bool leadingComma);
    static bool BuildOrloOptionClipOutPoint(std::string& option, qint64 point, bool leadingComma);
    static bool BuildOrloOptionPlaylistInPoint(std::string& option, qint64 point, bool leadingComma);
    static bool BuildOrloOptionPlaylistOutPoint(std::string& option, qint64 point, bool leadingComma);

    // The flag applies to the first item; the others always begin with a comma.
    // "giname" and "gitype", and for a group also "gimaster", "giown", "gimembers" (the members'
    // URL texts joined by "|", Latin-1) and "gimembercolors"; false as soon as a text is cut.
    static bool BuildOrloOptionGroupInfo(std::string& option, const ChannelStateGroupInfo& info,
                                         bool leadingComma);
    static bool BuildOrloOptionStatusInfo(std::string& option, const ChannelStateStatusInfo& info,
                                          bool leadingComma);
    static bool BuildOrloOptionVDCPInfo(std::string& option, const ChannelStateVDCPInfo& info,
                                        bool leadingComma);
    // The drop counters' own option string as one quoted text; always with a leading comma.
    static bool BuildOrloOptionDrops(std::string& option, const Drops& drops, bool leadingComma);

    // Readers of a text that may be null. The group reader answers false when the items describe
    // a group that Set refuses; the group is then reset.
    static bool ReadOrloOptionGroupInfo(const char* text, ChannelStateGroupInfo& info);
    // Always true; mValid tells whether the text carried a status item.
    static bool ReadOrloOptionStatusInfo(const char* text, ChannelStateStatusInfo& info);
    // Always true; the counters are all -1 unless all three items are present.
    static bool ReadOrloOptionVDCPInfo(const char* text, ChannelStateVDCPInfo& info);
};

} // namespace VyxCore
