/*
 * Checks the text form of a channel state: comma-separated key=value items that a writer appends
 * to a string and a reader applies to a record that already exists. Full() builds a record without
 * default values, Write() turns it into text, and ExpectSameState() compares what was read back
 * with the original. Other tests call the single-item writers and the list reader directly and
 * compare exact bytes, so a change of escaping, key or item order shows up here. The reader tests
 * start from a full record, because many items that are absent must leave the old value alone
 * while a few groups of items are reset. The last test covers the bounded formatting function and
 * needs none of the records.
 */
#include <cfloat>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vyxcore/channelstate/ChannelState.h"
#include "vyxcore/channelstate/ChannelStateClient.h"
#include "vyxcore/channelstate/OrloOption.h"
#include "vyxcore/channelstate/Snprintf.h"
#include "vyxcore/channelstate/tests/ChannelStateExpect.h"

using VyxCore::ChannelState;
using VyxCore::ChannelStateClient;
using VyxCore::ChannelStateGroupInfo;
using VyxCore::ChannelStateProtocol;
using VyxCore::Color;
using VyxCore::Drops;

namespace
{
// Used where a number must survive in all 64 bits; a detour through a double or a 32-bit integer
// would change it.
const qint64 Max = std::numeric_limits<qint64>::max();

// Every byte that is escaped, UTF-8, a backslash before three octal digits, before a 9 and at
// the end.
const QString Special = QString::fromUtf8("a\r\nb\"=,]:[ \\101 \\9 \xc3\xa9\xe2\x82\xac \\");

Color Rgb(int red, int green, int blue)
{
    Color color;
    color.mRed = static_cast<std::uint8_t>(red);
    color.mGreen = static_cast<std::uint8_t>(green);
    color.mBlue = static_cast<std::uint8_t>(blue);
    return color;
}

// Gives the members distinct colours, so a swapped or lost colour is noticed: green grows by 0x11
// per member, which makes three members FF0010, FF1110 and FF2210.
ChannelStateGroupInfo::Members Members(std::initializer_list<const char*> urls)
{
    ChannelStateGroupInfo::Members members;
    int shade = 0;
    for (const char* url : urls)
    {
        members.append(ChannelStateGroupInfo::GroupMember(QString::fromUtf8(url), Rgb(255, shade, 16)));
        shade += 0x11;
    }
    return members;
}

// A record in which every field differs from a new one.
ChannelState Full()
{
    ChannelState state;
    // The display text is assigned after the setter, so that this text is the one the record ends
    // up with; the reader tests show that a state also has a standard text such as "FREE".
    state.SetServerState(ChannelState::ServerStateInUse);
    state.mServerStateDisplayText = "state " + Special;
    state.SetOperation(ChannelState::OperationRecord);
    state.mOperationDisplayText = "operation " + Special;
    state.SetOperationMode(ChannelState::OperationModePlayout);

    state.mServerInfo.SetIpPort("192.0.2.10", 5250);
    state.mServerInfo.mPeerName = "peer " + Special;
    state.mServerInfo.mChannelName = "channel " + Special;
    state.mServerInfo.mChannel = 3;

    // The last two arguments are zero-based indexes of the master and of the own member, here the
    // second and the third of three. The members cover a URL with a scheme, one without and one
    // with a letter outside ASCII.
    EXPECT_TRUE(state.mGroupInfo.Set(
        ChannelStateGroupInfo::GroupAb,
        Members({"tcp:10.0.0.1:5250", "10.0.0.2:8012", "http://caf\xc3\xa9.example:1"}), 1, 2));
    state.mGroupInfo.SetName("group " + Special);

    state.mConnection.mUserPeerName = "user peer " + Special;
    state.mConnection.mUserIp = "198.51.100.4";
    state.mConnection.mUserName = "user " + Special;
    state.mConnection.mProtocol.SetType(ChannelStateProtocol::TypeVdcpSlave);
    state.mConnection.mProtocol.mVersion = "2.1";

    VyxCore::ChannelStateClipInfo& clip = state.mOperationState.mClipInfo;
    clip.mName = "clip " + Special;
    clip.mFormat = "xdcam50";
    clip.mFormatDisplayText = "XDCAM HD 50";
    clip.mPixelType = 7;
    clip.mInPoint = 10;
    clip.mOutPoint = 20;
    clip.mDropVideo = 1;
    clip.mDropAudio = 2;
    clip.SetActiveTimecodeType("OrloTcVitc2", "");

    // 29.97 has no exact binary form and is later compared with EXPECT_EQ, so the writer has to
    // put out enough digits to give back the same double.
    state.mOperationState.mFps = 29.97;
    state.mOperationState.mSpeed = -0.5;
    state.mOperationState.mDrops = Drops(5, {1, 2}, 6, {7}, 8);
    state.mOperationState.mPlaylistInPoint = 100;
    state.mOperationState.mPlaylistOutPoint = Max;

    VyxCore::ChannelStateStatusInfo& status = state.mStatusInfo;
    // The text holds the pairs as one flat list, so this becomes four numbers and the reader has
    // to pair them up again.
    status.mStorageInfo = {{1000, 2000}, {-1, Max}};
    // The odd 123 milliseconds would be lost if the time were written in whole seconds.
    status.mServerLocalTime = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::LocalTime);
    status.mHwBuffers = 3;
    status.mMaxHwBuffers = 9;
    status.mVyxmlQueue = 4;
    status.mMaxVyxmlQueue = 10;
    status.mDirtyQueue = 5;
    status.mMaxDirtyQueue = 11;
    status.mRefSync = true;
    // The flag has no item of its own. The reader sets it when it finds status values, so the
    // round trip only matches because it is true here.
    status.mValid = true;

