// Text tables of task kinds, task states and log sources, in both directions.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vyxmaintenance/MaintenanceCommon.h"

using namespace vyxmaintenance;

TEST(MaintenanceCommon, CommandTypeTexts)
{
    struct Row
    {
        int value;
        const char* wire;
        const char* display;
    };
    // Values without a kind of their own, negative ones included, share the texts of ct_unknown.
    const std::vector<Row> rows = {
        {0, "ct_unknown", "Unknown command"},
        {1, "ct_loggather", "Gather logs"},
        {2, "ct_listlogfiles", "List available logs"},
        {3, "ct_listcollections", "List available log collections"},
        {4, "ct_querymachinfo", "Query server information"},
        {5, "ct_fetchlog", "Download log collection"},
        {6, "ct_collectlog", "Create log collection"},
        {7, "ct_cleanlogs", "Delete all log collections"},
        {8, "ct_deletelog", "Delete log collection"},
        {9, "ct_logstatus", "Query log status"},
        {10, "ct_unknown", "Unknown command"},
        {12, "ct_unknown", "Unknown command"},
        {-1, "ct_unknown", "Unknown command"},
    };
    for (const Row& row : rows)
    {
        const eCommandType type = static_cast<eCommandType>(row.value);
        EXPECT_EQ(row.wire, eCommandTypeToString(type)) << row.value;
        EXPECT_EQ(QString::fromLatin1(row.display), eCommandTypeToDisplayString(type)) << row.value;
        // The way back is checked for 1 to 9 only: the text of 10, 12 and -1 is "ct_unknown",
        // which leads to 0 and not to the value it came from.
        if (row.value >= 1 && row.value <= 9)
        {
            EXPECT_EQ(type, StringToeCommandType(row.wire));
        }
    }
    // Parsing wants the exact text. Other case, a trailing blank, an empty text or a text of the
    // state table end as ct_unknown.
    for (const char* text : {"ct_unknown", "CT_LOGGATHER", "", "ct_loggather ", "cs_pending"})
    {
        EXPECT_EQ(ct_unknown, StringToeCommandType(text)) << text;
    }
}

TEST(MaintenanceCommon, CommandStateTexts)
{
    struct Row
    {
        int value;
        const char* wire;
        const char* display;
    };
    // States have no unknown value. Numbers outside 0 to 5 read as failed, in the wire text as
    // well as in the display text.
    const std::vector<Row> rows = {
        {0, "cs_pending", "Pending"},   {1, "cs_running", "Running"},
        {2, "cs_failed", "Failed"},     {3, "cs_canceled", "Canceled"},
        {4, "cs_finished", "Finished"}, {5, "cs_disconnected", "Disconnected"},
        {-1, "cs_failed", "Failed"},    {6, "cs_failed", "Failed"},
        {7, "cs_failed", "Failed"},
    };
    for (const Row& row : rows)
    {
        const eCommandState state = static_cast<eCommandState>(row.value);
        EXPECT_EQ(row.wire, eCommandStateToString(state)) << row.value;
        EXPECT_EQ(QString::fromLatin1(row.display), eCommandStateToDisplayString(state)) << row.value;
        // For -1, 6 and 7 the way back would give cs_failed, not the number, so they are left out.
        if (row.value >= 0 && row.value <= 5)
        {
            EXPECT_EQ(state, StringToeCommandState(row.wire));
        }
    }
    // "cs_cancelled" with two l differs from the wire text "cs_canceled" and therefore falls back
    // to cs_failed, like the other unknown texts.
    for (const char* text : {"", "CS_RUNNING", "cs_cancelled", "ct_logstatus"})
    {
        EXPECT_EQ(cs_failed, StringToeCommandState(text)) << text;
    }
}

