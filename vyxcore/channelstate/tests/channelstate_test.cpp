/*
 * Pins the behaviour of the channel state records: initial values, text tables, setters, the link
 * between URL, address and port, equality and the XML form. The text setters turn a token into a
 * value and, unless a display text is given, look that up as well; the value setters do only the
 * second step. The tables are shared instances that the tests just read, while one test installs a
 * translator in the application and has to take it out again.
 */
#include <functional>
#include <string>

#include <QCoreApplication>
#include <QDomDocument>
#include <QTranslator>

#include <gtest/gtest.h>

#include "vyxcore/channelstate/ChannelState.h"

using VyxCore::ChannelState;
using VyxCore::ChannelStateClipInfo;
using VyxCore::ChannelStateProtocol;
using VyxCore::ChannelStateServerInfo;
using VyxCore::ChannelStateStatusInfo;
using VyxCore::ChannelStateVDCPInfo;

namespace
{
// Answers every text of the "QObject" context in lower case, to show which setters translate.
class LowerCaseTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return QString::fromLatin1(context) == QLatin1String("QObject")
                   ? QString::fromUtf8(sourceText).toLower()
                   : QString();
    }
    // The base class answers true while no translation file is loaded, and installTranslator would
    // then answer false and end the test at its ASSERT.
    bool isEmpty() const override { return false; }
};
} // namespace

// Points, buffer and queue levels and VDCP counts start at -1, which can be told from a real 0,
// while drops, maxima, frame rate and speed start at 0.
TEST(ChannelState, NewRecordHoldsTheInitialValues)
{
    const ChannelState state;
    EXPECT_EQ(ChannelState::ServerStateOffline, state.mServerState);
    EXPECT_EQ("OFFLINE", state.mServerStateDisplayText);
    EXPECT_EQ(ChannelState::OperationUnknown, state.mOperation);
    EXPECT_EQ("---", state.mOperationDisplayText);
    EXPECT_EQ(ChannelState::OperationModeUnknown, state.mOperationMode);
    EXPECT_EQ("---", state.mOperationModeDisplayText);

    EXPECT_EQ(0, state.mServerInfo.mPort);
    EXPECT_TRUE(state.mServerInfo.mIp.isEmpty());
    EXPECT_TRUE(state.mServerInfo.mUrl.isEmpty());
    EXPECT_TRUE(state.mServerInfo.mPeerName.isEmpty());
    EXPECT_TRUE(state.mServerInfo.mChannelName.isEmpty());
    EXPECT_EQ(0u, state.mServerInfo.mChannel);

    EXPECT_EQ(VyxCore::ChannelStateGroupInfo::GroupNone, state.mGroupInfo.GetType());
    EXPECT_TRUE(state.mGroupInfo.GetMembers().isEmpty());

    EXPECT_TRUE(state.mConnection.mUserPeerName.isEmpty());
    EXPECT_TRUE(state.mConnection.mUserIp.isEmpty());
    EXPECT_TRUE(state.mConnection.mUserName.isEmpty());
    // The protocol doesn't start at its value 0, whose display text is "---", but at the value
    // that SetType also takes for an unknown token.
    EXPECT_EQ(ChannelStateProtocol::TypeOstrelLegacy, state.mConnection.mProtocol.mType);
    EXPECT_EQ("OSTREL", state.mConnection.mProtocol.mTypeDisplayText);
    EXPECT_TRUE(state.mConnection.mProtocol.mVersion.isEmpty());

    const ChannelStateClipInfo& clip = state.mOperationState.mClipInfo;
    EXPECT_TRUE(clip.mName.isEmpty());
    EXPECT_TRUE(clip.mFormat.isEmpty());
    EXPECT_TRUE(clip.mFormatDisplayText.isEmpty());
    EXPECT_EQ(0, clip.mPixelType);
    EXPECT_EQ(-1, clip.mInPoint);
    EXPECT_EQ(-1, clip.mOutPoint);
    EXPECT_EQ(0, clip.mDropVideo);
    EXPECT_EQ(0, clip.mDropAudio);
    EXPECT_EQ(OrloTcInternal, clip.mActiveTimecodeType);
    EXPECT_EQ("Internal TC", clip.mActiveTimecodeTypeDisplayText);

    EXPECT_EQ(0.0, state.mOperationState.mFps);
    EXPECT_EQ(0.0, state.mOperationState.mSpeed);
    EXPECT_EQ(-1, state.mOperationState.mPlaylistInPoint);
    EXPECT_EQ(-1, state.mOperationState.mPlaylistOutPoint);
    const VyxCore::Drops& drops = state.mOperationState.mDrops;
    EXPECT_EQ(0, drops.mVideoDrops);
    EXPECT_EQ(0, drops.mAudioDrops);
    EXPECT_EQ(0, drops.mAncDrops);
    EXPECT_TRUE(drops.mMultiDestVideoDrops.empty());
    EXPECT_TRUE(drops.mMultiDestAudioDrops.empty());

    const ChannelStateStatusInfo& status = state.mStatusInfo;
    EXPECT_TRUE(status.mStorageInfo.empty());
    EXPECT_TRUE(status.mServerLocalTime.isNull());
    EXPECT_EQ(-1, status.mHwBuffers);
    EXPECT_EQ(-1, status.mVyxmlQueue);
    EXPECT_EQ(-1, status.mDirtyQueue);
    EXPECT_EQ(0, status.mMaxHwBuffers);
    EXPECT_EQ(0, status.mMaxVyxmlQueue);
    EXPECT_EQ(0, status.mMaxDirtyQueue);
    EXPECT_FALSE(status.mRefSync);
    EXPECT_FALSE(status.mValid);

    EXPECT_EQ(-1, state.mVDCPInfo.mFileLimit);
    EXPECT_EQ(-1, state.mVDCPInfo.mKnownFiles);
    EXPECT_EQ(-1, state.mVDCPInfo.mIgnoredFiles);
}

