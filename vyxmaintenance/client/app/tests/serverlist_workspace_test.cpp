// The server list and the workspace as the main window wires them, over two loopback test
// servers put into the controller's model by hand (no repository exists: no discovery runs).
// Whatever the list shows selected, the workspace holds the same server or none.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QElapsedTimer>

#include "vyxmaintenance/client/app/tests/ServerListTestSupport.h"

using namespace ServerListTest;

namespace
{

struct Leaving
{
    // Takes srv-two's row out of the list; then puts it back.
    std::function<void(VyxWsdd::ConnectionModel&, const WebServiceInfoPtr&)> leave;
    std::function<void(VyxWsdd::ConnectionModel&, const WebServiceInfoPtr&)> comeBack;
};

class SelectedServerLeaves : public ServerListRoads<Leaving>
{
};

} // namespace

// The selected server's row goes (its Bye, a filter of types, the refresh's Clear): no other row
// becomes selected, the workspace goes to its empty state and asks no server anything more, and
// "Delete all" reaches no server. The server coming back is not selected by itself.
TEST_P(SelectedServerLeaves, TheListSelectsNothingAndTheWorkspaceLetsTheServerGo)
{
    PressAndConnect(recordTwo, two);
    ASSERT_EQ(QString::fromStdString(two.Url()), SelectedUrl());
    ASSERT_TRUE(ShowsCreatePage());

    GetParam().is.leave(*model, recordTwo);
    ExpectNothingSelected("after leaving");
    // A poll sent just before may still be on its way.
    ASSERT_TRUE(two.WaitUntilQuiet(std::chrono::seconds(30)));
    const std::size_t asked = two.Requests().size();
    PressDeleteAll();
    // several of the pages' polls
    QTest::qWait(6 * kPollMs);
    std::string late;
    for (std::size_t i = asked; i < two.Requests().size(); ++i)
    {
        late += std::string(" ") + ListedServer::OperationName(two.Requests()[i].operation);
    }
    EXPECT_EQ(asked, two.Requests().size()) << "requests to the server that left:" << late;
    EXPECT_EQ(0, CountListedRequests(one, ListedServer::Operation::LogDeleteAllCollections));
    EXPECT_EQ(0, CountListedRequests(two, ListedServer::Operation::LogDeleteAllCollections));

    GetParam().is.comeBack(*model, recordTwo);
    EXPECT_GE(RowOf(recordTwo), 0);
    ExpectNothingSelected("after coming back");
}

INSTANTIATE_TEST_SUITE_P(
    Roads, SelectedServerLeaves,
    testing::Values(
        Road<Leaving>{"Bye",
                      {[](VyxWsdd::ConnectionModel& m, const WebServiceInfoPtr& r) { m.Remove(r); },
                       [](VyxWsdd::ConnectionModel& m, const WebServiceInfoPtr& r) { m.AddSorted(r); }}},
        Road<Leaving>{"TypeFilter",
                      {[](VyxWsdd::ConnectionModel& m, const WebServiceInfoPtr&)
                       {
                           m.SetShownServiceTypes({WebServiceInfo::DORNIK});
                           m.ResetGeometry();
                       },
                       [](VyxWsdd::ConnectionModel& m, const WebServiceInfoPtr&)
                       {
                           m.SetShownServiceTypes({WebServiceInfo::MAINTENANCE});
                           m.ResetGeometry();
                       }}},
        Road<Leaving>{"RefreshClear",
                      {[](VyxWsdd::ConnectionModel& m, const WebServiceInfoPtr&) { m.Clear(); },
                       [](VyxWsdd::ConnectionModel& m, const WebServiceInfoPtr& r) { m.AddSorted(r); }}}),
    RoadName<Leaving>);

// The folder dialog of "Save as" is open while the selected server leaves: nothing is gathered.
TEST_F(ServerListAndWorkspace, SaveAsStartsNothingWhenTheServerLeftWhileTheDialogWasOpen)
{
    VyxTest::TemporaryFolder folder;
    bool asked = false;
    const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
        [&](QWidget*, const QString&, const QString&)
        {
            asked = true;
            model->Remove(recordTwo);
            return QString::fromStdString(folder.Path());
        });
    PressAndConnect(recordTwo, two);
    for (QPushButton* button : workspace->findChildren<QPushButton*>())
    {
        if (button->text() == "Save as")
        {
            button->click();
        }
    }
    vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
    ASSERT_TRUE(asked) << "the folder dialog did not open";
    // Decided as the dialog returned: a gather would have been started by then.
    EXPECT_EQ(1u, log.Find(3, "Maintenance", "is no longer connected: nothing is started.").size())
        << log.Dump();
    EXPECT_EQ(0, CountListedRequests(two, ListedServer::Operation::LogCreateAndFetchCollection));
    EXPECT_EQ(0, CountListedRequests(one, ListedServer::Operation::LogCreateAndFetchCollection));
    ExpectNothingSelected("after the dialog");
}

// Rows that stay keep the workspace on its server without reconnecting: a changed record, and a
// row moved by a server listed before it. The moved row stays selected.
TEST_F(ServerListAndWorkspace, ARowThatStaysKeepsTheWorkspaceConnected)
{
    PressAndConnect(recordTwo, two);
    // Its sources are listed once, or, where its first name was not in time, listed again once it
    // had named itself.
    const int sourcesListed = CountListedRequests(two, ListedServer::Operation::LogList);
    // the connection's request for the server's information, which may come after its lists (each
    // poll asks again: the count only grows)
    const auto informationAsked = [this]
    { return CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return informationAsked() > 0; }, 10000));

    const WebServiceInfoPtr earlier = ListedRecord("urn:uuid:zero", "srv-zero", "http://127.0.0.1:1");
    const int rowBefore = RowOf(recordTwo);
    model->AddSorted(earlier);
    EXPECT_EQ(rowBefore + 1, RowOf(recordTwo));
    EXPECT_EQ(QString::fromStdString(two.Url()), SelectedUrl());

    const WebServiceInfoPtr changed = ListedRecord("urn:uuid:two", "srv-two again", two.Url());
    model->Changed(recordTwo, changed);
    EXPECT_GE(RowOf(changed), 0);
    // A record that names another address first still names the one in use: nothing moves.
    ListedServer elsewhere;
    ASSERT_TRUE(elsewhere.Start());
    const WebServiceInfoPtr widened =
        ListedRecord("urn:uuid:two", "srv-two again", elsewhere.Url() + " " + two.Url());
    model->Changed(changed, widened);
    EXPECT_GE(RowOf(widened), 0);

    // two polls of the address in use
    const int polls = CountListedRequests(two, ListedServer::Operation::LogStatus);
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            return CountListedRequests(two, ListedServer::Operation::LogStatus) >= polls + 2 ||
                   !elsewhere.Requests().empty();
        },
        20000));
    EXPECT_TRUE(elsewhere.Requests().empty()) << "followed to another address the record names";
    EXPECT_TRUE(ShowsCreatePage());
    EXPECT_TRUE(InfoLabel().contains("srv-two")) << InfoLabel().toStdString();
    // A new label asks the server's name once; a new connection would list its sources again.
    EXPECT_EQ(sourcesListed, CountListedRequests(two, ListedServer::Operation::LogList)) << "connected again";
}

