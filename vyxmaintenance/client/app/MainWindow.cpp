#include "vyxmaintenance/client/app/MainWindow.h"

namespace vyxmaintenance
{

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Maintenance Tool"));
    resize(1024, 640);
}

} // namespace vyxmaintenance
