/*
 * Keeps named properties as "key__value" strings in a list that also may hold entries of other
 * forms. Reading goes through GetTypeValue, which searches the list; writing goes through the
 * class form of SetTypeValue, which checks, replaces, adds or removes one entry. Member setters
 * work on a copy from GetTypesList and give it back through SetTypesList. The status exists twice,
 * as a list entry and as mStatus: SetStatus writes both, and UpdateStatus derives mStatus from the
 * entry.
 */
#include "vyxwsdd/vyxwsdd/VyxTypesMaster.h"

#include "vyxcore/base/LogRecord.h"

namespace VyxWsdd
{

namespace
{
// The position is the numeric value of eStatus, as both conversions cast between the two, so the
// order must follow the enumeration.
const char* const StatusTexts[] = {"free", "active", "blocked", "restricted", "disconnected"};
const unsigned StatusTextCount = sizeof StatusTexts / sizeof StatusTexts[0];

// Whether the entry's text before its first separator is exactly the key.
bool HasKey(const std::string& entry, const std::string& key)
{
    // For "service_name__x" the separator is found at 12, so the key "service_name" matches and
    // "service" does not. An entry without a separator matches no key.
    const std::string::size_type separator = entry.find(VyxTypesMaster::mpKeyValueSeparator);
    return separator != std::string::npos && separator == key.size() && entry.compare(0, separator, key) == 0;
}
} // namespace

// Indexed by eTypeNames, so the order must follow that enumeration. These texts are the keys
// inside the entries: renaming one makes existing entries unreadable under it.
const char* const VyxTypesMaster::mpTypeNames[TypeNamesCount] = {
    "status_name",        "status_blockedby",      "service_name",          "service_version",
    "description_number", "description_name",      "hardware_manufacturer", "hardware_name",
    "hardware_revision",  "software_manufacturer", "software_name",         "software_version"};

// GetTypeValue counts on a length of two, and SetTypeValue on its consisting of underscores; a
// different separator needs changes in both.
const char* const VyxTypesMaster::mpKeyValueSeparator = "__";

VyxTypesMaster::~VyxTypesMaster() = default;

// The name indexes the table directly, so it must be below TypeNamesCount.
std::string VyxTypesMaster::Get(eTypeNames name) const
{
    return GetTypeValue(GetTypesList(), mpTypeNames[name]);
}

// The named accessors of one key: member and class getters, member setter, and (for every key
// but status_name, whose class setter takes a status) the class setter.
#define VYX_TYPES_GETTERS(Name)                                                                              \
    std::string VyxTypesMaster::Get##Name() const                                                            \
    {                                                                                                        \
        return Get(e##Name);                                                                                 \
    }                                                                                                        \
    std::string VyxTypesMaster::Get##Name(const TypesList& types)                                            \
    {                                                                                                        \
        return GetTypeValue(types, mpTypeNames[e##Name]);                                                    \
    }                                                                                                        \
    bool VyxTypesMaster::Set##Name(const std::string& value)                                                 \
    {                                                                                                        \
        return SetTypeValue(e##Name, value);                                                                 \
    }
// The class setter added here edits only the list it is given, whereas the member setter also
// stores the result through SetTypesList.
#define VYX_TYPES_ACCESSORS(Name)                                                                            \
    VYX_TYPES_GETTERS(Name)                                                                                  \
    bool VyxTypesMaster::Set##Name(TypesList& types, const std::string& value)                               \
    {                                                                                                        \
        return SetTypeValue(types, mpTypeNames[e##Name], value);                                             \
    }

// The member setter generated here takes any text and does not itself touch mStatus; UpdateStatus
// brings that in line with the entry.
VYX_TYPES_GETTERS(StatusName)
VYX_TYPES_ACCESSORS(StatusBlockedBy)
VYX_TYPES_ACCESSORS(ServiceName)
VYX_TYPES_ACCESSORS(ServiceVersion)
VYX_TYPES_ACCESSORS(DescriptionNumber)
VYX_TYPES_ACCESSORS(DescriptionName)
VYX_TYPES_ACCESSORS(HardwareManufacturer)
VYX_TYPES_ACCESSORS(HardwareName)
VYX_TYPES_ACCESSORS(HardwareRevision)
VYX_TYPES_ACCESSORS(SoftwareManufacturer)
VYX_TYPES_ACCESSORS(SoftwareName)
VYX_TYPES_ACCESSORS(SoftwareVersion)

#undef VYX_TYPES_ACCESSORS
#undef VYX_TYPES_GETTERS

std::string VyxTypesMaster::GetGenericType(const char* key) const
{
    return key == nullptr ? std::string() : GetTypeValue(GetTypesList(), key);
}

bool VyxTypesMaster::SetTypeValue(eTypeNames name, const std::string& value)
{
    // Compared unsigned so that negative values are refused too.
    if (static_cast<unsigned>(name) >= static_cast<unsigned>(TypeNamesCount))
    {
        return false;
    }
    return SetGenericType(mpTypeNames[name], value);
}

// Changes a copy and stores it only when the entry was accepted, so a refused key or value leaves
// the stored list as it was. An empty value removes the entry, and removing an absent one also
// succeeds.
bool VyxTypesMaster::SetGenericType(const char* key, const std::string& value)
{
    if (key == nullptr)
    {
        return false;
    }
    TypesList types = GetTypesList();
    if (!SetTypeValue(types, key, value))
    {
        return false;
    }
    SetTypesList(types);
    return true;
}

// Both entries are changed in one copy and stored with a single SetTypesList, so the list is never
// stored with the new status beside an old blocker that was to be cleared. A null or empty
// blockedBy removes its entry.
void VyxTypesMaster::SetStatus(eStatus status, const char* blockedBy)
{
    mStatus = status;
    TypesList types = GetTypesList();
    SetStatusName(types, status);
    SetTypeValue(types, mpTypeNames[eStatusBlockedBy], blockedBy == nullptr ? "" : blockedBy);
    SetTypesList(types);
}

// Needed after the list has changed by a way other than SetStatus. A missing or unknown status
// text gives eStatusNone.
void VyxTypesMaster::UpdateStatus()
{
    mStatus = StatusFromString(GetStatusName().c_str());
}

// The unsigned cast turns a negative status into a large index, so one comparison covers both
// ends. A status without a text gives "", which SetStatusName turns into removal of the entry.
const char* VyxTypesMaster::StatusToString(eStatus status)
{
    const unsigned index = static_cast<unsigned>(status);
    return index < StatusTextCount ? StatusTexts[index] : "";
}

// The match is exact, including case: "active" gives the status with value 1, "Active" gives
// eStatusNone.
VyxTypesMaster::eStatus VyxTypesMaster::StatusFromString(const char* text)
{
    if (text != nullptr)
    {
        for (unsigned index = 0; index < StatusTextCount; ++index)
        {
            if (std::string(text) == StatusTexts[index])
            {
                return static_cast<eStatus>(index);
            }
        }
    }
    return eStatusNone;
}

// The first matching entry counts. For the key "status_name" of 11 characters the value starts at
// 13, so "status_name__active" gives "active". An empty result means either no entry or an entry
// with an empty value.
std::string VyxTypesMaster::GetTypeValue(const TypesList& types, const std::string& key)
{
    const std::string::size_type prefix = key.size() + 2;
    for (const std::string& entry : types)
    {
        if (HasKey(entry, key))
        {
            return entry.substr(prefix);
        }
    }
    return std::string();
}

// An existing entry is replaced in place, which keeps the order of the list. The value may contain
// "__", since only the first one separates, but a key "a_" with the value "x" would give "a___x"
// and read back as key "a" with value "_x".
bool VyxTypesMaster::SetTypeValue(TypesList& types, const std::string& key, const std::string& value)
{
    // Blanks separate the entries on the wire, and the first "__" ends the key: a key ending in
    // "_" would read back as a shorter key whose value begins with "_".
    if (key.find(' ') != std::string::npos || key.find(mpKeyValueSeparator) != std::string::npos ||
        (!key.empty() && key.back() == '_') || value.find(' ') != std::string::npos)
    {
        VYX_LOG(2, 0, "VyxTypesMaster : SetTypeValue", "Key or value contains invalid characters.");
        return false;
    }
    for (TypesList::iterator it = types.begin(); it != types.end(); ++it)
    {
        if (HasKey(*it, key))
        {
            if (value.empty())
            {
                // The erased iterator is no longer valid, so the loop must not go on; the return
                // below sees to that.
                types.erase(it);
            }
            else
            {
                *it = key + mpKeyValueSeparator + value;
            }
            return true;
        }
    }
    // Nothing to remove counts as success and leaves the list unchanged.
    if (!value.empty())
    {
        types.push_back(key + mpKeyValueSeparator + value);
    }
    return true;
}

// Takes a status instead of text, so this class setter can write only the texts of StatusTexts or
// remove the entry.
bool VyxTypesMaster::SetStatusName(TypesList& types, eStatus status)
{
    return SetTypeValue(types, mpTypeNames[eStatusName], StatusToString(status));
}

} // namespace VyxWsdd