// The workspace lets the server go by itself (its list of log sources failed): the list's
// selection goes too.
TEST_F(ServerListAndWorkspace, AServerTheWorkspaceDropsIsNoLongerSelected)
{
    two.SetReply(ListedServer::Operation::LogList,
                 ListedServer::Reply::Fault(ListedServer::Reply::Kind::ReceiverFault, "no logs"));
    const int row = RowOf(recordTwo);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
    ASSERT_EQ(QString::fromStdString(two.Url()), SelectedUrl());
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return InfoLabel() == "Current server: " && !ShowsCreatePage(); }, 10000));
    EXPECT_FALSE(view->selectionModel()->hasSelection());
    EXPECT_FALSE(view->currentIndex().isValid());
}

namespace
{

enum class Away
{
    Switch,    // another server selected
    Bye,       // srv-two's row leaves by its Bye
    Refresh,   // the refresh button's Clear
    TypeFilter // a filter of types hides it
};

struct AwayCase
{
    Away away;
    bool gather;
    // srv-two answers at another address when the user returns.
    bool returnsMoved = false;
};

class TransferEndsWhileAway : public ServerListRoads<AwayCase>
{
};

} // namespace

// A transfer of srv-two fails while the user looks at another server, or at none since srv-two's
// row left the list: a box tells it at once, naming the server, the file and the cause, and back
// on srv-two, also where it answers at another address by then, its row says Failed, although
// the server reports the task finished.
TEST_P(TransferEndsWhileAway, TheFailureIsToldAtOnceAndShowsOnTheServersTaskPage)
{
    VyxTest::TemporaryFolder folder;
    const std::string target = HoldTransfersOfTwo(folder);
    ListedServer::Status other;
    other.commandId = "other";
    other.commandType = "ct_collectlog";
    other.commandStatus = "cs_running";
    two.SetStatuses(std::vector<std::optional<ListedServer::Status>>{other});
    two.SetReportServedTasks(true);
    const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
        [&](QWidget*, const QString&, const QString&) { return QString::fromStdString(target); });

    PressAndConnect(recordTwo, two);
    const ListedServer::Operation operation = GetParam().is.gather
                                                  ? ListedServer::Operation::LogCreateAndFetchCollection
                                                  : ListedServer::Operation::LogFetchCollection;
    GetParam().is.gather ? workspace->SlotGather() : workspace->SlotFetch({"a.zip"});
    ASSERT_TRUE(VyxTest::WaitForHeldTransfers(two, 1, 10000));
    const std::string id = LastCommandId(two, operation);
    ASSERT_FALSE(id.empty());

    switch (GetParam().is.away)
    {
    case Away::Switch:
        PressAndConnect(recordOne, one);
        break;
    case Away::Bye:
        model->Remove(recordTwo);
        break;
    case Away::Refresh:
        model->Clear();
        break;
    case Away::TypeFilter:
        model->SetShownServiceTypes({WebServiceInfo::DORNIK});
        model->ResetGeometry();
        break;
    }
    // The folder goes while the user is away; the server then sends the rest.
    ASSERT_TRUE(RemoveTransferFolder(target));
    two.ReleaseHeld();

    ASSERT_TRUE(QTest::qWaitFor([] { return !VyxTest::OpenBoxes("Transfer Failed").isEmpty(); }, 10000));
    const QString text = VyxTest::OpenBoxes("Transfer Failed").first()->text();
    EXPECT_TRUE(text.contains("srv-two")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(two.Url()).mid(7))) << text.toStdString();
    EXPECT_TRUE(text.contains(GetParam().is.gather ? QString::fromStdString(target) : QString("a.zip")))
        << text.toStdString();
    EXPECT_TRUE(text.contains("was removed")) << text.toStdString();
    EXPECT_TRUE(boxes.Boxes().empty()) << "a blocking box";
    EXPECT_TRUE(TaskRows(id).empty()) << "shown on another server's page";
    VyxTest::OpenBoxes("Transfer Failed").first()->close();

    if (GetParam().is.away == Away::TypeFilter)
    {
        model->SetShownServiceTypes({WebServiceInfo::MAINTENANCE});
        model->ResetGeometry();
    }
    else if (GetParam().is.away != Away::Switch)
    {
        model->AddSorted(recordTwo);
    }
    ListedServer moved;
    ListedServer* back = &two;
    WebServiceInfoPtr backRecord = recordTwo;
    if (GetParam().is.returnsMoved)
    {
        ASSERT_TRUE(StartServing(moved, "srv-two"));
        moved.SetStatuses(std::vector<std::optional<ListedServer::Status>>{
            other, FinishedTask(id, GetParam().is.gather ? "ct_loggather" : "ct_fetchlog")});
        backRecord = ListedRecord("urn:uuid:two", "srv-two", moved.Url());
        model->Changed(recordTwo, backRecord);
        back = &moved;
    }
    PressAndConnect(backRecord, *back);
    ASSERT_EQ(1u, TaskRows(id).size());
    EXPECT_EQ("Failed", TaskRows(id)[0][1]);
    EXPECT_TRUE(TaskRows(id)[0][2].contains("was removed")) << TaskRows(id)[0][2].toStdString();
    // Once the server's own report has arrived, the row still tells the failure.
    const int polls = CountListedRequests(*back, ListedServer::Operation::LogStatus);
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            return CountListedRequests(*back, ListedServer::Operation::LogStatus) > polls + 1 &&
                   !TaskRows("other").empty();
        },
        15000));
    ASSERT_EQ(1u, TaskRows(id).size());
    EXPECT_EQ("Failed", TaskRows(id)[0][1]);
    vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
}

INSTANTIATE_TEST_SUITE_P(Roads, TransferEndsWhileAway,
                         testing::Values(Road<AwayCase>{"SwitchDownload", {Away::Switch, false}},
                                         Road<AwayCase>{"SwitchGather", {Away::Switch, true}},
                                         Road<AwayCase>{"SwitchAndMove", {Away::Switch, false, true}},
                                         Road<AwayCase>{"Bye", {Away::Bye, false}},
                                         Road<AwayCase>{"RefreshClear", {Away::Refresh, false}},
                                         Road<AwayCase>{"TypeFilter", {Away::TypeFilter, false}}),
                         RoadName<AwayCase>);

// Both servers name their packages alike. Gathered one after the other into one folder, both
// stay, and the second server's task row names the file its package became.
TEST_F(ServerListAndWorkspace, PackagesOfTwoServersGatheredIntoOneFolderAreBothKept)
{
    VyxTest::TemporaryFolder folder;
    const std::string target = folder.Path() + "/packages";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(target)));
    for (ListedServer* server : {&one, &two})
    {
        const std::string served = folder.Path() + "/" + (server == &one ? "one" : "two");
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(served)));
        WriteListedFile(served + "/coll.zip", server == &one ? "package of one" : "package of two");
        ListedServer::Attachment attachment;
        attachment.form = ListedServer::Attachment::Form::Dime;
        attachment.filePath = served + "/coll.zip";
        server->SetAttachment(attachment);
    }
    const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
        [&](QWidget*, const QString&, const QString&) { return QString::fromStdString(target); });

    PressAndConnect(recordOne, one);
    workspace->SlotGather();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ReadListedFile(target + "/coll.zip") == "package of one"; }, 10000));
    PressAndConnect(recordTwo, two);
    workspace->SlotGather();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ReadListedFile(target + "/coll (2).zip") == "package of two"; }, 10000));
    EXPECT_EQ("package of one", ReadListedFile(target + "/coll.zip"));
    EXPECT_EQ(2, QDir(QString::fromStdString(target)).entryList(QDir::Files | QDir::Hidden).size());

    const std::string id = LastCommandId(two, ListedServer::Operation::LogCreateAndFetchCollection);
    // Once the row that told the file arriving has given way.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !TaskRows(id).empty() && TaskRows(id)[0][1] != "Running"; }, 5000));
    EXPECT_EQ("Finished", TaskRows(id)[0][1]);
    EXPECT_EQ(QString::fromStdString("Stored as \"coll (2).zip\" (coll.zip is there) in " + target),
              TaskRows(id)[0][2]);
    EXPECT_TRUE(VyxTest::OpenBoxes("Transfer Failed").isEmpty());
    EXPECT_TRUE(boxes.Boxes().empty());
    vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
}

