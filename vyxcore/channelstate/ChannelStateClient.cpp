/*
 * Writes and reads the parts of a channel's option string, so that a caller can send a single item
 * without a whole ChannelState. The single-item writers bind a key to one of ChannelState's item
 * writers or to the byte writer below. The group, status, VDCP and drop writers append several
 * items or a nested string, and ChannelState::ToOrloOption calls them at its end. The readers fill
 * the same records and differ in what a missing item does: it may keep, replace or clear the old
 * value.
 */
#include "vyxcore/channelstate/ChannelStateClient.h"

#include <new>

#include <QStringList>

#include "vyxcore/channelstate/ChannelState.h"
#include "vyxcore/channelstate/OptionText.h"
#include "vyxcore/channelstate/OrloOption.h"

namespace VyxCore
{

namespace
{
// Gives null instead of throwing when memory runs out. The buffer comes from an array new, so it
// has to be released with delete[].
char* ObtainBuffer(std::size_t size)
{
    return new (std::nothrow) char[size];
}

// For text that is already in bytes; it is passed on without a change of encoding, while QString
// values go through BuildOrloOptionTrigraph and become UTF-8.
bool AppendBytes(std::string& option, const char* key, const std::string& bytes, bool leadingComma)
{
    return OptionText::AppendTextItem(option, key, leadingComma, bytes.data(), bytes.size());
}

bool AppendLatin1(std::string& option, const char* key, const QStringList& parts, bool leadingComma)
{
    // The list becomes one text with a bar between its parts, so a part must not contain a bar
    // itself. Latin-1 holds characters up to U+00FF only.
    const QByteArray bytes = parts.join(QLatin1Char('|')).toLatin1();
    return OptionText::AppendTextItem(option, key, leadingComma, bytes.constData(),
                                      static_cast<std::size_t>(bytes.size()));
}

// The reverse of AppendLatin1, except that empty parts are dropped: "a||b" gives two parts, not
// three. A list can thus come back shorter than it was written.
QStringList Latin1Parts(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()))
        .split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// Indices travel as "%d": the index marking a non-member is -1.
quint32 ReadIndex(const char* text, const char* key, quint32 absent)
{
    std::string token;
    if (!OptionText::ReadToken(text, key, token))
    {
        return absent;
    }
    // The cast turns -1 back into 4294967295, the unsigned value it was written from.
    return static_cast<quint32>(OptionText::ClampToInt32(OptionText::LeadingNumber(token)));
}

// Leaves the counter alone when the item is absent, which lets ReadCounterGroup preset its own
// default.
bool ReadCounter(const char* text, const char* key, qint32& counter)
{
    std::string token;
    if (!OptionText::ReadToken(text, key, token))
    {
        return false;
    }
    counter = OptionText::ClampToInt32(OptionText::LeadingNumber(token));
    return true;
}

// Reads the three counters as one group: when any of them is present, an absent one takes
// absentValue; when none is, all three stay.
bool ReadCounterGroup(const char* text, const char* const keys[3], qint32* const counters[3],
                      qint32 absentValue)
{
    // Collected here first, because whether the counters may be touched is known only after all
    // three keys were tried.
    qint32 values[3] = {absentValue, absentValue, absentValue};
    bool any = false;
    for (int i = 0; i < 3; ++i)
    {
        // The read stands before the "or" on purpose: with the operands swapped, the first hit
        // would keep the remaining keys from being read.
        any = ReadCounter(text, keys[i], values[i]) || any;
    }
    if (any)
    {
        for (int i = 0; i < 3; ++i)
        {
            *counters[i] = values[i];
        }
    }
    return any;
}
} // namespace

// This and the following writers exist to fix the key. It has to be the one
// ChannelState::FromOrloOption looks for, or the item is silently passed over there.
bool ChannelStateClient::BuildOrloOptionOperationMode(std::string& option, const std::string& token,
                                                      bool leadingComma)
{
    return ChannelState::BuildOrloOption(option, token, "opmode", leadingComma);
}

bool ChannelStateClient::BuildOrloOptionOperation(std::string& option, const std::string& token,
                                                  bool leadingComma)
{
    return ChannelState::BuildOrloOption(option, token, "operation", leadingComma);
}

// Expects a token from the type table, not a display text: it is written without quotes or
// escapes.
bool ChannelStateClient::BuildOrloOptionProtocolType(std::string& option, const std::string& token,
                                                     bool leadingComma)
{
    return ChannelState::BuildOrloOption(option, token, "coprtype", leadingComma);
}

bool ChannelStateClient::BuildOrloOptionClipActiveTC(std::string& option, const std::string& token,
                                                     bool leadingComma)
{
    return ChannelState::BuildOrloOption(option, token, "cliptctype", leadingComma);
}

