// The server list panel over the controller's model, with the program's repository on a
// discovery client without listeners: nothing is sent, and refreshes come from the settings file.
#include <fstream>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "vyxconfig/libvyxconfig/ConfigPath.h"
#include "vyxconfig/libvyxconfig/wsdd/tests/IniText.h"
#include "vyxwsdd/libclientmodel/tests/ModelTestSupport.h"
#include "vyxwsdd/libclientview/WsddIpConfigDialog.h"
#include "vyxwsdd/libclientview/WsddSystemConfigDialog.h"
#include "vyxwsdd/libclientview/tests/DialogTestSupport.h"
#include "vyxwsdd/libclientview/tests/ListTestSupport.h"

using ModelTest::Service;
using VyxConfig::ConfigPath;
using VyxViewTest::ServerListPanel;
using VyxWsdd::WebServiceInfoPtr;

namespace
{

const std::string kGroupMembers = "group_members__http://10.0.0.4:80;FF0000_http://10.0.0.3:80;00FF00";

// The function-local static is built at the first call and then shared by the tests of this
// program, so it outlives the panels that connect to it.
VyxViewTest::ProgramRepository& Discovery()
{
    static VyxViewTest::ProgramRepository discovery(
        std::make_unique<VyxWsdd::WSDDClient>(std::vector<VyxWsdd::WSDDClient::ClientThreadParameter>()));
    return discovery;
}

// The members are built in the order of their declaration and destroyed in reverse: the data home
// comes first, then the repository, then the panel. Moving the panel up would let its first
// refresh run without the other two in place.
class Panel : public ::testing::Test
{
protected:
    std::string SettingsPath() const
    {
        return ConfigPath::GetPath(ConfigPath::WsddClientConf, ConfigPath::ProductBase).toStdString();
    }

    // Two maintenance servers, a Dornik server and a group's slave and master.
    void AddServers()
    {
        list.model->AddSorted(
            Service("urn:a", "http://10.0.0.1:80", "MAINTENANCE", {"description_name__Delta"}));
        list.model->AddSorted(Service("urn:b", "http://10.0.0.2:80", "DORNIK", {"description_name__Alpha"}));
        list.model->AddSorted(
            Service("urn:c", "http://10.0.0.3:80", "MAINTENANCE",
                    {"description_name__Charlie", "group_type__ab", "group_master__0", kGroupMembers}));
        list.model->AddSorted(
            Service("urn:d", "http://10.0.0.4:80", "MAINTENANCE",
                    {"description_name__Bravo", "group_type__ab", "group_master__0", kGroupMembers}));
        list.model->AddSorted(
            Service("urn:e", "http://10.0.0.5:80", "MAINTENANCE", {"description_name__Echo"}));
    }

    VyxTest::ScopedDataHome mDataHome;
    // before the panel, whose first refresh connects the controller to the repository
    VyxViewTest::ProgramRepository& mDiscovery = Discovery();
    // These are the listen addresses that the "Configuration" dialog offers as check boxes.
    ServerListPanel list{{"10.0.0.1", "10.0.0.12"}};
};

// Takes the list of records out of the first argument of the emission at the given index. The
// index must exist, which is why the callers assert the count of the spy beforehand.
QList<WebServiceInfoPtr> Selection(const QSignalSpy& spy, int index)
{
    return qvariant_cast<QList<WebServiceInfoPtr>>(spy.at(index).at(0));
}

} // namespace

TEST_F(Panel, StartsSortedByUrlWithGroupingFromTheModelAndSlavesHidden)
{
    AddServers();
    EXPECT_TRUE(list.Box("Grouping")->isChecked());
    EXPECT_FALSE(list.Box("Descending")->isChecked());
    EXPECT_FALSE(list.Box("Details")->isChecked());
    EXPECT_FALSE(list.Box("Show all")->isChecked());
    // isHidden asks for the widget's own hidden flag. isVisible would also be false for a box that
    // is merely inside a folded or unshown parent, and would prove nothing here.
    EXPECT_TRUE(list.Box("Show all")->isHidden());
    EXPECT_EQ(list.panel.findChild<QComboBox*>()->currentText(), "Sort by Url");
    EXPECT_EQ(list.Shown(), (QStringList{"http://10.0.0.1:80", "http://10.0.0.4:80", "http://10.0.0.5:80"}));
    // the delegate's 24 pixels, and the grid line when there is one
    const int grid = list.view->showGrid() ? 1 : 0;
    EXPECT_EQ(list.view->rowHeight(0), 24 + grid);

    list.Box("Details")->setChecked(true);
    EXPECT_EQ(list.view->rowHeight(0), 50 + grid);
    list.Box("Details")->setChecked(false);
    EXPECT_EQ(list.view->rowHeight(0), 24 + grid);
}