// The former server is asked nothing once the user has switched: its Bye later finds no poll
// of it running.
TEST_F(ServerListAndWorkspace, AFormerServerIsAskedNothingMore)
{
    PressAndConnect(recordOne, one);
    PressAndConnect(recordTwo, two);
    model->Remove(recordOne);
    const std::size_t asked = one.Requests().size();
    const int polls = CountListedRequests(two, ListedServer::Operation::LogStatus);
    // two ticks of the polls of the current server
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CountListedRequests(two, ListedServer::Operation::LogStatus) >= polls + 2; }, 20000));
    EXPECT_EQ(asked, one.Requests().size()) << "requests to the former server";
}

// The selected server comes back at another address: the workspace follows it there as a
// selection would, with nothing of the old address left, and asks the old address nothing more.
TEST_F(ServerListAndWorkspace, TheWorkspaceFollowsItsServerToANewAddress)
{
    ListedServer moved;
    ASSERT_TRUE(moved.Start());
    moved.SetServiceInformation({"1.0", "srv-two", "3.0"});
    moved.SetSources(std::vector<ListedServer::Source>{{"dornikagentlogs", "2024-05-06T08:00:00Z", 60}});
    moved.SetCollections({"moved.zip"});
    PressAndConnect(recordTwo, two);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Collections() == 2; }, 10000));

    model->Changed(recordTwo, ListedRecord("urn:uuid:two", "srv-two", moved.Url()));
    // The workspace follows once the model's change is done; the old address may be polled until then.
    // Each poll there asks the name again: that count only grows.
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            return CountListedRequests(moved, ListedServer::Operation::ServiceFetchInformation) > 0 &&
                   CountListedRequests(moved, ListedServer::Operation::LogList) == 1 &&
                   CountListedRequests(moved, ListedServer::Operation::LogListCollections) >= 1;
        },
        10000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Collections() == 1; }, 10000));
    const std::size_t askedBefore = two.Requests().size();
    EXPECT_TRUE(ShowsCreatePage());
    EXPECT_EQ("Current server: srv-two (" + QString::fromStdString(moved.Url()).mid(7) + ")", InfoLabel());
    EXPECT_EQ(QString(), SelectedUrl()) << "a change empties the highlight";
    // The new address is polled, the old one no more.
    const int polls = CountListedRequests(moved, ListedServer::Operation::LogStatus);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CountListedRequests(moved, ListedServer::Operation::LogStatus) >= polls + 2; }, 20000));
    EXPECT_EQ(askedBefore, two.Requests().size()) << "requests to the old address";
    EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty());
    EXPECT_TRUE(boxes.Boxes().empty());

    // Its row leaving afterwards is still reported.
    model->Remove(ListedRecord("urn:uuid:two", "srv-two", moved.Url()));
    ExpectNothingSelected("after the moved row left");
}

// One server announces its two addresses in turn: the workspace follows it each time, and the
// user's sources, ticks and span, the collections and the cursor stay as they were; the source
// list of the last address updates the page in place.
TEST_F(ServerListAndWorkspace, AServerMovingBetweenItsAddressesKeepsTheUsersChoices)
{
    // No poll while the test runs: a task poll at an address asks its name too, however long a
    // busy machine takes between the moves.
    const VyxTest::PollIntervals polling{60000, 600000};
    ListedServer moved;
    ASSERT_TRUE(moved.Start());
    const std::vector<ListedServer::Source> sources{{"systemlogs", "2024-05-06T08:00:00Z", 7200},
                                                    {"dornikagentlogs", "2024-05-06T08:00:00Z", 7200}};
    two.SetSources(sources);
    moved.SetSources(sources);
    moved.SetServiceInformation({"1.0", "srv-two", "3.0"});
    moved.SetCollections({"a.zip", "b.zip"});
    PressAndConnect(recordTwo, two);

    auto* page = workspace->findChild<vyxmaintenance::CreateLogWidget*>();
    std::string untickedType;
    ASSERT_NO_FATAL_FAILURE(ChooseTheSecondSourceAndNarrowTheSpan(untickedType));
    const QDateTime start = NarrowedStart();
    // What the last address answers tells that its list has arrived.
    two.SetSources(std::vector<ListedServer::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 10800},
                                                     {"dornikagentlogs", "2024-05-06T08:00:00Z", 10800}});

    WebServiceInfoPtr current = recordTwo;
    for (int move = 0; move < 4; ++move)
    {
        ListedServer& to = move % 2 == 0 ? moved : two;
        const int lists = CountListedRequests(to, ListedServer::Operation::LogList);
        const WebServiceInfoPtr next = ListedRecord("urn:uuid:two", "srv-two", to.Url());
        model->Changed(current, next);
        current = next;
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                return CountListedRequests(to, ListedServer::Operation::LogList) > lists &&
                       InfoLabel().contains(QString::fromStdString(to.Url()).mid(7));
            },
            10000))
            << "move " << move;
        EXPECT_EQ(nullptr, QApplication::overrideCursor()) << "move " << move;
        EXPECT_EQ(2, Collections()) << "move " << move;
        EXPECT_TRUE(ShowsCreatePage()) << "move " << move;
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [page]
        {
            for (const auto* entry : page->findChildren<vyxmaintenance::LogEntryWidget*>())
            {
                if (entry->GetLogEntry().GetDurationSeconds() != 10800)
                {
                    return false;
                }
            }
            return true;
        },
        10000));

    const vyxmaintenance::LogEntryList chosen = page->GetLogSources();
    ASSERT_EQ(1, chosen.size());
    EXPECT_NE(untickedType, chosen.at(0).GetLogType());
    EXPECT_EQ(start, page->GetLogStart());
    EXPECT_EQ(2700, page->GetLogDurationSeconds());
    // Each request of an arrival runs on a thread of its own: the query may come after the list.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CountListedRequests(moved, ListedServer::Operation::ServiceFetchInformation) >= 2; },
        10000));
    EXPECT_EQ(2, CountListedRequests(moved, ListedServer::Operation::ServiceFetchInformation))
        << "one information query per arrival";
    EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Transfers of srv-two that failed before and while it moved, and a package stored under another
