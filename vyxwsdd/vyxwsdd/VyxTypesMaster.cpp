#include "vyxwsdd/vyxwsdd/VyxTypesMaster.h"

#include "vyxcore/base/LogRecord.h"

namespace VyxWsdd
{

namespace
{
const char* const StatusTexts[] = {"free", "active", "blocked", "restricted", "disconnected"};
const unsigned StatusTextCount = sizeof StatusTexts / sizeof StatusTexts[0];

// Whether the entry's text before its first separator is exactly the key.
bool HasKey(const std::string& entry, const std::string& key)
{
    const std::string::size_type separator = entry.find(VyxTypesMaster::mpKeyValueSeparator);
    return separator != std::string::npos && separator == key.size() && entry.compare(0, separator, key) == 0;
}
} // namespace

const char* const VyxTypesMaster::mpTypeNames[TypeNamesCount] = {
    "status_name",        "status_blockedby",      "service_name",          "service_version",
    "description_number", "description_name",      "hardware_manufacturer", "hardware_name",
    "hardware_revision",  "software_manufacturer", "software_name",         "software_version"};

const char* const VyxTypesMaster::mpKeyValueSeparator = "__";

VyxTypesMaster::~VyxTypesMaster() = default;

std::string VyxTypesMaster::Get(eTypeNames name) const
{
    return GetTypeValue(GetTypesList(), mpTypeNames[name]);
}

std::string VyxTypesMaster::GetStatusName() const
{
    return Get(eStatusName);
}
std::string VyxTypesMaster::GetStatusBlockedBy() const
{
    return Get(eStatusBlockedBy);
}
std::string VyxTypesMaster::GetServiceName() const
{
    return Get(eServiceName);
}
std::string VyxTypesMaster::GetServiceVersion() const
{
    return Get(eServiceVersion);
}
std::string VyxTypesMaster::GetDescriptionNumber() const
{
    return Get(eDescriptionNumber);
}
std::string VyxTypesMaster::GetDescriptionName() const
{
    return Get(eDescriptionName);
}
std::string VyxTypesMaster::GetHardwareManufacturer() const
{
    return Get(eHardwareManufacturer);
}
std::string VyxTypesMaster::GetHardwareName() const
{
    return Get(eHardwareName);
}
std::string VyxTypesMaster::GetHardwareRevision() const
{
    return Get(eHardwareRevision);
}
std::string VyxTypesMaster::GetSoftwareManufacturer() const
{
    return Get(eSoftwareManufacturer);
}
std::string VyxTypesMaster::GetSoftwareName() const
{
    return Get(eSoftwareName);
}
std::string VyxTypesMaster::GetSoftwareVersion() const
{
    return Get(eSoftwareVersion);
}

std::string VyxTypesMaster::GetGenericType(const char* key) const
{
    return key == nullptr ? std::string() : GetTypeValue(GetTypesList(), key);
}

bool VyxTypesMaster::SetStatusName(const std::string& value)
{
    return SetTypeValue(eStatusName, value);
}
bool VyxTypesMaster::SetStatusBlockedBy(const std::string& value)
{
    return SetTypeValue(eStatusBlockedBy, value);
}
bool VyxTypesMaster::SetServiceName(const std::string& value)
{
    return SetTypeValue(eServiceName, value);
}
bool VyxTypesMaster::SetServiceVersion(const std::string& value)
{
    return SetTypeValue(eServiceVersion, value);
}
bool VyxTypesMaster::SetDescriptionNumber(const std::string& value)
{
    return SetTypeValue(eDescriptionNumber, value);
}
bool VyxTypesMaster::SetDescriptionName(const std::string& value)
{
    return SetTypeValue(eDescriptionName, value);
}
bool VyxTypesMaster::SetHardwareManufacturer(const std::string& value)
{
    return SetTypeValue(eHardwareManufacturer, value);
}
bool VyxTypesMaster::SetHardwareName(const std::string& value)
{
    return SetTypeValue(eHardwareName, value);
}
bool VyxTypesMaster::SetHardwareRevision(const std::string& value)
{
    return SetTypeValue(eHardwareRevision, value);
}
bool VyxTypesMaster::SetSoftwareManufacturer(const std::string& value)
{
    return SetTypeValue(eSoftwareManufacturer, value);
}
bool VyxTypesMaster::SetSoftwareName(const std::string& value)
{
    return SetTypeValue(eSoftwareName, value);
}
bool VyxTypesMaster::SetSoftwareVersion(const std::string& value)
{
    return SetTypeValue(eSoftwareVersion, value);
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

void VyxTypesMaster::SetStatus(eStatus status, const char* blockedBy)
{
    mStatus = status;
    TypesList types = GetTypesList();
    SetStatusName(types, status);
    SetTypeValue(types, mpTypeNames[eStatusBlockedBy], blockedBy == nullptr ? "" : blockedBy);
    SetTypesList(types);
}

void VyxTypesMaster::UpdateStatus()
{
    mStatus = StatusFromString(GetStatusName().c_str());
}

const char* VyxTypesMaster::StatusToString(eStatus status)
{
    const unsigned index = static_cast<unsigned>(status);
    return index < StatusTextCount ? StatusTexts[index] : "";
}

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

bool VyxTypesMaster::SetTypeValue(TypesList& types, const std::string& key, const std::string& value)
{
    // Blanks separate the entries on the wire, and the first "__" ends the key.
    if (key.find(' ') != std::string::npos || key.find(mpKeyValueSeparator) != std::string::npos ||
        value.find(' ') != std::string::npos)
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
                types.erase(it);
            }
            else
            {
                *it = key + mpKeyValueSeparator + value;
            }
            return true;
        }
    }
    if (!value.empty())
    {
        types.push_back(key + mpKeyValueSeparator + value);
    }
    return true;
}

