/*
 * Tests the group record through its setter, its XML form, its colour texts and its comparison of
 * member addresses. Members get in by two ways with different rules: Set takes a consistent group
 * as a whole or refuses it, while FromXml replaces unusable values one by one. The round trips
 * write a group, read it into a fresh record and compare both with ExpectSameGroup.
 */
#include <cstdint>

#include <QDomDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include "vyxcore/channelstate/ChannelStateGroupInfo.h"
#include "vyxcore/channelstate/tests/ChannelStateExpect.h"

using VyxCore::ChannelStateGroupInfo;
using VyxCore::Color;
using Member = ChannelStateGroupInfo::GroupMember;
using Members = ChannelStateGroupInfo::Members;

namespace
{
// This is 4294967295, the largest 32-bit value, which can't collide with a position in a list
// indexed by int.
const std::uint32_t NotAMember = ChannelStateGroupInfo::NotAMember;

// The casts keep the low eight bits, so arguments belong in 0 to 255. The fourth byte goes into
// the XML number but not into the colour text.
Color Rgb(int red, int green, int blue, int extra = 0)
{
    Color color;
    color.mRed = static_cast<std::uint8_t>(red);
    color.mGreen = static_cast<std::uint8_t>(green);
    color.mBlue = static_cast<std::uint8_t>(blue);
    color.mExtra = static_cast<std::uint8_t>(extra);
    return color;
}

Members Urls(std::initializer_list<const char*> urls)
{
    Members members;
    for (const char* url : urls)
    {
        members.append(Member(QString::fromLatin1(url), Color()));
    }
    return members;
}

// Needs two or more members, because Set refuses a single one. The check is an EXPECT, since
// gtest's ASSERT macros work only in functions returning void.
ChannelStateGroupInfo Group(ChannelStateGroupInfo::eGroupType type, const Members& members)
{
    ChannelStateGroupInfo group;
    EXPECT_TRUE(group.Set(type, members, 0, NotAMember));
    return group;
}

// Parses the text and answers its single top element.
QDomElement Parse(QDomDocument& document, const char* xml)
{
    EXPECT_TRUE(document.setContent(QByteArray(xml)));
    return document.documentElement();
}
} // namespace

TEST(ChannelStateGroupInfo, StartsWithoutAGroupAndKnowsItsTypeTexts)
{
    const ChannelStateGroupInfo group;
    EXPECT_EQ(ChannelStateGroupInfo::GroupNone, group.GetType());
    EXPECT_EQ(0u, group.GetMasterIndex());
    EXPECT_EQ(4294967295u, group.GetOwnIndex());
    EXPECT_TRUE(group.GetName().isNull());
    EXPECT_TRUE(group.GetMembers().isEmpty());

    const auto& orlo = ChannelStateGroupInfo::TypeOrlo::mInstance;
    const auto& display = ChannelStateGroupInfo::TypeDisplayText::mInstance;
    const char* orloTexts[] = {"none", "ab", "clone", "ostrel"};
    const char* displayTexts[] = {"None", "AB", "Clone", "Ostrel"};
    for (int value = 0; value < 4; ++value)
    {
        const auto type = static_cast<ChannelStateGroupInfo::eGroupType>(value);
        EXPECT_EQ(orloTexts[value], orlo.Text(type));
        EXPECT_EQ(displayTexts[value], display.Text(type));
        // With GroupOstrel as the default, a failed lookup of one of the first three tokens shows
        // up as 3 instead of 0, 1 or 2.
        EXPECT_EQ(type, orlo.TextToEnum(orloTexts[value], ChannelStateGroupInfo::GroupOstrel));
    }
    EXPECT_EQ(4u, orlo.Texts().size());
    EXPECT_EQ(ChannelStateGroupInfo::GroupNone, orlo.TextToEnum("AB", ChannelStateGroupInfo::GroupNone));
}

