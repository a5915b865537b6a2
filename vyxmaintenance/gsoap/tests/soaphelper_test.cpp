// Conversions between the maintenance records and the protocol types, in both directions.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxmaintenance/gsoap/SoapHelper.h"

using namespace vyxmaintenance;

namespace
{
// GoogleTest builds a new fixture for each test, so every test has its own gSOAP context and no
// wire object outlives the test that made it.
class SoapHelperTest : public ::testing::Test
{
protected:
    // With SOAP_C_UTFSTRING, gSOAP treats char strings as UTF-8, the encoding the non-ASCII cases
    // below compare byte for byte.
    SoapHelperTest() : soap(soap_new1(SOAP_C_UTFSTRING)) {}
    ~SoapHelperTest() override
    {
        // The order matters: soap_destroy deletes the managed C++ objects, soap_end frees the
        // remaining managed data, and soap_free releases the context, which the first two calls
        // still need.
        soap_destroy(soap);
        soap_end(soap);
        soap_free(soap);
    }

    // The context owns the result, so tests must not delete it. An empty type can be passed here,
    // which is how the invalid source is made.
    vyx__AvailableLogsType* Source(const std::string& type, const std::string& start, int duration)
    {
        return soap_new_req_vyx__AvailableLogsType(soap, type, start, duration);
    }

    // Fixes progress at 12.5 and finished phases at 0, values the record test checks. The optional
    // detail strings are not among the arguments, so a test that wants one has to set it
    // afterwards.
    vyx__CommandStatusType* WireStatus(const std::string& id, const std::string& type,
                                       const std::string& state)
    {
        return soap_new_req_vyx__CommandStatusType(soap, id, "10.0.0.1", type, state, 12.5, 0);
    }

    struct soap* soap;
};

struct AcceptId : FilterCommandStatus
{
    explicit AcceptId(const QString& id) : id(id) {}
    bool Matches(CommandStatusPtr status) override { return status->GetCommandId() == id; }
    QString id;
};

// The record is always cs_running, and ct_fetchlog unless told otherwise. The duplicate test
// relies on this to tell a stored record from a wire entry with the same id.
CommandStatusPtr Status(const QString& id, eCommandType type = ct_fetchlog)
{
    return CommandStatusPtr(new CommandStatus(id, QString(), type, cs_running));
}
} // namespace

TEST_F(SoapHelperTest, LogEntriesGoOutInOrderAndAnEmptyListMakesNothing)
{
    vyx__AvailableLogsListType* wire = nullptr;
    LogEntryList2SoapListPointer(&wire, soap, LogEntryList());
    EXPECT_EQ(nullptr, wire);

    LogEntryList entries;
    // Both entries share a type, so the start time is what shows their order. "t1" is no
    // timestamp, yet it must pass through unchanged in both directions.
    entries << LogEntry("systemlogs", "2024-01-01T00:00:00Z", 60) << LogEntry("systemlogs", "t1", 5);
    LogEntryList2SoapListPointer(&wire, soap, entries);
    ASSERT_NE(nullptr, wire);
    ASSERT_EQ(2u, wire->Source.size());
    EXPECT_EQ("systemlogs", wire->Source[0]->Type);
    EXPECT_EQ("2024-01-01T00:00:00Z", wire->Source[0]->StartTime);
    EXPECT_EQ(60, wire->Source[0]->DurationSeconds);
    EXPECT_EQ("t1", wire->Source[1]->StartTime);

    const LogEntryList back = SoapListPointer2LogEntryList(wire);
    ASSERT_EQ(2, back.size());
    EXPECT_EQ("t1", back[1].GetStartTime());
    EXPECT_EQ(5, back[1].GetDurationSeconds());
    EXPECT_TRUE(SoapListPointer2LogEntryList(nullptr).isEmpty());
}

