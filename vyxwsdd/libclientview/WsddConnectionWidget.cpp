/*
 * Wires a server list panel to a discovery model, the settings dialogs and the receivers of its
 * signals. The constructor creates the controls, but sort, order, grouping and detail take effect
 * only once SetModel has put a proxy between model and view. From then on a change of one of these
 * controls ends in SlotFilterChanged, which reads them all again and passes them to view, proxy
 * and model. News from the model is filtered or forwarded as signals of the panel. The dialogs run
 * through handleDialog, which works without the panel because a nested event loop may outlive it.
 */
#include "vyxwsdd/libclientview/WsddConnectionWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "vyxcore/base/LogRecord.h"
#include "vyxgui/WidgetHelpers.h"
#include "vyxstyle/BaseStyle.h"
#include "vyxwsdd/libclientmodel/ConnectionModel.h"
#include "vyxwsdd/libclientview/ConnectionController.h"
#include "vyxwsdd/libclientview/DiscoverySettingsFile_p.h"
#include "vyxwsdd/libclientview/WsddChannelConfigDialog.h"
#include "vyxwsdd/libclientview/WsddConnectionProxyModel.h"
#include "vyxwsdd/libclientview/WsddConnectionView.h"
#include "vyxwsdd/libclientview/WsddIpConfigDialog.h"
#include "vyxwsdd/libclientview/WsddSystemConfigDialog.h"

