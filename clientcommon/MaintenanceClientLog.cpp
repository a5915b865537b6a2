/*
 * Bridges the back end's log callback to the log file: WriteLog builds one line of text, which
 * Log::Write filters and stores with its own time.
 */
#include "clientcommon/MaintenanceClientLog.h"

#include <sstream>

#include <QString>

#include "clientcommon/Log.h"
#include "clientcommon/WriteLog.h"

void MaintenanceClientLog(int level, int subLevel, const char* component, const char* message,
                          const char* sourceFile, int line, const char* function,
                          VyxCore::TimeStamp* /*timeStamp*/)
{
    std::ostringstream text;
    VyxCore::WriteLog(text, level, subLevel, component, message, sourceFile, line, function);
    // A negative level becomes a huge unsigned value and is therefore dropped by the level filter.
    clientcommon::Log::Write(QString::fromStdString(text.str()), QStringLiteral("maintenance"),
                             static_cast<unsigned>(level));
}