TEST(ChannelStateGroupInfo, SetKeepsTheGroupConsistentOrChangesNothing)
{
    const Members two = Urls({"http://10.0.0.1:8011", "http://10.0.0.2:8011"});
    // Each refused row breaks one rule and keeps the others: fewer than two members, a master
    // index of 2 where only 0 and 1 exist, an own index of 2, and 4294967294, which is neither a
    // position nor NotAMember.
    struct Case
    {
        const char* what;
        ChannelStateGroupInfo::eGroupType type;
        Members members;
        std::uint32_t master;
        std::uint32_t own;
        bool accepted;
    } cases[] = {
        {"AB pair, not a member", ChannelStateGroupInfo::GroupAb, two, 0, NotAMember, true},
        {"clone, own index 1", ChannelStateGroupInfo::GroupClone, two, 1, 1, true},
        {"one member", ChannelStateGroupInfo::GroupAb, Urls({"http://10.0.0.1:8011"}), 0, NotAMember, false},
        {"master beyond the members", ChannelStateGroupInfo::GroupAb, two, 2, NotAMember, false},
        {"own index beyond the members", ChannelStateGroupInfo::GroupAb, two, 0, 2, false},
        {"own index one below not-a-member", ChannelStateGroupInfo::GroupOstrel, two, 0, NotAMember - 1,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ChannelStateGroupInfo group;
        group.SetName("kept");
        // The three members differ from the list in each row, so a refused call that had replaced
        // them would show in the comparison with the copy.
        ASSERT_TRUE(group.Set(ChannelStateGroupInfo::GroupOstrel, Urls({"a:1", "b:2", "c:3"}), 2, 1));
        const ChannelStateGroupInfo before = group;

        EXPECT_EQ(c.accepted, group.Set(c.type, c.members, c.master, c.own));
        if (c.accepted)
        {
            EXPECT_EQ(c.type, group.GetType());
            EXPECT_EQ(c.master, group.GetMasterIndex());
            EXPECT_EQ(c.own, group.GetOwnIndex());
            EXPECT_EQ(c.members.size(), group.GetMembers().size());
            EXPECT_EQ("kept", group.GetName());
        }
        else
        {
            VyxTest::ExpectSameGroup(before, group);
        }
    }

    // Type 0 drops whatever members come with it and keeps the name; Clear drops the name too.
    ChannelStateGroupInfo group;
    group.SetName("kept");
    ASSERT_TRUE(group.Set(ChannelStateGroupInfo::GroupAb, two, 1, 0));
    // The indices 1 and 0 fit the members handed in, yet they go back to 0 and NotAMember, since
    // no list is left for them to point into.
    EXPECT_TRUE(group.Set(ChannelStateGroupInfo::GroupNone, two, 1, 0));
    EXPECT_EQ(ChannelStateGroupInfo::GroupNone, group.GetType());
    EXPECT_TRUE(group.GetMembers().isEmpty());
    EXPECT_EQ(0u, group.GetMasterIndex());
    EXPECT_EQ(NotAMember, group.GetOwnIndex());
    EXPECT_EQ("kept", group.GetName());
    group.Clear();
    EXPECT_TRUE(group.GetName().isNull());
}

TEST(ChannelStateGroupInfo, ColorTextsHoldThreeHexadecimalNumbers)
{
    // Each byte takes two upper-case digits with a leading zero: 255, 0, 16 gives FF, 00, 10. The
    // fourth byte, 200 in the next call, doesn't reach the text, so this form can't carry it.
    EXPECT_EQ("FF0010", Member::ColorToString(Rgb(255, 0, 16)));
    EXPECT_EQ("0A0B0C", Member::ColorToString(Rgb(10, 11, 12, 200)));
    // Reading takes either letter case. Text that is too short, empty or not hexadecimal gives the
    // default colour as a whole, so the FF of "FF00" isn't kept.
    struct Case
    {
        const char* text;
        Color expected;
    } cases[] = {
        {"FF0010", Rgb(255, 0, 16)},
        {"ff0010", Rgb(255, 0, 16)},
        {"FF0000", Rgb(255, 0, 0)},
        {"FF00", Color()},
        {"", Color()},
        {"GG0000", Color()},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(c.expected == Member::ColorFromString(QString::fromLatin1(c.text))) << c.text;
        EXPECT_TRUE(c.expected == Member::ColorFromString(c.text)) << c.text;
    }
    EXPECT_TRUE(Color() == Member::ColorFromString(static_cast<const char*>(nullptr)));
}

TEST(ChannelStateGroupInfo, ContainsAndExtendedGroupCompareMemberUrls)
{
    const ChannelStateGroupInfo three =
        Group(ChannelStateGroupInfo::GroupAb, Urls({"http://a:1", "http://b:2", "10.0.0.3:8013"}));
    const ChannelStateGroupInfo two =
        Group(ChannelStateGroupInfo::GroupAb, Urls({"10.0.0.3:8013", "http://a:1"}));
    const ChannelStateGroupInfo other =
        Group(ChannelStateGroupInfo::GroupAb, Urls({"http://a:1", "http://c:3"}));

    EXPECT_TRUE(three.Contains(QUrl("http://b:2")));
    EXPECT_TRUE(three.Contains(QUrl("10.0.0.3:8013")));
    EXPECT_FALSE(three.Contains(QUrl("10.0.0.4:8013")));
    EXPECT_FALSE(three.Contains(QUrl("http://b:3")));

    // The first group must hold each member address of the second; order doesn't matter and more
    // members may be there. The group two lists its addresses in another order and is still
    // covered by three, but it lacks b:2 for the reverse. A group without members is covered even
    // by an empty one, as nothing is missing.
    EXPECT_TRUE(ChannelStateGroupInfo::IsExtendedGroup(three, two));
    EXPECT_FALSE(ChannelStateGroupInfo::IsExtendedGroup(two, three));
    EXPECT_FALSE(ChannelStateGroupInfo::IsExtendedGroup(three, other));
    EXPECT_TRUE(ChannelStateGroupInfo::IsExtendedGroup(ChannelStateGroupInfo(), ChannelStateGroupInfo()));
    EXPECT_TRUE(ChannelStateGroupInfo::IsExtendedGroup(three, ChannelStateGroupInfo()));

    // A group of type 0 holding members, as XML can give, contains nothing.
    QDomDocument document;
    // FromXml is needed to get here, since Set with GroupNone drops the members. The type decides:
    // a:1 is in the list and still isn't found.
    ChannelStateGroupInfo typeless;
    typeless.FromXml(Parse(document, "<g grouptype='0'><groupmembers>"
                                     "<groupmember groupmemberaddress='http://a:1'/>"
                                     "<groupmember groupmemberaddress='http://b:2'/></groupmembers></g>"));
    ASSERT_EQ(2, typeless.GetMembers().size());
    EXPECT_FALSE(typeless.Contains(QUrl("http://a:1")));
    EXPECT_FALSE(ChannelStateGroupInfo::IsExtendedGroup(typeless, two));
}

TEST(ChannelStateGroupInfo, XmlFormRoundTripsAndKeepsSchemelessMembers)
{
    ChannelStateGroupInfo group;
    group.SetName("Studio 1");
    Members members;
    members.append(Member(QString("http://10.0.0.1:8011"), Rgb(255, 0, 0)));
    members.append(Member(QString("10.0.0.2:8012"), Rgb(1, 2, 3, 0x80)));
    members.append(Member(QUrl("http://host.example:8013/x"), Rgb(0, 255, 16)));
    ASSERT_TRUE(group.Set(ChannelStateGroupInfo::GroupOstrel, members, 2, 1));

    QDomDocument document;
    QDomElement element = document.createElement("groupinformation");
    document.appendChild(element);
    group.ToXml(element);

    // The type is written as its number, 3 for GroupOstrel, and not as the token "ostrel"; FromXml
    // in turn reads a grouptype of "ab" as GroupNone.
    EXPECT_EQ("3", element.attribute("grouptype"));
    EXPECT_EQ("2", element.attribute("groupmasterindex"));
    EXPECT_EQ("1", element.attribute("groupownindex"));
    EXPECT_EQ("Studio 1", element.attribute("groupname"));
    const QDomElement list = element.firstChildElement();
    EXPECT_EQ("groupmembers", list.tagName());
    EXPECT_TRUE(list.nextSiblingElement().isNull());
    const char* addresses[] = {"http://10.0.0.1:8011", "10.0.0.2:8012", "http://host.example:8013/x"};
    // Each colour is one signed 32-bit decimal with the fourth byte on top, then red, green and
    // blue: 255, 0, 0 is 0x00FF0000 = 16711680, and 1, 2, 3 with 0x80 is 0x80010203, which reads
    // as -2147417597 when signed.
    const char* colors[] = {"16711680", "-2147417597", "65296"};
    int index = 0;
    for (QDomElement member = list.firstChildElement(); !member.isNull();
         member = member.nextSiblingElement())
    {
        // Ends the test before a fourth element could index past the arrays; the count after the
        // loop catches a missing one.
        ASSERT_LT(index, 3);
        EXPECT_EQ("groupmember", member.tagName());
        EXPECT_EQ(addresses[index], member.attribute("groupmemberaddress"));
        EXPECT_EQ(colors[index], member.attribute("groupmembercolor"));
        ++index;
    }
    EXPECT_EQ(3, index);

    ChannelStateGroupInfo read;
    read.FromXml(element);
    VyxTest::ExpectSameGroup(group, read);
    // The text has to survive by itself, because an address that starts with digits and has a port
    // but no scheme is no valid URL to rebuild it from.
    EXPECT_EQ("10.0.0.2:8012", read.GetMembers()[1].GetUrlText());

    // No members still writes the list element, with the not-a-member index.
    ChannelStateGroupInfo empty;
    QDomElement emptyElement = document.createElement("groupinformation");
    empty.ToXml(emptyElement);
    EXPECT_EQ("4294967295", emptyElement.attribute("groupownindex"));
    EXPECT_EQ("groupmembers", emptyElement.firstChildElement().tagName());
    EXPECT_FALSE(emptyElement.firstChildElement().hasChildNodes());
}

TEST(ChannelStateGroupInfo, FromXmlTakesDefaultsAndKeepsIndicesInRange)
{
    const char* pair = "<groupmembers><groupmember groupmemberaddress='http://a:1' groupmembercolor='255'/>"
                       "<groupmember/></groupmembers>";
    // Unlike Set, reading repairs each value by itself: with two members a master index of 2
    // becomes 0 and an own index of 7 becomes NotAMember, while type and members stay. Type 9
    // becomes GroupNone but keeps master index 1 and both members, so after reading, GroupNone
    // doesn't prove an empty list.
    struct Case
    {
        const char* what;
        QString xml;
        ChannelStateGroupInfo::eGroupType type;
        std::uint32_t master;
        std::uint32_t own;
        int members;
    } cases[] = {
        {"no attributes", "<g/>", ChannelStateGroupInfo::GroupNone, 0, NotAMember, 0},
        {"non-numeric", "<g grouptype='ab' groupmasterindex='x' groupownindex='-1'/>",
         ChannelStateGroupInfo::GroupNone, 0, NotAMember, 0},
        {"in range", QString("<g grouptype='1' groupmasterindex='1' groupownindex='0'>%1</g>").arg(pair),
         ChannelStateGroupInfo::GroupAb, 1, 0, 2},
        {"indices beyond the members",
         QString("<g grouptype='2' groupmasterindex='2' groupownindex='7'>%1</g>").arg(pair),
         ChannelStateGroupInfo::GroupClone, 0, NotAMember, 2},
        {"unknown group type", QString("<g grouptype='9' groupmasterindex='1'>%1</g>").arg(pair),
         ChannelStateGroupInfo::GroupNone, 1, NotAMember, 2},
        {"negative group type", "<g grouptype='-1'/>", ChannelStateGroupInfo::GroupNone, 0, NotAMember, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QDomDocument document;
        ASSERT_TRUE(document.setContent(c.xml));
        ChannelStateGroupInfo group;
        // The old name has to go although the XML carries no groupname: reading replaces the
        // record and doesn't merge into it.
        group.SetName("old");
        group.FromXml(document.documentElement());
        EXPECT_EQ(c.type, group.GetType());
        EXPECT_EQ(c.master, group.GetMasterIndex());
        EXPECT_EQ(c.own, group.GetOwnIndex());
        EXPECT_EQ(c.members, group.GetMembers().size());
        EXPECT_TRUE(group.GetName().isEmpty());
    }

    QDomDocument document;
    ChannelStateGroupInfo group;
    group.FromXml(Parse(document, QString("<g grouptype='1'>%1</g>").arg(pair).toLatin1().constData()));
    ASSERT_EQ(2, group.GetMembers().size());
    EXPECT_TRUE(Rgb(0, 0, 255) == group.GetMembers()[0].GetColor());
    EXPECT_TRUE(Color() == group.GetMembers()[1].GetColor());
    EXPECT_EQ("", group.GetMembers()[1].GetUrlText());

    // A null element is neither written nor read.
    const ChannelStateGroupInfo before = group;
    // An element without attributes would have reset the group; a null one leaves it alone.
    group.FromXml(QDomElement());
    VyxTest::ExpectSameGroup(before, group);
    QDomElement null;
    group.ToXml(null);
    EXPECT_TRUE(null.isNull());
}

// Names and member addresses of every class, as they arrive from announcements or callers, come
// back from the saved text: controls, noncharacters, blanks, byte order marks, NUL, characters
// beyond Latin-1.
TEST(ChannelStateGroupInfo, EveryNameAndAddressLoadsBackFromText)
{
    // Several of these can't stand in XML as they are: XML 1.0 has no form for NUL or for controls
    // such as 0x01, and a parser turns a raw tab or line break in an attribute into a blank. The
    // text with the backslash looks like an escape itself and has to come back as six characters,
    // not as "A".
    const QString texts[] = {
        QStringLiteral("x\x01y"), QStringLiteral("\x1b[31m"), QString(QChar(0)) + QStringLiteral("a"),
        QString(QChar(0xFFFE)),   QStringLiteral(" "),        QStringLiteral("\t\r\n"),
        QString(QChar(0xA0)),     QString(QChar(0x3000)),     QString(QChar(0xFEFF)) + QStringLiteral("Pair"),
        QString(QChar(0xD800)),   QStringLiteral("\\u0041"),  QStringLiteral("Studio \u65e5\u672c")};
    for (const QString& text : texts)
    {
        SCOPED_TRACE(text.toUtf8().toHex().toStdString());
        ChannelStateGroupInfo group;
        group.SetName(text);
        Members members;
        // The text stands once behind a full address and once alone; two members are also the
        // fewest that Set accepts.
        members.append(Member(QStringLiteral("http://10.0.0.1:8011/") + text, Rgb(1, 2, 3)));
        members.append(Member(text, Rgb(4, 5, 6)));
        ASSERT_TRUE(group.Set(ChannelStateGroupInfo::GroupClone, members, 1, 0));

        QDomDocument document;
        QDomElement element = document.createElement("groupinformation");
        document.appendChild(element);
        group.ToXml(element);
        QDomDocument parsed;
        // Goes through bytes and a second parser run, because reading the elements straight from
        // memory would leave out what printing and parsing do to the text.
        ASSERT_TRUE(parsed.setContent(document.toByteArray(1)));
        ChannelStateGroupInfo read;
        read.FromXml(parsed.documentElement());
        VyxTest::ExpectSameGroup(group, read);
        // The source text is compared as well, since the two groups would also agree if the
        // setters had already altered it.
        EXPECT_EQ(text, read.GetName());
        EXPECT_EQ(text, read.GetMembers()[1].GetUrlText());
    }
}
