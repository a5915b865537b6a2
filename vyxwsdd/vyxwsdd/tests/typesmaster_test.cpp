/*
 * Pins how VyxTypesMaster keeps named values as "key__value" strings in a list, where the first
 * "__" of an entry ends its key. The class functions work on a list that the caller passes, while
 * the member functions reach the list of the object through the two overrides in Owner, and the
 * tests put both forms through the same cases. The later tests cover the status, which lives
 * twice: as text entries in the list and as a cached value that UpdateStatus refreshes from them.
 */
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxwsdd/vyxwsdd/VyxTypesMaster.h"
#include "vyxwsdd/vyxwsdd/tests/RecordTestSupport.h"

using VyxWsdd::VyxTypesMaster;
using Types = std::list<std::string>;

namespace
{
// The smallest owner of a list; counts the stores so that a refused store shows.
class Owner : public VyxTypesMaster
{
public:
    const TypesList& GetTypesList() const override { return mTypes; }
    void SetTypesList(const TypesList& types) override
    {
        mTypes = types;
        // Counts calls, not differences: storing an identical list back counts too.
        ++mStores;
    }

    TypesList mTypes;
    int mStores = 0;
};

// The log text that a refused store must leave.
const char* const InvalidCharacters = "Key or value contains invalid characters.";
} // namespace