// The name is taken as bytes and, unlike the tokens above, quoted and escaped. False means it had
// to be cut.
bool ChannelStateClient::BuildOrloOptionUserName(std::string& option, const std::string& name,
                                                 bool leadingComma)
{
    return AppendBytes(option, "cousername", name, leadingComma);
}

bool ChannelStateClient::BuildOrloOptionUserPeerName(std::string& option, const std::string& name,
                                                     bool leadingComma)
{
    return AppendBytes(option, "couserpeername", name, leadingComma);
}

bool ChannelStateClient::BuildOrloOptionUserIp(std::string& option, const std::string& ip, bool leadingComma)
{
    return AppendBytes(option, "couserip", ip, leadingComma);
}

// Takes a QString and writes it as UTF-8, the encoding FromOrloOption expects when it reads the
// name back.
bool ChannelStateClient::BuildOrloOptionChannelName(std::string& option, const QString& name,
                                                    bool leadingComma)
{
    return ChannelState::BuildOrloOptionTrigraph(option, name, "sichannelname", leadingComma);
}

bool ChannelStateClient::BuildOrloOptionProtocolVersion(std::string& option, const QString& version,
                                                        bool leadingComma)
{
    return ChannelState::BuildOrloOptionTrigraph(option, version, "coprversion", leadingComma);
}

bool ChannelStateClient::BuildOrloOptionClipName(std::string& option, const QString& name, bool leadingComma)
{
    return ChannelState::BuildOrloOptionTrigraph(option, name, "clipname", leadingComma);
}

bool ChannelStateClient::BuildOrloOptionClipFormat(std::string& option, const QString& format,
                                                   bool leadingComma)
{
    return ChannelState::BuildOrloOptionTrigraph(option, format, "clipformat", leadingComma);
}

bool ChannelStateClient::BuildOrloOptionClipFormatDisplayText(std::string& option, const QString& text,
                                                              bool leadingComma)
{
    return ChannelState::BuildOrloOptionTrigraph(option, text, "clipformatdisplay", leadingComma);
}

bool ChannelStateClient::BuildOrloOptionClipPixelType(std::string& option, qint32 pixelType,
                                                      bool leadingComma)
{
    return ChannelState::BuildOrloOption(option, pixelType, "clippixeltype", leadingComma);
}

// The 64-bit overload is chosen by the type of the point, so positions beyond the 32-bit range are
// written in full.
bool ChannelStateClient::BuildOrloOptionClipInPoint(std::string& option, qint64 point, bool leadingComma)
{
    return ChannelState::BuildOrloOption(option, point, "clipin", leadingComma);
}

bool ChannelStateClient::BuildOrloOptionClipOutPoint(std::string& option, qint64 point, bool leadingComma)
{
    return ChannelState::BuildOrloOption(option, point, "clipout", leadingComma);
}

bool ChannelStateClient::BuildOrloOptionPlaylistInPoint(std::string& option, qint64 point, bool leadingComma)
{
    return ChannelState::BuildOrloOption(option, point, "osin", leadingComma);
}

bool ChannelStateClient::BuildOrloOptionPlaylistOutPoint(std::string& option, qint64 point, bool leadingComma)
{
    return ChannelState::BuildOrloOption(option, point, "osout", leadingComma);
}

bool ChannelStateClient::BuildOrloOptionGroupInfo(std::string& option, const ChannelStateGroupInfo& info,
                                                  bool leadingComma)
{
    // Only the first item follows the caller's wish for a comma; the others come after it and
    // always need one.
    if (!ChannelState::BuildOrloOptionTrigraph(option, info.GetName(), "giname", leadingComma) ||
        !AppendBytes(option, "gitype", ChannelStateGroupInfo::TypeOrlo::mInstance.Text(info.GetType()), true))
    {
        return false;
    }
    // Without a group there are no indices or members to send; the reader falls back to its
    // defaults for them.
    if (info.GetType() == ChannelStateGroupInfo::GroupNone)
    {
        return true;
    }
    ChannelState::BuildOrloOption(option, static_cast<qint32>(info.GetMasterIndex()), "gimaster", true);
    ChannelState::BuildOrloOption(option, static_cast<qint32>(info.GetOwnIndex()), "giown", true);

    // Two parallel lists: the colour at a position belongs to the URL at the same position. Both
    // are filled in one loop so that they stay equally long, which the reader checks before it
    // pairs them.
    QStringList urls;
    QStringList colors;
    for (const ChannelStateGroupInfo::GroupMember& member : info.GetMembers())
    {
        // the kept text: Qt 6 prints a scheme-less URL such as "10.0.0.2:8012" as ""
        urls.append(member.GetUrlText());
        colors.append(ChannelStateGroupInfo::GroupMember::ColorToString(member.GetColor()));
    }
    // When the URLs had to be cut, the colours are not written at all.
    return AppendLatin1(option, "gimembers", urls, true) &&
           AppendLatin1(option, "gimembercolors", colors, true);
}