TEST_F(Panel, ControlsSortGroupAndShowAll)
{
    AddServers();
    list.panel.findChild<QComboBox*>()->setCurrentIndex(1); // "Sort by Name" (the master reads "AB Group")
    EXPECT_EQ(list.Shown(), (QStringList{"http://10.0.0.4:80", "http://10.0.0.1:80", "http://10.0.0.5:80"}));
    list.Box("Descending")->setChecked(true);
    EXPECT_EQ(list.Shown(), (QStringList{"http://10.0.0.5:80", "http://10.0.0.1:80", "http://10.0.0.4:80"}));

    list.Box("Grouping")->setChecked(false);
    EXPECT_FALSE(list.model->GetGrouping());
    EXPECT_EQ(list.Shown(), (QStringList{"http://10.0.0.5:80", "http://10.0.0.1:80", "http://10.0.0.3:80",
                                         "http://10.0.0.4:80"}));

    list.panel.SetDebugMode(true);
    EXPECT_FALSE(list.Box("Show all")->isHidden());
    list.Box("Show all")->setChecked(true);
    // The fifth row is the Dornik server, whose type is filtered out until "Show all" is ticked.
    EXPECT_EQ(list.Shown().size(), 5);
    list.panel.SetDebugMode(false);
    // Leaving debug mode must untick the box as well as hide it. Otherwise the Dornik server would
    // stay listed with no control in sight to remove it.
    EXPECT_FALSE(list.Box("Show all")->isChecked());
    EXPECT_EQ(list.Shown().size(), 4);
}

TEST_F(Panel, FoldButtonShowsAndHidesTheOptions)
{
    QWidget* options = list.Box("Descending")->parentWidget();
    // isVisibleTo tells whether the options would show if the panel did, so the result does not
    // depend on the window being on screen.
    EXPECT_FALSE(options->isVisibleTo(&list.panel));
    QPushButton* fold = list.panel.findChild<QPushButton*>("ButtonHeaderFold");
    fold->click();
    EXPECT_TRUE(options->isVisibleTo(&list.panel));
    fold->click();
    EXPECT_FALSE(options->isVisibleTo(&list.panel));
}

