#pragma once

#include <memory>

#include <QAbstractItemView>
#include <QList>
#include <QStringList>

#include "vyxgui/PinContainerWidget.h"
#include "vyxwsdd/vyxwsdd/WebServiceInfo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace VyxWsdd
{

class ConnectionModel;
class IConfigDialog;
class WsddConnectionProxyModel;
class WsddConnectionView;

// Runs a settings dialog: hands it the discovery settings read under the settings name, runs it
// modally and, only when it is accepted, writes its result to the settings file and refreshes
// discovery. A dialog deleted while it runs counts as cancelled; one with a parent must be owned
// through a deleter that deletes only a dialog still there.
void handleDialog(const std::shared_ptr<IConfigDialog>& dialog, const QString& title,
                  const QString& configName);

// The pinnable side panel with the server list: the table over the controller's model, the
// sort, order, grouping and detail controls with the refresh button (shown while the panel is
// unfolded), the filter and interface dialogs, and a label for discovery errors. A discovery
// error disables the whole panel for the rest of the run.
class WsddConnectionWidget : public VyxGui::PinContainerWidget
{
    Q_OBJECT

public:
    // The kind ("MACHINE" or "CHANNEL") chooses the filter dialog; the settings name the
    // program's group in the discovery settings file.
    WsddConnectionWidget(const QStringList& localIps, const QString& title, QWidget* parent,
                         const QString& kind, const QString& configName);

    // Shows the model, sets the controls to their first values and starts the first refresh.
    void SetModel(ConnectionModel* model, QAbstractItemView::SelectionMode selectionMode,
                  bool clearOnEmptySpace);
    // Shows the "Show all" box; off also unchecks it.
    void SetDebugMode(bool debugMode);

public slots:
    // The receiver of the selection let its server go by itself: the list shows none selected
    // and reports nothing.
    void SlotClearSelection();

signals:
    void SignalStartConnectionDrag();
    void SignalEndConnectionDrag();
    void SignalSelectionChanged(QList<VyxWsdd::WebServiceInfoPtr> selectedEntries);
    void SignalMosStopped(QString rUrl);
    void SignalGroupDissolved(QString rUrl);
    void SignalServiceGrouped(QString rUrl);
    void SignalGroupCompositionChanged(QStringList urls);
    void SignalServiceAdded(VyxWsdd::WebServiceInfo webServiceInfo);
    void SignalServiceRemoved(VyxWsdd::WebServiceInfo webServiceInfo);

private slots:
    void SlotFilterChanged();
    void SlotFoldClicked(bool value);
    void SlotRefreshClicked();
    void ShowIpConfigDialog();
    void ShowFilterConfigDialog();
    void SlotServiceChanged(WebServiceInfo webServiceInfoOld, WebServiceInfo webServiceInfoNew);
    void SlotServiceAdded(WebServiceInfo webServiceInfo);
    void SlotServiceRemoved(WebServiceInfo webServiceInfo);
    void SlotError(QString error);

private:
    ConnectionModel* mpModel;
    WsddConnectionProxyModel* mpProxy;
    WsddConnectionView* mpView;
    QLabel* mpErrorLabel;
    QComboBox* mpSortSelector;
    QWidget* mpOptions;
    QCheckBox* mpDescending;
    QCheckBox* mpShowAll;
    QCheckBox* mpGrouping;
    QCheckBox* mpDetails;
    QPushButton* mpRefreshButton;
    QPushButton* mpConfigurationButton;
    QPushButton* mpFilterButton;
    QStringList mLocalIps;
    QString mKind;
    QString mConfigName;
};

} // namespace VyxWsdd