bool ChannelStateClient::BuildOrloOptionStatusInfo(std::string& option, const ChannelStateStatusInfo& info,
                                                   bool leadingComma)
{
    // a null time travels as 0, the start of 1970 UTC
    const qint64 time = info.mServerLocalTime.isValid() ? info.mServerLocalTime.toMSecsSinceEpoch() : 0;
    ChannelState::BuildOrloOption(option, static_cast<qint32>(info.mRefSync ? 1 : 0), "statusrefsync",
                                  leadingComma);
    // The time is a 64-bit count of milliseconds since 1970 UTC, so it does not depend on the
    // sender's time zone.
    ChannelState::BuildOrloOption(option, time, "statusserverlocaltime", true);
    ChannelState::BuildOrloOption(option, info.mHwBuffers, "statushwbuffers", true);
    ChannelState::BuildOrloOption(option, info.mMaxHwBuffers, "statusmaxhwbuffers", true);
    ChannelState::BuildOrloOption(option, info.mVyxmlQueue, "statusvyxmlqueue", true);
    ChannelState::BuildOrloOption(option, info.mMaxVyxmlQueue, "statusmaxvyxmlqueue", true);
    ChannelState::BuildOrloOption(option, info.mDirtyQueue, "statusdirtyqueue", true);
    ChannelState::BuildOrloOption(option, info.mMaxDirtyQueue, "statusmaxdirtyqueue", true);
    std::vector<qint64> storage;
    storage.reserve(info.mStorageInfo.size() * 2);
    // Each entry is flattened to two neighbouring numbers: the pairs (1, 2) and (3, 4) travel as
    // [1,2,3,4].
    for (const StorageInfo& entry : info.mStorageInfo)
    {
        storage.push_back(entry.mFirst);
        storage.push_back(entry.mSecond);
    }
    // The only step here that can fail, when the list holds too many numbers.
    return ChannelState::BuildOrloOption(option, storage, "statusstorageinfo", true);
}

// The reader accepts these three only together, so they must always be written as a set.
bool ChannelStateClient::BuildOrloOptionVDCPInfo(std::string& option, const ChannelStateVDCPInfo& info,
                                                 bool leadingComma)
{
    ChannelState::BuildOrloOption(option, info.mFileLimit, "vdcpfilelimit", leadingComma);
    ChannelState::BuildOrloOption(option, info.mKnownFiles, "vdcpknownfiles", true);
    ChannelState::BuildOrloOption(option, info.mIgnoredFiles, "vdcpignoredfiles", true);
    return true;
}

// The last parameter is unnamed because it has no effect: the comma is not under the caller's
// control here.
bool ChannelStateClient::BuildOrloOptionDrops(std::string& option, const Drops& drops, bool)
{
    std::string text;
    const bool written = drops.ToOrloOption(text);
    // The append stands first so that the item is written even when the counters reported a
    // failure; the result is true only if both steps succeeded.
    return OptionText::AppendEscapedItem(option, "osdrops", text, ObtainBuffer) && written;
}

bool ChannelStateClient::ReadOrloOptionGroupInfo(const char* text, ChannelStateGroupInfo& info)
{
    if (text == nullptr)
    {
        return true;
    }
    std::string bytes;
    if (OptionText::ReadText(text, "giname", bytes))
    {
        // The name is stored on its own, whether or not a type follows.
        info.SetName(QString::fromStdString(bytes));
    }
    // The type decides whether the group is replaced. Without it the old type, members and indices
    // stay, even if the text holds other group items.
    if (!OptionText::ReadText(text, "gitype", bytes))
    {
        return true;
    }
    // A type without a table row counts as GroupNone.
    const ChannelStateGroupInfo::eGroupType type =
        ChannelStateGroupInfo::TypeOrlo::mInstance.TextToEnum(bytes, ChannelStateGroupInfo::GroupNone);
    const quint32 master = ReadIndex(text, "gimaster", 0);
    // A missing own index means that this channel is no member, whereas a missing master index
    // means the first member, 0.
    const quint32 own = ReadIndex(text, "giown", ChannelStateGroupInfo::NotAMember);

    QStringList colors;
    if (OptionText::ReadText(text, "gimembercolors", bytes))
    {
        colors = Latin1Parts(bytes);
    }
    ChannelStateGroupInfo::Members members;
    if (OptionText::ReadText(text, "gimembers", bytes))
    {
        const QStringList urls = Latin1Parts(bytes);
        // Colours are used only when there is exactly one for each URL. With three URLs and two
        // colours the pairing would be a guess, so all three members get the default colour.
        const bool withColors = colors.size() == urls.size();
        for (qsizetype i = 0; i < urls.size(); ++i)
        {
            const Color color =
                withColors ? ChannelStateGroupInfo::GroupMember::ColorFromString(colors[i]) : Color();
            members.append(ChannelStateGroupInfo::GroupMember(urls[i], color));
        }
    }
    // The members, type and indices are handed over in one call, so that Set can judge them
    // together. If it refuses them, the group is reset and does not keep its former members.
    if (info.Set(type, members, master, own))
    {
        return true;
    }
    info.Reset();
    return false;
}