TEST_F(Panel, MousePressReportsTheSelectedRecord)
{
    AddServers();
    QSignalSpy selections(&list.panel, &VyxWsdd::WsddConnectionWidget::SignalSelectionChanged);
    list.Click(1);
    ASSERT_EQ(selections.count(), 1);
    const QList<WebServiceInfoPtr> selected = Selection(selections, 0);
    ASSERT_EQ(selected.size(), 1);
    // the model's own record
    EXPECT_EQ(selected.at(0).get(), list.model->GetWebServiceInfo(3).get());
    EXPECT_EQ(selected.at(0)->GetUrl(), "http://10.0.0.4:80");

    // keyboard moves are not reported; Tab leaves the row alone
    list.view->setFocus();
    QTest::keyClick(list.view, Qt::Key_Down);
    EXPECT_EQ(list.view->currentIndex().row(), 2);
    QTest::keyClick(list.view, Qt::Key_Tab);
    EXPECT_EQ(list.view->currentIndex().row(), 2);
    EXPECT_EQ(list.view->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(selections.count(), 1);

    // a press on empty space clears the selection
    QTest::mouseClick(list.view->viewport(), Qt::LeftButton, {},
                      QPoint(10, list.view->viewport()->height() - 5));
    // The point lies 5 pixels above the lower edge of the viewport. The list must be taller than
    // its three rows for this to be empty space.
    ASSERT_EQ(selections.count(), 2);
    EXPECT_TRUE(Selection(selections, 1).isEmpty());
    EXPECT_FALSE(list.view->selectionModel()->hasSelection());

    // any change of an entry clears the selection too
    list.Click(0);
    // Makes sure that there is a selection to lose; without one the check after the reset would
    // hold for the wrong reason.
    ASSERT_TRUE(list.view->selectionModel()->hasSelection());
    list.model->ResetGeometry();
    EXPECT_FALSE(list.view->selectionModel()->hasSelection());
}

// A row that leaves the list hands the selection to no other row, by any road: no row is
// selected or current afterwards, and a reported row that left is reported once as an empty
// selection. A server that comes back is not selected by itself.
TEST_F(Panel, ALeavingRowHandsItsSelectionToNoOtherRow)
{
    const WebServiceInfoPtr echo =
        Service("urn:e", "http://10.0.0.5:80", "MAINTENANCE", {"description_name__Echo"});
    // One way for a row to leave the list. The name goes into the failure messages, since the
    // checks are shared by the four ways.
    struct Road
    {
        const char* name;
        std::function<void(ServerListPanel&)> leave;
    };
    const Road roads[] = {
        {"removal", [&](ServerListPanel& l) { l.model->Remove(echo); }},
        {"clear", [](ServerListPanel& l) { l.model->Clear(); }},
        {"types",
         [](ServerListPanel& l)
         {
             l.model->SetShownServiceTypes({VyxWsdd::WebServiceInfo::DORNIK});
             l.model->ResetGeometry();
         }},
        {"grouping",
         [](ServerListPanel& l)
         {
             // Echo joins the group as a slave: grouping hides it
             l.model->Changed(nullptr, Service("urn:e", "http://10.0.0.5:80", "MAINTENANCE",
                                               {"description_name__Echo", "group_type__ab", "group_master__0",
                                                kGroupMembers + "_http://10.0.0.5:80;0000FF"}));
         }},
    };
    for (const Road& road : roads)
    {
        // The previous road leaves the model with other records or other shown types, so the
        // starting state is built anew for each one.
        list.model->Clear();
        list.model->SetShownServiceTypes({VyxWsdd::WebServiceInfo::MAINTENANCE});
        AddServers();
        list.model->AddSorted(echo);
        QSignalSpy selections(&list.panel, &VyxWsdd::WsddConnectionWidget::SignalSelectionChanged);
        list.Click(2);
        ASSERT_EQ(list.view->currentIndex().data(VyxWsdd::ConnectionModel::RoleUrl).toString(),
                  "http://10.0.0.5:80")
            << road.name;
        road.leave(list);
        EXPECT_EQ(list.Shown().indexOf("http://10.0.0.5:80"), -1) << road.name;
        EXPECT_FALSE(list.view->selectionModel()->hasSelection()) << road.name;
        EXPECT_FALSE(list.view->currentIndex().isValid()) << road.name;
        // The first report comes from the click, the second from the row leaving. A third would
        // mean that the receiver hears of the same loss twice.
        ASSERT_EQ(selections.count(), 2) << road.name;
        EXPECT_TRUE(Selection(selections, 1).isEmpty()) << road.name;

        list.model->SetShownServiceTypes({VyxWsdd::WebServiceInfo::MAINTENANCE});
        // Undoes the road whichever it was: Echo comes back after the removal and the clearing,
        // and after the grouping its record without a group replaces the slave's.
        list.model->Changed(nullptr, echo);
        list.model->ResetGeometry();
        EXPECT_NE(list.Shown().indexOf("http://10.0.0.5:80"), -1) << road.name;
        EXPECT_FALSE(list.view->selectionModel()->hasSelection()) << road.name;
        // Still the two reports from before: a returning server causes none.
        EXPECT_EQ(selections.count(), 2) << road.name;
    }
    // The model is the controller's and not this panel's, so the shown types are put back for the
    // tests that follow.
    list.model->SetShownServiceTypes({VyxWsdd::WebServiceInfo::MAINTENANCE});
}

// Rows that stay keep their selection and report nothing; a row selected with the keys leaves
// without a report, the reported one that is no longer selected with one.
TEST_F(Panel, RowsThatStayKeepTheSelectionAndKeysStayUnreported)
{
    AddServers();
    QSignalSpy selections(&list.panel, &VyxWsdd::WsddConnectionWidget::SignalSelectionChanged);
    list.Click(1);
    ASSERT_EQ(selections.count(), 1);
    // a row put in before it moves it
    list.model->AddSorted(Service("urn:f", "http://10.0.0.0:80", "MAINTENANCE"));
    // Asserted and not just expected, because the next check reads the first selected row.
    ASSERT_EQ(list.view->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list.view->selectionModel()->selectedRows().at(0).data(VyxWsdd::ConnectionModel::RoleUrl),
              "http://10.0.0.4:80");
    EXPECT_EQ(list.view->currentIndex().row(), 2);
    // a re-sort moves it too
    list.view->model()->sort(0, Qt::DescendingOrder);
    ASSERT_EQ(list.view->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list.view->selectionModel()->selectedRows().at(0).data(VyxWsdd::ConnectionModel::RoleUrl),
              "http://10.0.0.4:80");
    list.view->model()->sort(0, Qt::AscendingOrder);
    // The insertion and both sorts moved the selected row, yet the count is still that of the
    // click.
    EXPECT_EQ(selections.count(), 1);

    // the keys select Echo unreported; Echo leaves: nothing selected, nothing reported
    list.view->setFocus();
    QTest::keyClick(list.view, Qt::Key_Down);
    ASSERT_EQ(list.view->currentIndex().data(VyxWsdd::ConnectionModel::RoleUrl), "http://10.0.0.5:80");
    // The record is built anew and lacks the description, so the entry has to be found by what
    // identifies it and not by the object.
    list.model->Remove(Service("urn:e", "http://10.0.0.5:80", "MAINTENANCE"));
    EXPECT_FALSE(list.view->selectionModel()->hasSelection());
    EXPECT_FALSE(list.view->currentIndex().isValid());
    EXPECT_EQ(selections.count(), 1);

    // the reported row leaves while no row is selected: reported empty
    list.model->Remove(Service("urn:d", "http://10.0.0.4:80", "MAINTENANCE"));
    ASSERT_EQ(selections.count(), 2);
    EXPECT_TRUE(Selection(selections, 1).isEmpty());
}

// The reported row's record changes: the highlight goes and the row is reported again, once the
// change is done, with its record as it is now; a change of another row reports nothing.
TEST_F(Panel, AReportedRowThatChangesIsReportedAgainWithItsNewRecord)
{
    AddServers();
    QSignalSpy selections(&list.panel, &VyxWsdd::WsddConnectionWidget::SignalSelectionChanged);
    const int echo = static_cast<int>(list.Shown().indexOf("http://10.0.0.5:80"));
    // indexOf gives -1 for a missing URL, which must not be used as a row to click.
    ASSERT_GE(echo, 0);
    list.Click(echo);
    ASSERT_EQ(selections.count(), 1);

    list.model->Changed(WebServiceInfoPtr(),
                        Service("urn:a", "http://10.0.0.1:80", "MAINTENANCE", {"description_name__Delta 2"}));
    // A report after a change comes from the event loop. Without handling the pending events here,
    // a wrong report would still be waiting and the count would look right.
    QCoreApplication::processEvents();
    EXPECT_EQ(selections.count(), 1);

    const WebServiceInfoPtr moved =
        Service("urn:e", "http://10.0.0.9:80", "MAINTENANCE", {"description_name__Echo"});
    list.model->Changed(WebServiceInfoPtr(), moved);
    EXPECT_FALSE(list.view->selectionModel()->hasSelection());
    // The highlight is gone at once but the report has to wait, so that a receiver does not run
    // while the model is in the middle of its change.
    EXPECT_EQ(selections.count(), 1) << "reported within the model's change";
    // Runs the event loop until the second report arrives and gives up after 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return selections.count() == 2; }, 5000));
    ASSERT_EQ(Selection(selections, 1).size(), 1);
    EXPECT_EQ(Selection(selections, 1).at(0)->GetUrl(), "http://10.0.0.9:80");

    // The row has no highlight any more but is still the reported one, so its removal has to be
    // reported as an empty selection.
    list.model->Remove(moved);
    ASSERT_EQ(selections.count(), 3);
    EXPECT_TRUE(Selection(selections, 2).isEmpty());
}

// The receiver let the server go by itself: the list empties its selection without a report.
TEST_F(Panel, ClearingTheSelectionReportsNothing)
{
    AddServers();
    QSignalSpy selections(&list.panel, &VyxWsdd::WsddConnectionWidget::SignalSelectionChanged);
    list.Click(1);
    // Sends the two focus events straight to the list, so the reason can be chosen and no real
    // window activation is needed.
    const auto refocus = [this](Qt::FocusReason reason)
    {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(list.view, &out);
        QFocusEvent in(QEvent::FocusIn, reason);
        QApplication::sendEvent(list.view, &in);
    };
    // Focus keeps the row in hand current and selected.
    const QPersistentModelIndex pressed = list.view->currentIndex();
    // The loop below compares against this index. If it were invalid, a list that had lost its
    // current row would match it.
    ASSERT_TRUE(pressed.isValid());
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::TabFocusReason})
    {
        refocus(reason);
        EXPECT_EQ(QModelIndex(pressed), list.view->currentIndex()) << reason;
        EXPECT_TRUE(list.view->selectionModel()->isRowSelected(pressed.row(), QModelIndex())) << reason;
    }
    EXPECT_EQ(selections.count(), 1);
    list.panel.SlotClearSelection();
    EXPECT_FALSE(list.view->selectionModel()->hasSelection());
    EXPECT_FALSE(list.view->currentIndex().isValid());
    // This is the server that was clicked. Its removal is silent because clearing the selection
    // also ended its standing as the reported row; without that, an empty selection would be
    // reported here as in the tests above.
    list.model->Remove(Service("urn:d", "http://10.0.0.4:80", "MAINTENANCE"));
    EXPECT_EQ(selections.count(), 1);

    // The window activated again, or the list tabbed to, makes no row current either.
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::TabFocusReason})
    {
        refocus(reason);
        // Qt's item views can pick an item as current when they gain focus without one. That would
        // put a row in hand that nobody chose.
        EXPECT_FALSE(list.view->currentIndex().isValid()) << reason;
    }
    // The keys still move from the top, unreported.
    QTest::keyClick(list.view, Qt::Key_Down);
    EXPECT_TRUE(list.view->currentIndex().isValid());
    EXPECT_EQ(selections.count(), 1);
}

