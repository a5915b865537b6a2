#pragma once

#include <list>
#include <string>

#include "zanderlin/source/SondrelExport.h"

namespace VyxWsdd
{

// Named values carried in a WS-Discovery Types list as entries of key, "__" and value, and the
// service status announced by the status_name entry. A lookup answers with the first entry of
// the key; a store replaces that entry, removes it for an empty value, or appends a new one.
// The derived object owns the list; the class functions work on any list.
class SONDREL_EXPORT VyxTypesMaster
{
public:
    typedef std::list<std::string> TypesList;

    // Fixed underlying type: SetTypeValue refuses a value outside the table.
    enum eTypeNames : int
    {
        eStatusName = 0,
        eStatusBlockedBy = 1,
        eServiceName = 2,
        eServiceVersion = 3,
        eDescriptionNumber = 4,
        eDescriptionName = 5,
        eHardwareManufacturer = 6,
        eHardwareName = 7,
        eHardwareRevision = 8,
        eSoftwareManufacturer = 9,
        eSoftwareName = 10,
        eSoftwareVersion = 11
    };
    static constexpr int TypeNamesCount = 12;

    // Fixed underlying type: StatusToString defines what a value outside the table gives.
    enum eStatus : int
    {
        eStatusFree = 0,
        eStatusActive = 1,
        eStatusBlocked = 2,
        eStatusRestricted = 3,
        eStatusDisconnected = 4,
        eStatusNone = 5 // no status_name entry, or an unknown text
    };

    static const char* const mpTypeNames[TypeNamesCount];
    static const char* const mpKeyValueSeparator;

    VyxTypesMaster() = default;
    virtual ~VyxTypesMaster();

    virtual const TypesList& GetTypesList() const = 0;
    virtual void SetTypesList(const TypesList& types) = 0;

    std::string GetStatusName() const;
    std::string GetStatusBlockedBy() const;
    std::string GetServiceName() const;
    std::string GetServiceVersion() const;
    std::string GetDescriptionNumber() const;
    std::string GetDescriptionName() const;
    std::string GetHardwareManufacturer() const;
    std::string GetHardwareName() const;
    std::string GetHardwareRevision() const;
    std::string GetSoftwareManufacturer() const;
    std::string GetSoftwareName() const;
    std::string GetSoftwareVersion() const;
    // "" for a null key or a missing entry.
    std::string GetGenericType(const char* key) const;

    bool SetStatusName(const std::string& value);
    bool SetStatusBlockedBy(const std::string& value);
    bool SetServiceName(const std::string& value);
    bool SetServiceVersion(const std::string& value);
    bool SetDescriptionNumber(const std::string& value);
    bool SetDescriptionName(const std::string& value);
    bool SetHardwareManufacturer(const std::string& value);
    bool SetHardwareName(const std::string& value);
    bool SetHardwareRevision(const std::string& value);
    bool SetSoftwareManufacturer(const std::string& value);
    bool SetSoftwareName(const std::string& value);
    bool SetSoftwareVersion(const std::string& value);
    // False, with nothing changed, for a name outside the table or a rejected key or value.
    bool SetTypeValue(eTypeNames name, const std::string& value);
    // False for a null key.
    bool SetGenericType(const char* key, const std::string& value);

    // Caches the status and writes status_name and status_blockedby (each removed when it has
    // no text; a null blocked-by text counts as none).
    void SetStatus(eStatus status, const char* blockedBy);
    // Takes the cached status from the status_name entry.
    void UpdateStatus();
    eStatus GetStatus() const { return mStatus; }

    // "" for eStatusNone and any value outside the table.
    static const char* StatusToString(eStatus status);
    // eStatusNone for a null pointer or a text that is not one of the five.
    static eStatus StatusFromString(const char* text);

    static std::string GetTypeValue(const TypesList& types, const std::string& key);
    // Refuses (false, with a warning) a key holding a blank or "__" or ending in "_", and a value
    // holding a blank.
    static bool SetTypeValue(TypesList& types, const std::string& key, const std::string& value);

    static std::string GetStatusName(const TypesList& types);
    static std::string GetStatusBlockedBy(const TypesList& types);
    static std::string GetServiceName(const TypesList& types);
    static std::string GetServiceVersion(const TypesList& types);
    static std::string GetDescriptionNumber(const TypesList& types);
    static std::string GetDescriptionName(const TypesList& types);
    static std::string GetHardwareManufacturer(const TypesList& types);
    static std::string GetHardwareName(const TypesList& types);
    static std::string GetHardwareRevision(const TypesList& types);
    static std::string GetSoftwareManufacturer(const TypesList& types);
    static std::string GetSoftwareName(const TypesList& types);
    static std::string GetSoftwareVersion(const TypesList& types);

    static bool SetStatusName(TypesList& types, eStatus status);
    static bool SetStatusBlockedBy(TypesList& types, const std::string& value);
    static bool SetServiceName(TypesList& types, const std::string& value);
    static bool SetServiceVersion(TypesList& types, const std::string& value);
    static bool SetDescriptionNumber(TypesList& types, const std::string& value);
    static bool SetDescriptionName(TypesList& types, const std::string& value);
    static bool SetHardwareManufacturer(TypesList& types, const std::string& value);
    static bool SetHardwareName(TypesList& types, const std::string& value);
    static bool SetHardwareRevision(TypesList& types, const std::string& value);
    static bool SetSoftwareManufacturer(TypesList& types, const std::string& value);
    static bool SetSoftwareName(TypesList& types, const std::string& value);
    static bool SetSoftwareVersion(TypesList& types, const std::string& value);

protected:
    VyxTypesMaster(const VyxTypesMaster&) = default;
    VyxTypesMaster& operator=(const VyxTypesMaster&) = default;

private:
    std::string Get(eTypeNames name) const;

    eStatus mStatus = eStatusFree;
};

} // namespace VyxWsdd