// Runs each key through its own setter and getter, the generic form by key text, the numbered form
// by enumerator and the class functions. All of them must work on one and the same entry.
TEST(VyxTypesMaster, EveryKeyRoundTripsThroughMemberAndClassAccessors)
{
    // The member and the class functions share their names, so a plain
    // &VyxTypesMaster::GetServiceName is ambiguous; the type of the field it initialises picks the
    // overload.
    typedef bool (VyxTypesMaster::*Setter)(const std::string&);
    typedef std::string (VyxTypesMaster::*Getter)() const;
    typedef bool (*ListSetter)(Types&, const std::string&);
    typedef std::string (*ListGetter)(const Types&);
    struct Case
    {
        VyxTypesMaster::eTypeNames name;
        const char* key;
        Setter set;
        Getter get;
        ListSetter listSet; // null for status_name, whose class setter takes a status
        ListGetter listGet;
    } cases[] = {
        {VyxTypesMaster::eStatusName, "status_name", &VyxTypesMaster::SetStatusName,
         &VyxTypesMaster::GetStatusName, nullptr, &VyxTypesMaster::GetStatusName},
        {VyxTypesMaster::eStatusBlockedBy, "status_blockedby", &VyxTypesMaster::SetStatusBlockedBy,
         &VyxTypesMaster::GetStatusBlockedBy, &VyxTypesMaster::SetStatusBlockedBy,
         &VyxTypesMaster::GetStatusBlockedBy},
        {VyxTypesMaster::eServiceName, "service_name", &VyxTypesMaster::SetServiceName,
         &VyxTypesMaster::GetServiceName, &VyxTypesMaster::SetServiceName, &VyxTypesMaster::GetServiceName},
        {VyxTypesMaster::eServiceVersion, "service_version", &VyxTypesMaster::SetServiceVersion,
         &VyxTypesMaster::GetServiceVersion, &VyxTypesMaster::SetServiceVersion,
         &VyxTypesMaster::GetServiceVersion},
        {VyxTypesMaster::eDescriptionNumber, "description_number", &VyxTypesMaster::SetDescriptionNumber,
         &VyxTypesMaster::GetDescriptionNumber, &VyxTypesMaster::SetDescriptionNumber,
         &VyxTypesMaster::GetDescriptionNumber},
        {VyxTypesMaster::eDescriptionName, "description_name", &VyxTypesMaster::SetDescriptionName,
         &VyxTypesMaster::GetDescriptionName, &VyxTypesMaster::SetDescriptionName,
         &VyxTypesMaster::GetDescriptionName},
        {VyxTypesMaster::eHardwareManufacturer, "hardware_manufacturer",
         &VyxTypesMaster::SetHardwareManufacturer, &VyxTypesMaster::GetHardwareManufacturer,
         &VyxTypesMaster::SetHardwareManufacturer, &VyxTypesMaster::GetHardwareManufacturer},
        {VyxTypesMaster::eHardwareName, "hardware_name", &VyxTypesMaster::SetHardwareName,
         &VyxTypesMaster::GetHardwareName, &VyxTypesMaster::SetHardwareName,
         &VyxTypesMaster::GetHardwareName},
        {VyxTypesMaster::eHardwareRevision, "hardware_revision", &VyxTypesMaster::SetHardwareRevision,
         &VyxTypesMaster::GetHardwareRevision, &VyxTypesMaster::SetHardwareRevision,
         &VyxTypesMaster::GetHardwareRevision},
        {VyxTypesMaster::eSoftwareManufacturer, "software_manufacturer",
         &VyxTypesMaster::SetSoftwareManufacturer, &VyxTypesMaster::GetSoftwareManufacturer,
         &VyxTypesMaster::SetSoftwareManufacturer, &VyxTypesMaster::GetSoftwareManufacturer},
        {VyxTypesMaster::eSoftwareName, "software_name", &VyxTypesMaster::SetSoftwareName,
         &VyxTypesMaster::GetSoftwareName, &VyxTypesMaster::SetSoftwareName,
         &VyxTypesMaster::GetSoftwareName},
        {VyxTypesMaster::eSoftwareVersion, "software_version", &VyxTypesMaster::SetSoftwareVersion,
         &VyxTypesMaster::GetSoftwareVersion, &VyxTypesMaster::SetSoftwareVersion,
         &VyxTypesMaster::GetSoftwareVersion},
    };
    // Fails when a key is added to the class without a row here.
    ASSERT_EQ(static_cast<int>(sizeof cases / sizeof cases[0]), VyxTypesMaster::TypeNamesCount);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        // The enumerator serves as the index into mpTypeNames, so the order of both must agree.
        EXPECT_STREQ(c.key, VyxTypesMaster::mpTypeNames[c.name]);
        // The value holds a "__" of its own. For service_name the entry is
        // "service_name__v_service_name__x"; cutting at the first "__" gives back
        // "v_service_name__x", cutting at the last would give "x".
        const std::string value = std::string("v_") + c.key + "__x";

        // Named setter, then the generic and numbered forms on the same key.
        Owner owner;
        // The foreign entry shows that a new key is appended behind what is there and that the
        // other entries stay untouched.
        owner.mTypes = {"other__1"};
        ASSERT_TRUE((owner.*c.set)(value));
        EXPECT_EQ(Types({"other__1", std::string(c.key) + "__" + value}), owner.mTypes);
        EXPECT_EQ(value, (owner.*c.get)());
        EXPECT_EQ(value, owner.GetGenericType(c.key));
        ASSERT_TRUE(owner.SetTypeValue(c.name, "second"));
        EXPECT_EQ("second", (owner.*c.get)());
        // An empty value removes the entry instead of storing "key__".
        ASSERT_TRUE(owner.SetGenericType(c.key, ""));
        EXPECT_EQ(Types({"other__1"}), owner.mTypes);
        EXPECT_EQ("", (owner.*c.get)());

        // Class functions on a caller's list.
        Types list;
        if (c.listSet != nullptr)
        {
            ASSERT_TRUE(c.listSet(list, value));
            EXPECT_EQ(Types({std::string(c.key) + "__" + value}), list);
        }
        else
        {
            // No class setter takes a text for this key, so the entry is written by hand and just
            // the reading is checked.
            list = {std::string(c.key) + "__" + value};
        }
        EXPECT_EQ(value, c.listGet(list));
        EXPECT_EQ(value, VyxTypesMaster::GetTypeValue(list, c.key));
    }
}