TEST_F(Panel, DragRunsOnlyForSupportedServices)
{
    AddServers();
    list.panel.SetDebugMode(true);
    list.Box("Show all")->setChecked(true);
    list.Box("Grouping")->setChecked(false);
    QSignalSpy started(&list.panel, &VyxWsdd::WsddConnectionWidget::SignalStartConnectionDrag);
    QSignalSpy ended(&list.panel, &VyxWsdd::WsddConnectionWidget::SignalEndConnectionDrag);

    // the Dornik server is not a supported type
    ASSERT_EQ(list.Shown().at(1), "http://10.0.0.2:80");
    QTest::mouseDClick(list.view->viewport(), Qt::LeftButton, {},
                       list.view->visualRect(list.view->model()->index(1, 0)).center());
    // The double click does select a row here; it is the type of its service that keeps the drag
    // from starting.
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(ended.count(), 0);

    // a move of the start-drag distance with the left button held drags the selection
    const QPoint from = list.view->visualRect(list.view->model()->index(0, 0)).center();
    QTest::mousePress(list.view->viewport(), Qt::LeftButton, {}, from);
    // Exactly the start-drag distance, to the right: the limit itself must already count as a
    // drag.
    const QPoint to = from + QPoint(QApplication::startDragDistance(), 0);
    // A move has no button that changed, hence NoButton, while LeftButton is the one still held.
    // Without the held button this would be a plain hover and no drag.
    QMouseEvent move(QEvent::MouseMove, to, list.view->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.view->viewport(), &move);
    // sendEvent returns after the event has been handled, so the whole drag, start and end, is
    // over by now.
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(ended.count(), 1);
    // Ends the press from above, so that the double click below begins with no button held.
    QTest::mouseRelease(list.view->viewport(), Qt::LeftButton, {}, to);

    // so does a double click
    QTest::mouseDClick(list.view->viewport(), Qt::LeftButton, {}, from);
    EXPECT_EQ(started.count(), 2);
    EXPECT_EQ(ended.count(), 2);
}