// name, keep their rows at its new address, although the server reports the tasks finished
// there; the failure during the move opens no box, since its server is the one shown.
TEST_F(ServerListAndWorkspace, TheClientsOwnRowsFollowTheServerToItsNewAddress)
{
    VyxTest::TemporaryFolder folder;
    const std::string packages = folder.Path() + "/packages";
    const std::string downloads = folder.Path() + "/downloads";
    const std::string served = folder.Path() + "/served";
    for (const std::string& path : {packages, downloads, served})
    {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path)));
    }
    WriteListedFile(packages + "/coll.zip", "earlier package");
    WriteListedFile(served + "/coll.zip", "package");
    WriteListedFile(served + "/a.zip", std::string(3u << 20, 's'));
    std::string chosen = packages;
    const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
        [&](QWidget*, const QString&, const QString&) { return QString::fromStdString(chosen); });
    ListedServer moved;
    ASSERT_TRUE(StartServing(moved, "srv-two"));
    PressAndConnect(recordTwo, two);

    ListedServer::Attachment attachment;
    attachment.form = ListedServer::Attachment::Form::Dime;
    attachment.filePath = served + "/coll.zip";
    two.SetAttachment(attachment);
    workspace->SlotGather();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ReadListedFile(packages + "/coll (2).zip") == "package"; }, 10000));
    const std::string stored = LastCommandId(two, ListedServer::Operation::LogCreateAndFetchCollection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !TaskRows(stored).empty(); }, 10000));

    // Fails before the move: its folder is missing.
    chosen = folder.Path() + "/missing";
    attachment.filePath = served + "/a.zip";
    two.SetAttachment(attachment);
    workspace->SlotFetch({"a.zip"});
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            const std::string id = LastCommandId(two, ListedServer::Operation::LogFetchCollection);
            return !id.empty() && TaskRows(id).size() == 1 && TaskRows(id)[0][1] == "Failed";
        },
        10000));
    const std::string failedBefore = LastCommandId(two, ListedServer::Operation::LogFetchCollection);

    // Fails while the server moves: its folder goes meanwhile.
    chosen = downloads;
    attachment.holdAfterBytes = 1u << 20;
    two.SetAttachment(attachment);
    workspace->SlotFetch({"a.zip"});
    ASSERT_TRUE(VyxTest::WaitForHeldTransfers(two, 1, 10000));
    const std::string failedDuring = LastCommandId(two, ListedServer::Operation::LogFetchCollection);
    ASSERT_NE(failedBefore, failedDuring);

    moved.SetStatuses(std::vector<std::optional<ListedServer::Status>>{
        FinishedTask(stored, "ct_loggather"), FinishedTask(failedBefore, "ct_fetchlog"),
        FinishedTask(failedDuring, "ct_fetchlog")});
    model->Changed(recordTwo, ListedRecord("urn:uuid:two", "srv-two", moved.Url()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CountListedRequests(moved, ListedServer::Operation::LogList) == 1; }, 10000));
    ASSERT_TRUE(RemoveTransferFolder(downloads));
    two.ReleaseHeld();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return TaskRows(failedDuring).size() == 1 && TaskRows(failedDuring)[0][1] == "Failed"; },
        10000));

    // Two polls of the new address, which reports every task finished.
    const int polls = CountListedRequests(moved, ListedServer::Operation::LogStatus);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CountListedRequests(moved, ListedServer::Operation::LogStatus) >= polls + 2; }, 20000));
    for (const std::string& id : {failedBefore, failedDuring})
    {
        ASSERT_EQ(1u, TaskRows(id).size()) << id;
        EXPECT_EQ("Failed", TaskRows(id)[0][1]) << id;
    }
    ASSERT_EQ(1u, TaskRows(stored).size());
    EXPECT_TRUE(TaskRows(stored)[0][2].startsWith("Stored as")) << TaskRows(stored)[0][2].toStdString();
    EXPECT_TRUE(VyxTest::OpenBoxes("Transfer Failed").isEmpty());
    EXPECT_TRUE(boxes.Boxes().empty());
    vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
}

// Transfers of srv-two fail together while srv-one is shown: one box tells them all, each with
// its server, file or folder and cause, and one OK closes it.
TEST_F(ServerListAndWorkspace, TransfersFailingTogetherShareOneBox)
{
    VyxTest::TemporaryFolder folder;
    const std::string target = HoldTransfersOfTwo(folder);
    const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
        [&](QWidget*, const QString&, const QString&) { return QString::fromStdString(target); });

    PressAndConnect(recordTwo, two);
    workspace->SlotFetch({"a.zip", "b.zip"});
    workspace->SlotGather();
    ASSERT_TRUE(VyxTest::WaitForHeldTransfers(two, 3, 10000));
    PressAndConnect(recordOne, one);
    ASSERT_TRUE(RemoveTransferFolder(target));
    two.ReleaseHeld();

    ASSERT_TRUE(QTest::qWaitFor(
        []
        {
            const QList<VyxGui::Messagebox*> open = VyxTest::OpenBoxes("Transfer Failed");
            return !open.isEmpty() && open.first()->text().count("was removed") == 3;
        },
        10000));
    const QList<VyxGui::Messagebox*> open = VyxTest::OpenBoxes("Transfer Failed");
    ASSERT_EQ(1, open.size());
    const QString text = open.first()->text();
    EXPECT_EQ(3, text.count("srv-two (" + QString::fromStdString(two.Url()).mid(7) + ")"))
        << text.toStdString();
    EXPECT_EQ(1, text.count("The download of a.zip from")) << text.toStdString();
    EXPECT_EQ(1, text.count("The download of b.zip from")) << text.toStdString();
    EXPECT_EQ(1, text.count("could not be saved into " + QString::fromStdString(target)))
        << text.toStdString();
    open.first()->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return VyxTest::OpenBoxes("Transfer Failed").isEmpty(); }, 5000));
    vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
}

namespace
{

enum class Renewal
{
    WhileShownThenBack, // restarts while shown; the user clicks srv-one and back
    WhileAway,          // restarts while srv-one is shown; the user clicks back
    WhileShownThenMoves // restarts while shown, then answers at another address
};

class ServerRenewed : public ServerListRoads<Renewal>
{
};

} // namespace

// srv-two restarts under a new endpoint at its address (its Hello replaces its row) and reports
// the client's tasks finished: a download that failed in the client still says Failed, and a
// package stored under another name its stored name, on its page wherever it answers.
TEST_P(ServerRenewed, TheClientsOwnOutcomesStayWithTheServerThatRanTheTasks)
{
    VyxTest::TemporaryFolder folder;
    const std::string packages = folder.Path() + "/packages";
    const std::string served = folder.Path() + "/served";
    for (const std::string& path : {packages, served})
    {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path)));
    }
    WriteListedFile(packages + "/coll.zip", "earlier package");
    WriteListedFile(served + "/coll.zip", "package");
    std::string chosen = packages;
    const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
        [&](QWidget*, const QString&, const QString&) { return QString::fromStdString(chosen); });
    ListedServer::Attachment attachment;
    attachment.form = ListedServer::Attachment::Form::Dime;
    attachment.filePath = served + "/coll.zip";
    two.SetAttachment(attachment);

    PressAndConnect(recordTwo, two);
    workspace->SlotGather();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ReadListedFile(packages + "/coll (2).zip") == "package"; }, 10000));
    const std::string stored = LastCommandId(two, ListedServer::Operation::LogCreateAndFetchCollection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !TaskRows(stored).empty(); }, 10000));
    // into a folder that is not there: fails at once
    chosen = folder.Path() + "/missing";
    const std::string failed = FailedDownloadOfTwo();
    ASSERT_FALSE(failed.empty());
    const std::vector<std::optional<ListedServer::Status>> reported{FinishedTask(stored, "ct_loggather"),
                                                                    FinishedTask(failed, "ct_fetchlog")};
    // The user has seen the failure on the page.
    ASSERT_NO_FATAL_FAILURE(WaitForTwoTaskPolls(two, reported));

    const WebServiceInfoPtr renewed = ListedRecord("urn:uuid:two-renewed", "srv-two", two.Url());
    ListedServer moved;
    ListedServer* at = &two;
    switch (GetParam().is)
    {
    case Renewal::WhileShownThenBack:
        model->AddSorted(renewed);
        PressAndConnect(recordOne, one);
        PressAndConnect(renewed, two);
        break;
    case Renewal::WhileAway:
        PressAndConnect(recordOne, one);
        model->AddSorted(renewed);
        PressAndConnect(renewed, two);
        break;
    case Renewal::WhileShownThenMoves:
        ASSERT_TRUE(StartServing(moved, "srv-two"));
        moved.SetStatuses(reported);
        model->AddSorted(renewed);
        model->Changed(renewed, ListedRecord("urn:uuid:two-renewed", "srv-two", moved.Url()));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return CountListedRequests(moved, ListedServer::Operation::LogList) == 1; }, 10000));
        at = &moved;
        break;
    }

    // two polls of the server where it answers now, each shown on the page: a count of the
    // server's requests says nothing of what the page has taken in yet
    ASSERT_NO_FATAL_FAILURE(WaitForTwoTaskPolls(*at, reported));
    ASSERT_EQ(1u, TaskRows(failed).size());
    EXPECT_EQ("Failed", TaskRows(failed)[0][1]);
    EXPECT_TRUE(TaskRows(failed)[0][2].contains("could not open the chosen folder"))
        << TaskRows(failed)[0][2].toStdString();
    ASSERT_EQ(1u, TaskRows(stored).size());
    EXPECT_TRUE(TaskRows(stored)[0][2].startsWith("Stored as \"coll (2).zip\""))
        << TaskRows(stored)[0][2].toStdString();
    EXPECT_TRUE(ShowsCreatePage());
    EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty());
    EXPECT_TRUE(VyxTest::OpenBoxes("Transfer Failed").isEmpty());
    EXPECT_TRUE(boxes.Boxes().empty());
    vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
}

