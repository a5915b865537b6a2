/*
 * Pins down how a service record is built from an announcement, which reaches it as an endpoint, a
 * list of "key__value" Types and a blank-separated URL string. Table-driven cases feed those three
 * inputs to the constructor and read the derived names, status, service type, group and channel
 * number back through getters. Matching against local networks is a separate step after
 * construction, so the tests that need it go through FromMessage. The later tests take finished
 * records and compare, update, clone, clear and look them up. Tests that expect a warning create
 * the log capture before the record, because the group is parsed while the record is being
 * constructed.
 */
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include <QStringList>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxconfig/libvyxconfig/LocalIpMatcher.h"
#include "vyxwsdd/vyxwsdd/QNameList.h"
#include "vyxwsdd/vyxwsdd/WebServiceInfo.h"
#include "vyxwsdd/vyxwsdd/tests/RecordTestSupport.h"

using VyxCore::ChannelStateGroupInfo;
using VyxWsdd::WebServiceInfo;
using Types = std::list<std::string>;

namespace
{
// The own index a group reports when no member piece equals the record's URL, and also the index
// reported when there is no group at all.
const std::uint32_t NotAMember = ChannelStateGroupInfo::NotAMember;
// Only the start of the message, used to find the log record; the full text with type and member
// count is compared per case.
const char* const GroupWarning = "Failed to set group info";

// A matcher that knows only 192.0.2.1/24 and 10.1.0.1/16.
const VyxConfig::LocalIpMatcher& TestMatcher()
{
    using zanderlin::network::IP;
    // Built once on first use by the lambda, since the interface list has to be loaded before the
    // matcher is of use. The tests share this one object through a const reference, so a case must
    // not count on a different network.
    static VyxConfig::LocalIpMatcher matcher = []
    {
        VyxConfig::LocalIpMatcher m;
        m.RefreshLocalIpCache(
            {zanderlin::network::NetworkInterface("vt0", IP("192.0.2.1"), IP("255.255.255.0"), IP(),
                                                  zanderlin::network::MacAddress(), 0),
             zanderlin::network::NetworkInterface("vt1", IP("10.1.0.1"), IP("255.255.0.0"), IP(),
                                                  zanderlin::network::MacAddress(), 0)});
        return m;
    }();
    return matcher;
}

// Built as the repository builds a record from a message.
WebServiceInfo FromMessage(const char* endpoint, const Types& types, const char* xAddrs)
{
    // The constructor splits the URLs but leaves the matching ones empty; they are filled in by
    // the second call. A test that skips this helper therefore sees no matching URLs.
    WebServiceInfo info(endpoint, types, xAddrs);
    info.DetermineMatchingUrls(&TestMatcher());
    return info;
}
} // namespace

