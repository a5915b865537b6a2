/*
 * Builds the window once, in its constructor: the panels are made, the discovery model is prepared
 * and handed to the server panel, and signals then link that panel and the workspace in both
 * directions. After that the window itself handles only the full-screen key and leaves the rest to
 * the signals and the base class.
 */
#include "vyxmaintenance/client/app/MainWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include "vyxmaintenance/client/app/InfoWidget.h"
#include "vyxmaintenance/client/app/WorkspaceWidget.h"
#include "vyxstyle/BaseStyle.h"
#include "vyxwsdd/libclientmodel/ConnectionModel.h"
#include "vyxwsdd/libclientview/ConnectionController.h"
#include "vyxwsdd/libclientview/WsddConnectionWidget.h"

namespace vyxmaintenance
{

namespace
{
// The program's group in the discovery settings file.
const QString configName = QStringLiteral("MaintenanceClient");
} // namespace

MainWindow::MainWindow(const QStringList& localIps, QWidget* parent) : QMainWindow(parent)
{
    setMinimumWidth(1200);
    setMinimumHeight(600);
    setWindowTitle(QStringLiteral("Maintenance Client"));

    mpWorkspace = new WorkspaceWidget(this);
    mpConnectionWidget = new VyxWsdd::WsddConnectionWidget(localIps, tr("Servers"), this,
                                                           QStringLiteral("MACHINE"), configName);
    // At the minimum width of 1200 this leaves 930 for the information panel and the workspace, as
    // the layout has no side margins or spacing.
    mpConnectionWidget->setFixedWidth(270);

    // The settings name and the service types must be in place before the panel gets the
    // model: that hand-over reads the settings and refreshes discovery.
    VyxWsdd::ConnectionController* controller = VyxWsdd::ConnectionController::GetInstance();
    controller->SetConfigName(configName);
    VyxWsdd::ConnectionModel* model = controller->GetModel();
    model->SetSupportedServiceTypes({VyxWsdd::WebServiceInfo::MAINTENANCE});
    model->SetShownServiceTypes({VyxWsdd::WebServiceInfo::MAINTENANCE});
    mpConnectionWidget->SetModel(model, QAbstractItemView::SingleSelection, true);

    // The way back, below, clears the panel's selection once the workspace drops its server, so
    // the list does not go on marking it.
    connect(mpConnectionWidget, &VyxWsdd::WsddConnectionWidget::SignalSelectionChanged, mpWorkspace,
            &WorkspaceWidget::SlotActiveUrlChanged);
    connect(mpWorkspace, &WorkspaceWidget::SignalServerDropped, mpConnectionWidget,
            &VyxWsdd::WsddConnectionWidget::SlotClearSelection);

    QWidget* central = new QWidget(this);
    QHBoxLayout* layout = new QHBoxLayout(central);
    const int outer = BaseStyle::Metric(BaseStyle::MetricOuterMargin);
    layout->setContentsMargins(0, outer, 0, outer);
    layout->setSpacing(0);
    // Made without a parent: the layout gives it to the central widget, which then owns it, and
    // moves the other two there from the window.
    layout->addWidget(new InfoWidget);
    layout->addWidget(mpWorkspace);
    layout->addWidget(mpConnectionWidget);
    setCentralWidget(central);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F6)
    {
        // Flips the full-screen bit alone, so a maximised window is maximised again after the
        // second press.
        setWindowState(windowState() ^ Qt::WindowFullScreen);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
}

} // namespace vyxmaintenance