    state.mVDCPInfo.mFileLimit = 100;
    state.mVDCPInfo.mKnownFiles = 7;
    // Zero is a real count here and differs from the -1 of a new record, so the two must not be
    // treated alike.
    state.mVDCPInfo.mIgnoredFiles = 0;
    return state;
}

// Compares field by field, so that a failure names the member that differs. A field added to the
// record has to be added here too, or the round-trip tests will not notice its loss.
void ExpectSameState(const ChannelState& expected, const ChannelState& actual)
{
    EXPECT_EQ(expected.mOperationMode, actual.mOperationMode);
    EXPECT_EQ(expected.mServerState, actual.mServerState);
    EXPECT_EQ(expected.mOperation, actual.mOperation);
    EXPECT_EQ(expected.mOperationModeDisplayText, actual.mOperationModeDisplayText);
    EXPECT_EQ(expected.mServerStateDisplayText, actual.mServerStateDisplayText);
    EXPECT_EQ(expected.mOperationDisplayText, actual.mOperationDisplayText);

    EXPECT_EQ(expected.mServerInfo.mPort, actual.mServerInfo.mPort);
    EXPECT_EQ(expected.mServerInfo.mIp, actual.mServerInfo.mIp);
    EXPECT_EQ(expected.mServerInfo.mUrl, actual.mServerInfo.mUrl);
    EXPECT_EQ(expected.mServerInfo.mPeerName, actual.mServerInfo.mPeerName);
    EXPECT_EQ(expected.mServerInfo.mChannelName, actual.mServerInfo.mChannelName);
    EXPECT_EQ(expected.mServerInfo.mChannel, actual.mServerInfo.mChannel);

    VyxTest::ExpectSameGroup(expected.mGroupInfo, actual.mGroupInfo);

    EXPECT_EQ(expected.mConnection.mUserPeerName, actual.mConnection.mUserPeerName);
    EXPECT_EQ(expected.mConnection.mUserIp, actual.mConnection.mUserIp);
    EXPECT_EQ(expected.mConnection.mUserName, actual.mConnection.mUserName);
    EXPECT_EQ(expected.mConnection.mProtocol.mType, actual.mConnection.mProtocol.mType);
    EXPECT_EQ(expected.mConnection.mProtocol.mTypeDisplayText, actual.mConnection.mProtocol.mTypeDisplayText);
    EXPECT_EQ(expected.mConnection.mProtocol.mVersion, actual.mConnection.mProtocol.mVersion);

    const VyxCore::ChannelStateClipInfo& clip = expected.mOperationState.mClipInfo;
    const VyxCore::ChannelStateClipInfo& readClip = actual.mOperationState.mClipInfo;
    EXPECT_EQ(clip.mName, readClip.mName);
    EXPECT_EQ(clip.mFormat, readClip.mFormat);
    EXPECT_EQ(clip.mFormatDisplayText, readClip.mFormatDisplayText);
    EXPECT_EQ(clip.mPixelType, readClip.mPixelType);
    EXPECT_EQ(clip.mInPoint, readClip.mInPoint);
    EXPECT_EQ(clip.mOutPoint, readClip.mOutPoint);
    EXPECT_EQ(clip.mDropVideo, readClip.mDropVideo);
    EXPECT_EQ(clip.mDropAudio, readClip.mDropAudio);
    EXPECT_EQ(clip.mActiveTimecodeType, readClip.mActiveTimecodeType);
    EXPECT_EQ(clip.mActiveTimecodeTypeDisplayText, readClip.mActiveTimecodeTypeDisplayText);

    EXPECT_EQ(expected.mOperationState.mFps, actual.mOperationState.mFps);
    EXPECT_EQ(expected.mOperationState.mSpeed, actual.mOperationState.mSpeed);
    EXPECT_EQ(expected.mOperationState.mPlaylistInPoint, actual.mOperationState.mPlaylistInPoint);
    EXPECT_EQ(expected.mOperationState.mPlaylistOutPoint, actual.mOperationState.mPlaylistOutPoint);
    VyxTest::ExpectSameDrops(expected.mOperationState.mDrops, actual.mOperationState.mDrops);

    // The time and the valid flag are checked again on their own, so the test does not depend on
    // whether operator== takes them into account.
    EXPECT_TRUE(expected.mStatusInfo == actual.mStatusInfo);
    EXPECT_EQ(expected.mStatusInfo.mServerLocalTime, actual.mStatusInfo.mServerLocalTime);
    EXPECT_EQ(expected.mStatusInfo.mValid, actual.mStatusInfo.mValid);

    EXPECT_EQ(expected.mVDCPInfo.mFileLimit, actual.mVDCPInfo.mFileLimit);
    EXPECT_EQ(expected.mVDCPInfo.mKnownFiles, actual.mVDCPInfo.mKnownFiles);
    EXPECT_EQ(expected.mVDCPInfo.mIgnoredFiles, actual.mVDCPInfo.mIgnoredFiles);
}

// A failed write is reported but does not end the test; the caller still gets whatever text was
// produced.
std::string Write(const ChannelState& state)
{
    std::string option;
    EXPECT_TRUE(state.ToOrloOption(option));
    return option;
}
} // namespace