std::string VyxTypesMaster::GetStatusName(const TypesList& types)
{
    return GetTypeValue(types, mpTypeNames[eStatusName]);
}
std::string VyxTypesMaster::GetStatusBlockedBy(const TypesList& types)
{
    return GetTypeValue(types, mpTypeNames[eStatusBlockedBy]);
}
std::string VyxTypesMaster::GetServiceName(const TypesList& types)
{
    return GetTypeValue(types, mpTypeNames[eServiceName]);
}
std::string VyxTypesMaster::GetServiceVersion(const TypesList& types)
{
    return GetTypeValue(types, mpTypeNames[eServiceVersion]);
}
std::string VyxTypesMaster::GetDescriptionNumber(const TypesList& types)
{
    return GetTypeValue(types, mpTypeNames[eDescriptionNumber]);
}
std::string VyxTypesMaster::GetDescriptionName(const TypesList& types)
{
    return GetTypeValue(types, mpTypeNames[eDescriptionName]);
}
std::string VyxTypesMaster::GetHardwareManufacturer(const TypesList& types)
{
    return GetTypeValue(types, mpTypeNames[eHardwareManufacturer]);
}
std::string VyxTypesMaster::GetHardwareName(const TypesList& types)
{
    return GetTypeValue(types, mpTypeNames[eHardwareName]);
}
std::string VyxTypesMaster::GetHardwareRevision(const TypesList& types)
{
    return GetTypeValue(types, mpTypeNames[eHardwareRevision]);
}
std::string VyxTypesMaster::GetSoftwareManufacturer(const TypesList& types)
{
    return GetTypeValue(types, mpTypeNames[eSoftwareManufacturer]);
}
std::string VyxTypesMaster::GetSoftwareName(const TypesList& types)
{
    return GetTypeValue(types, mpTypeNames[eSoftwareName]);
}
std::string VyxTypesMaster::GetSoftwareVersion(const TypesList& types)
{
    return GetTypeValue(types, mpTypeNames[eSoftwareVersion]);
}

bool VyxTypesMaster::SetStatusName(TypesList& types, eStatus status)
{
    return SetTypeValue(types, mpTypeNames[eStatusName], StatusToString(status));
}
bool VyxTypesMaster::SetStatusBlockedBy(TypesList& types, const std::string& value)
{
    return SetTypeValue(types, mpTypeNames[eStatusBlockedBy], value);
}
bool VyxTypesMaster::SetServiceName(TypesList& types, const std::string& value)
{
    return SetTypeValue(types, mpTypeNames[eServiceName], value);
}
bool VyxTypesMaster::SetServiceVersion(TypesList& types, const std::string& value)
{
    return SetTypeValue(types, mpTypeNames[eServiceVersion], value);
}
bool VyxTypesMaster::SetDescriptionNumber(TypesList& types, const std::string& value)
{
    return SetTypeValue(types, mpTypeNames[eDescriptionNumber], value);
}
bool VyxTypesMaster::SetDescriptionName(TypesList& types, const std::string& value)
{
    return SetTypeValue(types, mpTypeNames[eDescriptionName], value);
}
bool VyxTypesMaster::SetHardwareManufacturer(TypesList& types, const std::string& value)
{
    return SetTypeValue(types, mpTypeNames[eHardwareManufacturer], value);
}
bool VyxTypesMaster::SetHardwareName(TypesList& types, const std::string& value)
{
    return SetTypeValue(types, mpTypeNames[eHardwareName], value);
}
bool VyxTypesMaster::SetHardwareRevision(TypesList& types, const std::string& value)
{
    return SetTypeValue(types, mpTypeNames[eHardwareRevision], value);
}
bool VyxTypesMaster::SetSoftwareManufacturer(TypesList& types, const std::string& value)
{
    return SetTypeValue(types, mpTypeNames[eSoftwareManufacturer], value);
}
bool VyxTypesMaster::SetSoftwareName(TypesList& types, const std::string& value)
{
    return SetTypeValue(types, mpTypeNames[eSoftwareName], value);
}
bool VyxTypesMaster::SetSoftwareVersion(TypesList& types, const std::string& value)
{
    return SetTypeValue(types, mpTypeNames[eSoftwareVersion], value);
}

} // namespace VyxWsdd
