/*
 * Sets up the process-wide Qt state in the constructor, before the event loop runs, and brings
 * windows to the front on request.
 */
#include "vyxmaintenance/client/app/MainApplication.h"

#include <QWidget>

#include "vyxmaintenance/client/commands/Command.h"
#include "vyxstyle/OstrelStyle.h"

namespace vyxmaintenance
{

MainApplication::MainApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Before any command runs: results cross threads as queued signals.
    RegisterCommandMetaType();
    // QSettings objects made without names of their own use these two, so changing them moves such
    // settings.
    setOrganizationName(QStringLiteral("Tamsk & Velmora VYX GmbH"));
    setApplicationName(QStringLiteral("Maintenance Client"));
    InstallStyle();
    setQuitOnLastWindowClosed(true);
    connect(this, &QCoreApplication::aboutToQuit, this, &MainApplication::SlotQuit);
}

void MainApplication::addWindow(QWidget* widget)
{
    if (widget == nullptr)
    {
        return;
    }
    // Shown first, since a hidden window cannot be activated.
    widget->setVisible(true);
    widget->activateWindow();
}

void MainApplication::InstallStyle()
{
    QApplication::setStyle(new OstrelStyle);
}

void MainApplication::SlotQuit() {}

} // namespace vyxmaintenance