TEST(ChannelStateOption, DefaultRecordWritesEveryItemAndReadsBackAlmostUnchanged)
{
    // The drops are a complete option string inside one quoted item. Their commas, equals signs
    // and quotes are written as \054, \075 and \042, so the outer reader finds no separators in
    // them. A group of type none writes just its name and type, without members or indexes.
    const std::string expected =
        "state=Offline,statedisplay=\"OFFLINE\",operation=Unknown,operationdisplay=\"---\","
        "opmode=Unknown,opmodedisplay=\"---\",siip=\"\",siport=0,sipeername=\"\",sichannelname=\"\","
        "sichannel=0,couserpeername=\"\",couserip=\"\",cousername=\"\",coprversion=\"\","
        "coprtype=OstrelLegacy,cpprdisplay=\"OSTREL\",osfps=0,osspeed=0,osin=-1,osout=-1,"
        "clipname=\"\",clipformat=\"\",clipformatdisplay=\"\",clippixeltype=0,clipin=-1,clipout=-1,"
        "clipdropvideo=0,clipdropaudio=0,cliptctype=OrloTcInternal,cliptctypedisplay=\"Internal TC\","
        "giname=\"\",gitype=\"none\","
        "statusrefsync=0,statusserverlocaltime=0,statushwbuffers=-1,statusmaxhwbuffers=0,"
        "statusvyxmlqueue=-1,statusmaxvyxmlqueue=0,statusdirtyqueue=-1,statusmaxdirtyqueue=0,"
        "statusstorageinfo=[],vdcpfilelimit=-1,vdcpknownfiles=-1,vdcpignoredfiles=-1,"
        "osdrops=\"\\054multidestvideodrops\\075\\042\\042\\054multidestaudiodrops\\075\\042\\042"
        "\\054ancdrops\\0750\\054audiodrops\\0750\\054videodrops\\0750\"";
    const ChannelState state;
    // The text already present must stay, and the first item gets no comma in front even though
    // the string is not empty.
    std::string option = "kept|";
    EXPECT_TRUE(state.ToOrloOption(option));
    EXPECT_EQ("kept|" + expected, option);

    ChannelState read;
    EXPECT_TRUE(read.FromOrloOption(expected.c_str()));
    ChannelState changed;
    // Three things differ after reading: finding status items makes the status valid, the URL is
    // put together from the empty address and port 0, and the time 0 comes back as the epoch.
    changed.mStatusInfo.mValid = true;
    changed.mServerInfo.mUrl = "tcp::0";
    changed.mStatusInfo.mServerLocalTime = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    ExpectSameState(changed, read);
    // QDateTime compares moments, not time specifications, so the UTC value above equals a local
    // one; the specification needs this check of its own.
    EXPECT_EQ(Qt::LocalTime, read.mStatusInfo.mServerLocalTime.timeSpec());
}

TEST(ChannelStateOption, EveryFieldRoundTrips)
{
    const ChannelState full = Full();
    const std::string option = Write(full);
    ChannelState read;
    EXPECT_TRUE(read.FromOrloOption(option.c_str()));
    ExpectSameState(full, read);

    // Latin-1 members keep their bytes; the scheme-less one its text
    EXPECT_EQ(QString::fromUtf8("http://caf\xc3\xa9.example:1"),
              read.mGroupInfo.GetMembers()[2].GetUrlText());
    EXPECT_EQ("10.0.0.2:8012", read.mGroupInfo.GetMembers()[1].GetUrlText());
    // Looks at the text itself, since two errors that cancel out in writer and reader would pass
    // the comparison above.
    EXPECT_NE(std::string::npos, option.find(",gimembercolors=\"FF0010|FF1110|FF2210\""));
}

TEST(ChannelStateOption, EveryPrefixOfAFullStringReads)
{
    // The cuts fall inside keys, numbers, quotes and escape sequences. Only the result is checked,
    // not the values, as a cut number such as 52 out of 5250 is still a number.
    const std::string option = Write(Full());
    for (std::size_t size = 0; size <= option.size(); ++size)
    {
        const std::string prefix = option.substr(0, size);
        // Starts afresh for each length, because a read keeps the fields it finds no item for and
        // would otherwise carry values over from the prefix before.
        ChannelState read = Full();
        ASSERT_TRUE(read.FromOrloOption(prefix.c_str())) << size;
    }
}

TEST(ChannelStateOption, ItemWritersFormatTheirValues)
{
    // The writers append to the string they are given. Their last argument says whether a comma
    // goes in front of the key.
    struct Case
    {
        std::function<bool(std::string&)> write;
        const char* expected;
    };
    // Plain strings are written without quotes, and an empty one still leaves its key. Reals get
    // no superfluous digits: with 17 digits, 0.1 would appear as 0.10000000000000001 and a third
    // would end in 31.
    const Case cases[] = {
        {[](std::string& o) { return ChannelState::BuildOrloOption(o, std::string("Free"), "state", false); },
         "state=Free"},
        {[](std::string& o) { return ChannelState::BuildOrloOption(o, std::string(), "state", true); },
         ",state="},
        {[](std::string& o) { return ChannelState::BuildOrloOption(o, qint32(-5), "k", true); }, ",k=-5"},
        {[](std::string& o) { return ChannelState::BuildOrloOption(o, quint32(4294967295u), "k", true); },
         ",k=4294967295"},
        {[](std::string& o) { return ChannelState::BuildOrloOption(o, qint64(-9000000000), "k", true); },
         ",k=-9000000000"},
        {[](std::string& o) { return ChannelState::BuildOrloOption(o, 0.1, "k", true); }, ",k=0.1"},
        {[](std::string& o) { return ChannelState::BuildOrloOption(o, 1.0 / 3, "k", true); },
         ",k=0.3333333333333333"},
        {[](std::string& o) { return ChannelState::BuildOrloOption(o, 1e20, "k", true); }, ",k=1e+20"},
        {[](std::string& o) { return ChannelState::BuildOrloOption(o, -2.5e-7, "k", true); }, ",k=-2.5e-07"},
        {[](std::string& o) {
             // The commas inside the brackets are not escaped, so a list can only be read by code
             // that knows the bracket form. An empty list is still written, as [].
             return ChannelState::BuildOrloOption(o, std::vector<qint64>{1, -2, 3}, "k", false);
         },
         "k=[1,-2,3]"},
        {[](std::string& o) { return ChannelState::BuildOrloOption(o, std::vector<qint64>{}, "k", true); },
         ",k=[]"},
        {[](std::string& o) {
             // Line ends, quotes and the characters = , ] : [ become a backslash with three octal
             // digits, while the bar and UTF-8 bytes stay. In the next case a backslash is escaped
             // only if the reader would take it for an escape: \101 and \377 become \134101 and
             // \134377, but \400 exceeds one byte and \9 and \12 are too short, so they stay. The
             // last case shows that a text ends at its first NUL.
             return ChannelState::BuildOrloOptionTrigraph(o, QString::fromUtf8("\r\n\"=,]:[|\xc3\xa9"), "t",
                                                          true);
         },
         ",t=\"\\015\\012\\042\\075\\054\\135\\072\\133|\xc3\xa9\""},
        {[](std::string& o)
         { return ChannelState::BuildOrloOptionTrigraph(o, "\\101 \\377 \\400 \\9 \\12", "t", false); },
         "t=\"\\134101 \\134377 \\400 \\9 \\12\""},
        {[](std::string& o)
         { return ChannelState::BuildOrloOptionTrigraph(o, QString::fromUtf8("a\0b", 3), "t", false); },
         "t=\"a\""},
    };
    for (const Case& c : cases)
    {
        std::string option;
        EXPECT_TRUE(c.write(option)) << c.expected;
        EXPECT_EQ(c.expected, option);
    }
}

