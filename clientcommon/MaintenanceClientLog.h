#pragma once

#include "platform/vyxlog/VyxLog.h"

// The program's log handler: every record of the process goes to the log file under the
// category "maintenance". Registered once by the program's main unit.
void MaintenanceClientLog(int level, int subLevel, const char* component, const char* message,
                          const char* sourceFile, int line, const char* function,
                          VyxCore::TimeStamp* timeStamp);