// Each row stores one value in a list and then checks the whole list as well as the lookup, so
// that a change to a wrong entry shows even where the lookup would still be right.
TEST(VyxTypesMaster, LookupAndStoreFollowTheFirstEntryOfAKey)
{
    VyxTest::LogCapture capture;
    struct Case
    {
        const char* what;
        Types before;
        const char* key;
        const char* value;
        Types after;
        const char* lookupAfter; // GetTypeValue of the key afterwards
    } cases[] = {
        {"empty list, empty value", {}, "service_name", "", {}, ""},
        {"append", {"a__1"}, "b", "2", {"a__1", "b__2"}, "2"},
        {"replace in place", {"a__1", "b__2", "c__3"}, "b", "9", {"a__1", "b__9", "c__3"}, "9"},
        {"only the first of a twice-used key", {"a__1", "a__2"}, "a", "9", {"a__9", "a__2"}, "9"},
        {"removing the first uncovers the second", {"a__1", "x", "a__2"}, "a", "", {"x", "a__2"}, "2"},
        {"a key that is a proper prefix is another key",
         {"service__MOS"},
         "service_name",
         "M",
         {"service__MOS", "service_name__M"},
         "M"},
        {"an entry beginning with __ belongs to the empty key", {"__v"}, "", "w", {"__w"}, "w"},
        {"an entry without __ has no key", {"service_name"}, "service_name", "", {"service_name"}, ""},
        {"__ inside a value is kept", {}, "k", "a__b", {"k__a__b"}, "a__b"},
        {"the value runs from the first __", {"k__a__b"}, "k", "c", {"k__c"}, "c"},
    };
    for (const Case& c : cases)
    {
        Types types = c.before;
        // True also where nothing changes, as in the first row: removing a key that isn't there is
        // a success.
        EXPECT_TRUE(VyxTypesMaster::SetTypeValue(types, c.key, c.value)) << c.what;
        EXPECT_EQ(c.after, types) << c.what;
        EXPECT_EQ(c.lookupAfter, VyxTypesMaster::GetTypeValue(types, c.key)) << c.what;
    }
    // Covers all rows at once: accepted stores log nothing.
    EXPECT_TRUE(capture.Records().empty()) << capture.Dump();

    // "__v" has the empty key, so it is found under "" alone. An entry with an empty value reads
    // like a missing one, so a caller can't tell them apart from the result.
    EXPECT_EQ("", VyxTypesMaster::GetTypeValue({"__v"}, "service_name"));
    EXPECT_EQ("", VyxTypesMaster::GetTypeValue({"service_name__"}, "service_name"));
    EXPECT_EQ("v", VyxTypesMaster::GetTypeValue({"__v"}, ""));
}