TEST(ChannelStateOption, ItemsAreCutAt2046Bytes)
{
    std::string option;
    // The limit counts the key as well: "state=" takes 6 bytes, which leaves 2040 of the 2046.
    // This writer cuts the value and still answers true, unlike the one for escaped texts below.
    EXPECT_TRUE(ChannelState::BuildOrloOption(option, std::string(3000, 'x'), "state", false));
    EXPECT_EQ("state=" + std::string(2040, 'x'), option);

    // an escape sequence is never split
    option.clear();
    // The result is false because the text was cut, yet the shortened item is appended and
    // properly closed with its quote.
    EXPECT_FALSE(
        ChannelState::BuildOrloOptionTrigraph(option, QString(3000, QLatin1Char(',')), "clipname", true));
    std::string escapes;
    // The comma, the key, the equals sign and the opening quote take 11 bytes, 508 escapes take
    // 2032 and the closing quote 1, together 2044. One more escape of 4 bytes would give 2048 and
    // pass the limit, so two bytes stay unused.
    for (int i = 0; i < 508; ++i)
    {
        escapes += "\\054";
    }
    EXPECT_EQ(",clipname=\"" + escapes + "\"", option);

    // a whole record stops with the cut item
    ChannelState state;
    state.mOperationState.mClipInfo.mName = QString(3000, QLatin1Char('a'));
    option.clear();
    EXPECT_FALSE(state.ToOrloOption(option));
    // Searches from the end and then compares the whole rest of the string, which proves that
    // nothing was written after the cut item. The assertion has to come before the subtraction and
    // substr, as substr throws for npos.
    const std::size_t item = option.rfind(",clipname=\"");
    ASSERT_NE(std::string::npos, item);
    EXPECT_LE(option.size() - item, 2046u);
    EXPECT_EQ('"', option.back());
    // Letters need no escape, so here the limit is used up completely: 11 + 2034 + 1 = 2046.
    EXPECT_EQ(",clipname=\"" + std::string(2034, 'a') + "\"", option.substr(item));
}