TEST(MaintenanceCommon, LogSourceCatalogue)
{
    struct Row
    {
        // A reference to the constant itself, which has to outlive the table.
        const std::string& constant;
        const char* key;
        const char* display;
    };
    // Keys and display texts must each be unique, or one direction could not be undone. "Channel
    // 1" also begins "Channel 1 web service", so the whole text has to be matched and not its
    // start.
    const std::vector<Row> rows = {
        {LOGNAME_OSTRELCHANNEL1, "ostrelchannel1", "Channel 1"},
        {LOGNAME_OSTRELCHANNEL2, "ostrelchannel2", "Channel 2"},
        {LOGNAME_OSTRELCHANNEL3, "ostrelchannel3", "Channel 3"},
        {LOGNAME_OSTRELCHANNEL4, "ostrelchannel4", "Channel 4"},
        {LOGNAME_OSTRELCHANNEL5, "ostrelchannel5", "Channel 5"},
        {LOGNAME_OSTRELCHANNEL6, "ostrelchannel6", "Channel 6"},
        {LOGNAME_OSTRELCHANNEL7, "ostrelchannel7", "Channel 7"},
        {LOGNAME_OSTRELCHANNEL8, "ostrelchannel8", "Channel 8"},
        {LOGNAME_OSTREL_WEBSERVICE1, "ostrelws1", "Channel 1 web service"},
        {LOGNAME_OSTREL_WEBSERVICE2, "ostrelws2", "Channel 2 web service"},
        {LOGNAME_OSTREL_WEBSERVICE3, "ostrelws3", "Channel 3 web service"},
        {LOGNAME_OSTREL_WEBSERVICE4, "ostrelws4", "Channel 4 web service"},
        {LOGNAME_OSTREL_WEBSERVICE5, "ostrelws5", "Channel 5 web service"},
        {LOGNAME_OSTREL_WEBSERVICE6, "ostrelws6", "Channel 6 web service"},
        {LOGNAME_OSTREL_WEBSERVICE7, "ostrelws7", "Channel 7 web service"},
        {LOGNAME_OSTREL_WEBSERVICE8, "ostrelws8", "Channel 8 web service"},
        {LOGNAME_DORNIKAGENTLOGS, "dornikagentlogs", "Agent logs"},
        {LOGNAME_DORNIKAGENTFILES, "dornikagentfiles", "Additional agent files"},
        {LOGNAME_DORNIKWSLOGS, "dornikwebservicelogs", "Web service logs"},
        {LOGNAME_SYSTEMLOGFILES, "systemlogs", "Logs"},
        {LOGNAME_SYSTEMCONFIGFILES, "systemconfigurations", "Configurations"},
    };
    for (const Row& row : rows)
    {
        // Fixes the value of the constant first; the two checks after it use the literal key, so a
        // changed constant shows up here.
        EXPECT_EQ(row.key, row.constant);
        EXPECT_EQ(QString::fromLatin1(row.display), FromSoapText(row.key)) << row.key;
        EXPECT_EQ(row.key, ToSoapText(QString::fromLatin1(row.display))) << row.display;
    }
    // The two templates are the keys without their channel number: "ostrelws" with 3 appended
    // gives "ostrelws3".
    EXPECT_EQ("ostrelchannel", LOGNAME_OSTRELCHANNEL_TEMPLATE);
    EXPECT_EQ("ostrelws", LOGNAME_OSTREL_WEBSERVICE_TEMPLATE);
}

TEST(MaintenanceCommon, TextsOutsideTheCatalogueMapToThemselves)
{
    // Keys: a bare prefix, other case, empty, channel numbers that do not exist, UTF-8.
    for (const std::string key : {"ostrelchannel", "SYSTEMLOGS", "", "ostrelchannel0", "ostrelchannel10",
                                  "ostrelws9", "journal\xC3\xA9"})
    {
        // A key without an entry is taken as UTF-8 text. The bytes C3 A9 become one character on
        // the way to the display text and the same two bytes on the way back.
        const QString display = FromSoapText(key);
        EXPECT_EQ(QString::fromUtf8(key.c_str()), display) << key;
        EXPECT_EQ(key, ToSoapText(display)) << key;
    }
    // Case counts for display texts too: "channel 8" is not "Channel 8" and comes back unchanged
    // instead of as "ostrelchannel8".
    EXPECT_EQ("channel 8", ToSoapText(QStringLiteral("channel 8")));
    // A null QString gives an empty text, like an empty one.
    EXPECT_EQ("", ToSoapText(QString()));
}
