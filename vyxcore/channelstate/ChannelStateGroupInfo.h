#pragma once

#include <cstdint>

#include <QDomElement>
#include <QString>
#include <QUrl>
#include <QVector>

#include "vyxcore/base/EnumStrings.h"
#include "vyxcore/channelstate/Color.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// Group membership of one channel: the group's type and name, its members in group order, which
// member is the master and which one is this channel. A plain value.
class SONDREL_EXPORT ChannelStateGroupInfo
{
public:
    // 32-bit, so that a value without a table row is still a value of the type.
    enum eGroupType : std::int32_t
    {
        GroupNone = 0,
        GroupAb = 1,
        GroupClone = 2,
        GroupOstrel = 3
    };

    static constexpr std::uint32_t NotAMember = 0xFFFFFFFFu;

    // Texts of the Types entry group_type and of the option string.
    class SONDREL_EXPORT TypeOrlo : public EnumStrings<eGroupType>
    {
    public:
        TypeOrlo();
        static const TypeOrlo mInstance;
    };

    // Texts for people.
    class SONDREL_EXPORT TypeDisplayText : public EnumStrings<eGroupType>
    {
    public:
        TypeDisplayText();
        static const TypeDisplayText mInstance;
    };

    // One member channel. Qt 6 cannot parse a scheme-less URL such as "10.0.0.1:8011" (it is
    // invalid and prints as ""), so the text the member was made from is kept for every text
    // output; a member made from a QUrl uses the URL's own text form.
    class SONDREL_EXPORT GroupMember
    {
    public:
        GroupMember() = default;
        GroupMember(const QUrl& url, const Color& color);
        GroupMember(const QString& urlText, const Color& color);

        const QUrl& GetUrl() const { return mUrl; }
        const QString& GetUrlText() const { return mUrlText; }
        const Color& GetColor() const { return mColor; }

        // Six upper-case hexadecimal digits of red, green and blue.
        static QString ColorToString(const Color& color);
        // Three numbers of up to two hexadecimal digits each; anything else gives black.
        static Color ColorFromString(const QString& text);
        static Color ColorFromString(const char* text);

    private:
        QUrl mUrl;
        Color mColor;
        QString mUrlText;
    };

    typedef QVector<GroupMember> Members;

    ChannelStateGroupInfo() = default;

    // No group; the name stays.
    void Reset();
    // No group and no name.
    void Clear();

    // Type 0 always succeeds and drops the members. Otherwise at least two members, a master
    // index below their count and an own index below it or NotAMember are required; on failure
    // nothing changes. The name is never touched.
    bool Set(eGroupType type, const Members& members, std::uint32_t masterIndex, std::uint32_t ownIndex);

    bool Contains(const QUrl& url) const;
    // Whether group a holds every member URL of group b.
    static bool IsExtendedGroup(const ChannelStateGroupInfo& a, const ChannelStateGroupInfo& b);

    // Writes the attributes and the "groupmembers" child into the element.
    void ToXml(QDomElement& element) const;
    // Reads what ToXml wrote. A type outside 0 to 3 reads as no group, a master index beyond the
    // members as 0 and an own index beyond them as NotAMember; otherwise the values are taken
    // as they are, so a group read from XML need not pass Set.
    void FromXml(const QDomElement& element);

    eGroupType GetType() const { return mType; }
    std::uint32_t GetMasterIndex() const { return mMasterIndex; }
    std::uint32_t GetOwnIndex() const { return mOwnIndex; }
    const QString& GetName() const { return mName; }
    void SetName(const QString& name) { mName = name; }
    const Members& GetMembers() const { return mMembers; }

private:
    eGroupType mType = GroupNone;
    std::uint32_t mMasterIndex = 0;
    std::uint32_t mOwnIndex = NotAMember;
    QString mName;
    Members mMembers;
};

} // namespace VyxCore