TEST(ChannelStateOption, ReaderEdgeCases)
{
    // One byte over and exactly at the longest text the reader accepts.
    const std::string over(16384, 'x');
    const std::string fits(16383, 'y');
    // These 20000 bytes of text decode to just 5000 commas. The item must be accepted, which shows
    // that the limit applies to the decoded text.
    std::string escapedCommas;
    for (int i = 0; i < 5000; ++i)
    {
        escapedCommas += "\\054";
    }
    const ChannelState full = Full();
    struct Case
    {
        const char* what;
        std::string text;
        std::function<void(const ChannelState&)> check;
    };
    // The cases run on a copy of the full record, so a field that is expected to equal "full" was
    // left alone, and other values were set or reset by the read.
    const Case cases[] = {
        {"a key inside a longer key does not count", "statedisplay=Zombie,xstate=Free,operation=Play",
         [&](const ChannelState& s)
         {
             // Neither "statedisplay" nor "xstate" may pass for "state". The display text stays
             // too, since no state item comes with it. An operation without a display text, on the
             // other hand, gets its standard one.
             EXPECT_EQ(ChannelState::ServerStateInUse, s.mServerState);
             EXPECT_EQ(full.mServerStateDisplayText, s.mServerStateDisplayText);
             EXPECT_EQ(ChannelState::OperationPlay, s.mOperation);
             EXPECT_EQ("PLAY", s.mOperationDisplayText);
         }},
        {"the first occurrence wins", "clipname=\"first\",clipname=\"second\"",
         [](const ChannelState& s) { EXPECT_EQ("first", s.mOperationState.mClipInfo.mName); }},
        {"a key counts only after a comma and before '='",
         "clipname =\"a\", clipformat=\"b\";clipformatdisplay=\"c\"",
         [&](const ChannelState& s)
         {
             // A blank before the equals sign, a blank after the comma and a semicolon instead of
             // a comma each keep the key from being found.
             EXPECT_EQ(full.mOperationState.mClipInfo.mName, s.mOperationState.mClipInfo.mName);
             EXPECT_EQ(full.mOperationState.mClipInfo.mFormat, s.mOperationState.mClipInfo.mFormat);
             EXPECT_EQ(full.mOperationState.mClipInfo.mFormatDisplayText,
                       s.mOperationState.mClipInfo.mFormatDisplayText);
         }},
        {"texts over 16383 bytes are ignored",
         "clipname=\"" + over + "\",clipformat=\"" + fits + "\",state=Free,statedisplay=\"" + over +
             "\",clipformatdisplay=\"" + escapedCommas + "\"",
         [&](const ChannelState& s)
         {
             EXPECT_EQ(full.mOperationState.mClipInfo.mName, s.mOperationState.mClipInfo.mName);
             EXPECT_EQ(QString::fromStdString(fits), s.mOperationState.mClipInfo.mFormat);
             // The state itself is taken, and as its display text is too long, the standard text
             // for Free replaces the old one.
             EXPECT_EQ("FREE", s.mServerStateDisplayText);
             EXPECT_EQ(QString(5000, QLatin1Char(',')), s.mOperationState.mClipInfo.mFormatDisplayText);
         }},
        {"siport alone changes nothing", "siport=80",
         [&](const ChannelState& s)
         {
             // The address decides whether the server part is read at all; a port without it is
             // dropped.
             EXPECT_EQ(full.mServerInfo.mUrl, s.mServerInfo.mUrl);
             EXPECT_EQ(5250, s.mServerInfo.mPort);
         }},
        {"siip alone gives port 0", "siip=\"192.0.2.99\"",
         [](const ChannelState& s)
         {
             EXPECT_EQ("192.0.2.99", s.mServerInfo.mIp);
             // The old port 5250 does not survive a new address; a missing port counts as 0.
             EXPECT_EQ(0, s.mServerInfo.mPort);
             // The URL is built anew from address and port. In the next two cases only the low 16
             // bits of the port remain: 70000 - 65536 = 4464, and -1 becomes 65535. The order of
             // the two items makes no difference.
             EXPECT_EQ("tcp:192.0.2.99:0", s.mServerInfo.mUrl);
         }},
        {"the port is kept in 16 bits", "siport=70000,siip=\"h\"",
         [](const ChannelState& s) { EXPECT_EQ("tcp:h:4464", s.mServerInfo.mUrl); }},
        {"a negative port wraps", "siip=h,siport=-1",
         [](const ChannelState& s) { EXPECT_EQ(65535, s.mServerInfo.mPort); }},
        {"one current counter sets the others to -1", "statusvyxmlqueue=5",
         [](const ChannelState& s)
         {
             // The three current counters are replaced together, so one item is enough to turn the
             // missing two into -1. The maxima and the sync flag keep their old values, while the
             // storage list is emptied because its item is absent.
             EXPECT_EQ(5, s.mStatusInfo.mVyxmlQueue);
             EXPECT_EQ(-1, s.mStatusInfo.mHwBuffers);
             EXPECT_EQ(-1, s.mStatusInfo.mDirtyQueue);
             EXPECT_EQ(9, s.mStatusInfo.mMaxHwBuffers);
             EXPECT_TRUE(s.mStatusInfo.mStorageInfo.empty());
             EXPECT_TRUE(s.mStatusInfo.mRefSync);
             EXPECT_TRUE(s.mStatusInfo.mValid);
         }},
        {"one maximum sets the others to 0", "statusmaxdirtyqueue=99999999999",
         [](const ChannelState& s)
         {
             // The maxima form a second group with 0 for the missing ones, and the current
             // counters are not touched. A number too large for 32 bits becomes the largest that
             // fits instead of wrapping.
             EXPECT_EQ(std::numeric_limits<qint32>::max(), s.mStatusInfo.mMaxDirtyQueue);
             EXPECT_EQ(0, s.mStatusInfo.mMaxHwBuffers);
             EXPECT_EQ(0, s.mStatusInfo.mMaxVyxmlQueue);
             EXPECT_EQ(3, s.mStatusInfo.mHwBuffers);
         }},
        {"an odd storage list empties it", "statusstorageinfo=[1,2,3]",
         [](const ChannelState& s)
         {
             // Three numbers make no whole pairs, so none is kept, and since nothing else was read
             // the status counts as not valid.
             EXPECT_TRUE(s.mStatusInfo.mStorageInfo.empty());
             EXPECT_FALSE(s.mStatusInfo.mValid);
         }},
        {"storage pairs with blanks", "statusstorageinfo= [ 1 ,2,\t3 , -4 ]",
         [](const ChannelState& s)
         {
             // Blanks and tabs are allowed around the numbers and before the bracket, and the four
             // numbers become two pairs in their order.
             const std::vector<VyxCore::StorageInfo> expected = {{1, 2}, {3, -4}};
             EXPECT_EQ(expected, s.mStatusInfo.mStorageInfo);
             EXPECT_TRUE(s.mStatusInfo.mValid);
         }},
        {"another separator empties the storage list", "statusstorageinfo=[1;2;3;4]",
         [](const ChannelState& s) { EXPECT_TRUE(s.mStatusInfo.mStorageInfo.empty()); }},
        {"the server time", "statusserverlocaltime=-1000,statusrefsync=0",
         [](const ChannelState& s)
         {
             // A negative value is a time before 1970, here one second before the epoch, and must
             // not be taken for a missing one.
             EXPECT_EQ(-1000, s.mStatusInfo.mServerLocalTime.toMSecsSinceEpoch());
             EXPECT_EQ(Qt::LocalTime, s.mStatusInfo.mServerLocalTime.timeSpec());
             EXPECT_FALSE(s.mStatusInfo.mRefSync);
         }},
        {"two VDCP items give no values", "vdcpfilelimit=1,vdcpknownfiles=2",
         [](const ChannelState& s)
         {
             // The three counters are read together or not at all. With one missing, even the two
             // that are present are ignored, and the old 100, 7 and 0 are replaced by -1.
             EXPECT_EQ(-1, s.mVDCPInfo.mFileLimit);
             EXPECT_EQ(-1, s.mVDCPInfo.mKnownFiles);
             EXPECT_EQ(-1, s.mVDCPInfo.mIgnoredFiles);
         }},
        {"three VDCP items", "vdcpfilelimit=1,vdcpknownfiles=x,vdcpignoredfiles=-99999999999",
         [](const ChannelState& s)
         {
             // With all three keys present a value that is no number counts as 0, and one beyond
             // 32 bits is clamped to the nearest limit.
             EXPECT_EQ(1, s.mVDCPInfo.mFileLimit);
             EXPECT_EQ(0, s.mVDCPInfo.mKnownFiles);
             EXPECT_EQ(std::numeric_limits<qint32>::min(), s.mVDCPInfo.mIgnoredFiles);
         }},
        {"an ab group of one member becomes no group",
         "giname=\"g\",gitype=\"ab\",gimaster=0,giown=0,gimembers=\"tcp\\0721.1.1.1\\0721\"",
         [](const ChannelState& s)
         {
             // A single member is not enough for this type, so the members and the own index go as
             // well; the name is kept. In the text, \072 is the colon, and the 1 after it is
             // already part of the port because an escape has exactly three digits.
             EXPECT_EQ(ChannelStateGroupInfo::GroupNone, s.mGroupInfo.GetType());
             EXPECT_TRUE(s.mGroupInfo.GetMembers().isEmpty());
             EXPECT_EQ(ChannelStateGroupInfo::NotAMember, s.mGroupInfo.GetOwnIndex());
             EXPECT_EQ("g", s.mGroupInfo.GetName());
         }},
        {"colours that do not match the members are black",
         "gitype=\"clone\",gimembers=\"a||b\",gimembercolors=\"FF0000\",giown=1",
         [](const ChannelState& s)
         {
             // The empty entry between the two bars is skipped, which leaves two members but only
             // one colour. The colour is then not even used for the first member. The assertion
             // guards the indexing below, and the missing master index counts as 0.
             ASSERT_EQ(2, s.mGroupInfo.GetMembers().size());
             EXPECT_TRUE(s.mGroupInfo.GetMembers()[0].GetColor() == Color());
             EXPECT_EQ("b", s.mGroupInfo.GetMembers()[1].GetUrlText());
             EXPECT_EQ(0u, s.mGroupInfo.GetMasterIndex());
             EXPECT_EQ(1u, s.mGroupInfo.GetOwnIndex());
         }},
        {"numbers",
         "clipin=x,clipout= 12abc,clippixeltype=99999999999,sichannel=-1,osfps=x,osspeed=\"2.5\","
         "osin=99999999999999999999,clipdropvideo=",
         [&](const ChannelState& s)
         {
             // Shows two ways to treat a value that is no number: clipin keeps its old 10, whereas
             // osfps becomes 0. Blanks in front and letters after the digits do no harm, so "
             // 12abc" gives 12. The unsigned channel wraps from -1 to 4294967295, while the signed
             // values stop at their limits. An empty value leaves the old drop count of 1.
             const VyxCore::ChannelStateClipInfo& clip = s.mOperationState.mClipInfo;
             EXPECT_EQ(10, clip.mInPoint) << "number if read";
             EXPECT_EQ(12, clip.mOutPoint);
             EXPECT_EQ(std::numeric_limits<qint32>::max(), clip.mPixelType);
             EXPECT_EQ(4294967295u, s.mServerInfo.mChannel);
             EXPECT_EQ(0.0, s.mOperationState.mFps) << "leading number";
             EXPECT_EQ(2.5, s.mOperationState.mSpeed);
             EXPECT_EQ(Max, s.mOperationState.mPlaylistInPoint);
             EXPECT_EQ(1, clip.mDropVideo);
         }},
        {"reals beyond the range are clamped", "osfps=1e999,osspeed=-1e999",
         [](const ChannelState& s)
         {
             // Plain conversion would give infinity here; the record gets the largest finite
             // values instead.
             EXPECT_EQ(DBL_MAX, s.mOperationState.mFps);
             EXPECT_EQ(-DBL_MAX, s.mOperationState.mSpeed);
         }},
        {"raw and quoted forms", "cousername=bob,state=\"Free\",couserip=\"1\\0562\",coprtype=Mos",
         [](const ChannelState& s)
         {
             // Quotes are optional in both directions: a text may come without them and a state
             // name with them. Escapes are decoded even for characters the writer leaves alone,
             // here \056 for a full stop.
             EXPECT_EQ("bob", s.mConnection.mUserName);
             EXPECT_EQ(ChannelState::ServerStateFree, s.mServerState);
             EXPECT_EQ("FREE", s.mServerStateDisplayText);
             EXPECT_EQ("1.2", s.mConnection.mUserIp);
             EXPECT_EQ("MOS", s.mConnection.mProtocol.mTypeDisplayText);
         }},
        {"an escaped NUL ends a text", "clipname=\"ab\\000cd\"",
         [](const ChannelState& s) { EXPECT_EQ("ab", s.mOperationState.mClipInfo.mName); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The result is true in all these cases, including those with unusable values, so a caller
        // cannot tell from it whether an item was accepted.
        ChannelState state = full;
        EXPECT_TRUE(state.FromOrloOption(c.text.c_str()));
        c.check(state);
    }
}

TEST(ChannelStateOption, NullTextClearsOnlyTheStorageTheStatusFlagAndTheVdcpCounters)
{
    ChannelState state = Full();
    EXPECT_TRUE(state.FromOrloOption(nullptr));
    ChannelState expected = Full();
    // These parts are reset whenever a read does not find their items, and a null text contains
    // none. Everything else has to stay as it was.
    expected.mStatusInfo.mStorageInfo.clear();
    expected.mStatusInfo.mValid = false;
    expected.mVDCPInfo.Clear();
    ExpectSameState(expected, state);
}

TEST(ChannelStateOption, GroupReaderRefusesAGroupThatSetRefuses)
{
    ChannelStateGroupInfo group = Full().mGroupInfo;
    // Unlike the reader of a whole record in the cases above, this one reports the group it could
    // not accept. The group is changed all the same: its type becomes none, and only the old name
    // remains, as the text has no new one.
    EXPECT_FALSE(ChannelStateClient::ReadOrloOptionGroupInfo(
        "gitype=\"ab\",gimaster=0,giown=-1,gimembers=\"tcp\\0721.1.1.1\\0721\"", group));
    EXPECT_EQ(ChannelStateGroupInfo::GroupNone, group.GetType());
    EXPECT_TRUE(group.GetName().startsWith("group "));

    // The refused read has altered the group, so the next checks need a fresh one.
    group = Full().mGroupInfo;
    EXPECT_TRUE(ChannelStateClient::ReadOrloOptionGroupInfo(nullptr, group));
    // Without a type item the members stay, which is why all three are still there after the name
    // has changed.
    EXPECT_TRUE(ChannelStateClient::ReadOrloOptionGroupInfo("giname=\"only the name\"", group));
    EXPECT_EQ("only the name", group.GetName());
    EXPECT_EQ(3, group.GetMembers().size());
}

TEST(ChannelStateOption, GroupWriterUsesTheMembersKeptTexts)
{
    ChannelStateGroupInfo group;
    // NotAMember is written as -1, so an own index that does not exist still has its item.
    ASSERT_TRUE(group.Set(ChannelStateGroupInfo::GroupAb, Members({"tcp:10.0.0.1:5250", "10.0.0.2:8012"}), 1,
                          ChannelStateGroupInfo::NotAMember));
    group.SetName("g");
    std::string option;
    EXPECT_TRUE(ChannelStateClient::BuildOrloOptionGroupInfo(option, group, false));
    // The second member must not gain a scheme. Colons inside the members are escaped, but the bar
    // between them is not, as it is what separates them.
    EXPECT_EQ("giname=\"g\",gitype=\"ab\",gimaster=1,giown=-1,gimembers=\"tcp\\07210.0.0.1\\0725250|10.0.0."
              "2\\0728012\","
              "gimembercolors=\"FF0010|FF1110\"",
              option);
}

TEST(ChannelStateOption, ListReader)
{
    struct Case
    {
        const char* text;
        bool result;
        std::vector<qint64> numbers;
    };
    // The list is filled beforehand, so that "left alone" and "emptied" can be told apart after a
    // failed read.
    const std::vector<qint64> before = {9, 9, 9};
    // False does not mean the list is unchanged. An empty place clears the old numbers and keeps
    // those in front of it: "[1,2,]" gives 1 and 2, "[1,,2]" gives 1. A foreign character, a
    // missing bracket or an unknown key leaves the old list as it was. Numbers beyond 64 bits are
    // clamped, and that still counts as success.
    const Case cases[] = {
        {"k=[1,-2,+3]", true, {1, -2, 3}},
        {"a=1,k= \t[ 4 , 5 ]", true, {4, 5}},
        {"k=[99999999999999999999,-99999999999999999999]", true, {Max, std::numeric_limits<qint64>::min()}},
        {"k=[]", false, {}},
        {"k=[ ]", false, {}},
        {"k=[1,2,]", false, {1, 2}},
        {"k=[1,,2]", false, {1}},
        {"k=[1,x]", false, before},
        {"k=[1.5]", false, before},
        {"k=[1,2", false, before},
        {"k=1,2]", false, before},
        {"xk=[1]", false, before},
        {"k=[7],k=[8]", true, {7}},
    };
    for (const Case& c : cases)
    {
        std::vector<qint64> numbers = before;
        EXPECT_EQ(c.result, OrloOption("k", numbers, c.text)) << c.text;
        EXPECT_EQ(c.numbers, numbers) << c.text;
    }
    std::vector<qint64> numbers = before;
    EXPECT_FALSE(OrloOption(nullptr, numbers, "k=[1]"));
    EXPECT_FALSE(OrloOption("k", numbers, nullptr));
    EXPECT_EQ(before, numbers);
}

TEST(ChannelStateOption, UserTextsCannotAddItems)
{
    // Written as it stands, the quote in this name would end the text and the rest would be read
    // as a siip item. Escaped, it has to come back as an ordinary name.
    const std::string name = "x\",siip=\"6.6.6.6";
    std::string option = "state=Free";
    EXPECT_TRUE(ChannelStateClient::BuildOrloOptionUserName(option, name, true));
    EXPECT_TRUE(ChannelStateClient::BuildOrloOptionUserPeerName(option, "p,siport=1", true));
    EXPECT_TRUE(ChannelStateClient::BuildOrloOptionUserIp(option, "1.2.3.4,state=Zombie", true));

    ChannelState read;
    EXPECT_TRUE(read.FromOrloOption(option.c_str()));
    EXPECT_EQ(QString::fromStdString(name), read.mConnection.mUserName);
    EXPECT_EQ("p,siport=1", read.mConnection.mUserPeerName);
    EXPECT_EQ("1.2.3.4,state=Zombie", read.mConnection.mUserIp);
    // The new record never got an address, so any value here would come from one of the user
    // texts.
    EXPECT_TRUE(read.mServerInfo.mIp.isEmpty());
    EXPECT_TRUE(read.mServerInfo.mUrl.isEmpty());
    EXPECT_EQ(ChannelState::ServerStateFree, read.mServerState);
}

TEST(ChannelStateOption, FieldBuildersWriteTheirKeys)
{
    using C = ChannelStateClient;
    struct Case
    {
        std::function<bool(std::string&)> write;
        const char* expected;
    };
    // Names from a fixed set and numbers go out without quotes, while free texts are quoted and
    // escaped, as the colon in the channel name shows.
    const Case cases[] = {
        {[](std::string& o) { return C::BuildOrloOptionOperationMode(o, "Ingest", false); }, "opmode=Ingest"},
        {[](std::string& o) { return C::BuildOrloOptionOperation(o, "Play", true); }, ",operation=Play"},
        {[](std::string& o) { return C::BuildOrloOptionProtocolType(o, "Mos", true); }, ",coprtype=Mos"},
        {[](std::string& o) { return C::BuildOrloOptionClipActiveTC(o, "OrloTcLtc", true); },
         ",cliptctype=OrloTcLtc"},
        {[](std::string& o) { return C::BuildOrloOptionUserName(o, "u", true); }, ",cousername=\"u\""},
        {[](std::string& o) { return C::BuildOrloOptionUserPeerName(o, "p", true); },
         ",couserpeername=\"p\""},
        {[](std::string& o) { return C::BuildOrloOptionUserIp(o, "i", true); }, ",couserip=\"i\""},
        {[](std::string& o) { return C::BuildOrloOptionChannelName(o, "c:1", true); },
         ",sichannelname=\"c\\0721\""},
        {[](std::string& o) { return C::BuildOrloOptionProtocolVersion(o, "2", true); },
         ",coprversion=\"2\""},
        {[](std::string& o) { return C::BuildOrloOptionClipName(o, "n", true); }, ",clipname=\"n\""},
        {[](std::string& o) { return C::BuildOrloOptionClipFormat(o, "f", true); }, ",clipformat=\"f\""},
        {[](std::string& o) { return C::BuildOrloOptionClipFormatDisplayText(o, "d", true); },
         ",clipformatdisplay=\"d\""},
        {[](std::string& o) { return C::BuildOrloOptionClipPixelType(o, 4, true); }, ",clippixeltype=4"},
        {[](std::string& o) { return C::BuildOrloOptionClipInPoint(o, 5, true); }, ",clipin=5"},
        {[](std::string& o) { return C::BuildOrloOptionClipOutPoint(o, 6, true); }, ",clipout=6"},
        {[](std::string& o) { return C::BuildOrloOptionPlaylistInPoint(o, 7, true); }, ",osin=7"},
        {[](std::string& o) { return C::BuildOrloOptionPlaylistOutPoint(o, -8, true); }, ",osout=-8"},
        {[](std::string& o)
         {
             // All three counters are written even if only one is known, with -1 for the others,
             // because the reader accepts them only together.
             VyxCore::ChannelStateVDCPInfo info;
             info.mKnownFiles = 2;
             return C::BuildOrloOptionVDCPInfo(o, info, false);
         },
         "vdcpfilelimit=-1,vdcpknownfiles=2,vdcpignoredfiles=-1"},
        {[](std::string& o) { return C::BuildOrloOptionDrops(o, Drops(1, {}, 0, {}, 0), false); },
         ",osdrops=\"\\054multidestvideodrops\\075\\042\\042\\054multidestaudiodrops\\075\\042\\042"
         "\\054ancdrops\\0750\\054audiodrops\\0750\\054videodrops\\0751\""},
    };
    for (const Case& c : cases)
    {
        std::string option;
        EXPECT_TRUE(c.write(option)) << c.expected;
        EXPECT_EQ(c.expected, option);
    }
}

TEST(ChannelStateOption, DropListsNestedInTheItemRoundTrip)
{
    ChannelState state;
    state.mOperationState.mDrops = Drops(0, {3, 4, 5}, 0, {}, 0);
    std::string option;
    // The inner text is 3\0544\0545 in quotes. Its backslashes stand before three octal digits, so
    // the outer writer turns them into \134, which gives \1340544\1340545. The outer reader
    // restores \054, and the reader of the drops then makes commas of it.
    EXPECT_TRUE(ChannelStateClient::BuildOrloOptionDrops(option, state.mOperationState.mDrops, true));
    // the drops' own escapes are escaped once more
    EXPECT_NE(std::string::npos, option.find("\\0423\\1340544\\1340545\\042")) << option;
    ChannelState read;
    read.FromOrloOption(option.c_str());
    EXPECT_EQ((Drops::List{3, 4, 5}), read.mOperationState.mDrops.mMultiDestVideoDrops);
}

TEST(Snprintf, AlwaysEndsTheBufferAndAnswersTheFullLength)
{
    char buffer[8];
    // The filler shows which bytes were written, so a write past the given size would be noticed.
    std::memset(buffer, '#', sizeof buffer);
    // The full text "abc-1234567" has 11 characters. Size 5 leaves room for four of them and the
    // final NUL, so a result that is not below the size means the text was cut.
    EXPECT_EQ(11, VyxCore::snprintf(buffer, 5, "%s-%d", "abc", 1234567));
    EXPECT_STREQ("abc-", buffer);
    EXPECT_EQ('#', buffer[5]);

    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(3, VyxCore::snprintf(buffer, 0, "%d", 123));
    EXPECT_EQ('#', buffer[0]) << "size 0 writes nothing";
    // With size 0 the pointer is not used, so null can be passed just to ask for the length.
    EXPECT_EQ(3, VyxCore::snprintf(nullptr, 0, "%d", 123));

    // One byte is enough for the terminator and nothing else.
    EXPECT_EQ(0, VyxCore::snprintf(buffer, 1, "%s", ""));
    EXPECT_EQ('\0', buffer[0]);
}