TEST(ChannelState, TablesHoldEveryRowAndNothingElse)
{
    // The token table and the display table of an enumeration need the same rows, so a new
    // enumerator means a row in both and a new count here.
    EXPECT_EQ(6u, ChannelState::ServerStateOrlo::mInstance.Texts().size());
    EXPECT_EQ(6u, ChannelState::ServerStateDisplayText::mInstance.Texts().size());
    EXPECT_EQ(10u, ChannelState::OperationOrlo::mInstance.Texts().size());
    EXPECT_EQ(10u, ChannelState::OperationDisplayText::mInstance.Texts().size());
    EXPECT_EQ(6u, ChannelState::OperationModeOrlo::mInstance.Texts().size());
    EXPECT_EQ(6u, ChannelState::OperationModeDisplayText::mInstance.Texts().size());
    EXPECT_EQ(6u, ChannelStateProtocol::TypeOrlo::mInstance.Texts().size());
    // The value 3 is a hole in the protocol numbering: 5 and 6 are in use, yet neither table has a
    // row for 3.
    EXPECT_FALSE(
        ChannelStateProtocol::TypeOrlo::mInstance.Contains(static_cast<ChannelStateProtocol::eType>(3)));
    EXPECT_FALSE(ChannelStateProtocol::TypeDisplayText::mInstance.Contains(
        static_cast<ChannelStateProtocol::eType>(3)));
    EXPECT_EQ(23u, ChannelStateClipInfo::TimecodeTypeOrlo::mInstance.Texts().size());
    EXPECT_EQ(23u, ChannelStateClipInfo::TimecodeTypeDisplayText::mInstance.Texts().size());
    EXPECT_EQ("OrloTcVirtual", ChannelStateClipInfo::TimecodeTypeOrlo::mInstance.Text(OrloTcVirtual));
    EXPECT_EQ("Time of day (internal)",
              ChannelStateClipInfo::TimecodeTypeDisplayText::mInstance.Text(OrloTcInternalTimeOfDay));
    EXPECT_EQ("VTR-EMULATION", ChannelState::OperationModeDisplayText::mInstance.Text(
                                   ChannelState::OperationModeVtrEmulation));
    EXPECT_EQ("FieldStepping",
              ChannelState::OperationOrlo::mInstance.Text(ChannelState::OperationFieldStepping));
}