namespace VyxWsdd
{

namespace
{
// A dialog parented to the window goes with the window if that is deleted while the dialog runs;
// its owner then has nothing left to delete.
template <class Dialog, class... Arguments>
std::shared_ptr<IConfigDialog> NewWindowDialog(Arguments&&... arguments)
{
    // The deleter ignores the raw pointer it is given and asks the QPointer instead. If the parent
    // window has already deleted the dialog, the QPointer is null and the delete does nothing; a
    // plain shared pointer would delete it a second time.
    Dialog* dialog = new Dialog(std::forward<Arguments>(arguments)...);
    return std::shared_ptr<IConfigDialog>(dialog, [alive = QPointer<IConfigDialog>(dialog)](IConfigDialog*)
                                          { delete alive.data(); });
}
} // namespace

void handleDialog(const std::shared_ptr<IConfigDialog>& dialog, const QString& title,
                  const QString& configName)
{
    dialog->setWindowTitle(title);
    // The same handler serves the read before the dialog runs and the write after it. It is a
    // local, so the write does not depend on the panel that opened the dialog.
    const VyxConfig::ConfigHandlerWsddConfig handler = DiscoverySettingsFile();
    dialog->SetConfig(handler.GetConfig<VyxConfig::ConfigWsddClient>(configName));
    // The dialog's loop may delete the dialog (with its parent), the panel or the window.
    const QPointer<IConfigDialog> alive(dialog.get());
    // The result is tested first and the pointer second, after the loop has ended, so GetConfig is
    // never called on a dialog that went while it ran. Anything but acceptance leaves the settings
    // file and discovery untouched.
    if (dialog->exec() == QDialog::Accepted && alive)
    {
        handler.SetConfig(dialog->GetConfig());
        ConnectionController::GetInstance()->Refresh();
    }
}

// The pointers start as null because SlotFilterChanged tests them: the proxy stays null until
// SetModel, so a control toggled before that changes only its own state. The widgets are handed to
// Qt parents, which delete them.
WsddConnectionWidget::WsddConnectionWidget(const QStringList& localIps, const QString& title, QWidget* parent,
                                           const QString& kind, const QString& configName)
    : VyxGui::PinContainerWidget(title, parent), mpModel(nullptr), mpProxy(nullptr), mpView(nullptr),
      mpErrorLabel(nullptr), mpSortSelector(nullptr), mpOptions(nullptr), mpDescending(nullptr),
      mpShowAll(nullptr), mpGrouping(nullptr), mpDetails(nullptr), mpRefreshButton(nullptr),
      mpConfigurationButton(nullptr), mpFilterButton(nullptr), mLocalIps(localIps), mKind(kind),
      mConfigName(configName)
{
    const int elementHeight = BaseStyle::Metric(BaseStyle::MetricElementHeight);
    const int spacing = BaseStyle::Metric(BaseStyle::MetricElementSpacing);

    mpRefreshButton = new QPushButton(this);
    mpRefreshButton->setFixedSize(BaseStyle::Metric(BaseStyle::MetricElementWidth), elementHeight);
    mpRefreshButton->setObjectName(QStringLiteral("ButtonRefresh"));
    connect(mpRefreshButton, &QPushButton::clicked, this, &WsddConnectionWidget::SlotRefreshClicked);

    mpSortSelector = new QComboBox(this);
    mpSortSelector->setFixedHeight(elementHeight);
    mpSortSelector->addItem(QStringLiteral("Sort by Url"), int(WsddConnectionView::SortByUrl));
    mpSortSelector->addItem(QStringLiteral("Sort by Name"), int(WsddConnectionView::SortByName));
    // Connected after the items are added, because the first item added to an empty combo box
    // already changes its current index and would call the slot.
    connect(mpSortSelector, &QComboBox::currentIndexChanged, this, &WsddConnectionWidget::SlotFilterChanged);

    QHBoxLayout* sortRow = new QHBoxLayout();
    sortRow->setContentsMargins(0, 0, 0, 0);
    sortRow->setSpacing(spacing);
    sortRow->addWidget(mpSortSelector);
    sortRow->addWidget(mpRefreshButton);

    mpDescending = new QCheckBox(QStringLiteral("Descending"), this);
    mpShowAll = new QCheckBox(QStringLiteral("Show all"), this);
    mpGrouping = new QCheckBox(QStringLiteral("Grouping"), this);
    mpDetails = new QCheckBox(QStringLiteral("Details"), this);
    // The four boxes share one slot without telling it which of them changed; it reads the whole
    // set each time.
    for (QCheckBox* box : {mpDescending, mpShowAll, mpGrouping, mpDetails})
    {
        connect(box, &QCheckBox::stateChanged, this, &WsddConnectionWidget::SlotFilterChanged);
    }
    // An explicitly hidden child stays hidden when its parent is shown, so unfolding the options
    // does not bring this box up; SetDebugMode does.
    mpShowAll->hide();

    mpFilterButton = new QPushButton(QStringLiteral("Filter"), this);
    mpFilterButton->setFixedHeight(elementHeight);
    connect(mpFilterButton, &QPushButton::clicked, this, &WsddConnectionWidget::ShowFilterConfigDialog);
    mpConfigurationButton = new QPushButton(QStringLiteral("Configuration"), this);
    mpConfigurationButton->setFixedHeight(elementHeight);
    connect(mpConfigurationButton, &QPushButton::clicked, this, &WsddConnectionWidget::ShowIpConfigDialog);
    QHBoxLayout* buttonRow = new QHBoxLayout();
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(spacing);
    buttonRow->addWidget(mpFilterButton);
    buttonRow->addWidget(mpConfigurationButton);

    // The options live in a widget of their own so that folding can show or hide them in one step
    // while the table stays in place. The sort row and the button row span both grid columns, with
    // the four boxes in pairs between them.
    mpOptions = new QWidget(this);
    QGridLayout* options = new QGridLayout(mpOptions);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(spacing);
    options->addLayout(sortRow, 0, 0, 1, 2);
    options->addWidget(mpDescending, 1, 0);
    options->addWidget(mpShowAll, 1, 1);
    options->addWidget(mpDetails, 2, 0);
    options->addWidget(mpGrouping, 2, 1);
    options->addLayout(buttonRow, 3, 0, 1, 2);
    AddWidget(mpOptions);
    mpOptions->hide();

    connect(this, &VyxGui::PinContainerWidget::SignalFold, this, &WsddConnectionWidget::SlotFoldClicked);

    mpView = new WsddConnectionView(this);
    AddWidget(mpView);

    mpErrorLabel = new QLabel(this);
    // A fixed width of 14 elements plus the left and right outer margins makes a long error text
    // wrap and grow in height instead of widening the panel.
    mpErrorLabel->setFixedWidth(BaseStyle::ElementsWidth(14) +
                                2 * BaseStyle::Metric(BaseStyle::MetricOuterMargin));
    mpErrorLabel->setObjectName(QStringLiteral("LabelMessage"));
    mpErrorLabel->hide();
    mpErrorLabel->setWordWrap(true);
    AddWidget(mpErrorLabel);

    // The view's signals are connected straight to signals of the panel, so receivers need to know
    // only the panel and not its table.
    connect(mpView, &WsddConnectionView::SignalStartConnectionDrag, this,
            &WsddConnectionWidget::SignalStartConnectionDrag);
    connect(mpView, &WsddConnectionView::SignalEndConnectionDrag, this,
            &WsddConnectionWidget::SignalEndConnectionDrag);
    connect(mpView, &WsddConnectionView::SignalSelectionChanged, this,
            &WsddConnectionWidget::SignalSelectionChanged);

    VyxGui::SetClickFocusForChildren(this);
}

void WsddConnectionWidget::SetModel(ConnectionModel* model, QAbstractItemView::SelectionMode selectionMode,
                                    bool clearOnEmptySpace)
{
    // Without a model the panel stays as it was, and no refresh is started.
    if (!model || !mpView)
    {
        return;
    }
    mpModel = model;
    mpProxy = new WsddConnectionProxyModel(this);
    mpProxy->setSourceModel(model);
    mpView->setModel(mpProxy);
    mpView->SetupView(selectionMode, clearOnEmptySpace);

    // The box takes over the model's grouping before SlotFilterChanged runs, since that slot
    // writes the box back into the model. With grouping on in the model and the box still
    // unchecked, it would switch the model's grouping off.
    mpGrouping->setChecked(model->GetGrouping());
    mpProxy->SetFilter(WsddConnectionView::SortByUrl, false, false, model->GetGrouping());
    VyxGui::SetComboBoxValue(mpSortSelector, int(WsddConnectionView::SortByUrl));
    // Called directly because the controls signal only real changes. If the model has grouping off
    // and the sort box already shows its first item, none of the lines above triggers the slot,
    // and the detail mode would not reach the view.
    SlotFilterChanged();

    connect(model, &QAbstractItemModel::dataChanged, mpView, &QAbstractItemView::clearSelection);
    connect(model, &ConnectionModel::SignalServiceChanged, this, &WsddConnectionWidget::SlotServiceChanged);
    connect(model, &ConnectionModel::SignalServiceAdded, this, &WsddConnectionWidget::SlotServiceAdded);
    connect(model, &ConnectionModel::SignalServiceRemoved, this, &WsddConnectionWidget::SlotServiceRemoved);
    connect(model, &ConnectionModel::SignalError, this, &WsddConnectionWidget::SlotError);

    // Refresh comes after the connections, so that services or errors it brings up find the slots
    // in place.
    ConnectionController::GetInstance()->Refresh();
}

void WsddConnectionWidget::SetDebugMode(bool debugMode)
{
    mpShowAll->setVisible(debugMode);
    if (!debugMode)
    {
        // A hidden box would otherwise keep its check and go on widening the filter with no way
        // for the user to undo it. Unchecking calls the slot only if the box was checked; the
        // direct call covers the other case.
        mpShowAll->setChecked(false);
        SlotFilterChanged();
    }
}

void WsddConnectionWidget::SlotClearSelection()
{
    if (mpView)
    {
        mpView->ClearSelectionQuietly();
    }
}

void WsddConnectionWidget::SlotFilterChanged()
{
    if (!mpView || !mpProxy || !mpSortSelector || !mpDescending || !mpShowAll || !mpGrouping || !mpDetails)
    {
        return;
    }
    mpView->SetShowDetail(mpDetails->isChecked());
    // The sort type comes from the data stored with the item, not from its position or text: "Sort
    // by Name" carries 1, which is SortByName. Items can therefore be reordered or renamed without
    // touching this line.
    mpProxy->SetFilter(WsddConnectionView::eSortType(mpSortSelector->currentData().toInt()),
                       mpDescending->isChecked(), mpShowAll->isChecked(), mpGrouping->isChecked());
    if (mpModel)
    {
        // Grouping goes to the model as well as to the proxy, so both work with the same setting.
        mpModel->SetGrouping(mpGrouping->isChecked());
        mpModel->ResetGeometry();
    }
}

void WsddConnectionWidget::SlotFoldClicked(bool value)
{
    mpOptions->setVisible(value);
}

void WsddConnectionWidget::SlotRefreshClicked()
{
    // Override cursors are kept on a stack, so each set needs its own restore; a return added
    // between these lines would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ConnectionController::GetInstance()->Refresh();
    QApplication::restoreOverrideCursor();
}

void WsddConnectionWidget::ShowIpConfigDialog()
{
    // copied: the panel may go while the dialog runs
    const QString configName = mConfigName;
    // The parent is the window and not the panel, so the dialog can go on if the panel is deleted
    // meanwhile. The address list is read before the dialog's loop starts.
    handleDialog(NewWindowDialog<WsddIpConfigDialog>(mLocalIps, window()), QStringLiteral("IP-Configuration"),
                 configName);
}

void WsddConnectionWidget::ShowFilterConfigDialog()
{
    // A kind other than these two leaves the pointer empty, and the button then does nothing.
    std::shared_ptr<IConfigDialog> dialog;
    if (mKind == QLatin1String("CHANNEL"))
    {
        dialog = NewWindowDialog<WsddChannelConfigDialog>(window());
    }
    else if (mKind == QLatin1String("MACHINE"))
    {
        dialog = NewWindowDialog<WsddSystemConfigDialog>(window());
    }
    if (dialog)
    {
        // copied: the panel may go while the dialog runs
        const QString configName = mConfigName;
        handleDialog(dialog, QStringLiteral("Filter"), configName);
    }
}

// Turns one changed record into at most one signal. The branches are ordered by precedence: a
// service that goes from active to free and leaves its group in the same change is reported as
// stopped, not as a dissolved group. Both records must carry the service name tested here; other
// changes end at once.
void WsddConnectionWidget::SlotServiceChanged(WebServiceInfo webServiceInfoOld,
                                              WebServiceInfo webServiceInfoNew)
{
    if (webServiceInfoOld.GetServiceName() != "MOS" || webServiceInfoNew.GetServiceName() != "MOS")
    {
        return;
    }
    const VyxCore::ChannelStateGroupInfo oldGroup = webServiceInfoOld.GetGroupInformation();
    const VyxCore::ChannelStateGroupInfo newGroup = webServiceInfoNew.GetGroupInformation();
    const bool oldGrouped = oldGroup.GetType() != VyxCore::ChannelStateGroupInfo::GroupNone;
    const bool newGrouped = newGroup.GetType() != VyxCore::ChannelStateGroupInfo::GroupNone;
    if (webServiceInfoOld.GetStatus() == VyxTypesMaster::eStatusActive &&
        webServiceInfoNew.GetStatus() == VyxTypesMaster::eStatusFree)
    {
        emit SignalMosStopped(webServiceInfoNew.GetUrl());
    }
    else if (oldGrouped && !newGrouped)
    {
        emit SignalGroupDissolved(webServiceInfoNew.GetUrl());
    }
    else if (!oldGrouped && newGrouped)
    {
        emit SignalServiceGrouped(webServiceInfoNew.GetUrl());
    }
    else if (oldGroup.GetMembers().size() != newGroup.GetMembers().size())
    {
        // Reached when both records are grouped or both are not, and the member count differs. If
        // a group shrinks from 3 members to 2, the signal carries the URLs of the 2 in the new
        // record.
        QStringList urls;
        for (const auto& member : newGroup.GetMembers())
        {
            urls << member.GetUrlText();
        }
        emit SignalGroupCompositionChanged(urls);
    }
}

void WsddConnectionWidget::SlotServiceAdded(WebServiceInfo webServiceInfo)
{
    // Passed on whatever the service name is, unlike changes, which SlotServiceChanged limits to
    // one name.
    emit SignalServiceAdded(webServiceInfo);
}

void WsddConnectionWidget::SlotServiceRemoved(WebServiceInfo webServiceInfo)
{
    emit SignalServiceRemoved(webServiceInfo);
}

void WsddConnectionWidget::SlotError(QString error)
{
    VYX_LOG(1, 0, "WSDD ConnectionWidget", QStringLiteral("Error in WSDD Backend '%1'.").arg(error));
    mpErrorLabel->setText(error);
    mpErrorLabel->show();
    // Disabling the panel disables its children too, the refresh button included, so the user
    // cannot start another attempt from here. The label still shows the text.
    setEnabled(false);
}

} // namespace VyxWsdd