TEST_F(Panel, RefreshButtonRefillsFromTheSettingsUnderTheWaitCursor)
{
    AddServers();
    // Collects the cursor at the moment of each model reset. After the click it is too late to
    // look, as the cursor has been restored by then; -1 stands for no override cursor.
    QList<int> cursorsAtReset;
    QObject::connect(list.model, &QAbstractItemModel::modelReset, &list.panel,
                     [&cursorsAtReset]
                     {
                         const QCursor* cursor = QApplication::overrideCursor();
                         cursorsAtReset << (cursor ? int(cursor->shape()) : -1);
                     });
    list.panel.findChild<QPushButton*>("ButtonRefresh")->click();
    // Comparing the whole list also checks the count: exactly one reset, and that one under the
    // wait cursor.
    EXPECT_EQ(cursorsAtReset, QList<int>{Qt::WaitCursor});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(list.model->rowCount(), 0); // no settings, no listeners: nothing comes back
}

TEST_F(Panel, FilterDialogSavesUnderTheProgramsGroupAndRefreshes)
{
    // A refresh resets the model, so the count of resets tells whether and how often the panel
    // refreshed.
    QSignalSpy resets(list.model, &QAbstractItemModel::modelReset);
    QObject context;
    QString title;
    // The handler has to be set up before the button is clicked, because the click runs the
    // dialog's own event loop and returns after the dialog has closed.
    VyxViewTest::WhenModal(context,
                           [&title](QDialog& dialog)
                           {
                               title = dialog.windowTitle();
                               ASSERT_NE(qobject_cast<VyxWsdd::WsddSystemConfigDialog*>(&dialog), nullptr);
                               VyxViewTest::Button(*VyxViewTest::Page(dialog, 0), "Add IP")->click();
                               VyxViewTest::Tables(dialog).at(0)->item(0, 0)->setText("10.0.0.9");
                               VyxViewTest::Button(dialog, "OK")->click();
                           });
    list.Button("Filter")->click();
    EXPECT_EQ(title, "Filter");

    const IniText::Sections file = IniText::Read(SettingsPath());
    ASSERT_EQ(file.count("1.0"), 1u);
    // The whole section is compared, so a key too many fails as well. Empty lists are written with
    // size 0, and the MACHINE entry has no Port key.
    const std::map<std::string, std::string> expected = {
        {"WsddClient_MaintenanceClient\\blacklist\\size", "0"},
        {"WsddClient_MaintenanceClient\\whitelist\\size", "0"},
        {"WsddClient_MaintenanceClient\\static\\size", "1"},
        {"WsddClient_MaintenanceClient\\static\\1\\IP", "10.0.0.9"},
        {"WsddClient_MaintenanceClient\\static\\1\\Type", "MACHINE"},
        {"WsddClient_MaintenanceClient\\mutedlocalips\\size", "0"},
    };
    EXPECT_EQ(file.at("1.0"), expected);
    // refreshed: the static entry is listed
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(list.model->rowCount(), 1);
    EXPECT_TRUE(list.model->GetWebServiceInfo(0)->IsStatic());
    EXPECT_TRUE(list.model->GetWebServiceInfo(0)->GetUrl().contains("10.0.0.9"));
}