// A key that ends in "_" is refused because it would shift the separator: "a_" with "x" would give
// "a___x", whose first "__" comes right after the "a", so it would read back as key "a" with value
// "_x". The rows with an empty value show that the key is checked even when the store would be a
// removal.
TEST(VyxTypesMaster, RefusesBlanksInKeyOrValueAndSeparatorsInKeys)
{
    struct Case
    {
        const char* key;
        const char* value;
    } cases[] = {{"service_name", "a b"},
                 {"ser vice", "x"},
                 {"a__b", "x"},
                 {"a__b", ""},
                 {" ", ""},
                 {"a_", "x"},
                 {"_", "x"},
                 {"a_", ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        VyxTest::LogCapture capture;
        Types types = {"service_name__MOS"};
        EXPECT_FALSE(VyxTypesMaster::SetTypeValue(types, c.key, c.value));
        EXPECT_EQ(Types({"service_name__MOS"}), types);

        Owner owner;
        owner.mTypes = {"service_name__MOS"};
        EXPECT_FALSE(owner.SetGenericType(c.key, c.value));
        // The refusal must come before the list is stored back, not just leave it equal.
        EXPECT_EQ(0, owner.mStores);
        EXPECT_EQ(Types({"service_name__MOS"}), owner.mTypes);

        const auto records = capture.Find(2, "VyxTypesMaster : SetTypeValue", InvalidCharacters);
        // One record from the class function and one from the member. An ASSERT, because
        // records[0] is read next.
        ASSERT_EQ(2u, records.size()) << capture.Dump();
        EXPECT_EQ(0, records[0].subLevel);
        EXPECT_EQ("SetTypeValue", records[0].function);
    }
}

// Whatever the key, a store that is accepted reads back under that key, and storing it again
// replaces the entry instead of adding one.
TEST(VyxTypesMaster, AnAcceptedStoreReadsBackAsWritten)
{
    // The test doesn't fix which keys are accepted, just that each pair is either refused without
    // a trace in the list or reads back exactly. An underscore at the start of a value is
    // harmless: "a" with "_x" gives "a___x", and what follows the first "__" is "_x" again.
    for (const char* key : {"a", "a_", "_", "", "_a", "a_b", "x_", "a__"})
    {
        for (const char* value : {"x", "_x", "__x", "x_"})
        {
            SCOPED_TRACE(std::string(key) + "=" + value);
            VyxTest::LogCapture capture;
            Types types = {"other__v"};
            if (!VyxTypesMaster::SetTypeValue(types, key, value))
            {
                EXPECT_EQ(Types({"other__v"}), types);
                continue;
            }
            EXPECT_EQ(value, VyxTypesMaster::GetTypeValue(types, key));
            ASSERT_TRUE(VyxTypesMaster::SetTypeValue(types, key, value));
            // The foreign entry plus one. Had the second store failed to recognise the entry of
            // the first, there would be three.
            EXPECT_EQ(2u, types.size());
            // Removal must find the same entry too, which brings the list back to its start.
            ASSERT_TRUE(VyxTypesMaster::SetTypeValue(types, key, ""));
            EXPECT_EQ(Types({"other__v"}), types);
        }
    }
}

// Null keys and numbers outside the table are turned down without a log record, unlike the keys
// and values with invalid characters.
TEST(VyxTypesMaster, NullKeysAndUnknownNamesChangeNothing)
{
    VyxTest::LogCapture capture;
    Owner owner;
    owner.mTypes = {"a__1"};
    EXPECT_EQ("", owner.GetGenericType(nullptr));
    EXPECT_FALSE(owner.SetGenericType(nullptr, "x"));
    // 12 equals TypeNamesCount, one past the last index of mpTypeNames; -1 lies below the first.
    EXPECT_FALSE(owner.SetTypeValue(static_cast<VyxTypesMaster::eTypeNames>(12), "x"));
    EXPECT_FALSE(owner.SetTypeValue(static_cast<VyxTypesMaster::eTypeNames>(-1), "x"));
    EXPECT_EQ(0, owner.mStores);
    EXPECT_EQ(Types({"a__1"}), owner.mTypes);
    EXPECT_TRUE(capture.Records().empty()) << capture.Dump();

    // A store that changes nothing is still stored back.
    EXPECT_TRUE(owner.SetServiceName(""));
    EXPECT_EQ(1, owner.mStores);
}

// The status numbers are written as plain integers, so that reordering the enumerators fails here.
TEST(VyxTypesMaster, StatusTextsMapBothWays)
{
    // Callers pass statuses outside the table (-1 below): defined only with a fixed type.
    EXPECT_TRUE(VyxTest::HasFixedUnderlyingType<VyxTypesMaster::eStatus>::value);
    // Needed for the casts of 12 and -1 in the test of unknown names.
    EXPECT_TRUE(VyxTest::HasFixedUnderlyingType<VyxTypesMaster::eTypeNames>::value);

    struct Case
    {
        int status;
        const char* text;
    } cases[] = {{0, "free"}, {1, "active"}, {2, "blocked"}, {3, "restricted"}, {4, "disconnected"}};
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.text, VyxTypesMaster::StatusToString(static_cast<VyxTypesMaster::eStatus>(c.status)));
        EXPECT_EQ(c.status, VyxTypesMaster::StatusFromString(c.text));
    }
    for (int status : {5, 6, -1})
    {
        // EXPECT_STREQ tells a null pointer from "", so this also pins that an unknown status
        // gives a text that can be used as it is.
        EXPECT_STREQ("", VyxTypesMaster::StatusToString(static_cast<VyxTypesMaster::eStatus>(status)))
            << status;
    }
    // The match is exact: another case or a trailing blank already makes a text unknown, and
    // "none" is not a status text.
    for (const char* text : {"Active", "", "free ", "none"})
    {
        EXPECT_EQ(VyxTypesMaster::eStatusNone, VyxTypesMaster::StatusFromString(text)) << text;
    }
    EXPECT_EQ(VyxTypesMaster::eStatusNone, VyxTypesMaster::StatusFromString(nullptr));

    Types types;
    EXPECT_TRUE(VyxTypesMaster::SetStatusName(types, VyxTypesMaster::eStatusRestricted));
    EXPECT_EQ(Types({"status_name__restricted"}), types);
    // Storing eStatusNone leaves no "status_name__" behind; the entry goes away, as with an empty
    // value.
    EXPECT_TRUE(VyxTypesMaster::SetStatusName(types, VyxTypesMaster::eStatusNone));
    EXPECT_TRUE(types.empty());
}

