// The program with the test driver attached:
//   travenor-automation --gather-into DIR [--download-into DIR] [--expect-url URL] [--screenshots DIR]
//                       [--timeout S] [--close-while-downloading]
#include "vyxmaintenance/client/app/Program.h"
#include "vyxmaintenance/client/app/tests/automation/Automation.h"

int main(int argc, char* argv[])
{
    if (!vyxmaintenance::automation::TakeOptions(argc, argv))
    {
        return 2;
    }
    const int code = vyxmaintenance::RunProgram(argc, argv);
    return code == 0 && !vyxmaintenance::automation::EndedCleanly() ? 4 : code;
}
