#pragma once

#include <string>

#include <QString>

namespace vyxmaintenance
{

// Kind of a maintenance task; the enumerators bear the names of their wire texts. Fixed
// underlying type: the conversions below define what a value outside the table gives.
enum eCommandType : int
{
    ct_unknown = 0,
    ct_loggather = 1,
    ct_listlogfiles = 2,
    ct_listcollections = 3,
    ct_querymachinfo = 4,
    ct_fetchlog = 5,
    ct_collectlog = 6,
    ct_cleanlogs = 7,
    ct_deletelog = 8,
    ct_logstatus = 9
};

// State of a task on the server. Not the command state of VyxCore::BasicCommand: here 2 is
// failed and 4 finished. Fixed underlying type, as for eCommandType.
enum eCommandState : int
{
    cs_pending = 0,
    cs_running = 1,
    cs_failed = 2,
    cs_canceled = 3,
    cs_finished = 4,
    cs_disconnected = 5
};

// Wire text; values outside the table give "ct_unknown".
std::string eCommandTypeToString(eCommandType type);
// Display text (not translated); values outside the table give "Unknown command".
QString eCommandTypeToDisplayString(eCommandType type);
// Exact, case-sensitive match against the wire texts of 1 to 9; anything else gives ct_unknown.
eCommandType StringToeCommandType(const std::string& text);

// Wire text; values outside the table give "cs_failed".
std::string eCommandStateToString(eCommandState state);
// Display text (not translated); values outside the table give "Failed".
QString eCommandStateToDisplayString(eCommandState state);
// Exact match against the wire texts of 0 to 5; anything else gives cs_failed.
eCommandState StringToeCommandState(const std::string& text);

// Log-source keys as they travel on the wire. The channel keys are the two prefixes followed
// by one digit, 1 to 8.
inline const std::string LOGNAME_OSTRELCHANNEL_TEMPLATE = "ostrelchannel";
inline const std::string LOGNAME_OSTRELCHANNEL1 = LOGNAME_OSTRELCHANNEL_TEMPLATE + "1";
inline const std::string LOGNAME_OSTRELCHANNEL2 = LOGNAME_OSTRELCHANNEL_TEMPLATE + "2";
inline const std::string LOGNAME_OSTRELCHANNEL3 = LOGNAME_OSTRELCHANNEL_TEMPLATE + "3";
inline const std::string LOGNAME_OSTRELCHANNEL4 = LOGNAME_OSTRELCHANNEL_TEMPLATE + "4";
inline const std::string LOGNAME_OSTRELCHANNEL5 = LOGNAME_OSTRELCHANNEL_TEMPLATE + "5";
inline const std::string LOGNAME_OSTRELCHANNEL6 = LOGNAME_OSTRELCHANNEL_TEMPLATE + "6";
inline const std::string LOGNAME_OSTRELCHANNEL7 = LOGNAME_OSTRELCHANNEL_TEMPLATE + "7";
inline const std::string LOGNAME_OSTRELCHANNEL8 = LOGNAME_OSTRELCHANNEL_TEMPLATE + "8";
inline const std::string LOGNAME_OSTREL_WEBSERVICE_TEMPLATE = "ostrelws";
inline const std::string LOGNAME_OSTREL_WEBSERVICE1 = LOGNAME_OSTREL_WEBSERVICE_TEMPLATE + "1";
inline const std::string LOGNAME_OSTREL_WEBSERVICE2 = LOGNAME_OSTREL_WEBSERVICE_TEMPLATE + "2";
inline const std::string LOGNAME_OSTREL_WEBSERVICE3 = LOGNAME_OSTREL_WEBSERVICE_TEMPLATE + "3";
inline const std::string LOGNAME_OSTREL_WEBSERVICE4 = LOGNAME_OSTREL_WEBSERVICE_TEMPLATE + "4";
inline const std::string LOGNAME_OSTREL_WEBSERVICE5 = LOGNAME_OSTREL_WEBSERVICE_TEMPLATE + "5";
inline const std::string LOGNAME_OSTREL_WEBSERVICE6 = LOGNAME_OSTREL_WEBSERVICE_TEMPLATE + "6";
inline const std::string LOGNAME_OSTREL_WEBSERVICE7 = LOGNAME_OSTREL_WEBSERVICE_TEMPLATE + "7";
inline const std::string LOGNAME_OSTREL_WEBSERVICE8 = LOGNAME_OSTREL_WEBSERVICE_TEMPLATE + "8";
inline const std::string LOGNAME_DORNIKAGENTLOGS = "dornikagentlogs";
inline const std::string LOGNAME_DORNIKAGENTFILES = "dornikagentfiles";
inline const std::string LOGNAME_DORNIKWSLOGS = "dornikwebservicelogs";
inline const std::string LOGNAME_SYSTEMLOGFILES = "systemlogs";
inline const std::string LOGNAME_SYSTEMCONFIGFILES = "systemconfigurations";

// Display text of a log-source key; a key outside the catalogue is shown as itself.
QString FromSoapText(const std::string& key);
// Key of a display text; a text outside the catalogue maps back to itself.
std::string ToSoapText(const QString& displayText);

} // namespace vyxmaintenance