INSTANTIATE_TEST_SUITE_P(Roads, ServerRenewed,
                         testing::Values(Road<Renewal>{"WhileShownThenBack", Renewal::WhileShownThenBack},
                                         Road<Renewal>{"WhileAway", Renewal::WhileAway},
                                         Road<Renewal>{"WhileShownThenMoves", Renewal::WhileShownThenMoves}),
                         RoadName<Renewal>);

namespace
{

enum class Arrival
{
    Announced,        // another machine's Hello at the address replaces the selected row
    AnnouncedSilent,  // the same, and the machine fails its first information queries
    RowClicked,       // the user clicks another machine's row whose record names the address
    RestartedUpgraded // srv-two itself restarts under a new endpoint with a new service version
};

class ServerAtTheAddressInUse : public ServerListRoads<Arrival>
{
};

} // namespace

// Another record names the address of the selected srv-two, whose server vanished without a
// Bye. Until the server there has answered its information query, nothing the user asks for is
// sent there. When it answers as srv-two, the user's choices and rows stay and its version is
// checked; any other server becomes the selection with its own sources and none of srv-two's
// rows, which come back with srv-two.
TEST_P(ServerAtTheAddressInUse, IsFollowedOnlyWhenItAnswersAsTheServerTheClientKnew)
{
    VyxTest::TemporaryFolder folder;
    std::string chosen = folder.Path() + "/missing";
    const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
        [&](QWidget*, const QString&, const QString&) { return QString::fromStdString(chosen); });
    std::string untickedType;
    std::string failed;
    ASSERT_NO_FATAL_FAILURE(SelectTwoWithTheUsersWork(untickedType, failed));
    const QString address = QString::fromStdString(two.Url()).mid(7);

    const bool same = GetParam().is == Arrival::RestartedUpgraded;
    // The machine that answers at the address from now on; its answer is held a while.
    if (same)
    {
        two.SetServiceInformation({"2.0", "srv-two", "3.1"});
    }
    else
    {
        two.SetServiceInformation({"1.0", "srv-c", "5.0"});
        two.SetSources(std::vector<ListedServer::Source>{{"ostrelws_c", "2024-06-01T00:00:00Z", 600}});
        two.SetCollections({"c.zip"});
        two.SetStatuses(std::vector<std::optional<ListedServer::Status>>{});
    }
    const bool silent = GetParam().is == Arrival::AnnouncedSilent;
    two.SetReply(ListedServer::Operation::ServiceFetchInformation,
                 silent ? ListedServer::Reply::Fault(ListedServer::Reply::Kind::ReceiverFault, "starting")
                        : ListedServer::Reply::Answer(std::chrono::milliseconds(4000)));
    const int asked = CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation);
    const WebServiceInfoPtr arrived =
        GetParam().is == Arrival::RowClicked
            ? ListedRecord("urn:uuid:c", "srv-c", "http://192.0.2.1:8070 " + two.Url())
            : ListedRecord(same ? "urn:uuid:two-renewed" : "urn:uuid:c", same ? "srv-two" : "srv-c",
                           two.Url());
    model->AddSorted(arrived);
    if (GetParam().is == Arrival::RowClicked)
    {
        ASSERT_NO_FATAL_FAILURE(ClickRow(arrived));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation) > asked; },
        10000))
        << "the server at the address was not asked who it is";

    // While the answer is held, the user's requests reach no one.
    chosen = folder.Path();
    workspace->SlotGather();
    workspace->SlotLogCollect();
    workspace->SlotClearLogEntries();
    workspace->SlotDelete("a.zip");
    for (const ListedServer::Operation operation :
         {ListedServer::Operation::LogCreateAndFetchCollection, ListedServer::Operation::LogCreateCollection,
          ListedServer::Operation::LogDeleteAllCollections, ListedServer::Operation::LogDeleteCollection})
    {
        EXPECT_EQ(0, CountListedRequests(two, operation)) << ListedServer::OperationName(operation);
    }
    const QString asking =
        silent ? "Current server: srv-two (" + address +
                     "): another server is announced at this address and does not answer."
               : "Current server: srv-two (" + address +
                     "): another server is announced at this address; waiting for its answer.";
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel() == asking; }, 10000)) << InfoLabel().toStdString();
    // "Save as" told the user why nothing was started.
    const QList<VyxGui::Messagebox*> refused = VyxTest::OpenBoxes("Connection Error");
    ASSERT_EQ(1, refused.size());
    EXPECT_TRUE(refused.first()->text().contains("nothing was started"))
        << refused.first()->text().toStdString();
    refused.first()->close();
    if (silent)
    {
        // asked again until it answers
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation) > asked + 1;
            },
            10000));
        two.SetReply(ListedServer::Operation::ServiceFetchInformation, ListedServer::Reply::Answer());
    }
    auto* page = workspace->findChild<vyxmaintenance::CreateLogWidget*>();

    if (same)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return InfoLabel() == "Current server: srv-two (" + address + ")"; }, 10000))
            << InfoLabel().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Boxes().empty(); }, 10000)) << "no version warning";
        EXPECT_EQ("Server Version Mismatch", boxes.Boxes().front().title);
        EXPECT_TRUE(boxes.Boxes().front().text.contains("Server: 2.0"))
            << boxes.Boxes().front().text.toStdString();
        const vyxmaintenance::LogEntryList kept = page->GetLogSources();
        ASSERT_EQ(1, kept.size());
        EXPECT_NE(untickedType, kept.at(0).GetLogType());
        EXPECT_EQ(NarrowedStart(), page->GetLogStart());
        EXPECT_EQ(2700, page->GetLogDurationSeconds());
        ASSERT_EQ(1u, TaskRows(failed).size());
        EXPECT_EQ("Failed", TaskRows(failed)[0][1]);
        vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
        return;
    }

    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            return InfoLabel() == "Current server: srv-c (" + address + ")" &&
                   ShownSources() == std::vector<std::string>{"ostrelws_c"} && Collections() == 1;
        },
        10000))
        << InfoLabel().toStdString();
    EXPECT_TRUE(ShowsCreatePage());
    EXPECT_TRUE(TaskRows(failed).empty()) << "srv-two's row on srv-c's page";
    EXPECT_TRUE(boxes.Boxes().empty()) << "a version warning";
    const vyxmaintenance::LogEntryList offered = page->GetLogSources();
    ASSERT_EQ(1, offered.size());
    EXPECT_EQ(QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::UTC), page->GetLogStart());
    EXPECT_EQ(600, page->GetLogDurationSeconds());
    // "Save as" asks srv-c for its own source and span, once srv-c answers its name in time.
    two.SetReply(ListedServer::Operation::ServiceFetchInformation, ListedServer::Reply::Answer());
    workspace->SlotGather();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CountListedRequests(two, ListedServer::Operation::LogCreateAndFetchCollection) == 1; },
        10000));
    for (const ListedServer::Request& request : two.Requests())
    {
        if (request.operation == ListedServer::Operation::LogCreateAndFetchCollection)
        {
            ASSERT_TRUE(request.sources.has_value());
            ASSERT_EQ(1u, request.sources->size());
            EXPECT_EQ("ostrelws_c", request.sources->at(0).type);
            EXPECT_EQ(600, request.sources->at(0).durationSeconds);
        }
    }

    // srv-two comes back at another address: its row with it.
    ListedServer back;
    ASSERT_TRUE(StartServing(back, "srv-two"));
    const WebServiceInfoPtr returned = ListedRecord("urn:uuid:two", "srv-two", back.Url());
    if (RowOf(recordTwo) >= 0)
    {
        model->Changed(recordTwo, returned);
    }
    else
    {
        model->AddSorted(returned);
    }
    PressAndConnect(returned, back);
    ASSERT_EQ(1u, TaskRows(failed).size());
    EXPECT_EQ("Failed", TaskRows(failed)[0][1]);
    vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
}

