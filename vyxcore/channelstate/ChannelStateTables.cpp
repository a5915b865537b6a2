// The option-text and display-text tables of the channel state model. They are defined in this
// one source so that they are built in a fixed order, before the group-type tables.
#include "vyxcore/channelstate/ChannelState.h"
#include "vyxcore/channelstate/ChannelStateClipInfo.h"
#include "vyxcore/channelstate/ChannelStateProtocol.h"

namespace VyxCore
{

// Pairs the protocol types with their option texts. The display table below covers the same six
// values, so a new type needs a row in both constructors.
ChannelStateProtocol::TypeOrlo::TypeOrlo()
{
    Add(ChannelStateProtocol::TypeUnknown, "Unknwon");
    Add(ChannelStateProtocol::TypeMos, "Mos");
    Add(ChannelStateProtocol::TypeFims, "Fims");
    Add(ChannelStateProtocol::TypeRs422Slave, "Rs422Slave");
    Add(ChannelStateProtocol::TypeVdcpSlave, "VdcpSlave");
    Add(ChannelStateProtocol::TypeOstrelLegacy, "OstrelLegacy");
}

// Wording for people to read, kept apart from the option texts so that it can change without
// touching them. When EnumText::DisplayText finds no text for a value it falls back to the option
// text; the "---" row gives the unknown type a text of its own instead.
ChannelStateProtocol::TypeDisplayText::TypeDisplayText()
{
    Add(ChannelStateProtocol::TypeUnknown, "---");
    Add(ChannelStateProtocol::TypeMos, "MOS");
    Add(ChannelStateProtocol::TypeFims, "FIMS");
    Add(ChannelStateProtocol::TypeRs422Slave, "RS422(SLAVE)");
    Add(ChannelStateProtocol::TypeVdcpSlave, "VDCP(SLAVE)");
    // Shown without the "Legacy" of the option text, so an option text cannot be rebuilt from a
    // display text by changing its case.
    Add(ChannelStateProtocol::TypeOstrelLegacy, "OSTREL");
}

// These option texts repeat the full enumerator names, prefix included, unlike the operation and
// server-state tables, which drop it. A new timecode type needs a row here and one in the display
// table, which lists the same 23 values in the same order.
ChannelStateClipInfo::TimecodeTypeOrlo::TimecodeTypeOrlo()
{
    Add(OrloTcUnknown, "OrloTcUnknown");
    Add(OrloTcInternal, "OrloTcInternal");
    Add(OrloTcGeneric, "OrloTcGeneric");
    Add(OrloTcLtc, "OrloTcLtc");
    Add(OrloTcVitc, "OrloTcVitc");
    Add(OrloTcVitc2, "OrloTcVitc2");
    Add(OrloTcVtrtc, "OrloTcVtrtc");
    Add(OrloTcDvitc, "OrloTcDvitc");
    Add(OrloTcDvitc2, "OrloTcDvitc2");
    Add(OrloTcDltc, "OrloTcDltc");
    Add(OrloTcFilmData, "OrloTcFilmData");
    Add(OrloTcFilmData2, "OrloTcFilmData2");
    Add(OrloTcFilmProdData, "OrloTcFilmProdData");
    Add(OrloTcFilmProdData2, "OrloTcFilmProdData2");
    Add(OrloTcFilmGeneric, "OrloTcFilmGeneric");
    Add(OrloTcAFilmData, "OrloTcAFilmData");
    Add(OrloTcAFilmData2, "OrloTcAFilmData2");
    Add(OrloTcAFilmProdData, "OrloTcAFilmProdData");
    Add(OrloTcAFilmProdData2, "OrloTcAFilmProdData2");
    Add(OrloTcInternalTimeOfDay, "OrloTcInternalTimeOfDay");
    Add(OrloTcTimeOfDay, "OrloTcTimeOfDay");
    Add(OrloTcEdgeCode, "OrloTcEdgeCode");
    Add(OrloTcVirtual, "OrloTcVirtual");
}

// The unknown type reads "Unknown" here, where the other display tables show "---".
ChannelStateClipInfo::TimecodeTypeDisplayText::TimecodeTypeDisplayText()
{
    Add(OrloTcUnknown, "Unknown");
    Add(OrloTcInternal, "Internal TC");
    Add(OrloTcGeneric, "Generic source TC");
    Add(OrloTcLtc, "LTC");
    Add(OrloTcVitc, "VITC");
    Add(OrloTcVitc2, "VITC2");
    Add(OrloTcVtrtc, "VTRTC (RS-422)");
    Add(OrloTcDvitc, "DVITC");
    Add(OrloTcDvitc2, "DVITC2");
    Add(OrloTcDltc, "DLTC");
    Add(OrloTcFilmData, "FilmData");
    Add(OrloTcFilmData2, "FilmData2");
    Add(OrloTcFilmProdData, "FilmProdData");
    Add(OrloTcFilmProdData2, "FilmProdData2");
    Add(OrloTcFilmGeneric, "FilmGeneric");
    Add(OrloTcAFilmData, "AFilmData");
    Add(OrloTcAFilmData2, "AFilmData2");
    Add(OrloTcAFilmProdData, "AFilmProdData");
    Add(OrloTcAFilmProdData2, "AFilmProdData2");
    // Without the suffix this row and the next would read the same.
    Add(OrloTcInternalTimeOfDay, "Time of day (internal)");
    Add(OrloTcTimeOfDay, "Time of day");
    Add(OrloTcEdgeCode, "EdgeCode");
    Add(OrloTcVirtual, "Virtual");
}

// The option text is the enumerator's name without "OperationMode": OperationModeEditTool gives
// "EditTool".
ChannelState::OperationModeOrlo::OperationModeOrlo()
{
    Add(OperationModeUnknown, "Unknown");
    Add(OperationModePlayout, "Playout");
    Add(OperationModeIngest, "Ingest");
    Add(OperationModeTransform, "Transform");
    Add(OperationModeVtrEmulation, "VtrEmulation");
    Add(OperationModeEditTool, "EditTool");
}

// EnumText::Translated uses such a text as the lookup key in Qt's "QObject" context, so a reworded
// row no longer finds its existing translations.
ChannelState::OperationModeDisplayText::OperationModeDisplayText()
{
    Add(OperationModeUnknown, "---");
    Add(OperationModePlayout, "PLAYOUT");
    Add(OperationModeIngest, "INGEST");
    Add(OperationModeTransform, "TRANSFORM");
    Add(OperationModeVtrEmulation, "VTR-EMULATION");
    Add(OperationModeEditTool, "EDIT-TOOL");
}

ChannelState::OperationOrlo::OperationOrlo()
{
    Add(OperationUnknown, "Unknown");
    Add(OperationStop, "Stop");
    Add(OperationPlay, "Play");
    Add(OperationShuffle, "Shuffle");
    Add(OperationFieldStepping, "FieldStepping");
    Add(OperationFrameStepping, "FrameStepping");
    Add(OperationRecord, "Record");
    Add(OperationPreview, "Preview");
    Add(OperationTranscode, "Transcode");
    Add(OperationTranswrap, "Transwrap");
}

// Covers the same ten operations as the option table. Words are separated by a space, as in "FIELD
// STEPPING", whereas the mode table uses a hyphen, as in "EDIT-TOOL".
ChannelState::OperationDisplayText::OperationDisplayText()
{
    Add(OperationUnknown, "---");
    Add(OperationStop, "STOP");
    Add(OperationPlay, "PLAY");
    Add(OperationShuffle, "SHUFFLE");
    Add(OperationFieldStepping, "FIELD STEPPING");
    Add(OperationFrameStepping, "FRAME STEPPING");
    Add(OperationRecord, "RECORD");
    Add(OperationPreview, "PREVIEW");
    Add(OperationTranscode, "TRANSCODE");
    Add(OperationTranswrap, "TRANSWRAP");
}

ChannelState::ServerStateOrlo::ServerStateOrlo()
{
    Add(ServerStateUnknown, "Unknown");
    Add(ServerStateZombie, "Zombie");
    Add(ServerStateOffline, "Offline");
    Add(ServerStateInUse, "InUse");
    Add(ServerStateFree, "Free");
    Add(ServerStateInit, "Init");
}

ChannelState::ServerStateDisplayText::ServerStateDisplayText()
{
    Add(ServerStateUnknown, "---");
    // The wording departs from the option text "Zombie", so both texts have to be looked up by
    // value and neither derived from the other.
    Add(ServerStateZombie, "DISCONNECTED");
    Add(ServerStateOffline, "OFFLINE");
    Add(ServerStateInUse, "IN USE");
    Add(ServerStateFree, "FREE");
    Add(ServerStateInit, "INIT");
}

// Initialization within one source follows the order of the definitions, so moving a line here
// changes the build order. The constructors above add the rows, so a table has no content before
// its own line has run. A static object in another source has no such order by default and should
// not read these tables from its constructor.
const ChannelStateProtocol::TypeOrlo ChannelStateProtocol::TypeOrlo::mInstance;
const ChannelStateProtocol::TypeDisplayText ChannelStateProtocol::TypeDisplayText::mInstance;
const ChannelStateClipInfo::TimecodeTypeOrlo ChannelStateClipInfo::TimecodeTypeOrlo::mInstance;
const ChannelStateClipInfo::TimecodeTypeDisplayText ChannelStateClipInfo::TimecodeTypeDisplayText::mInstance;
const ChannelState::OperationModeOrlo ChannelState::OperationModeOrlo::mInstance;
const ChannelState::OperationModeDisplayText ChannelState::OperationModeDisplayText::mInstance;
const ChannelState::OperationOrlo ChannelState::OperationOrlo::mInstance;
const ChannelState::OperationDisplayText ChannelState::OperationDisplayText::mInstance;
const ChannelState::ServerStateOrlo ChannelState::ServerStateOrlo::mInstance;
const ChannelState::ServerStateDisplayText ChannelState::ServerStateDisplayText::mInstance;

} // namespace VyxCore
