/*
 * Holds a channel's group value, checks it and converts it to and from XML. Set is the strict way
 * in and refuses inconsistent indexes, while FromXml fills the fields directly and afterwards
 * pulls the type and the indexes into range. Contains and IsExtendedGroup compare members by URL,
 * not by color or position. Colors travel as one packed number in the XML and as six hexadecimal
 * digits in text.
 */
#include "vyxcore/channelstate/ChannelStateGroupInfo.h"

#include <cstdio>

#include <QByteArray>

#include "vyxcore/xml/XmlPixie.h"

namespace VyxCore
{

namespace
{
qint32 ColorToNumber(const Color& color)
{
    // Widened to unsigned 32 bits before shifting, since a value of 128 or more shifted by 24
    // would not fit a signed int. Extra 0, red 255, green 128 and blue 0 give 0x00FF8000, which is
    // 16744448.
    const std::uint32_t bits = (std::uint32_t(color.mExtra) << 24) | (std::uint32_t(color.mRed) << 16) |
                               (std::uint32_t(color.mGreen) << 8) | std::uint32_t(color.mBlue);
    // Negative when mExtra is 128 or more; ColorFromNumber casts back to unsigned and gets the
    // same bits.
    return static_cast<qint32>(bits);
}

Color ColorFromNumber(qint32 number)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(number);
    Color color;
    // The narrowing cast keeps just the low eight bits, so the shifted values need no mask.
    color.mExtra = static_cast<std::uint8_t>(bits >> 24);
    color.mRed = static_cast<std::uint8_t>(bits >> 16);
    color.mGreen = static_cast<std::uint8_t>(bits >> 8);
    color.mBlue = static_cast<std::uint8_t>(bits);
    return color;
}
} // namespace

ChannelStateGroupInfo::TypeOrlo::TypeOrlo()
{
    Add(GroupNone, "none");
    Add(GroupAb, "ab");
    Add(GroupClone, "clone");
    Add(GroupOstrel, "ostrel");
}

ChannelStateGroupInfo::TypeDisplayText::TypeDisplayText()
{
    Add(GroupNone, "None");
    Add(GroupAb, "AB");
    Add(GroupClone, "Clone");
    Add(GroupOstrel, "Ostrel");
}

// Both tables are built during static initialization, whose order between source files is not
// fixed, so static objects elsewhere must not look up texts in their constructors.
const ChannelStateGroupInfo::TypeOrlo ChannelStateGroupInfo::TypeOrlo::mInstance;
const ChannelStateGroupInfo::TypeDisplayText ChannelStateGroupInfo::TypeDisplayText::mInstance;

ChannelStateGroupInfo::GroupMember::GroupMember(const QUrl& url, const Color& color)
    : mUrl(url), mColor(color), mUrlText(url.toString())
{
}

ChannelStateGroupInfo::GroupMember::GroupMember(const QString& urlText, const Color& color)
    : mUrl(urlText), mColor(color), mUrlText(urlText)
{
}

QString ChannelStateGroupInfo::GroupMember::ColorToString(const Color& color)
{
    // Six digits and the terminating zero take seven bytes. mExtra is not written, so a color that
    // passes through this text loses it.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", unsigned(color.mRed), unsigned(color.mGreen),
                  unsigned(color.mBlue));
    return QString::fromLatin1(text);
}

Color ChannelStateGroupInfo::GroupMember::ColorFromString(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return ColorFromString(bytes.constData());
}

Color ChannelStateGroupInfo::GroupMember::ColorFromString(const char* text)
{
    Color color;
    if (text == nullptr)
    {
        return color;
    }
    unsigned int red = 0;
    unsigned int green = 0;
    unsigned int blue = 0;
    // Nothing is stored unless all three numbers convert: "FF8000" gives 255, 128 and 0, while
    // "FF80" converts two and leaves the default color. Text after the third number is ignored.
    if (std::sscanf(text, "%2X%2X%2X", &red, &green, &blue) == 3)
    {
        color.mRed = static_cast<std::uint8_t>(red);
        color.mGreen = static_cast<std::uint8_t>(green);
        color.mBlue = static_cast<std::uint8_t>(blue);
    }
    return color;
}

void ChannelStateGroupInfo::Reset()
{
    mType = GroupNone;
    mMembers.clear();
    mMasterIndex = 0;
    mOwnIndex = NotAMember;
}

void ChannelStateGroupInfo::Clear()
{
    Reset();
    mName = QString();
}