INSTANTIATE_TEST_SUITE_P(Roads, ServerAtTheAddressInUse,
                         testing::Values(Road<Arrival>{"Announced", Arrival::Announced},
                                         Road<Arrival>{"AnnouncedSilent", Arrival::AnnouncedSilent},
                                         Road<Arrival>{"RowClicked", Arrival::RowClicked},
                                         Road<Arrival>{"RestartedUpgraded", Arrival::RestartedUpgraded}),
                         RoadName<Arrival>);

// srv-two restarts under a new endpoint while a download of it runs, and reports none of the
// client's tasks after its restart: the failed download's row stays on its page, and the
// download that fails afterwards is told there, not in a box as another server's.
TEST_F(ServerListAndWorkspace, AServerRestartedAtItsAddressKeepsTheClientsRowsAndRunningTransfers)
{
    VyxTest::TemporaryFolder folder;
    const std::string target = HoldTransfersOfTwo(folder);
    std::string chosen = folder.Path() + "/missing";
    const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
        [&](QWidget*, const QString&, const QString&) { return QString::fromStdString(chosen); });
    PressAndConnect(recordTwo, two);
    const std::string failed = FailedDownloadOfTwo();
    ASSERT_FALSE(failed.empty());
    chosen = target;
    workspace->SlotFetch({"b.zip"});
    ASSERT_TRUE(VyxTest::WaitForHeldTransfers(two, 1, 10000));
    const std::string running = LastCommandId(two, ListedServer::Operation::LogFetchCollection);
    ASSERT_NE(failed, running);

    two.SetStatuses(std::vector<std::optional<ListedServer::Status>>{});
    two.SetReportServedTasks(false);
    const int asked = CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation);
    const WebServiceInfoPtr renewed = ListedRecord("urn:uuid:two-renewed", "srv-two", two.Url());
    model->AddSorted(renewed);
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            return CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation) > asked &&
                   InfoLabel() ==
                       "Current server: srv-two (" + QString::fromStdString(two.Url()).mid(7) + ")";
        },
        10000))
        << InfoLabel().toStdString();
    ASSERT_TRUE(RemoveTransferFolder(target));
    two.ReleaseHeld();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return TaskRows(running).size() == 1 && TaskRows(running)[0][1] == "Failed"; }, 10000));
    // two polls of the restarted server, which reports nothing of them
    const int polls = CountListedRequests(two, ListedServer::Operation::LogStatus);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CountListedRequests(two, ListedServer::Operation::LogStatus) >= polls + 2; }, 20000));
    for (const std::string& id : {failed, running})
    {
        ASSERT_EQ(1u, TaskRows(id).size()) << id;
        EXPECT_EQ("Failed", TaskRows(id)[0][1]) << id;
    }
    EXPECT_TRUE(VyxTest::OpenBoxes("Transfer Failed").isEmpty()) << "told as another server's";
    EXPECT_TRUE(boxes.Boxes().empty());

    // The rows are srv-two's: they leave with it and come back with it.
    PressAndConnect(recordOne, one);
    for (const std::string& id : {failed, running})
    {
        EXPECT_TRUE(TaskRows(id).empty()) << id << " on srv-one's page";
    }
    PressAndConnect(renewed, two);
    for (const std::string& id : {failed, running})
    {
        ASSERT_EQ(1u, TaskRows(id).size()) << id << " back on srv-two's page";
        EXPECT_EQ("Failed", TaskRows(id)[0][1]) << id;
    }
    vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
}

// srv-one and srv-two swap addresses while a download of srv-two runs, and the user works with
// srv-one at srv-two's former address when the download fails: the box names srv-two.
TEST_F(ServerListAndWorkspace, AFailureBoxNamesTheServerThatRanTheTransferAfterASwapOfAddresses)
{
    VyxTest::TemporaryFolder folder;
    const std::string target = HoldTransfersOfTwo(folder);
    const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
        [&](QWidget*, const QString&, const QString&) { return QString::fromStdString(target); });
    PressAndConnect(recordTwo, two);
    workspace->SlotFetch({"a.zip"});
    ASSERT_TRUE(VyxTest::WaitForHeldTransfers(two, 1, 10000));

    // Each machine now answers at the other's address.
    one.SetServiceInformation({"1.0", "srv-two", "3.0"});
    two.SetServiceInformation({"1.0", "srv-one", "3.0"});
    const WebServiceInfoPtr twoAtOne = ListedRecord("urn:uuid:two", "srv-two", one.Url());
    const WebServiceInfoPtr oneAtTwo = ListedRecord("urn:uuid:one", "srv-one", two.Url());
    model->Changed(recordTwo, twoAtOne);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return InfoLabel() ==
                   "Current server: srv-two (" + QString::fromStdString(one.Url()).mid(7) + ")";
        },
        10000))
        << InfoLabel().toStdString();
    model->Changed(recordOne, oneAtTwo);
    PressAndConnect(oneAtTwo, two);
    ASSERT_EQ("Current server: srv-one (" + QString::fromStdString(two.Url()).mid(7) + ")", InfoLabel());

    ASSERT_TRUE(RemoveTransferFolder(target));
    two.ReleaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([] { return !VyxTest::OpenBoxes("Transfer Failed").isEmpty(); }, 10000));
    const QString text = VyxTest::OpenBoxes("Transfer Failed").first()->text();
    EXPECT_TRUE(text.contains("from srv-two (" + QString::fromStdString(two.Url()).mid(7) + ")"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("srv-one")) << text.toStdString();
    vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
}