// Each lambda gives the setter of one record the same signature, so a single list of cases can
// drive all five and compare the value together with its display text.
TEST(ChannelState, TextSettersFindTheValueAndItsDisplayText)
{
    struct Case
    {
        const char* what;
        std::function<std::pair<int, QString>(const std::string&, const std::string&)> set;
        std::string option;
        std::string display;
        int value;
        QString text;
    };
    const auto protocol = [](const std::string& option, const std::string& display)
    {
        ChannelStateProtocol record;
        record.SetType(option, display);
        return std::make_pair(static_cast<int>(record.mType), record.mTypeDisplayText);
    };
    const auto server = [](const std::string& option, const std::string& display)
    {
        ChannelState record;
        record.SetServerState(option, display);
        return std::make_pair(static_cast<int>(record.mServerState), record.mServerStateDisplayText);
    };
    const auto operation = [](const std::string& option, const std::string& display)
    {
        ChannelState record;
        record.SetOperation(option, display);
        return std::make_pair(static_cast<int>(record.mOperation), record.mOperationDisplayText);
    };
    const auto mode = [](const std::string& option, const std::string& display)
    {
        ChannelState record;
        record.SetOperationMode(option, display);
        return std::make_pair(static_cast<int>(record.mOperationMode), record.mOperationModeDisplayText);
    };
    const auto timecode = [](const std::string& option, const std::string& display)
    {
        ChannelStateClipInfo record;
        record.SetActiveTimecodeType(option, display);
        return std::make_pair(static_cast<int>(record.mActiveTimecodeType),
                              record.mActiveTimecodeTypeDisplayText);
    };
    // The numbers are written out, so renumbering an enumerator shows up here. Tokens match
    // exactly: "mos" misses "Mos", and a missed token ends at the value a new record starts with,
    // 6 and OSTREL for the protocol. "Unknwon" is the spelling the table holds for 0; respelled
    // there, this token would read as 6. A display text that isn't empty wins over the table, as
    // "Vdcp" does, and is read as UTF-8, so the bytes c3 a4 become one character.
    const Case cases[] = {
        {"protocol Mos", protocol, "Mos", "", 1, "MOS"},
        {"protocol without case folding", protocol, "mos", "", 6, "OSTREL"},
        {"protocol Unknown is no token", protocol, "Unknown", "", 6, "OSTREL"},
        {"protocol Unknwon", protocol, "Unknwon", "", 0, "---"},
        {"protocol with display text", protocol, "VdcpSlave", "Vdcp", 5, "Vdcp"},
        {"server Zombie", server, "Zombie", "", 1, "DISCONNECTED"},
        {"server Zombie with display text", server, "Zombie", "weg \xc3\xa4", 1,
         QString::fromUtf8("weg \xc3\xa4")},
        {"server unknown token", server, "Sleeping", "", 2, "OFFLINE"},
        {"operation Transwrap", operation, "Transwrap", "", 9, "TRANSWRAP"},
        {"operation unknown token", operation, "Fly", "", 0, "---"},
        {"mode VtrEmulation", mode, "VtrEmulation", "", 4, "VTR-EMULATION"},
        {"mode unknown token", mode, "", "", 0, "---"},
        {"timecode LTC", timecode, "OrloTcLtc", "", 3, "LTC"},
        {"timecode empty token", timecode, "", "", 1, "Internal TC"},
    };
    for (const Case& c : cases)
    {
        const std::pair<int, QString> result = c.set(c.option, c.display);
        EXPECT_EQ(c.value, result.first) << c.what;
        EXPECT_EQ(c.text, result.second) << c.what;
    }
}

// The value setters don't check their argument: a number without a row, 3 for the protocol or 12
// for the operation, is stored as it is, and the former display text gives way to an empty one.
TEST(ChannelState, ValueSettersTakeTheDisplayTable)
{
    ChannelStateProtocol protocol;
    protocol.SetType(ChannelStateProtocol::TypeFims);
    EXPECT_EQ("FIMS", protocol.mTypeDisplayText);
    protocol.SetType(static_cast<ChannelStateProtocol::eType>(3));
    EXPECT_EQ(3, static_cast<int>(protocol.mType));
    EXPECT_TRUE(protocol.mTypeDisplayText.isEmpty());

    ChannelState state;
    state.SetServerState(ChannelState::ServerStateInUse);
    EXPECT_EQ("IN USE", state.mServerStateDisplayText);
    state.SetOperation(ChannelState::OperationFrameStepping);
    EXPECT_EQ("FRAME STEPPING", state.mOperationDisplayText);
    state.SetOperationMode(ChannelState::OperationModeEditTool);
    EXPECT_EQ("EDIT-TOOL", state.mOperationModeDisplayText);
    state.SetOperation(static_cast<ChannelState::eOperation>(12));
    EXPECT_EQ(12, static_cast<int>(state.mOperation));
    EXPECT_TRUE(state.mOperationDisplayText.isEmpty());
}

