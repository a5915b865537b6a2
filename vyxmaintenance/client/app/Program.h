#pragma once

namespace VyxWsdd
{
class WSDDClient;
}

namespace vyxmaintenance
{

// Discovery on every local IPv4 interface with the program's repository as its observer: the
// started client, or null (with the failure logged) when a listener reports an error or does not
// run within 2000 ms. The caller owns the client.
VyxWsdd::WSDDClient* startWSDDClient();

// The whole program after static initialisation: log file, application object, discovery, main
// window and event loop. Answers the exit code: the event loop's result, 1 when discovery does
// not start, -1 when an exception ends the program. When no window system starts (a display
// that cannot be reached), the process ends with 1 during the call, Qt's reasons on stderr.
int RunProgram(int& argc, char** argv);

} // namespace vyxmaintenance
