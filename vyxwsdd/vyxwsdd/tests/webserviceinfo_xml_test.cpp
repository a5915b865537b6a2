/*
 * Checks the XML form of a service record, in which it travels as drag data. Most tests write a
 * record into an element with ToXml, read it into another with FromXml and compare the two, both
 * directly and after a trip through text. Others read handwritten XML to fix the defaults for
 * missing, malformed or out-of-range values. Reading replaces what the XML describes but keeps the
 * matching URLs, the gathered service types and the static flag, so tests that check an exact
 * match list start from a new record or expect the old entries.
 */
#include <list>
#include <string>
#include <vector>

#include <QDomDocument>
#include <QStringList>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxconfig/libvyxconfig/LocalIpMatcher.h"
#include "vyxwsdd/vyxwsdd/WebServiceInfo.h"
#include "vyxwsdd/vyxwsdd/tests/RecordTestSupport.h"

using VyxCore::ChannelStateGroupInfo;
using VyxTest::ExpectSameRecord;
using VyxWsdd::WebServiceInfo;
using Types = std::list<std::string>;

namespace
{
// Knows only the 192.0.2.x network, so exactly one of the two URLs of FullRecord is local and a
// read with this matcher must find that one.
VyxConfig::LocalIpMatcher Matcher192()
{
    using zanderlin::network::IP;
    VyxConfig::LocalIpMatcher matcher;
    matcher.RefreshLocalIpCache({zanderlin::network::NetworkInterface(
        "vt0", IP("192.0.2.1"), IP("255.255.255.0"), IP(), zanderlin::network::MacAddress(), 0)});
    return matcher;
}

// A record with every value, two URLs (one local) and a group with a scheme-less member.
WebServiceInfo FullRecord()
{
    // The own URL is group member 0 while the master is member 1, so swapped indices would be
    // noticed. Display name and host name come from their entries here, not from the URL.
    return WebServiceInfo("urn:uuid:0a1b",
                          {"service_name__OSTREL", "service_version__1.2", "description_number__3",
                           "description_name__Ingest", "hardware_manufacturer__VYX", "hardware_name__Box",
                           "hardware_revision__C", "software_manufacturer__VYX", "software_name__ostreld",
                           "software_version__5.1", "status_name__active", "status_blockedby__MOS",
                           "host_name__box1", "group_type__clone", "group_name__Pair", "group_master__1",
                           "group_members__http://192.0.2.5:8013;FF0000_10.0.0.9:8013;0000FF"},
                          "http://192.0.2.5:8013 http://198.51.100.7:8013");
}

// ToXml fills an element that already exists and does not choose its tag; the caller supplies the
// document and keeps it for further reading.
QDomElement WriteRecord(QDomDocument& document, const WebServiceInfo& info)
{
    QDomElement element = document.createElement("webserviceinfo");
    document.appendChild(element);
    info.ToXml(element);
    return element;
}

// Lists direct children only, in document order, so nested elements such as the single URLs do not
// appear.
QStringList ChildTags(const QDomElement& element)
{
    QStringList tags;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    {
        tags.append(child.tagName());
    }
    return tags;
}

QStringList Attributes(const QDomElement& container, const char* attribute)
{
    QStringList values;
    for (QDomElement child = container.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
    {
        // The default text makes an absent attribute look different from an empty one, which would
        // otherwise both read as "".
        values.append(child.attribute(attribute, "(missing)"));
    }
    return values;
}
} // namespace

// The order of the elements is part of the expectation, so a new element or a moved one has to be
// entered here as well.
TEST(WebServiceInfoXml, WritesTheValuesAsChildElementsInOrder)
{
    const WebServiceInfo info = FullRecord();
    QDomDocument document;
    const QDomElement element = WriteRecord(document, info);

    EXPECT_EQ(QStringList({"status", "statusblockedby", "servicename", "serviceversion", "descriptionnumber",
                           "descriptionname", "hardwaremanufacturer", "hardwarename", "hardwarerevision",
                           "softwaremanufacturer", "softwarename", "softwareversion", "displayname",
                           "hostname", "xaddresses", "types", "endpoint", "servicetype", "groupinformation"}),
              ChildTags(element));
    // Enum values are written as numbers: 1 is the active status and 5 is OSTREL. Reordering
    // either enum would change the meaning of data already written.
    const struct
    {
        const char* tag;
        const char* text;
    } texts[] = {{"status", "1"},
                 {"statusblockedby", "MOS"},
                 {"servicename", "OSTREL"},
                 {"serviceversion", "1.2"},
                 {"descriptionnumber", "3"},
                 {"descriptionname", "Ingest"},
                 {"hardwaremanufacturer", "VYX"},
                 {"hardwarename", "Box"},
                 {"hardwarerevision", "C"},
                 {"softwaremanufacturer", "VYX"},
                 {"softwarename", "ostreld"},
                 {"softwareversion", "5.1"},
                 {"displayname", "Ingest"},
                 {"hostname", "box1"},
                 {"endpoint", "urn:uuid:0a1b"},
                 {"servicetype", "5"}};
    for (const auto& t : texts)
    {
        EXPECT_EQ(t.text, element.firstChildElement(t.tag).text()) << t.tag;
    }
    const QDomElement xaddresses = element.firstChildElement("xaddresses");
    EXPECT_EQ(QStringList({"xaddress", "xaddress"}), ChildTags(xaddresses));
    EXPECT_EQ(info.GetUrls(), Attributes(xaddresses, "url"));
    const QDomElement types = element.firstChildElement("types");
    // The entries are converted to QString only so that they can be compared with attribute
    // values; their order in the XML must be that of the record.
    QStringList entries;
    for (const std::string& entry : info.GetTypesList())
    {
        entries.append(QString::fromStdString(entry));
    }
    EXPECT_EQ(entries, Attributes(types, "typeattribute"));

    const QDomElement group = element.firstChildElement("groupinformation");
    // 2 is the clone group type; an AB pair is written as 1.
    EXPECT_EQ("2", group.attribute("grouptype"));
    EXPECT_EQ("1", group.attribute("groupmasterindex"));
    EXPECT_EQ("0", group.attribute("groupownindex"));
    EXPECT_EQ("Pair", group.attribute("groupname"));
    EXPECT_EQ(QStringList({"http://192.0.2.5:8013", "10.0.0.9:8013"}),
              Attributes(group.firstChildElement("groupmembers"), "groupmemberaddress"));

    // Missing values are empty elements; empty lists are empty containers.
    QDomDocument emptyDocument;
    const QDomElement empty = WriteRecord(emptyDocument, WebServiceInfo());
    // The same 19 elements as for the full record, so a reader finds every element whether or not
    // it holds a value.
    EXPECT_EQ(19, ChildTags(empty).size());
    EXPECT_EQ("0", empty.firstChildElement("status").text());
    EXPECT_EQ("", empty.firstChildElement("servicename").text());
    // 8 is OTHER, the type of a default record, and the status 0 above is free.
    EXPECT_EQ("8", empty.firstChildElement("servicetype").text());
    EXPECT_FALSE(empty.firstChildElement("xaddresses").hasChildNodes());
    EXPECT_FALSE(empty.firstChildElement("types").hasChildNodes());
    EXPECT_EQ("groupmembers", empty.firstChildElement("groupinformation").firstChildElement().tagName());

    // A null element gets nothing.
    QDomElement null;
    // The call must return without creating an element, which the check on the next line confirms.
    info.ToXml(null);
    EXPECT_TRUE(null.isNull());
}

TEST(WebServiceInfoXml, ReadsBackAnEqualRecord)
{
    // Created before the first write, so the check for warnings further down covers writing and
    // reading in both rounds.
    VyxTest::LogCapture capture;
    const WebServiceInfo info = FullRecord();
    QDomDocument document;
    const QDomElement element = WriteRecord(document, info);

    // Through text too, as drag data travels.
    QDomDocument reparsed;
    ASSERT_TRUE(reparsed.setContent(document.toString()));

    const VyxConfig::LocalIpMatcher matcher = Matcher192();
    // The first round reads the element as it was built in memory, the second the one parsed from
    // text, where escaping and white space come into play.
    for (const QDomElement& source : {element, reparsed.documentElement()})
    {
        // A new record for each round, because the matcher appends and a reused one would hold the
        // local URL twice.
        WebServiceInfo read;
        read.FromXml(source, &matcher);
        ExpectSameRecord(info, read);
        EXPECT_EQ(QStringList({"http://192.0.2.5:8013"}), read.GetMatchingUrls());
        // The second group member has no scheme and must come back as written, without its colour.
        EXPECT_EQ("10.0.0.9:8013", read.GetBroadcastChannelUrls().at(1));

        // The named values come first, then the whole written list: same lookups, not identical.
        Types expected = {"status_name__active",        "status_blockedby__MOS",  "service_name__OSTREL",
                          "service_version__1.2",       "description_number__3",  "description_name__Ingest",
                          "hardware_manufacturer__VYX", "hardware_name__Box",     "hardware_revision__C",
                          "software_manufacturer__VYX", "software_name__ostreld", "software_version__5.1"};
        // The first twelve entries come from the elements status to softwareversion, each put
        // through its setter; the written list is then appended whole. A value such as the service
        // name is thus present twice, with the same content.
        expected.insert(expected.end(), info.GetTypesList().begin(), info.GetTypesList().end());
        EXPECT_EQ(expected, read.GetTypesList());
        // IsIdentical compares the Types lists, and the doubled entries make them differ although
        // every lookup gives the same result.
        EXPECT_FALSE(read.IsIdentical(info));
    }
    EXPECT_TRUE(capture.Find(2, "", "").empty()) << capture.Dump();

    // A record without Types entries reads back identical.
    const WebServiceInfo bare(nullptr, {}, "http://192.0.2.8:8011");
    QDomDocument bareDocument;
    WebServiceInfo read;
    // With no Types on the writing side, no named value adds an entry on reading, so the lists
    // stay equal.
    read.FromXml(WriteRecord(bareDocument, bare), nullptr);
    EXPECT_EQ(WebServiceInfo::eStatusNone, bare.GetStatus());
    ExpectSameRecord(bare, read);
    EXPECT_TRUE(read.IsIdentical(bare));
}

// Numbers outside their enum and texts that are no number fall back to status none and type OTHER.
// The accepted cases, status 2 and service type 10, show that valid numbers still get through.
TEST(WebServiceInfoXml, ReadsDefaultsAndKeepsNumbersInRange)
{
    struct Case
    {
        const char* what;
        const char* xml;
        WebServiceInfo::eStatus status;
        // A valid status also becomes a Types entry: 2 gives "status_name__blocked", while a
        // refused one adds nothing. Listed entries are taken over without a check, and a missing
        // attribute gives an empty entry.
        Types types;
        WebServiceInfo::ServiceType type;
    } cases[] = {
        {"no children", "<w/>", WebServiceInfo::eStatusNone, {}, WebServiceInfo::OTHER},
        {"status 9", "<w><status>9</status></w>", WebServiceInfo::eStatusNone, {}, WebServiceInfo::OTHER},
        {"status -1", "<w><status>-1</status></w>", WebServiceInfo::eStatusNone, {}, WebServiceInfo::OTHER},
        {"status 2",
         "<w><status>2</status></w>",
         WebServiceInfo::eStatusBlocked,
         {"status_name__blocked"},
         WebServiceInfo::OTHER},
        {"status not a number",
         "<w><status>x</status></w>",
         WebServiceInfo::eStatusNone,
         {},
         WebServiceInfo::OTHER},
        {"service type 99",
         "<w><servicetype>99</servicetype></w>",
         WebServiceInfo::eStatusNone,
         {},
         WebServiceInfo::OTHER},
        {"service type -1",
         "<w><servicetype>-1</servicetype></w>",
         WebServiceInfo::eStatusNone,
         {},
         WebServiceInfo::OTHER},
        {"service type 10",
         "<w><servicetype>10</servicetype></w>",
         WebServiceInfo::eStatusNone,
         {},
         WebServiceInfo::MACHINE},
        {"entries kept whatever their form",
         "<w><types><type typeattribute='free text'/><type/></types><xaddresses><xaddress/></xaddresses></w>",
         WebServiceInfo::eStatusNone,
         {"free text", ""},
         WebServiceInfo::OTHER},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QDomDocument document;
        ASSERT_TRUE(document.setContent(QByteArray(c.xml)));
        // The record starts with a service type, group, URL and endpoint, so the checks below also
        // show that reading clears old values even if the XML does not mention them.
        WebServiceInfo info = WebServiceInfo(
            "e", {"service_name__MOS", "group_type__ab", "group_members__a:1_b:2"}, "http://a:1");
        info.FromXml(document.documentElement(), nullptr);
        EXPECT_EQ(c.status, info.GetStatus());
        EXPECT_EQ(c.types, info.GetTypesList());
        EXPECT_EQ(c.type, info.GetServiceType());
        EXPECT_EQ(ChannelStateGroupInfo::GroupNone, info.GetGroupInformation().GetType());
        // The display name is taken from the XML alone; it is not derived from a URL again on
        // reading.
        EXPECT_TRUE(info.GetDisplayName().isEmpty());
        EXPECT_TRUE(info.GetEndpoint().empty());
    }

    // Group indices beyond the members read as no index.
    QDomDocument document;
    // With two members the valid indices are 0 and 1. Master 5 therefore falls back to 0 and own
    // index 2 to not being a member, but the group itself is kept, whereas the same master in an
    // announcement would cost the record its group.
    ASSERT_TRUE(document.setContent(
        QByteArray("<w><groupinformation grouptype='1' groupmasterindex='5' groupownindex='2'><groupmembers>"
                   "<groupmember groupmemberaddress='a:1'/><groupmember groupmemberaddress='b:2'/>"
                   "</groupmembers></groupinformation></w>")));
    WebServiceInfo info;
    info.FromXml(document.documentElement(), nullptr);
    EXPECT_EQ(ChannelStateGroupInfo::GroupAb, info.GetGroupInformation().GetType());
    EXPECT_EQ(0u, info.GetGroupInformation().GetMasterIndex());
    EXPECT_EQ(ChannelStateGroupInfo::NotAMember, info.GetGroupInformation().GetOwnIndex());

    // A value with a blank is refused by its setter, with the codec's warning.
    VyxTest::LogCapture capture;
    ASSERT_TRUE(document.setContent(QByteArray("<w><servicename>two words</servicename></w>")));
    info.FromXml(document.documentElement(), nullptr);
    // Clearing comes before the setter runs, so a refused value leaves the field empty and not at
    // its former content.
    EXPECT_TRUE(info.GetServiceName().empty());
    EXPECT_EQ(1u, capture.Find(2, "VyxTypesMaster : SetTypeValue", "invalid characters").size())
        << capture.Dump();
}

// A null element has to be noticed before anything is cleared, while a real element without a
// matcher still replaces the record's values.
TEST(WebServiceInfoXml, NullElementsAndMatchersLeaveTheRecordAlone)
{
    const VyxConfig::LocalIpMatcher matcher = Matcher192();
    WebServiceInfo info("e", {"service_name__MOS"}, "http://192.0.2.5:8011");
    // These three calls fill the parts that reading does not replace, so that the checks below
    // have something to lose.
    info.DetermineMatchingUrls(&matcher);
    info.AddServiceTypeToList(WebServiceInfo::MOS);
    info.SetStatic(true);

    info.FromXml(QDomElement(), &matcher);
    EXPECT_EQ(Types({"service_name__MOS"}), info.GetTypesList());
    EXPECT_EQ(QStringList({"http://192.0.2.5:8011"}), info.GetMatchingUrls());

    // Reading keeps the matching URLs, the gathered types and the static flag; a matcher appends.
    QDomDocument document;
    ASSERT_TRUE(document.setContent(
        QByteArray("<w><xaddresses><xaddress url='http://192.0.2.6:8011'/></xaddresses></w>")));
    info.FromXml(document.documentElement(), nullptr);
    EXPECT_EQ(QStringList({"http://192.0.2.6:8011"}), info.GetUrls());
    // The match for the old URL stays although that URL is no longer in the record. Whoever reuses
    // a record must expect matches from earlier reads.
    EXPECT_EQ(QStringList({"http://192.0.2.5:8011"}), info.GetMatchingUrls());
    EXPECT_EQ(1, info.GetServiceTypeList().size());
    EXPECT_TRUE(info.IsStatic());
    // The same XML read again with a matcher adds the new URL behind the old match.
    info.FromXml(document.documentElement(), &matcher);
    EXPECT_EQ(QStringList({"http://192.0.2.5:8011", "http://192.0.2.6:8011"}), info.GetMatchingUrls());
}

namespace
{
// Texts of every class that an announcement or a caller can give a record: controls,
// noncharacters, blanks, byte order marks, NUL and bytes that are not UTF-8.
const std::vector<std::string>& RecordTexts()
{
    // The entry with a NUL gives its length explicitly, because a plain literal would end at that
    // byte. The one with a written-out backslash sequence must come back as those characters, not
    // as the letter it would denote.
    static const std::vector<std::string> texts = {
        "Ingest",
        "x\x01y",
        "\x1b[31mred",
        std::string("a\0b", 3),
        "\x7f\xc2\x85",
        "\xef\xbf\xbe",
        "\xef\xbf\xbf",
        "\t",
        "\n",
        "\r\n",
        "a\rb",
        "\xc2\xa0",
        "\xe3\x80\x80",
        "\xe2\x80\xa8",
        "\xef\xbb\xbf"
        "Ingest",
        "\xef\xbb\xbf",
        "\xff\xfe",
        "\xc0\x80",
        "\xed\xa0\x80",
        "\xe2\x82",
        "\\u0041\\",
        "<&>\"']]>",
        "Studio \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xac",
    };
    return texts;
}

// Goes through bytes, as a real drop does, with an indent of 1, so the text also has to survive
// the line breaks and blanks added between elements. No matcher is given, hence the result has no
// matching URLs.
WebServiceInfo ReadAsDragData(const WebServiceInfo& info)
{
    QDomDocument document;
    WriteRecord(document, info);
    QDomDocument dropped;
    EXPECT_TRUE(dropped.setContent(document.toByteArray(1))) << document.toString().toStdString();
    WebServiceInfo read;
    read.FromXml(dropped.documentElement(), nullptr);
    return read;
}
} // namespace

// Whatever a server announces, and whatever a caller sets, comes back from the drag data; a
// setter that refuses a text stores nothing.
TEST(WebServiceInfoXml, EveryTextLoadsBackFromDragData)
{
    for (const std::string& text : RecordTexts())
    {
        // Shown as hex, since many of these texts are invisible or would garble the test output.
        SCOPED_TRACE(QByteArray::fromStdString(text).toHex().toStdString());
        VyxTest::LogCapture capture;
        // The announcement constructor takes C strings, which end at the first NUL, so that text
        // can be tried only through the setters further down.
        if (text.find('\0') == std::string::npos)
        {
            // The same text goes into fields with an element of their own and into vendor_note,
            // which has none and survives through the Types list alone. In the group it stands as
            // the second member, so a new text containing "_" or ";" would be split differently.
            const Types types = {"description_name__" + text,
                                 "host_name__" + text,
                                 "service_name__MOS",
                                 "vendor_note__" + text,
                                 "group_type__clone",
                                 "group_name__" + text,
                                 "group_master__0",
                                 "group_members__http://192.0.2.5:8013;FF0000_" + text + ";00FF00"};
            const std::string endpoint = "urn:uuid:" + text;
            // The blank makes the text a URL of its own after the real one; a text that contains
            // blanks becomes several.
            const std::string xAddrs = "http://192.0.2.5:8013 " + text;
            const WebServiceInfo announced(endpoint.c_str(), types, xAddrs.c_str());
            const WebServiceInfo read = ReadAsDragData(announced);
            ExpectSameRecord(announced, read);
            // Compared as bytes, so even text that is not valid UTF-8 has to come back unchanged.
            EXPECT_EQ(text, read.GetDescriptionName());
            EXPECT_EQ(text, read.GetGenericType("vendor_note"));
            EXPECT_EQ("urn:uuid:" + text, read.GetEndpoint());
        }

        // The size is passed so that a NUL stays inside the text. Bytes that are not UTF-8 turn
        // into replacement characters here, so values set from this string are compared with it
        // and not with the original bytes.
        const QString wide = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        WebServiceInfo set(QStringLiteral("http://192.0.2.9:8013/") + wide, true,
                           WebServiceInfo::MAINTENANCE);
        const Types before = set.GetTypesList();
        // If the first setter refuses, the second is not called, so a refusal must leave the Types
        // exactly as they were before this line.
        const bool taken = set.SetDescriptionName(text) && set.SetSoftwareVersion(text);
        // Only a plain blank is refused, because it separates the Types entries. Tabs, line breaks
        // and the other kinds of space are taken.
        EXPECT_EQ(text.find(' ') == std::string::npos, taken);
        if (!taken)
        {
            EXPECT_EQ(before, set.GetTypesList());
        }
        // The two names are not Types entries, so they may hold blanks: the host name here
        // contains one in each round, and the display name is kept even when the setters above
        // refused the text.
        set.SetDisplayName(wide);
        set.SetHostName(QStringLiteral("host ") + wide);
        const WebServiceInfo read = ReadAsDragData(set);
        ExpectSameRecord(set, read);
        EXPECT_EQ(set.GetDescriptionName(), read.GetDescriptionName());
        EXPECT_EQ(wide, read.GetDisplayName());
        // A refused text must not appear in the XML either, so the version then reads back empty.
        EXPECT_EQ(taken ? text : std::string(), read.GetSoftwareVersion());
    }
}
