#include <QApplication>

#include "clientcommon/MaintenanceClientLog.h"
#include "platform/vyxlog/VyxLog.h"
#include "vyxmaintenance/client/app/MainWindow.h"
#include "vyxstyle/OstrelStyle.h"

// The back end's connection lives for the whole process.
static OrloLogConnection log_connection("maintenance", 4194304, false, false, "not used");
// Every record of the process goes to the program's log file once that is open.
static VyxCore::SetLogHandler log_handler(&MaintenanceClientLog);

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Installed before any window; the application object owns it from here on.
    QApplication::setStyle(new OstrelStyle);
    application.setQuitOnLastWindowClosed(true);

    vyxmaintenance::MainWindow window;
    window.show();
    return application.exec();
}
