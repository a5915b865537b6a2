#pragma once

#include <QtGlobal>

namespace VyxCore
{

// Constructing one routes every later Qt diagnostic to the log, for the rest of the process.
class QtLogHandler
{
public:
    QtLogHandler();

    // Level by Qt message type: debug 7, warning 2, critical 1, fatal 0, anything else 7; the
    // type number is the sub level, the component "Qt message".
    static void HandleLog(QtMsgType type, const char* message);
};

} // namespace VyxCore