TEST_F(SoapHelperTest, AnInvalidSourceEndsTheWalkWithOneLogRecordAndNilEntriesAreSkipped)
{
    vyx__AvailableLogsListType* wire = soap_new_vyx__AvailableLogsListType(soap);
    // The walk keeps "a", passes over the nil entry and stops at the empty type, so "b" is not
    // reached although it is valid. The result has one entry, not two.
    wire->Source = {Source("a", "t", 1), nullptr, Source("", "t", 2), Source("b", "t", 3)};

    VyxTest::LogCapture log;
    const LogEntryList entries = SoapListPointer2LogEntryList(wire);
    ASSERT_EQ(1, entries.size());
    EXPECT_EQ("a", entries[0].GetLogType());
    const std::vector<VyxTest::LogRecord> records =
        log.Find(2, "Maintenance", "empty logtype is not allowed for log entries.");
    ASSERT_EQ(1u, records.size()) << log.Dump();
    // A find position of 0 means the logged message must begin with this text, while the search
    // above matched the reason for the failure.
    EXPECT_EQ(0u, records[0].message.find("SoapListPointer2LogEntryList() Could not create log entry list"));
    EXPECT_EQ("SoapListPointer2LogEntryList", records[0].function);

    LogEntryList appended;
    // Unlike SoapListPointer2LogEntryList, which logs the error and returns what it has, this
    // function lets the exception out. Entries appended before the throw stay in the caller's
    // list.
    EXPECT_THROW(AppendSoapSources(wire, appended), std::invalid_argument);
    EXPECT_EQ(1, appended.size());
}

TEST_F(SoapHelperTest, StatusGoesOutAsUtf8WithOnlyTheDetailsThatAreSet)
{
    CommandStatusPtr status(new CommandStatus("{id}", "", ct_loggather, cs_pending, 1, 50.0));
    status->SetProgressDetails("Started streaming of file");
    status->SetErrorDetails(QString());
    // Two Cyrillic letters, four bytes in UTF-8. A Latin-1 conversion on the way out would lose
    // them.
    status->SetClientIp(QString::fromUtf8("\xD0\xB8\xD1\x80"));

    vyx__CommandStatusType* wire = nullptr;
    CommandStatusPtr2SoapCommandStatusPointer(&wire, soap, status);
    ASSERT_NE(nullptr, wire);
    EXPECT_EQ("{id}", wire->CommandID);
    EXPECT_EQ("\xD0\xB8\xD1\x80", wire->ClientIP);
    EXPECT_EQ("ct_loggather", wire->CommandType);
    EXPECT_EQ("cs_pending", wire->CommandStatus);
    EXPECT_DOUBLE_EQ(50.0, wire->ProgressPercent);
    EXPECT_EQ(1, wire->FinishedPhases);
    ASSERT_NE(nullptr, wire->ProgressDetails);
    EXPECT_EQ("Started streaming of file", *wire->ProgressDetails);
    // Unset details must stay a null pointer, not become a pointer to an empty string.
    EXPECT_EQ(nullptr, wire->ErrorDetails);

    vyx__CommandStatusType* none = nullptr;
    // A record with a null id and a null record must both leave the pointer untouched. One check
    // after the two calls covers both, since either could have set it.
    CommandStatusPtr2SoapCommandStatusPointer(&none, soap, Status(QString()));
    CommandStatusPtr2SoapCommandStatusPointer(&none, soap, CommandStatusPtr());
    EXPECT_EQ(nullptr, none);
}

TEST_F(SoapHelperTest, WireStatusBecomesARecord)
{
    struct Case
    {
        std::string type;
        std::string state;
        eCommandType kind;
        eCommandState expectedState;
        int phases;
    };
    // WireStatus passes no phase count, so the expected one follows from the type: 2 for
    // ct_loggather, 1 for the others here. In the last row an unrecognised type becomes ct_unknown
    // and an unrecognised state becomes cs_failed.
    const Case cases[] = {{"ct_fetchlog", "cs_running", ct_fetchlog, cs_running, 1},
                          {"ct_loggather", "cs_finished", ct_loggather, cs_finished, 2},
                          {"ct_other", "cs_whatever", ct_unknown, cs_failed, 1}};
    for (const Case& c : cases)
    {
        const CommandStatusPtr status =
            SoapCommandStatusPointer2CommandStatusPtr(WireStatus("x", c.type, c.state));
        ASSERT_TRUE(status);
        EXPECT_EQ(c.kind, status->GetCommandType()) << c.type;
        EXPECT_EQ(c.expectedState, status->GetCommandState()) << c.state;
        EXPECT_EQ(c.phases, status->GetPhaseCount()) << c.type;
        EXPECT_DOUBLE_EQ(12.5, status->GetProgressPercent());
        EXPECT_EQ(0, status->GetFinishedPhases());
        EXPECT_EQ("10.0.0.1", status->GetClientIp());
    }

    // Three UTF-8 bytes that must become the single euro character in the id.
    vyx__CommandStatusType* wire = WireStatus("\xE2\x82\xAC", "ct_fetchlog", "cs_running");
    // An empty string and the null ErrorDetails both read back as empty, so the record does not
    // show which of the two was sent.
    wire->ProgressDetails = soap_new_std__string(soap); // present but empty
    const CommandStatusPtr status = SoapCommandStatusPointer2CommandStatusPtr(wire);
    EXPECT_EQ(QString::fromUtf8("\xE2\x82\xAC"), status->GetCommandId());
    EXPECT_TRUE(status->GetProgressDetails().isEmpty());
    EXPECT_TRUE(status->GetErrorDetails().isEmpty());
    EXPECT_FALSE(SoapCommandStatusPointer2CommandStatusPtr(nullptr));
}