bool ChannelStateClient::ReadOrloOptionStatusInfo(const char* text, ChannelStateStatusInfo& info)
{
    // Becomes true as soon as one status item is read, and ends up as the record's valid flag.
    bool found = false;
    if (text != nullptr)
    {
        std::string token;
        if (OptionText::ReadToken(text, "statusrefsync", token))
        {
            // Any number other than 0 counts as synchronised, though the writer sends only 0 or 1.
            info.mRefSync = OptionText::LeadingNumber(token) != 0;
            found = true;
        }
        qint64 time = 0;
        if (OptionText::ReadInt64(text, "statusserverlocaltime", time))
        {
            // The same instant the sender meant, shown in this machine's time zone. A 0 gives the
            // start of 1970 and not a null time.
            info.mServerLocalTime = QDateTime::fromMSecsSinceEpoch(time, Qt::LocalTime);
            found = true;
        }
        // Keys and pointers are matched by position, so the two arrays must keep the same order.
        static const char* const currentKeys[3] = {"statushwbuffers", "statusvyxmlqueue", "statusdirtyqueue"};
        qint32* const current[3] = {&info.mHwBuffers, &info.mVyxmlQueue, &info.mDirtyQueue};
        // Called before the "or" so that an earlier hit cannot skip the read. In a partly present
        // group an absent current counter becomes -1, while an absent maximum below becomes 0.
        found = ReadCounterGroup(text, currentKeys, current, -1) || found;
        static const char* const maximumKeys[3] = {"statusmaxhwbuffers", "statusmaxvyxmlqueue",
                                                   "statusmaxdirtyqueue"};
        qint32* const maximums[3] = {&info.mMaxHwBuffers, &info.mMaxVyxmlQueue, &info.mMaxDirtyQueue};
        found = ReadCounterGroup(text, maximumKeys, maximums, 0) || found;
    }

    // Done for a null text too: unlike the counters, the storage list never keeps old entries.
    info.mStorageInfo.clear();
    std::vector<qint64> numbers;
    // An odd count cannot be split into pairs, so the whole list is dropped rather than its last
    // number. An empty list is no sign of a valid status either.
    if (OrloOption("statusstorageinfo", numbers, text) && !numbers.empty() && numbers.size() % 2 == 0)
    {
        info.mStorageInfo.reserve(numbers.size() / 2);
        for (std::size_t i = 0; i < numbers.size(); i += 2)
        {
            StorageInfo entry;
            entry.mFirst = numbers[i];
            entry.mSecond = numbers[i + 1];
            info.mStorageInfo.push_back(entry);
        }
        found = true;
    }
    info.mValid = found;
    return true;
}

bool ChannelStateClient::ReadOrloOptionVDCPInfo(const char* text, ChannelStateVDCPInfo& info)
{
    std::string limit;
    std::string known;
    std::string ignored;
    // All or nothing: the three strings are collected first, and the record is written only when
    // every item is present.
    if (text != nullptr && OptionText::ReadToken(text, "vdcpfilelimit", limit) &&
        OptionText::ReadToken(text, "vdcpknownfiles", known) &&
        OptionText::ReadToken(text, "vdcpignoredfiles", ignored))
    {
        info.mFileLimit = OptionText::ClampToInt32(OptionText::LeadingNumber(limit));
        info.mKnownFiles = OptionText::ClampToInt32(OptionText::LeadingNumber(known));
        info.mIgnoredFiles = OptionText::ClampToInt32(OptionText::LeadingNumber(ignored));
    }
    else
    {
        // One missing item, or a null text, clears all three counters, so old and new numbers
        // never mix.
        info.Clear();
    }
    return true;
}

} // namespace VyxCore