// The selected server's record moves to an address that refuses connections: the user's
// sources, ticks, span, collections and task rows stay, the status line says that the server
// does not answer there, and once the record names a working address again (first, beside the
// dead one) the workspace goes on there by itself.
TEST_F(ServerListAndWorkspace, AMoveToAnAddressThatDoesNotAnswerKeepsTheUsersWork)
{
    VyxTest::TemporaryFolder folder;
    const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
        [&](QWidget*, const QString&, const QString&)
        { return QString::fromStdString(folder.Path() + "/missing"); });
    two.SetSources(std::vector<ListedServer::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 7200},
                                                     {"dornikagentlogs", "2024-05-06T08:00:00Z", 7200}});
    PressAndConnect(recordTwo, two);
    auto* page = workspace->findChild<vyxmaintenance::CreateLogWidget*>();
    std::string untickedType;
    ASSERT_NO_FATAL_FAILURE(ChooseTheSecondSourceAndNarrowTheSpan(untickedType));
    const QDateTime start = NarrowedStart();
    const std::string failed = FailedDownloadOfTwo();
    ASSERT_FALSE(failed.empty());
    const auto expectWorkKept = [&](const char* when)
    {
        EXPECT_TRUE(ShowsCreatePage()) << when;
        EXPECT_EQ(2, Collections()) << when;
        const vyxmaintenance::LogEntryList chosen = page->GetLogSources();
        ASSERT_EQ(1, chosen.size()) << when;
        EXPECT_NE(untickedType, chosen.at(0).GetLogType()) << when;
        EXPECT_EQ(start, page->GetLogStart()) << when;
        EXPECT_EQ(2700, page->GetLogDurationSeconds()) << when;
        ASSERT_EQ(1u, TaskRows(failed).size()) << when;
        EXPECT_EQ("Failed", TaskRows(failed)[0][1]) << when;
        EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty()) << when;
        EXPECT_TRUE(boxes.Boxes().empty()) << when;
        EXPECT_EQ(nullptr, QApplication::overrideCursor()) << when;
    };

    const std::string dead = "http://127.0.0.1:1";
    const WebServiceInfoPtr gone = ListedRecord("urn:uuid:two", "srv-two", dead);
    model->Changed(recordTwo, gone);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return InfoLabel() == "Current server: srv-two (127.0.0.1:1) does not answer at its new address.";
        },
        10000))
        << InfoLabel().toStdString();
    expectWorkKept("at the dead address");

    const int lists = CountListedRequests(two, ListedServer::Operation::LogList);
    model->Changed(gone, ListedRecord("urn:uuid:two", "srv-two", two.Url() + " " + dead));
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            return CountListedRequests(two, ListedServer::Operation::LogList) > lists &&
                   InfoLabel() ==
                       "Current server: srv-two (" + QString::fromStdString(two.Url()).mid(7) + ")";
        },
        10000))
        << InfoLabel().toStdString();
    expectWorkKept("back at a working address");
    vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
}

namespace
{

enum class Silence
{
    DeadThenDeadFirst,       // at a dead address, the record names it first and a working one second
    HangingThenHangingFirst, // the same with an address that accepts and never answers
    DeadThenHangingFirst,    // at a dead address, the record names a hanging one and a working one
    OtherThenOtherFirst, // where another machine answers, the record names it first and a working one second
    OtherThenBack        // where another machine answers, the record names the former address again
};

class SilentServer : public ServerListRoads<Silence>
{
};

} // namespace

// While srv-two does not answer where it moved, every address its record names is tried: the
// workspace goes on at the one that answers, with the user's work, whatever comes before it. The
// work stays also past two polls of the log sources. An address where srv-two has not answered,
// also one where another machine answers, is asked only who is there: nothing in the user's
// name, and nothing of that machine is shown.
TEST_P(SilentServer, GoesOnAtAnyAddressItsRecordNames)
{
    // the log sources polled every 2 s
    const VyxTest::PollIntervals polling{kPollMs, 2000};
    VyxTest::TemporaryFolder folder;
    std::string chosen = folder.Path() + "/missing";
    const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
        [&](QWidget*, const QString&, const QString&) { return QString::fromStdString(chosen); });
    std::string untickedType;
    std::string failed;
    ASSERT_NO_FATAL_FAILURE(SelectTwoWithTheUsersWork(untickedType, failed));
    auto* page = workspace->findChild<vyxmaintenance::CreateLogWidget*>();

    ListedServer hanging;
    ASSERT_TRUE(hanging.Start());
    HangEveryAnswer(hanging);
    ListedServer dropping;
    ASSERT_TRUE(dropping.Start());
    ReplyToEverything(dropping, ListedServer::Reply::Drop());
    ListedServer other;
    ASSERT_TRUE(other.Start());
    other.SetServiceInformation({"1.0", "srv-c", "5.0"});
    other.SetSources(std::vector<ListedServer::Source>{{"ostrelws_c", "2024-06-01T00:00:00Z", 600}});
    other.SetCollections({"c.zip"});
    const std::string dead = dropping.Url();
    const bool toOther =
        GetParam().is == Silence::OtherThenOtherFirst || GetParam().is == Silence::OtherThenBack;
    const std::string first = GetParam().is == Silence::HangingThenHangingFirst ? hanging.Url()
                              : toOther                                         ? other.Url()
                                                                                : dead;
    const WebServiceInfoPtr away = ListedRecord("urn:uuid:two", "srv-two", first);
    model->Changed(recordTwo, away);
    const QString expectedAway = "Current server: srv-two (" + QString::fromStdString(first).mid(7) +
                                 (toOther         ? "): another server answers at its new address."
                                  : first == dead ? ") does not answer at its new address."
                                                  : ") has not answered at its new address yet.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel() == expectedAway; }, 15000))
        << InfoLabel().toStdString();
    const auto expectWorkKept = [&](const char* when)
    {
        EXPECT_TRUE(ShowsCreatePage()) << when;
        EXPECT_EQ(2, Collections()) << when;
        const vyxmaintenance::LogEntryList chosen = page->GetLogSources();
        ASSERT_EQ(1, chosen.size()) << when;
        EXPECT_NE(untickedType, chosen.at(0).GetLogType()) << when;
        EXPECT_EQ(NarrowedStart(), page->GetLogStart()) << when;
        EXPECT_EQ(2700, page->GetLogDurationSeconds()) << when;
        ASSERT_EQ(1u, TaskRows(failed).size()) << when;
        EXPECT_EQ("Failed", TaskRows(failed)[0][1]) << when;
        EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty()) << when;
        EXPECT_TRUE(boxes.Boxes().empty()) << when;
    };
    if (first != hanging.Url())
    {
        // Nothing in the user's name goes to an address the server has not answered at.
        chosen = folder.Path();
        workspace->SlotGather();
        workspace->SlotLogCollect();
        workspace->SlotClearLogEntries();
        workspace->SlotDelete("a.zip");
        const QList<VyxGui::Messagebox*> refused = VyxTest::OpenBoxes("Connection Error");
        ASSERT_EQ(1, refused.size());
        EXPECT_TRUE(refused.first()->text().contains("nothing was started"))
            << refused.first()->text().toStdString();
        refused.first()->close();
        // The address is asked who is there every poll interval, past two polls of the sources,
        // and nothing else.
        ListedServer& there = toOther ? other : dropping;
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            { return CountListedRequests(there, ListedServer::Operation::ServiceFetchInformation) >= 10; },
            30000));
        EXPECT_EQ(expectedAway, InfoLabel());
        for (const ListedServer::Request& request : there.Requests())
        {
            EXPECT_EQ(ListedServer::Operation::ServiceFetchInformation, request.operation)
                << ListedServer::OperationName(request.operation);
        }
        expectWorkKept("past two polls of the sources");
    }

    const int lists = CountListedRequests(two, ListedServer::Operation::LogList);
    const std::string before = GetParam().is == Silence::DeadThenDeadFirst     ? dead + " "
                               : GetParam().is == Silence::OtherThenOtherFirst ? other.Url() + " "
                               : GetParam().is == Silence::OtherThenBack       ? std::string()
                                                                               : hanging.Url() + " ";
    model->Changed(away, ListedRecord("urn:uuid:two", "srv-two", before + two.Url()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            return CountListedRequests(two, ListedServer::Operation::LogList) > lists &&
                   InfoLabel() ==
                       "Current server: srv-two (" + QString::fromStdString(two.Url()).mid(7) + ")";
        },
        20000))
        << InfoLabel().toStdString();
    expectWorkKept("at the address that answers");
    vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
}

