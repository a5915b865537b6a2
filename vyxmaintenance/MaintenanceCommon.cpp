/*
 * Translates command types, command states and log-source keys between their wire texts and what
 * the program shows. Types and states go through arrays indexed by the enumerator's value, log
 * sources through a table of key and display text that is searched in both directions. Input
 * outside a table gets a fixed fallback for types and states, while log-source texts pass through
 * unchanged. Nothing here changes after it has been built, so the functions share only constant
 * data.
 */
#include "vyxmaintenance/MaintenanceCommon.h"

#include <utility>
#include <vector>

namespace vyxmaintenance
{
namespace
{
// These texts are compared and sent exactly as spelled here, so changing one changes what the
// other side of the connection has to understand.
const std::string COMMANDTYPE_UNKNOWN = "ct_unknown";
const std::string COMMANDTYPE_LOGGATHER = "ct_loggather";
const std::string COMMANDTYPE_LISTLOGS = "ct_listlogfiles";
const std::string COMMANDTYPE_LISTCOLLECTIONS = "ct_listcollections";
const std::string COMMANDTYPE_QUERYMACHINEINFO = "ct_querymachinfo";
const std::string COMMANDTYPE_FETCHLOG = "ct_fetchlog";
const std::string COMMANDTYPE_COLLECTLOG = "ct_collectlog";
const std::string COMMANDTYPE_CLEANLOGS = "ct_cleanlogs";
const std::string COMMANDTYPE_DELETELOG = "ct_deletelog";
const std::string COMMANDTYPE_LOGSTATUS = "ct_logstatus";

const std::string COMMANDSTATE_PENDING = "cs_pending";
const std::string COMMANDSTATE_RUNNING = "cs_running";
const std::string COMMANDSTATE_FAILED = "cs_failed";
const std::string COMMANDSTATE_CANCELED = "cs_canceled";
const std::string COMMANDSTATE_FINISHED = "cs_finished";
const std::string COMMANDSTATE_DISCONNECTED = "cs_disconnected";

// Wire texts indexed by value; index 0 is the fallback of the type table.
const std::string* const CommandTypeTexts[] = {&COMMANDTYPE_UNKNOWN,          &COMMANDTYPE_LOGGATHER,
                                               &COMMANDTYPE_LISTLOGS,         &COMMANDTYPE_LISTCOLLECTIONS,
                                               &COMMANDTYPE_QUERYMACHINEINFO, &COMMANDTYPE_FETCHLOG,
                                               &COMMANDTYPE_COLLECTLOG,       &COMMANDTYPE_CLEANLOGS,
                                               &COMMANDTYPE_DELETELOG,        &COMMANDTYPE_LOGSTATUS};
// Same index order as CommandTypeTexts: index 5 is ct_fetchlog in both. A new type needs a row in
// each array at its own value, and a higher CommandTypeCount.
const char* const CommandTypeDisplayTexts[] = {"Unknown command",          "Gather logs",
                                               "List available logs",      "List available log collections",
                                               "Query server information", "Download log collection",
                                               "Create log collection",    "Delete all log collections",
                                               "Delete log collection",    "Query log status"};
const int CommandTypeCount = 10;

// Index 0 is a real state here, cs_pending, unlike in the type table, so the fallback has to be
// named explicitly in the functions below.
const std::string* const CommandStateTexts[] = {&COMMANDSTATE_PENDING,  &COMMANDSTATE_RUNNING,
                                                &COMMANDSTATE_FAILED,   &COMMANDSTATE_CANCELED,
                                                &COMMANDSTATE_FINISHED, &COMMANDSTATE_DISCONNECTED};
const char* const CommandStateDisplayTexts[] = {"Pending",  "Running",  "Failed",
                                                "Canceled", "Finished", "Disconnected"};
const int CommandStateCount = 6;

// Log-source catalogue in lookup order: channels, channel web services, storage product, system.
const std::vector<std::pair<std::string, QString>>& Catalogue()
{
    // Built once, on the first call, and shared by later calls. Both lookups take the first
    // matching row, so keys and display texts must each stay unique for a key to survive the way
    // to the display and back.
    static const std::vector<std::pair<std::string, QString>> rows = []
    {
        std::vector<std::pair<std::string, QString>> table;
        for (int channel = 1; channel <= 8; ++channel)
        {
            // Channel 3, for example, gives the key "ostrelchannel3" and the text "Channel 3".
            table.emplace_back(LOGNAME_OSTRELCHANNEL_TEMPLATE + std::to_string(channel),
                               QStringLiteral("Channel %1").arg(channel));
        }
        for (int channel = 1; channel <= 8; ++channel)
        {
            table.emplace_back(LOGNAME_OSTREL_WEBSERVICE_TEMPLATE + std::to_string(channel),
                               QStringLiteral("Channel %1 web service").arg(channel));
        }
        table.emplace_back(LOGNAME_DORNIKAGENTLOGS, QStringLiteral("Agent logs"));
        table.emplace_back(LOGNAME_DORNIKAGENTFILES, QStringLiteral("Additional agent files"));
        table.emplace_back(LOGNAME_DORNIKWSLOGS, QStringLiteral("Web service logs"));
        table.emplace_back(LOGNAME_SYSTEMLOGFILES, QStringLiteral("Logs"));
        table.emplace_back(LOGNAME_SYSTEMCONFIGFILES, QStringLiteral("Configurations"));
        return table;
    }();
    return rows;
}
} // namespace

std::string eCommandTypeToString(eCommandType type)
{
    const int value = static_cast<int>(type);
    // The range check comes before the array access because the enum can hold any int, such as 10
    // or -1; both give "ct_unknown".
    return (value >= 1 && value < CommandTypeCount) ? *CommandTypeTexts[value] : COMMANDTYPE_UNKNOWN;
}

QString eCommandTypeToDisplayString(eCommandType type)
{
    const int value = static_cast<int>(type);
    return QString::fromLatin1(CommandTypeDisplayTexts[(value >= 1 && value < CommandTypeCount) ? value : 0]);
}

eCommandType StringToeCommandType(const std::string& text)
{
    // Starting at 1 leaves out "ct_unknown", which reaches the same result through the return
    // after the loop.
    for (int value = 1; value < CommandTypeCount; ++value)
    {
        if (text == *CommandTypeTexts[value])
        {
            return static_cast<eCommandType>(value);
        }
    }
    return ct_unknown;
}

std::string eCommandStateToString(eCommandState state)
{
    const int value = static_cast<int>(state);
    // A value of 6 is past the last row and yields "cs_failed", the same fallback that
    // StringToeCommandState uses for an unknown text.
    return (value >= 0 && value < CommandStateCount) ? *CommandStateTexts[value] : COMMANDSTATE_FAILED;
}

QString eCommandStateToDisplayString(eCommandState state)
{
    const int value = static_cast<int>(state);
    return QString::fromLatin1(
        CommandStateDisplayTexts[(value >= 0 && value < CommandStateCount) ? value
                                                                           : static_cast<int>(cs_failed)]);
}

eCommandState StringToeCommandState(const std::string& text)
{
    for (int value = 0; value < CommandStateCount; ++value)
    {
        if (text == *CommandStateTexts[value])
        {
            return static_cast<eCommandState>(value);
        }
    }
    // An unrecognised text must not read as pending, which is value 0, so the fallback is named
    // and not a zero default.
    return cs_failed;
}

QString FromSoapText(const std::string& key)
{
    for (const auto& row : Catalogue())
    {
        if (row.first == key)
        {
            return row.second;
        }
    }
    // Wire texts are UTF-8; both directions keep an unknown key's bytes.
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

std::string ToSoapText(const QString& displayText)
{
    // The reverse of FromSoapText over the same rows: "Channel 2 web service" gives "ostrelws2".
    // The match is exact, so a reworded display text no longer finds its key.
    for (const auto& row : Catalogue())
    {
        if (row.second == displayText)
        {
            return row.first;
        }
    }
    return displayText.toUtf8().toStdString();
}

} // namespace vyxmaintenance