// GetStatus answers from the cache and not from the list. SetStatus changes both, while a direct
// change of the list stays unseen until UpdateStatus is called.
TEST(VyxTypesMaster, SetStatusWritesBothEntriesAndUpdateStatusReadsTheCache)
{
    Owner owner;
    // A new owner is free although its list is empty, so this start value doesn't come from an
    // entry.
    EXPECT_EQ(VyxTypesMaster::eStatusFree, owner.GetStatus());

    owner.mTypes = {"x__1"};
    owner.SetStatus(VyxTypesMaster::eStatusActive, "MOS");
    EXPECT_EQ(VyxTypesMaster::eStatusActive, owner.GetStatus());
    EXPECT_EQ(Types({"x__1", "status_name__active", "status_blockedby__MOS"}), owner.mTypes);

    // Both entries exist already, in the reverse of the order in which SetStatus appends them.
    // They are replaced where they stand, so the order of the list is kept.
    owner.mTypes = {"status_blockedby__FIMS", "y__2", "status_name__free"};
    owner.SetStatus(VyxTypesMaster::eStatusBlocked, "OSTREL");
    EXPECT_EQ(Types({"status_blockedby__OSTREL", "y__2", "status_name__blocked"}), owner.mTypes);

    // The null blocker acts like an empty text: both status entries are removed and the foreign
    // one stays.
    owner.SetStatus(VyxTypesMaster::eStatusNone, nullptr);
    EXPECT_EQ(VyxTypesMaster::eStatusNone, owner.GetStatus());
    EXPECT_EQ(Types({"y__2"}), owner.mTypes);

    // The setter of the entry leaves the cache alone; UpdateStatus takes it over.
    owner.SetStatusName("disconnected");
    EXPECT_EQ(VyxTypesMaster::eStatusNone, owner.GetStatus());
    owner.UpdateStatus();
    EXPECT_EQ(VyxTypesMaster::eStatusDisconnected, owner.GetStatus());
    // The entry accepts any text without blanks, but "Active" is no known status, so the update
    // moves the cache from eStatusDisconnected to eStatusNone.
    owner.SetStatusName("Active");
    owner.UpdateStatus();
    EXPECT_EQ(VyxTypesMaster::eStatusNone, owner.GetStatus());
    // Without an entry the update gives eStatusNone, not the eStatusFree that a new owner starts
    // with.
    owner.mTypes.clear();
    owner.UpdateStatus();
    EXPECT_EQ(VyxTypesMaster::eStatusNone, owner.GetStatus());
}