TEST_F(SoapHelperTest, WireListAddsNewIdsOnlyAndTheFirstOfDuplicatesWins)
{
    VyxCore::TReadWriteObjectPtr<CommandStatusList> list(new CommandStatusList);
    {
        // The inner block ends this locked pointer before another one is taken on the same list.
        VyxCore::TWriteLockedPtr<CommandStatusList> locked(list);
        locked->Add(Status("old"));
    }
    vyx__CommandStatusListType* wire = soap_new_vyx__CommandStatusListType(soap);
    // Starting from "old", the first "a" is added, nil is skipped, the second "a" is ignored, and
    // the wire "old" does not replace the stored one. That leaves two records.
    wire->Status = {WireStatus("a", "ct_fetchlog", "cs_running"), nullptr,
                    WireStatus("a", "ct_fetchlog", "cs_finished"),
                    WireStatus("old", "ct_cleanlogs", "cs_failed")};
    {
        VyxCore::TWriteLockedPtr<CommandStatusList> locked(list);
        SoapListPointer2CommandStatusList(locked, wire);
        // A null wire list must leave the records as they are.
        SoapListPointer2CommandStatusList(locked, nullptr);
    }
    VyxCore::TReadLockedPtr<CommandStatusList> locked(list);
    // cs_running comes from the first "a"; cs_finished here would mean the later duplicate had
    // won.
    EXPECT_EQ(cs_running, locked->Find("a")->GetCommandState());
    EXPECT_EQ(ct_fetchlog, locked->Find("old")->GetCommandType());
    EXPECT_EQ(2, std::distance(locked->GetFirstEntry(), locked->GetLastEntry()));
}

TEST_F(SoapHelperTest, RecordListGoesOutFilteredAndAnEmptyListMakesNothing)
{
    VyxCore::TReadWriteObjectPtr<CommandStatusList> list(new CommandStatusList);
    vyx__CommandStatusListType* wire = nullptr;
    // The null last argument means no filter, so it is the empty record list that leaves the
    // pointer null.
    CommandStatusList2SoapListPointer(&wire, soap, VyxCore::TReadLockedPtr<CommandStatusList>(list), nullptr);
    EXPECT_EQ(nullptr, wire);
    {
        VyxCore::TWriteLockedPtr<CommandStatusList> locked(list);
        locked->Add(Status("a"));
        locked->Add(Status("b"));
        locked->Add(Status("c"));
    }
    const VyxCore::TReadLockedPtr<CommandStatusList> locked(list);
    AcceptId acceptB("b");
    CommandStatusList2SoapListPointer(&wire, soap, locked, &acceptB);
    ASSERT_NE(nullptr, wire);
    ASSERT_EQ(1u, wire->Status.size());
    EXPECT_EQ("b", wire->Status[0]->CommandID);

    vyx__CommandStatusListType* all = nullptr;
    CommandStatusList2SoapListPointer(&all, soap, locked, nullptr);
    ASSERT_NE(nullptr, all);
    EXPECT_EQ(3u, all->Status.size());

    AcceptId acceptNone("none");
    vyx__CommandStatusListType* rejected = nullptr;
    // Rejecting all three records still creates a wire list, but an empty one. Only a record list
    // with no entries gives null, so callers must not take a non-null result to mean there is a
    // match.
    CommandStatusList2SoapListPointer(&rejected, soap, locked, &acceptNone);
    ASSERT_NE(nullptr, rejected);
    EXPECT_TRUE(rejected->Status.empty());
}