bool ChannelStateGroupInfo::Set(eGroupType type, const Members& members, std::uint32_t masterIndex,
                                std::uint32_t ownIndex)
{
    if (type == GroupNone)
    {
        Reset();
        return true;
    }
    const std::uint64_t count = static_cast<std::uint64_t>(members.size());
    // NotAMember is above every valid index and so needs its own exception. With three members,
    // master 2 and own index NotAMember pass, while master 3 fails. All checks come before the
    // first assignment, which keeps the old group intact on failure.
    if (count < 2 || masterIndex >= count || (ownIndex >= count && ownIndex != NotAMember))
    {
        return false;
    }
    mType = type;
    mMembers = members;
    mMasterIndex = masterIndex;
    mOwnIndex = ownIndex;
    return true;
}

bool ChannelStateGroupInfo::Contains(const QUrl& url) const
{
    // The type decides, not the list: FromXml can leave members in a group of type GroupNone, and
    // those do not count.
    if (mType == GroupNone)
    {
        return false;
    }
    for (const GroupMember& member : mMembers)
    {
        if (member.GetUrl() == url)
        {
            return true;
        }
    }
    return false;
}

bool ChannelStateGroupInfo::IsExtendedGroup(const ChannelStateGroupInfo& a, const ChannelStateGroupInfo& b)
{
    // A smaller group is refused before any URL is compared, so a URL listed twice in b counts
    // twice here. Equal groups pass, and so does an empty b. Types, names and indexes play no
    // part.
    if (a.mMembers.size() < b.mMembers.size())
    {
        return false;
    }
    for (const GroupMember& member : b.mMembers)
    {
        if (!a.Contains(member.GetUrl()))
        {
            return false;
        }
    }
    return true;
}

void ChannelStateGroupInfo::ToXml(QDomElement& element) const
{
    XmlPixie pixie(element);
    if (!pixie.IsValidForWrite())
    {
        return;
    }
    // Stored as the number and not as the token, so renumbering eGroupType would change the
    // meaning of data already written.
    pixie.InsertValue("grouptype", static_cast<int>(mType), XmlPixie::StorageAttribute);
    pixie.InsertUIntValue("groupmasterindex", mMasterIndex, XmlPixie::StorageAttribute);
    pixie.InsertUIntValue("groupownindex", mOwnIndex, XmlPixie::StorageAttribute);
    // The name (from a UTF-8 announcement) and the URLs are written whole.
    pixie.InsertValue("groupname", mName, XmlPixie::StorageAttribute);

    pixie.EnterContainer("groupmembers");
    for (const GroupMember& member : mMembers)
    {
        pixie.EnterContainer("groupmember");
        pixie.InsertValue("groupmemberaddress", member.GetUrlText(), XmlPixie::StorageAttribute);
        pixie.InsertValue("groupmembercolor", static_cast<int>(ColorToNumber(member.GetColor())),
                          XmlPixie::StorageAttribute);
        pixie.LeaveContainer();
    }
    pixie.LeaveContainer();
}

void ChannelStateGroupInfo::FromXml(const QDomElement& element)
{
    XmlPixie pixie(element);
    if (!pixie.IsValidForRead())
    {
        return;
    }
    // Comes after the validity check, so an element that cannot be read leaves the present group
    // and name untouched.
    Clear();

    const int type = pixie.ReadValue("grouptype", 0, XmlPixie::StorageAttribute);
    mMasterIndex = pixie.ReadUIntValue("groupmasterindex", 0, XmlPixie::StorageAttribute);
    mOwnIndex = pixie.ReadUIntValue("groupownindex", NotAMember, XmlPixie::StorageAttribute);
    mName = pixie.ReadValue("groupname", QString(""), XmlPixie::StorageAttribute);

    if (pixie.EnterContainer("groupmembers"))
    {
        while (pixie.EnterContainer("groupmember"))
        {
            const QString url =
                pixie.ReadValue("groupmemberaddress", QString(""), XmlPixie::StorageAttribute);
            const int color = pixie.ReadValue("groupmembercolor", 0, XmlPixie::StorageAttribute);
            mMembers.append(GroupMember(url, ColorFromNumber(color)));
            pixie.LeaveContainer();
        }
        pixie.LeaveContainer();
    }

    // Drag data may come from another program: keep the values in range, so that whoever
    // indexes the members with them stays inside.
    mType = type >= GroupNone && type <= GroupOstrel ? static_cast<eGroupType>(type) : GroupNone;
    // The indexes can be checked only now that the members are counted. With two members, master 5
    // becomes 0 and own index 2 becomes NotAMember. Without members the master index is still 0,
    // so check the list before indexing it.
    const std::uint64_t count = static_cast<std::uint64_t>(mMembers.size());
    if (mMasterIndex >= count)
    {
        mMasterIndex = 0;
    }
    if (mOwnIndex >= count)
    {
        mOwnIndex = NotAMember;
    }
}

} // namespace VyxCore
