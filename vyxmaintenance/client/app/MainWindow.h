#pragma once

#include <QMainWindow>
#include <QStringList>

namespace VyxWsdd
{
class WsddConnectionWidget;
}

namespace vyxmaintenance
{

class WorkspaceWidget;

// The program's only top-level window: information panel, workspace and server list side by
// side. The server list shows maintenance services only; its selection drives the workspace.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The listen addresses are the discovery client's; building the window reads the discovery
    // settings and refreshes discovery.
    explicit MainWindow(const QStringList& localIps, QWidget* parent = nullptr);

protected:
    // F6 switches full-screen mode.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WorkspaceWidget* mpWorkspace;
    VyxWsdd::WsddConnectionWidget* mpConnectionWidget;
};

} // namespace vyxmaintenance