TEST_F(Panel, CancelledFilterDialogWritesNothingAndDoesNotRefresh)
{
    QSignalSpy resets(list.model, &QAbstractItemModel::modelReset);
    QObject context;
    QStringList warnings;
    VyxViewTest::WhenModal(context,
                           [&warnings](QDialog& dialog)
                           {
                               VyxViewTest::Button(*VyxViewTest::Page(dialog, 1), "Add IP")->click();
                               {
                                   // Lives for this inner block alone: it answers the warning box
                                   // that "OK" opens and is gone before "Cancel" is clicked.
                                   VyxViewTest::MessageBoxAnswerer answerer;
                                   VyxViewTest::Button(dialog, "OK")->click();
                                   warnings = answerer.Texts();
                               }
                               // The refused "OK" leaves the dialog open, so it still has to be
                               // closed for the click on "Filter" to return.
                               VyxViewTest::Button(dialog, "Cancel")->click();
                           });
    list.Button("Filter")->click();
    EXPECT_EQ(warnings, QStringList{"\"0.0.0.0\" is not a valid IPv4 address."});
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(IniText::Read(SettingsPath()).count("1.0"), 0u);
}

TEST_F(Panel, ConfigurationMutesTheUncheckedListenAddresses)
{
    QSignalSpy resets(list.model, &QAbstractItemModel::modelReset);
    QObject context;
    QString title;
    QStringList offered;
    VyxViewTest::WhenModal(context,
                           [&](QDialog& dialog)
                           {
                               title = dialog.windowTitle();
                               for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
                               {
                                   offered << box->text();
                                   box->setChecked(box->text() != "10.0.0.12");
                               }
                               VyxViewTest::Button(dialog, "Save")->click();
                           });
    list.Button("Configuration")->click();
    EXPECT_EQ(title, "IP-Configuration");
    EXPECT_EQ(offered, (QStringList{"10.0.0.1", "10.0.0.12"}));

    const IniText::Sections file = IniText::Read(SettingsPath());
    ASSERT_EQ(file.count("1.0"), 1u);
    EXPECT_EQ(file.at("1.0").at("WsddClient_MaintenanceClient\\mutedlocalips\\size"), "1");
    EXPECT_EQ(file.at("1.0").at("WsddClient_MaintenanceClient\\mutedlocalips\\1\\IP"), "10.0.0.12");
    EXPECT_EQ(resets.count(), 1);
}