// Letter case shows which texts went through the translator: "free" and "play" did, "OFFLINE" from
// the constructor did not. A display text handed in, "Given", keeps its capital too, so it is
// taken as it stands.
TEST(ChannelState, StateSettersTranslateInTheQObjectContext)
{
    LowerCaseTranslator translator;
    // Answers false without a QCoreApplication object, so the test program has to create one
    // before this test runs.
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));

    ChannelState state;
    EXPECT_EQ("OFFLINE", state.mServerStateDisplayText) << "the constructor does not translate";
    state.SetServerState(ChannelState::ServerStateFree);
    EXPECT_EQ("free", state.mServerStateDisplayText);
    state.SetOperation("Play", "");
    EXPECT_EQ("play", state.mOperationDisplayText);
    state.SetOperationMode("Ingest", "Given");
    EXPECT_EQ("Given", state.mOperationModeDisplayText);

    ChannelStateProtocol protocol;
    protocol.SetType(ChannelStateProtocol::TypeMos);
    EXPECT_EQ("MOS", protocol.mTypeDisplayText) << "the protocol's value setter does not translate";
    protocol.SetType("Mos", "");
    EXPECT_EQ("mos", protocol.mTypeDisplayText);

    // The application holds a pointer to this local object, and other tests expect untranslated
    // texts such as "IN USE", so it has to come out before the test ends.
    QCoreApplication::removeTranslator(&translator);
}

TEST(ChannelStateServerInfo, SetUrlTakesAddressAndPortOnlyFromTcpUrls)
{
    struct Case
    {
        const char* url;
        const char* ip;
        int port;
    };
    // Only the lower-case prefix "tcp:" lets the setter touch address and port; the last three
    // rows keep the earlier values. The port is the number modulo 65536: 70000 - 65536 = 4464, and
    // the thirty-digit number leaves 2770. Reading ends at the first byte that isn't a digit, so
    // 80:90 gives 80, while x and -5 give 0.
    const Case cases[] = {
        {"tcp:10.0.0.1:5250", "10.0.0.1", 5250},
        {"tcp:10.0.0.1", "10.0.0.1", 0},
        {"tcp:10.0.0.1:70000", "10.0.0.1", 4464},
        {"tcp:10.0.0.1:123456789012345678901234567890", "10.0.0.1", 2770},
        {"tcp:10.0.0.1:x", "10.0.0.1", 0},
        {"tcp:10.0.0.1:-5", "10.0.0.1", 0},
        {"tcp:10.0.0.1:80:90", "10.0.0.1", 80},
        {"tcp::0", "", 0},
        {"http://10.0.0.1:5250", "1.2.3.4", 9},
        {"TCP:10.0.0.1:5250", "1.2.3.4", 9},
        {"", "1.2.3.4", 9},
    };
    for (const Case& c : cases)
    {
        ChannelStateServerInfo info;
        // Starting from a filled record tells fields left alone from fields cleared: "tcp::0" must
        // empty the address, while the http row must keep it.
        info.SetIpPort("1.2.3.4", 9);
        info.SetUrl(c.url);
        EXPECT_EQ(QString::fromUtf8(c.url), info.mUrl) << c.url;
        EXPECT_EQ(QString::fromUtf8(c.ip), info.mIp) << c.url;
        EXPECT_EQ(c.port, info.mPort) << c.url;
    }
}

TEST(ChannelStateServerInfo, SetIpPortBuildsTheUrl)
{
    ChannelStateServerInfo info;
    // Port 0 is written out, not left off, and 65535 is the largest port that SetUrl reads back
    // unchanged.
    info.SetIpPort("192.0.2.7", 0);
    EXPECT_EQ("tcp:192.0.2.7:0", info.mUrl);
    info.SetIpPort("192.0.2.7", 65535);
    EXPECT_EQ("tcp:192.0.2.7:65535", info.mUrl);
    EXPECT_EQ("192.0.2.7", info.mIp);
    EXPECT_EQ(65535, info.mPort);
}

