#pragma once

#include <string>
#include <vector>

#include <QString>

#include "vyxcore/base/EnumStrings.h"
#include "vyxcore/channelstate/ChannelStateConnection.h"
#include "vyxcore/channelstate/ChannelStateGroupInfo.h"
#include "vyxcore/channelstate/ChannelStateOperationState.h"
#include "vyxcore/channelstate/ChannelStateServerInfo.h"
#include "vyxcore/channelstate/ChannelStateStatusInfo.h"
#include "vyxcore/channelstate/ChannelStateVDCPInfo.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// The state of one video-server channel and its option string: comma-separated key=value items
// whose texts are quoted and escaped. Its constructor reads the display tables, so no static of
// the library may hold one.
class SONDREL_EXPORT ChannelState
{
public:
    // The enumerations are 32-bit, so that a value without a table row is still one of theirs.
    enum eServerState : qint32
    {
        ServerStateUnknown = 0,
        ServerStateZombie = 1,
        ServerStateOffline = 2,
        ServerStateInUse = 3,
        ServerStateFree = 4,
        ServerStateInit = 5
    };

    enum eOperation : qint32
    {
        OperationUnknown = 0,
        OperationStop = 1,
        OperationPlay = 2,
        OperationShuffle = 3,
        OperationFieldStepping = 4,
        OperationFrameStepping = 5,
        OperationRecord = 6,
        OperationPreview = 7,
        OperationTranscode = 8,
        OperationTranswrap = 9
    };

    enum eOperationMode : qint32
    {
        OperationModeUnknown = 0,
        OperationModePlayout = 1,
        OperationModeIngest = 2,
        OperationModeTransform = 3,
        OperationModeVtrEmulation = 4,
        OperationModeEditTool = 5
    };

    class SONDREL_EXPORT ServerStateOrlo : public EnumStrings<eServerState>
    {
    public:
        ServerStateOrlo();
        static const ServerStateOrlo mInstance;
    };
    class SONDREL_EXPORT ServerStateDisplayText : public EnumStrings<eServerState>
    {
    public:
        ServerStateDisplayText();
        static const ServerStateDisplayText mInstance;
    };
    class SONDREL_EXPORT OperationOrlo : public EnumStrings<eOperation>
    {
    public:
        OperationOrlo();
        static const OperationOrlo mInstance;
    };
    class SONDREL_EXPORT OperationDisplayText : public EnumStrings<eOperation>
    {
    public:
        OperationDisplayText();
        static const OperationDisplayText mInstance;
    };
    class SONDREL_EXPORT OperationModeOrlo : public EnumStrings<eOperationMode>
    {
    public:
        OperationModeOrlo();
        static const OperationModeOrlo mInstance;
    };
    class SONDREL_EXPORT OperationModeDisplayText : public EnumStrings<eOperationMode>
    {
    public:
        OperationModeDisplayText();
        static const OperationModeDisplayText mInstance;
    };

    ChannelState();

    // The value with its display text passed through the translation lookup.
    void SetServerState(eServerState state);
    void SetOperation(eOperation operation);
    void SetOperationMode(eOperationMode mode);
    // The value of the token (ServerStateOffline, OperationUnknown or OperationModeUnknown for
    // an unknown one) with the given display text, or the value's own when none is given.
    void SetServerState(const std::string& option, const std::string& display);
    void SetOperation(const std::string& option, const std::string& display);
    void SetOperationMode(const std::string& option, const std::string& display);

    // Appends every item, the first without a leading comma. False when a text had to be cut
    // (the string then ends with that item) or the drop counters could not be written.
    bool ToOrloOption(std::string& option) const;
    // Reads every item the text holds into the record without resetting it first; a null text
    // only clears the storage list, the status flag and the VDCP counters. Always true.
    bool FromOrloOption(const char* text);

    // Item writers: key=value appended to the option, with a leading comma when asked. Items are
    // built in 2048-byte buffers and cut to 2046 bytes.
    static bool BuildOrloOption(std::string& option, const std::string& token, const char* key,
                                bool leadingComma);
    // The UTF-8 text quoted and escaped; false when it had to be cut.
    static bool BuildOrloOptionTrigraph(std::string& option, const QString& text, const char* key,
                                        bool leadingComma);
    static bool BuildOrloOption(std::string& option, qint32 value, const char* key, bool leadingComma);
    static bool BuildOrloOption(std::string& option, double value, const char* key, bool leadingComma);
    static bool BuildOrloOption(std::string& option, qint64 value, const char* key, bool leadingComma);
    static bool BuildOrloOption(std::string& option, quint32 value, const char* key, bool leadingComma);
    // "[" the numbers separated by commas "]"; false, writing nothing, beyond 2147483647 numbers.
    static bool BuildOrloOption(std::string& option, const std::vector<qint64>& values, const char* key,
                                bool leadingComma);

    eOperationMode mOperationMode = OperationModeUnknown;
    eServerState mServerState = ServerStateOffline;
    eOperation mOperation = OperationUnknown;
    QString mOperationModeDisplayText;
    QString mServerStateDisplayText;
    QString mOperationDisplayText;
    ChannelStateServerInfo mServerInfo;
    ChannelStateGroupInfo mGroupInfo;
    ChannelStateConnection mConnection;
    ChannelStateOperationState mOperationState;
    ChannelStateStatusInfo mStatusInfo;
    ChannelStateVDCPInfo mVDCPInfo;
};

} // namespace VyxCore