// The interface dialog saves the whole settings object: the lists it does not edit come back as
// they were read, ports of entries of any type but MACHINE included.
TEST_F(Panel, ConfigurationKeepsThePortsOfTheOtherLists)
{
    // An output stream creates the file but not its directory, and opening it would fail without a
    // word if the directory were missing.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromStdString(SettingsPath())).absolutePath()));
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before the dialog reads it. The second whitelist entry has no Type on purpose: it must come
    // back as "ALL" and keep its port.
    std::ofstream(SettingsPath()) << "[1.0]\n"
                                     "WsddClient_MaintenanceClient\\whitelist\\size=2\n"
                                     "WsddClient_MaintenanceClient\\whitelist\\1\\IP=10.0.0.5\n"
                                     "WsddClient_MaintenanceClient\\whitelist\\1\\Port=8011\n"
                                     "WsddClient_MaintenanceClient\\whitelist\\1\\Type=ALL\n"
                                     "WsddClient_MaintenanceClient\\whitelist\\2\\IP=10.0.0.6\n"
                                     "WsddClient_MaintenanceClient\\whitelist\\2\\Port=8012\n"
                                     "WsddClient_MaintenanceClient\\blacklist\\size=1\n"
                                     "WsddClient_MaintenanceClient\\blacklist\\1\\IP=10.0.0.7\n"
                                     "WsddClient_MaintenanceClient\\blacklist\\1\\Port=8013\n"
                                     "WsddClient_MaintenanceClient\\blacklist\\1\\Type=CHANNEL\n";
    QObject context;
    VyxViewTest::WhenModal(context, [&](QDialog& dialog) { VyxViewTest::Button(dialog, "Save")->click(); });
    // The file was written after the panel had been built, so the ports can only survive if the
    // settings are read again for the dialog.
    list.Button("Configuration")->click();

    const IniText::Sections file = IniText::Read(SettingsPath());
    ASSERT_EQ(file.count("1.0"), 1u);
    const auto& group = file.at("1.0");
    // Gives "(none)" for a missing key, so that a lost entry shows up as a readable mismatch and
    // not as an exception from the map.
    const auto value = [&group](const std::string& key)
    {
        const auto found = group.find("WsddClient_MaintenanceClient\\" + key);
        return found == group.end() ? std::string("(none)") : found->second;
    };
    EXPECT_EQ(value("whitelist\\1\\Port"), "8011");
    EXPECT_EQ(value("whitelist\\2\\Port"), "8012");
    EXPECT_EQ(value("whitelist\\2\\Type"), "ALL");
    EXPECT_EQ(value("blacklist\\1\\Port"), "8013");
}

TEST_F(Panel, RepositoryErrorShowsItsTextAndDisablesThePanel)
{
    VyxTest::LogCapture log;
    QLabel* label = list.panel.findChild<QLabel*>("LabelMessage");
    EXPECT_FALSE(label->isVisibleTo(&list.panel));
    // Raised on the repository itself, to which the panel's first refresh has connected the
    // controller. The effects are checked right after it, with no event loop in between.
    emit mDiscovery.Repository().WSDDError("Unicast socket bind failed\n");
    EXPECT_EQ(label->text(), "Unicast socket bind failed\n");
    EXPECT_TRUE(label->isVisibleTo(&list.panel));
    EXPECT_FALSE(list.panel.isEnabled());
    // Disabling a widget in Qt disables its children too, so no refresh can be started from the
    // panel after the error.
    EXPECT_FALSE(list.panel.findChild<QPushButton*>("ButtonRefresh")->isEnabled());
    const std::vector<VyxTest::LogRecord> records = log.Find(1, "WSDD ConnectionWidget", "");
    ASSERT_EQ(records.size(), 1u) << log.Dump();
    // The text goes into the log as it came, with its line break before the closing quote.
    EXPECT_EQ(records.at(0).message, "Error in WSDD Backend 'Unicast socket bind failed\n'.");
}