INSTANTIATE_TEST_SUITE_P(Roads, SilentServer,
                         testing::Values(Road<Silence>{"DeadThenDeadFirst", Silence::DeadThenDeadFirst},
                                         Road<Silence>{"HangingThenHangingFirst",
                                                       Silence::HangingThenHangingFirst},
                                         Road<Silence>{"DeadThenHangingFirst", Silence::DeadThenHangingFirst},
                                         Road<Silence>{"OtherThenOtherFirst", Silence::OtherThenOtherFirst},
                                         Road<Silence>{"OtherThenBack", Silence::OtherThenBack}),
                         RoadName<Silence>);

namespace
{

enum class Moment
{
    ClickedAfterASilentServer, // srv-one clicked while srv-two does not answer where it moved
    OwnNameBeforeTheSources,   // srv-one answers with its own name long before its sources
    BackAtTheAddressInUse,     // the record named an unusable address, then the one in use again
    HangingAddress,            // srv-two moved to an address that accepts and never answers
    JustMoved                  // the same, within the first poll interval
};

class StatusLine : public ServerListRoads<Moment>
{
};

} // namespace

// The status line tells what is known of the server at each moment, not what was known before.
TEST_P(StatusLine, SaysWhatIsKnownAtEachMoment)
{
    ListedServer hanging;
    ASSERT_TRUE(hanging.Start());
    HangEveryAnswer(hanging);
    const auto clickOne = [this]
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(RowOf(recordOne), 0)).center());
    };
    const QString addressOne = QString::fromStdString(one.Url()).mid(7);
    const QString addressTwo = QString::fromStdString(two.Url()).mid(7);
    QString expected;
    // The line must say it while srv-one's sources are still on their way.
    bool beforeTheSources = false;
    // A poll interval longer than the wait for the line.
    std::optional<VyxTest::PollIntervals> slowPolls;
    if (GetParam().is == Moment::JustMoved)
    {
        slowPolls.emplace(60000, 120000);
    }
    if (GetParam().is != Moment::OwnNameBeforeTheSources)
    {
        PressAndConnect(recordTwo, two);
    }
    switch (GetParam().is)
    {
    case Moment::ClickedAfterASilentServer:
    {
        model->Changed(recordTwo, ListedRecord("urn:uuid:two", "srv-two", "http://127.0.0.1:1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().contains("does not answer"); }, 10000))
            << InfoLabel().toStdString();
        one.SetReply(ListedServer::Operation::LogList, ListedServer::Reply::Answer(std::chrono::seconds(8)));
        clickOne();
        expected = "Current server: srv-one (" + addressOne + ")";
        beforeTheSources = true;
        break;
    }
    case Moment::OwnNameBeforeTheSources:
        one.SetServiceInformation({"1.0", "srv-one-own", "3.0"});
        one.SetReply(ListedServer::Operation::LogList, ListedServer::Reply::Answer(std::chrono::seconds(8)));
        clickOne();
        expected = "Current server: srv-one-own (" + addressOne + ")";
        beforeTheSources = true;
        break;
    case Moment::BackAtTheAddressInUse:
    {
        const WebServiceInfoPtr unusable = ListedRecord("urn:uuid:two", "srv-two", "http://127.0.0.1:99999");
        model->Changed(recordTwo, unusable);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return InfoLabel() ==
                       "Current server: srv-two (127.0.0.1:99999) does not answer at its new address.";
            },
            10000))
            << InfoLabel().toStdString();
        model->Changed(unusable, ListedRecord("urn:uuid:two", "srv-two", two.Url()));
        expected = "Current server: srv-two (" + addressTwo + ")";
        break;
    }
    case Moment::HangingAddress:
        model->Changed(recordTwo, ListedRecord("urn:uuid:two", "srv-two", hanging.Url()));
        expected = "Current server: srv-two (" + QString::fromStdString(hanging.Url()).mid(7) +
                   ") has not answered at its new address yet.";
        break;
    case Moment::JustMoved:
        model->Changed(recordTwo, ListedRecord("urn:uuid:two", "srv-two", hanging.Url()));
        expected = "Current server: srv-two (" + QString::fromStdString(hanging.Url()).mid(7) +
                   "): waiting for its answer at its new address.";
        break;
    }
    // Well within the time-out of 60 s and the minute of the sources poll.
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel() == expected; }, 15000)) << InfoLabel().toStdString();
    if (beforeTheSources)
    {
        EXPECT_TRUE(workspace->findChild<vyxmaintenance::CreateLogWidget*>()
                        ->findChildren<vyxmaintenance::LogEntryWidget*>()
                        .isEmpty())
            << "said only once the sources were listed";
    }
    EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, StatusLine,
    testing::Values(Road<Moment>{"ClickedAfterASilentServer", Moment::ClickedAfterASilentServer},
                    Road<Moment>{"OwnNameBeforeTheSources", Moment::OwnNameBeforeTheSources},
                    Road<Moment>{"BackAtTheAddressInUse", Moment::BackAtTheAddressInUse},
                    Road<Moment>{"HangingAddress", Moment::HangingAddress},
                    Road<Moment>{"JustMoved", Moment::JustMoved}),
    RoadName<Moment>);

// The selected server's record moves between its addresses five times per poll interval: its
// task list is still asked for at every interval.
TEST_F(ServerListAndWorkspace, ARecordThatChangesFasterThanThePollsStillHasItsTasksPolled)
{
    const int pollMs = 1500;
    const VyxTest::PollIntervals polling{pollMs, 10000};
    ListedServer moved;
    ASSERT_TRUE(StartServing(moved, "srv-two"));
    PressAndConnect(recordTwo, two);
    const auto polls = [&]
    {
        return CountListedRequests(two, ListedServer::Operation::LogStatus) +
               CountListedRequests(moved, ListedServer::Operation::LogStatus);
    };
    const int before = polls();
    WebServiceInfoPtr current = recordTwo;
    QElapsedTimer moving;
    moving.start();
    int moves = 0;
    // two rounds of the polls, with room to spare
    while (polls() < before + 2 && !moving.hasExpired(30000))
    {
        const WebServiceInfoPtr next =
            ListedRecord("urn:uuid:two", "srv-two", (++moves % 2 == 1 ? moved : two).Url());
        model->Changed(current, next);
        current = next;
        QTest::qWait(pollMs / 5);
    }
    EXPECT_GE(polls(), before + 2) << moves << " moves in " << moving.elapsed() << " ms";
    EXPECT_TRUE(ShowsCreatePage());
    EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty());
    EXPECT_TRUE(boxes.Boxes().empty());
}