// One field at a time makes the two records differ or agree again, so each expectation depends on
// the state left by the lines before it; a step put in between changes what the later ones prove.
TEST(ChannelStateStatusInfo, ComparesEveryField)
{
    ChannelStateStatusInfo a;
    a.mHwBuffers = 4;
    a.mStorageInfo.push_back({1, 2});
    a.mValid = true;
    ChannelStateStatusInfo b = a;
    EXPECT_TRUE(a == b);
    a.Reset();
    b.Reset();
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.mStorageInfo.empty());
    EXPECT_EQ(-1, a.mHwBuffers);

    b.mValid = true;
    EXPECT_FALSE(a == b);
    b.Reset();
    b.mStorageInfo.push_back({0, 0});
    EXPECT_FALSE(a == b);
    a.mStorageInfo.push_back({0, 1});
    EXPECT_FALSE(a == b);
    a.mStorageInfo.back().mSecond = 0;
    EXPECT_TRUE(a == b);
    // A valid time differs from the null time b still has. The same millisecond in UTC and in
    // local time then compares equal, because QDateTime compares moments and not the way they are
    // shown.
    a.mServerLocalTime = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    EXPECT_FALSE(a == b);
    b.mServerLocalTime = QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
    EXPECT_TRUE(a == b) << "the same moment";
    b.mMaxDirtyQueue = 1;
    EXPECT_FALSE(a == b);
}

TEST(ChannelStateVDCPInfo, WritesThreeElementsAndReadsAbsentOnesAsMinusOne)
{
    ChannelStateVDCPInfo info;
    info.mFileLimit = 100;
    info.mKnownFiles = 7;
    info.mIgnoredFiles = 0;
    QDomDocument document;
    QDomElement root = document.createElement("vdcp");
    document.appendChild(root);
    info.ToXml(root);

    QDomDocument expected;
    ASSERT_TRUE(expected.setContent(QByteArray("<vdcp><vdcpfilelimit>100</vdcpfilelimit>"
                                               "<vdcpknownfiles>7</vdcpknownfiles>"
                                               "<vdcpignoredfiles>0</vdcpignoredfiles></vdcp>")));
    // both parsed and printed again: the elements carry no attributes whose order could vary
    QDomDocument written;
    ASSERT_TRUE(written.setContent(document.toByteArray()));
    // Printing with -1 adds no line breaks or indentation, so the comparison covers the names, the
    // order and the numbers of the elements.
    EXPECT_EQ(expected.toString(-1), written.toString(-1));

    ChannelStateVDCPInfo read;
    read.FromXml(root);
    EXPECT_EQ(100, read.mFileLimit);
    EXPECT_EQ(7, read.mKnownFiles);
    EXPECT_EQ(0, read.mIgnoredFiles);

    QDomDocument partial;
    ASSERT_TRUE(partial.setContent(QByteArray("<vdcp><vdcpknownfiles>3</vdcpknownfiles></vdcp>")));
    // The record still holds 100, 7 and 0 from the first reading, so an absent element has to
    // write -1 instead of leaving the former number. This also keeps an absent count apart from a
    // real 0, as read above for mIgnoredFiles.
    read.FromXml(partial.documentElement());
    EXPECT_EQ(-1, read.mFileLimit);
    EXPECT_EQ(3, read.mKnownFiles);
    EXPECT_EQ(-1, read.mIgnoredFiles);

    QDomDocument empty;
    ASSERT_TRUE(empty.setContent(QByteArray("<vdcp/>")));
    read.FromXml(empty.documentElement());
    EXPECT_EQ(-1, read.mFileLimit);
    EXPECT_EQ(-1, read.mKnownFiles);
    EXPECT_EQ(-1, read.mIgnoredFiles);

    // The last reading left -1 here already, so another number is needed to show that Clear does
    // something.
    read.mFileLimit = 5;
    read.Clear();
    EXPECT_EQ(-1, read.mFileLimit);
}