TEST_F(Panel, ChangesOfMosServicesAreReportedByKind)
{
    const std::string two = "group_members__http://10.0.0.1:80;FF0000_http://10.0.0.2:80;00FF00";
    const std::string three = two + "_http://10.0.0.3:80;0000FF";
    const ModelTest::Types free = {"status_name__free"};
    const ModelTest::Types active = {"status_name__active"};
    const ModelTest::Types grouped = {"group_type__ab", "group_master__0", two};
    const ModelTest::Types regrouped = {"group_type__ab", "group_master__0", three};
    // One change of a service from old to new, with the signals expected for it; an empty text
    // means that none may come.
    struct Case
    {
        const char* serviceName;
        ModelTest::Types oldTypes;
        ModelTest::Types newTypes;
        const char* reported;
    };
    // Leaving a group is reported as dissolved and not as stopped, although the new status is free
    // in both cases. An unchanged group reports nothing, and neither does the change from active
    // to free for a service that is not a MOS.
    const Case cases[] = {
        {"MOS", active, free, "stopped http://10.0.0.1:80"},
        {"MOS", grouped, free, "dissolved http://10.0.0.1:80"},
        {"MOS", free, grouped, "grouped http://10.0.0.1:80"},
        {"MOS", grouped, regrouped, "composition http://10.0.0.1:80 http://10.0.0.2:80 http://10.0.0.3:80"},
        {"MOS", grouped, grouped, ""},
        {"MAINTENANCE", active, free, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reported);
        QStringList reported;
        // Destroyed at the end of each round, before the list it writes to, which cuts the
        // connections made below. Otherwise the next round would still call slots that refer to
        // the dead list.
        QObject context;
        // Makes a slot for the signals that carry one URL. The kind is copied into the slot, as
        // the parameter is gone when the signal arrives.
        const auto note = [&reported](const char* kind) {
            return [&reported, kind](const QString& url)
            { reported << QString::fromLatin1(kind) + " " + url; };
        };
        QObject::connect(&list.panel, &VyxWsdd::WsddConnectionWidget::SignalMosStopped, &context,
                         note("stopped"));
        QObject::connect(&list.panel, &VyxWsdd::WsddConnectionWidget::SignalGroupDissolved, &context,
                         note("dissolved"));
        QObject::connect(&list.panel, &VyxWsdd::WsddConnectionWidget::SignalServiceGrouped, &context,
                         note("grouped"));
        QObject::connect(&list.panel, &VyxWsdd::WsddConnectionWidget::SignalGroupCompositionChanged, &context,
                         [&reported](const QStringList& urls)
                         { reported << "composition " + urls.join(' '); });
        // Emitted on the model directly, so no entry has to exist. The two records are temporaries
        // that last until the end of this statement.
        emit list.model->SignalServiceChanged(
            *Service("urn:a", "http://10.0.0.1:80", c.serviceName, c.oldTypes),
            *Service("urn:a", "http://10.0.0.1:80", c.serviceName, c.newTypes));
        // Joining the notes makes a second, unexpected signal visible as a longer text.
        EXPECT_EQ(reported.join('|'), QString::fromLatin1(c.reported));
    }
}

TEST_F(Panel, AddedAndRemovedServicesAreRelayed)
{
    QSignalSpy added(&list.panel, &VyxWsdd::WsddConnectionWidget::SignalServiceAdded);
    QSignalSpy removed(&list.panel, &VyxWsdd::WsddConnectionWidget::SignalServiceRemoved);
    const WebServiceInfoPtr service = Service("urn:a", "http://10.0.0.1:80", "MAINTENANCE");
    list.model->AddSorted(service);
    list.model->Remove(service);
    // Asserted, because the checks below read the first emission of each spy.
    ASSERT_EQ(added.count(), 1);
    ASSERT_EQ(removed.count(), 1);
    // The signals carry the record itself and not a pointer to it, so the URL can still be read
    // after the service has left the model.
    EXPECT_EQ(qvariant_cast<VyxWsdd::WebServiceInfo>(added.at(0).at(0)).GetUrl(), "http://10.0.0.1:80");
    EXPECT_EQ(qvariant_cast<VyxWsdd::WebServiceInfo>(removed.at(0).at(0)).GetUrl(), "http://10.0.0.1:80");
}