// A run of blanks inside the text counts as one separator, but a blank at either end still yields
// an empty name there: " a" gives "" and "a". An empty text gives one empty name, not an empty
// list, and callers that count the pieces see that 1.
TEST(QNameList, SplitsAtRunsOfBlanksAndJoinsWithOne)
{
    struct Case
    {
        const char* text;
        Types expected;
    } cases[] = {
        {"a__1 b__2", {"a__1", "b__2"}},
        {"a__1  b__2", {"a__1", "b__2"}},
        {" a", {"", "a"}},
        {"a ", {"a", ""}},
        {"", {""}},
        {"one", {"one"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, VyxWsdd::SplitQNames(c.text)) << '"' << c.text << '"';
    }
    // Null differs from an empty text: it yields no names at all.
    EXPECT_TRUE(VyxWsdd::SplitQNames(nullptr).empty());
    Types kept = {"x"};
    // The overload with an output list leaves that list untouched on null, so "x" survives. Given
    // a text, it replaces the content instead of appending, so "x" is gone after "y z".
    VyxWsdd::SplitQNames(nullptr, kept);
    EXPECT_EQ(Types({"x"}), kept);
    VyxWsdd::SplitQNames("y z", kept);
    EXPECT_EQ(Types({"y", "z"}), kept);

    EXPECT_EQ("service_name__MOS", VyxWsdd::JoinQNames({"service_name__MOS"}));
    // Joining does not drop empty names, so three entries with an empty middle one give two
    // blanks. Splitting that text again gives only "a" and "b", which means the two functions are
    // not exact inverses.
    EXPECT_EQ("a  b", VyxWsdd::JoinQNames({"a", "", "b"}));
    EXPECT_EQ("", VyxWsdd::JoinQNames({}));
}

// Covers the fallbacks for the two names. The display name is the description name if there is
// one, otherwise the host part of the URL, and "<unknown>" without any URL. The host name is the
// host_name entry if there is one, otherwise the whole first URL with scheme and port, and empty
// without any URL.
TEST(WebServiceInfo, BuildsNamesUrlsAndTypeFromAMessage)
{
    struct Case
    {
        const char* what;
        const char* endpoint;
        Types types;
        const char* xAddrs;
        // The pieces of xAddrs in their order, including the empty one that a trailing blank
        // produces.
        QStringList urls;
        // The part of urls whose host lies in one of the matcher's two networks, with the URL text
        // unchanged.
        QStringList matching;
        // A null QString here stands for a URL that could not be split into host and port, which
        // is a different result from "<unknown>".
        QString displayName;
        QString hostName;
        WebServiceInfo::ServiceType type;
        WebServiceInfo::eStatus status;
    } cases[] = {
        {"one URL, no names",
         "urn:uuid:1",
         {"service_name__MAINTENANCE", "status_name__active"},
         "http://192.0.2.5:8011",
         {"http://192.0.2.5:8011"},
         {"http://192.0.2.5:8011"},
         "192.0.2.5",
         "http://192.0.2.5:8011",
         WebServiceInfo::MAINTENANCE,
         WebServiceInfo::eStatusActive},
        {"names from the Types, two blanks between URLs",
         "urn:uuid:2",
         {"service_name__MOS", "description_name__Caf\xC3\xA9", "host_name__srv-\xC3\xA9"},
         "http://198.51.100.7:8012  http://10.1.44.2:8012",
         {"http://198.51.100.7:8012", "http://10.1.44.2:8012"},
         {"http://10.1.44.2:8012"},
         QString::fromUtf8("Caf\xC3\xA9"),
         QString::fromUtf8("srv-\xC3\xA9"),
         WebServiceInfo::MOS,
         WebServiceInfo::eStatusNone},
        {"trailing blank gives an empty last URL",
         "e",
         {"service_name__FIMS_capture", "status_name__blocked"},
         "http://192.0.2.9:1 ",
         {"http://192.0.2.9:1", ""},
         {"http://192.0.2.9:1"},
         "192.0.2.9",
         "http://192.0.2.9:1",
         WebServiceInfo::FIMS_CAPTURE,
         WebServiceInfo::eStatusBlocked},
        {"no XAddrs, no names",
         nullptr,
         {"service_name__mos"},
         nullptr,
         {},
         {},
         "<unknown>",
         "",
         WebServiceInfo::OTHER,
         WebServiceInfo::eStatusNone},
        {"no XAddrs, a host name",
         "e",
         {"host_name__box"},
         nullptr,
         {},
         {},
         "<unknown>",
         "box",
         WebServiceInfo::OTHER,
         WebServiceInfo::eStatusNone},
        {"URL without a port",
         "e",
         {"service_name__OSTREL"},
         "http://192.0.2.5/svc",
         {"http://192.0.2.5/svc"},
         {}, // the matcher reads the host up to the first ":"
         QString(),
         "http://192.0.2.5/svc",
         WebServiceInfo::OSTREL,
         WebServiceInfo::eStatusNone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const WebServiceInfo info = FromMessage(c.endpoint, c.types, c.xAddrs);
        // A null endpoint is stored as an empty string, so the getter can be compared without a
        // null case of its own.
        EXPECT_EQ(c.endpoint == nullptr ? "" : c.endpoint, info.GetEndpoint());
        EXPECT_EQ(c.types, info.GetTypesList());
        EXPECT_EQ(c.urls, info.GetUrls());
        EXPECT_EQ(c.matching, info.GetMatchingUrls());
        EXPECT_EQ(c.displayName, info.GetDisplayName());
        // QString treats null and empty as equal in a comparison, so the line above cannot tell
        // them apart. This check separates the name that was never set from one set to an empty
        // text.
        EXPECT_EQ(c.displayName.isNull(), info.GetDisplayName().isNull());
        EXPECT_EQ(c.hostName, info.GetHostName());
        EXPECT_EQ(c.type, info.GetServiceType());
        EXPECT_EQ(c.status, info.GetStatus());
        EXPECT_EQ(ChannelStateGroupInfo::GroupNone, info.GetGroupInformation().GetType());
        EXPECT_FALSE(info.IsStatic());
        // The service type list stays empty even though most cases announce a service_name; it is
        // filled through AddServiceTypeToList, not from the Types.
        EXPECT_TRUE(info.GetServiceTypeList().isEmpty());
    }

    // The first URL has a path and the second has none; both lose scheme, port and path. GetIp
    // gives the host of the first URL, and GetIps gives one host per URL in URL order.
    const WebServiceInfo info = FromMessage("e", {}, "http://192.0.2.5:8011/a http://10.1.0.9:1");
    EXPECT_EQ("192.0.2.5", info.GetIp());
    EXPECT_EQ(QStringList({"192.0.2.5", "10.1.0.9"}), info.GetIps());
    EXPECT_TRUE(WebServiceInfo().GetIp().isEmpty());
}

// A group needs a known lower-case type, at least two members and a master index that is a number
// and lies within the member list. If the type is known but another condition fails, the record
// has no group and one warning is logged; an unknown type is passed over in silence. The member
// text is split at "_", and each piece may carry a colour after ";".
TEST(WebServiceInfo, ParsesTheGroupFromTheTypes)
{
    // Passed as the URL of every case, so a member piece with exactly this text sets the own
    // index.
    const char* own = "http://10.0.0.1:8011";
    struct Case
    {
        const char* what;
        Types types;
        ChannelStateGroupInfo::eGroupType type;
        // Without a group_master entry the index is 0. The text "+1" reads as 1, while "-1" reads
        // as 4294967295, which lies far beyond two members and so makes the group fail.
        std::uint32_t master;
        // Position of the own URL among the pieces. With the own URL at positions 0 and 2, the
        // later one wins and the index is 2.
        std::uint32_t ownIndex;
        // Member URLs as written, without the colour part; a piece without a scheme gets none
        // added.
        QStringList memberTexts;
        const char* warning; // expected log message, null for none
    } cases[] = {
        {"AB pair, this channel first",
         {"group_type__ab", "group_name__Studio", "group_master__1",
          "group_members__http://10.0.0.1:8011;FF0000_http://10.0.0.2:8012"},
         ChannelStateGroupInfo::GroupAb,
         1,
         0,
         {"http://10.0.0.1:8011", "http://10.0.0.2:8012"},
         nullptr},
        {"own index is the last matching piece, scheme-less members kept",
         {"group_type__clone",
          "group_members__http://10.0.0.1:8011_10.0.0.2:8012;00FF00_http://10.0.0.1:8011"},
         ChannelStateGroupInfo::GroupClone,
         0,
         2,
         {"http://10.0.0.1:8011", "10.0.0.2:8012", "http://10.0.0.1:8011"},
         nullptr},
        {"not among the members",
         {"group_type__ostrel", "group_master__+1", "group_members__a:1_b:2"},
         ChannelStateGroupInfo::GroupOstrel,
         1,
         NotAMember,
         {"a:1", "b:2"},
         nullptr},
        {"one member",
         {"group_type__ab", "group_members__http://10.0.0.1:8011"},
         ChannelStateGroupInfo::GroupNone,
         0,
         NotAMember,
         {},
         "Failed to set group info: Type = ab, members count = 1"},
        {"type in capitals is no group",
         {"group_type__AB", "group_members__a:1_b:2"},
         ChannelStateGroupInfo::GroupNone,
         0,
         NotAMember,
         {},
         nullptr},
        {"master is no number",
         {"group_type__ab", "group_master__x", "group_members__a:1_b:2"},
         ChannelStateGroupInfo::GroupNone,
         0,
         NotAMember,
         {},
         "Failed to set group info: Type = ab, members count = 2"},
        {"master -1 reads as all bits set",
         {"group_type__clone", "group_master__-1", "group_members__a:1_b:2"},
         ChannelStateGroupInfo::GroupNone,
         0,
         NotAMember,
         {},
         "Failed to set group info: Type = clone, members count = 2"},
        {"master beyond 32 bits",
         {"group_type__ab", "group_master__4294967296", "group_members__a:1_b:2"},
         ChannelStateGroupInfo::GroupNone,
         0,
         NotAMember,
         {},
         "Failed to set group info: Type = ab, members count = 2"},
        {"empty member list is one empty member",
         {"group_type__ab"},
         ChannelStateGroupInfo::GroupNone,
         0,
         NotAMember,
         {},
         "Failed to set group info: Type = ab, members count = 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Must exist before the record is constructed, or the warning would be missed. A fresh
        // capture per case also keeps the warning of one case out of the count of the next.
        VyxTest::LogCapture capture;
        const WebServiceInfo info("e", c.types, own);
        const ChannelStateGroupInfo group = info.GetGroupInformation();
        EXPECT_EQ(c.type, group.GetType());
        EXPECT_EQ(c.master, group.GetMasterIndex());
        EXPECT_EQ(c.ownIndex, group.GetOwnIndex());
        // Collects the member texts in order so that one comparison covers both their number and
        // their sequence.
        QStringList texts;
        for (const ChannelStateGroupInfo::GroupMember& member : group.GetMembers())
        {
            texts.append(member.GetUrlText());
        }
        EXPECT_EQ(c.memberTexts, texts);
        if (c.warning != nullptr)
        {
            // A refused group leaves nothing half set: type, members, indices and name are all at
            // their defaults.
            EXPECT_TRUE(group.GetName().isNull());
            const auto records = capture.Find(2, "WebServiceInfo", GroupWarning);
            // An ASSERT, not an EXPECT, because the lines below index records[0] and the test has
            // to stop if the list is empty.
            ASSERT_EQ(1u, records.size()) << capture.Dump();
            EXPECT_EQ(c.warning, records[0].message);
            EXPECT_EQ(0, records[0].subLevel);
            EXPECT_EQ("ParseGroupInformation", records[0].function);
        }
        else
        {
            // Looks at everything captured, not just the group warning, so an accepted or unknown
            // group must not log at all.
            EXPECT_TRUE(capture.Records().empty()) << capture.Dump();
        }
        // The record itself is always built.
        EXPECT_EQ(QStringList({own}), info.GetUrls());
    }

    // The colour FF0000 is read as red 255. The text 00Fz is no hex number, so that member is kept
    // with the default colour and the group stays valid.
    const WebServiceInfo info(
        "e", {"group_type__ab", "group_name__Studio", "group_members__10.0.0.1:8011;FF0000_x:1;00Fz"}, own);
    const ChannelStateGroupInfo group = info.GetGroupInformation();
    // Stops the test before the two index accesses below if the group was refused.
    ASSERT_EQ(2, group.GetMembers().size());
    EXPECT_EQ("Studio", group.GetName());
    EXPECT_EQ(255, group.GetMembers()[0].GetColor().mRed);
    EXPECT_TRUE(VyxCore::Color() == group.GetMembers()[1].GetColor());
    // With a group, the broadcast channel URLs are the member texts, not the record's own URL with
    // its scheme.
    EXPECT_EQ(QStringList({"10.0.0.1:8011", "x:1"}), info.GetBroadcastChannelUrls());
}

// The description number wins when the whole text is a number; otherwise the port of the URL
// decides. Port 8011 gives channel 1 and 8026 gives 16, while 8010 and 8027 fall outside and give
// 0. A path after the port, as in "8011/x", also gives 0.
TEST(WebServiceInfo, ChannelNumberComesFromTheDescriptionOrThePort)
{
    struct Case
    {
        const char* number; // description_number, null for none
        const char* xAddrs;
        // The number text goes through 32 bits: 4294967295 comes out as -1, but 4294967296 no
        // longer fits, so that case falls back to port 8026 and gives 16.
        int expected;
    } cases[] = {
        {"12", "http://192.0.2.5:8011", 12},   {"12a", "http://192.0.2.5:8013", 3},
        {"-3", "http://192.0.2.5:8011", -3},   {"+7", nullptr, 7},
        {"4294967295", nullptr, -1},           {"4294967296", "http://192.0.2.5:8026", 16},
        {"", "http://192.0.2.5:8011", 1},      {nullptr, "http://192.0.2.5:8027", 0},
        {nullptr, "http://192.0.2.5:8010", 0}, {nullptr, "http://192.0.2.5:8011/x", 0},
        {nullptr, "192.0.2.5:8012", 2},        {nullptr, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        Types types;
        // Null adds no entry, whereas an empty string adds "description_number__" with an empty
        // value. Both end up at the port, but by different routes.
        if (c.number != nullptr)
        {
            types.push_back(std::string("description_number__") + c.number);
        }
        EXPECT_EQ(c.expected, WebServiceInfo("e", types, c.xAddrs).GetChannelNumber())
            << (c.number ? c.number : "(none)") << " " << (c.xAddrs ? c.xAddrs : "(none)");
    }
}

// The two directions use different texts: names are read in the form of the Types, such as
// "FIMS_capture", and written in the form for display, such as "FIMS capture". A display text must
// therefore not be fed back into ServiceTypeFromString.
TEST(WebServiceInfo, ServiceTypeTextsMapBothWays)
{
    struct Case
    {
        WebServiceInfo::ServiceType type;
        const char* name;
        const char* display;
        // True for the types that IsChannelService accepts. The types CHANNEL and MACHINE
        // themselves count as neither a channel service nor a machine service.
        bool channel;
        bool machine;
    } cases[] = {
        {WebServiceInfo::MOS, "MOS", "MOS", true, false},
        {WebServiceInfo::FIMS_CAPTURE, "FIMS_capture", "FIMS capture", true, false},
        {WebServiceInfo::FIMS_TRANSFER, "FIMS_transfer", "FIMS transfer", true, false},
        {WebServiceInfo::FIMS_TRANSFORM, "FIMS_transform", "FIMS transform", true, false},
        {WebServiceInfo::DORNIK, "DORNIK", "Dornik", false, true},
        {WebServiceInfo::OSTREL, "OSTREL", "Ostrel", true, false},
        {WebServiceInfo::MORVANTO, "MORVANTO", "Morvanto", false, false},
        {WebServiceInfo::MAINTENANCE, "MAINTENANCE", "Maintenance", false, true},
        {WebServiceInfo::CHANNEL, "CHANNEL", "Channel", false, false},
        {WebServiceInfo::MACHINE, "MACHINE", "Machine", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type, WebServiceInfo::ServiceTypeFromString(c.name));
        EXPECT_EQ(c.display, WebServiceInfo::ConvertServiceTypeToQString(c.type));
        // Repeats the lookup through a whole record, so the service_name entry and the static
        // function are shown to agree.
        const WebServiceInfo info("e", {std::string("service_name__") + c.name}, "http://a:1");
        EXPECT_EQ(c.type, info.GetServiceType());
        EXPECT_EQ(c.channel, info.IsChannelService());
        EXPECT_EQ(c.machine, info.IsMachineService());
    }
    // The lookup is exact: other capitals, a display text or a trailing blank give OTHER, and so
    // does an empty text.
    for (const char* other : {"", "mos", "Maintenance", "FIMS capture", "MOS "})
    {
        EXPECT_EQ(WebServiceInfo::OTHER, WebServiceInfo::ServiceTypeFromString(other)) << other;
    }
    // Defined for values outside the table only with a fixed underlying type.
    EXPECT_TRUE(VyxTest::HasFixedUnderlyingType<WebServiceInfo::ServiceType>::value);
    // 8 is the number of OTHER, which has no display text, and 11 and -1 lie just outside the
    // named values. Each gives a null string, so a caller must be ready for a type without a text.
    for (int value : {8, 11, -1})
    {
        EXPECT_TRUE(
            WebServiceInfo::ConvertServiceTypeToQString(static_cast<WebServiceInfo::ServiceType>(value))
                .isNull())
            << value;
    }

    // The active type is read from status_blockedby, but only some types count there: MAINTENANCE
    // is a known service name and still gives OTHER.
    struct Active
    {
        const char* blockedBy;
        WebServiceInfo::ServiceType expected;
    } actives[] = {{"OSTREL", WebServiceInfo::OSTREL},
                   {"FIMS_capture", WebServiceInfo::FIMS_CAPTURE},
                   {"FIMS_transfer", WebServiceInfo::FIMS_TRANSFER},
                   {"FIMS_transform", WebServiceInfo::FIMS_TRANSFORM},
                   {"MOS", WebServiceInfo::MOS},
                   {"MAINTENANCE", WebServiceInfo::OTHER},
                   {"mos", WebServiceInfo::OTHER},
                   {nullptr, WebServiceInfo::OTHER}};
    for (const Active& a : actives)
    {
        Types types;
        if (a.blockedBy != nullptr)
        {
            types.push_back(std::string("status_blockedby__") + a.blockedBy);
        }
        EXPECT_EQ(a.expected, WebServiceInfo("e", types, nullptr).GetActiveType())
            << (a.blockedBy ? a.blockedBy : "");
    }
}

// Three comparisons of growing strictness. IsSameServer compares the endpoints if both are set and
// otherwise the first URLs; Equals also wants the same service type; IsIdentical also wants the
// same Types and URLs in the same order.
TEST(WebServiceInfo, IdentityAndChangeFollowEndpointFirstUrlTypesAndUrls)
{
    const Types mos = {"service_name__MOS", "description_name__A"};
    struct Case
    {
        const char* what;
        WebServiceInfo a;
        WebServiceInfo b;
        // In each row a true value further right goes with true values to its left, so an
        // identical pair is also equal and on the same server.
        bool sameServer;
        bool equal;
        bool identical;
    } cases[] = {
        {"copies", WebServiceInfo("A", mos, "http://h:1 http://g:2"),
         WebServiceInfo("A", mos, "http://h:1 http://g:2"), true, true, true},
        {"endpoints differ, same URL", WebServiceInfo("A", mos, "http://h:1"),
         WebServiceInfo("B", mos, "http://h:1"), false, false, false},
        {"same endpoint, other URLs", WebServiceInfo("A", mos, "http://h:1"),
         WebServiceInfo("A", mos, "http://x:9"), true, true, false},
        {"URLs reordered", WebServiceInfo("A", mos, "http://h:1 http://g:2"),
         WebServiceInfo("A", mos, "http://g:2 http://h:1"), true, true, false},
        {"one endpoint empty: first URLs equal", WebServiceInfo("", mos, "http://h:1"),
         WebServiceInfo("B", mos, "http://h:1"), true, true, true},
        {"one endpoint empty: first URLs differ", WebServiceInfo("A", mos, "http://h:1 http://g:2"),
         WebServiceInfo(nullptr, mos, "http://g:2 http://h:1"), false, false, false},
        {"no endpoints, no URLs", WebServiceInfo(nullptr, mos, nullptr), WebServiceInfo("", mos, nullptr),
         true, true, true},
        {"Types differ in content", WebServiceInfo("A", mos, "http://h:1"),
         WebServiceInfo("A", {"service_name__MOS", "description_name__B"}, "http://h:1"), true, true, false},
        {"Types differ in order", WebServiceInfo("A", mos, "http://h:1"),
         WebServiceInfo("A", {"description_name__A", "service_name__MOS"}, "http://h:1"), true, true, false},
        {"service types differ", WebServiceInfo("A", mos, "http://h:1"),
         WebServiceInfo("A", {"service_name__OSTREL", "description_name__A"}, "http://h:1"), true, false,
         false},
        {"names and group are not compared", WebServiceInfo("A", mos, "http://h:1"),
         [&]
         {
             // Starts as an exact copy of the first record and then changes the display name, host
             // name and static flag, none of which may influence a comparison.
             WebServiceInfo other("A", mos, "http://h:1");
             other.SetDisplayName("renamed");
             other.SetHostName("elsewhere");
             other.SetStatic(true);
             return other;
         }(),
         true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each comparison runs in both directions, since the fallback to the first URL must not
        // depend on which of the two records lacks an endpoint.
        EXPECT_EQ(c.sameServer, c.a.IsSameServer(c.b));
        EXPECT_EQ(c.sameServer, c.b.IsSameServer(c.a));
        EXPECT_EQ(c.equal, c.a.Equals(c.b));
        EXPECT_EQ(c.equal, c.b.Equals(c.a));
        EXPECT_EQ(c.identical, c.a.IsIdentical(c.b));
        EXPECT_EQ(c.identical, c.b.IsIdentical(c.a));
    }
}

// Both ways of copying are held to the same list of checks, so a field added to the record should
// be given a value in source and a check in the loop.
TEST(WebServiceInfo, UpdateAndCloneTakeOverEveryField)
{
    WebServiceInfo source =
        FromMessage("urn:new",
                    {"service_name__OSTREL", "status_name__restricted", "host_name__h", "group_type__ab",
                     "group_members__http://192.0.2.5:8011_http://192.0.2.6:8011"},
                    "http://192.0.2.5:8011");
    // The service type list and the static flag do not come from the message, so they are set
    // here; at their defaults, a copy that forgot them would still pass.
    source.AddServiceTypeToList(WebServiceInfo::OSTREL);
    source.SetStatic(true);

    // Starts with other values for endpoint, service type and URL, so anything Update left behind
    // would show up below.
    WebServiceInfo target = FromMessage("urn:old", {"service_name__MOS"}, "http://10.1.0.2:8012");
    target.Update(source);
    const boost::shared_ptr<VyxWsdd::IWebServiceSpecification> clone = source.Clone();
    // Clone returns a pointer to the interface, and the cast gets back to the concrete getters.
    // The raw pointers stay valid because target and clone live until the end of the test.
    const std::vector<const WebServiceInfo*> copies = {&target,
                                                       dynamic_cast<const WebServiceInfo*>(clone.get())};
    // The loop dereferences both pointers, so a clone of another type has to end the test here.
    ASSERT_NE(nullptr, copies[1]);
    for (const WebServiceInfo* copy : copies)
    {
        EXPECT_TRUE(copy->IsIdentical(source));
        EXPECT_EQ(source.GetDisplayName(), copy->GetDisplayName());
        EXPECT_EQ("h", copy->GetHostName());
        EXPECT_EQ(source.GetMatchingUrls(), copy->GetMatchingUrls());
        EXPECT_EQ("urn:new", copy->GetEndpoint());
        EXPECT_EQ(WebServiceInfo::OSTREL, copy->GetServiceType());
        EXPECT_EQ(WebServiceInfo::eStatusRestricted, copy->GetStatus());
        EXPECT_EQ(ChannelStateGroupInfo::GroupAb, copy->GetGroupInformation().GetType());
        // The own URL is the first group member, hence index 0 and not the value for a record
        // outside its group.
        EXPECT_EQ(0u, copy->GetGroupInformation().GetOwnIndex());
        EXPECT_EQ(QList<WebServiceInfo::ServiceType>({WebServiceInfo::OSTREL}), copy->GetServiceTypeList());
        EXPECT_TRUE(copy->IsStatic());
    }
    // The clone is a copy of its own.
    source.SetDisplayName("changed");
    // The source was renamed after the clone was taken, so a clone sharing its data would show the
    // new name.
    EXPECT_NE("changed", copies[1]->GetDisplayName());
}

// An entry is a host and a port separated by ":", with blanks around either part ignored and a
// leading scheme allowed. The port may be "*", the host may not, and both parts are compared
// whole.
TEST(WebServiceInfo, WhiteAndBlackListEntriesMatchHostAndPortExactly)
{
    // Three shapes of URL in one record: with scheme and path, without a scheme, and without a
    // port.
    const WebServiceInfo info("e", {}, "http://192.0.2.5:8011/svc 198.51.100.7:8012 http://box.example");
    struct Case
    {
        const char* entry;
        bool expected;
    } cases[] = {
        {"192.0.2.5:*", true},
        {"192.0.2.5:8011", true},
        {" 192.0.2.5 : 8011 ", true},
        {"http://192.0.2.5:8011", true},
        {"192.0.2.5:80", false}, // no longer a prefix of 8011
        {"192.0.2.50:*", false}, // nor a longer host
        {"92.0.2.5:*", false},   // nor a shorter one
        {"192.0.2.5", false},    // one piece
        {"a:192.0.2.5:8011:x", false},
        {"198.51.100.7:8012", true}, // a scheme-less URL
        {"198.51.100.7:*", true},
        {"box.example:*", true}, // no port at all: only "*" takes it
        {"box.example:80", false},
        {":8011", false},
        {"*:8011", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, info.HasXAddress(c.entry)) << c.entry;
    }
    // Even a "*" port needs a URL to match, so a record without URLs matches nothing.
    EXPECT_FALSE(WebServiceInfo().HasXAddress("192.0.2.5:*"));
}

TEST(WebServiceInfo, StaticEntriesClearAndHelpers)
{
    // A static entry is made from one URL text and an explicit service type. It has no Types, so
    // the type comes from the argument and not from a service_name entry.
    WebServiceInfo info("192.0.2.7:8012", true, WebServiceInfo::MAINTENANCE);
    EXPECT_EQ(QStringList({"192.0.2.7:8012"}), info.GetUrls());
    EXPECT_EQ("192.0.2.7", info.GetDisplayName());
    // Here the host name is the bare host, unlike a record from a message, which falls back to the
    // whole URL.
    EXPECT_EQ("192.0.2.7", info.GetHostName());
    EXPECT_EQ(WebServiceInfo::eStatusNone, info.GetStatus());
    EXPECT_TRUE(info.GetTypesList().empty());
    EXPECT_TRUE(info.GetEndpoint().empty());
    EXPECT_TRUE(info.GetMatchingUrls().isEmpty());
    EXPECT_TRUE(info.IsStatic());
    EXPECT_EQ(WebServiceInfo::MAINTENANCE, info.GetServiceType());
    EXPECT_EQ(QStringList({"192.0.2.7:8012"}), info.GetBroadcastChannelUrls());
    EXPECT_EQ(2, info.GetChannelNumber());

    // A URL that does not split into host and port leaves the names alone.
    info.SetDisplayNameFromUrl("http://a:1:2");
    EXPECT_EQ("192.0.2.7", info.GetDisplayName());
    // One piece too few, where the URL above had one too many; in both cases the earlier name must
    // survive.
    info.SetDisplayNameFromUrl("http://a");
    EXPECT_EQ("192.0.2.7", info.GetDisplayName());

    const WebServiceInfo empty;
    EXPECT_EQ(WebServiceInfo::OTHER, empty.GetServiceType());
    // A default-constructed record is free, whereas one built from Types without a status entry
    // has status none.
    EXPECT_EQ(WebServiceInfo::eStatusFree, empty.GetStatus());
    EXPECT_TRUE(empty.GetUrl().isNull());
    // Without a group the list holds the record's own URL, so it has one entry even if that URL is
    // empty. Callers cannot use an empty list as the sign of a missing URL.
    ASSERT_EQ(1, empty.GetBroadcastChannelUrls().size());
    EXPECT_TRUE(empty.GetBroadcastChannelUrls().first().isEmpty());

    WebServiceInfo record = FromMessage("e",
                                        {"service_name__MOS", "x__1", "status_name__free", "x__1",
                                         "group_type__ab", "group_members__a:1_b:2"},
                                        "http://192.0.2.5:8011");
    // The list keeps the order of first insertion and ignores a type it already holds, so three
    // calls leave two entries.
    record.AddServiceTypeToList(WebServiceInfo::MOS);
    record.AddServiceTypeToList(WebServiceInfo::OSTREL);
    record.AddServiceTypeToList(WebServiceInfo::MOS);
    EXPECT_EQ(QList<WebServiceInfo::ServiceType>({WebServiceInfo::MOS, WebServiceInfo::OSTREL}),
              record.GetServiceTypeList());
    // Removes every equal entry, here both copies of "x__1", and keeps the order of the others.
    record.RemoveType("x__1");
    EXPECT_EQ(Types({"service_name__MOS", "status_name__free", "group_type__ab", "group_members__a:1_b:2"}),
              record.GetTypesList());
    record.SetStatic(true);

    record.Clear();
    EXPECT_TRUE(record.GetDisplayName().isNull());
    EXPECT_TRUE(record.GetHostName().isNull());
    EXPECT_TRUE(record.GetUrls().isEmpty());
    EXPECT_TRUE(record.GetTypesList().empty());
    EXPECT_TRUE(record.GetEndpoint().empty());
    EXPECT_EQ(WebServiceInfo::OTHER, record.GetServiceType());
    EXPECT_EQ(ChannelStateGroupInfo::GroupNone, record.GetGroupInformation().GetType());
    // After Clear the status is none, not free, so a cleared record differs from a
    // default-constructed one.
    EXPECT_EQ(WebServiceInfo::eStatusNone, record.GetStatus());
    // Clear keeps what the repository and the program added.
    EXPECT_EQ(QStringList({"http://192.0.2.5:8011"}), record.GetMatchingUrls());
    EXPECT_EQ(2, record.GetServiceTypeList().size());
    EXPECT_TRUE(record.IsStatic());

    record.RemoveServiceTypeFromList(WebServiceInfo::MOS);
    EXPECT_EQ(QList<WebServiceInfo::ServiceType>({WebServiceInfo::OSTREL}), record.GetServiceTypeList());

    // The matcher appends; a null matcher does nothing.
    WebServiceInfo twice("e", {}, "http://192.0.2.5:8011");
    // A null matcher is accepted and adds nothing, so the record can be used where no network
    // information exists.
    twice.DetermineMatchingUrls(nullptr);
    EXPECT_TRUE(twice.GetMatchingUrls().isEmpty());
    twice.DetermineMatchingUrls(&TestMatcher());
    // The second run adds the same URL again, because earlier matches are neither cleared nor
    // compared. Code that matches a record repeatedly collects duplicates.
    twice.DetermineMatchingUrls(&TestMatcher());
    EXPECT_EQ(QStringList({"http://192.0.2.5:8011", "http://192.0.2.5:8011"}), twice.GetMatchingUrls());
}
