// What becomes of a request of the user as the link to the selected server changes: it goes only
// to the server it was made for, one that carries the user's choices only once the address has
// answered with the server's name, and it is refused only for what the status line says.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <QTimer>

#include "vyxmaintenance/client/app/tests/ServerListTestSupport.h"

using namespace ServerListTest;

namespace
{

typedef ListedServer::Operation Op;

QPushButton* ButtonOf(QWidget* page, const QString& text)
{
    for (QPushButton* button : page->findChildren<QPushButton*>())
    {
        if (button->text() == text)
        {
            return button;
        }
    }
    return nullptr;
}

// Selects every collection the workspace lists and presses "Delete".
void DeleteEveryListedCollection(vyxmaintenance::WorkspaceWidget* workspace)
{
    auto* list = workspace->findChild<vyxmaintenance::ListLogWidget*>();
    list->findChild<QTableWidget*>()->selectAll();
    ButtonOf(list, "Delete")->click();
}

enum class Awaited
{
    Doubt,   // a task poll was lost: its name is asked again
    ItsName, // a deletion carries the user's choice: it waits for the server's name
};

class HeldDeletion : public ServerListRoads<Awaited>
{
};

} // namespace

// Two collections of srv-two selected, "Delete" is pressed while srv-two's answer is awaited.
// The press returns at once, and the user selects srv-one before the answer comes: neither
// collection is deleted anywhere, and one box says srv-two is no longer the current server.
TEST_P(HeldDeletion, GoesNowhereOnceTheUserSelectedAnotherServer)
{
    const bool doubt = GetParam().is == Awaited::Doubt;
    const VyxTest::PollIntervals polling{doubt ? 3000 : 1000, 600000};
    PressAndConnect(recordTwo, two);
    // A task poll shown: the user's choices may rest on it.
    two.SetStatuses(
        std::vector<std::optional<ListedServer::Status>>{FinishedTask("poll-mark", "ct_loggather")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !TaskRows("poll-mark").empty(); }, 15000));
    // Its name asked from now on is answered late: in a doubt, or for the next task poll.
    const int asked = CountListedRequests(two, Op::ServiceFetchInformation);
    two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer(std::chrono::seconds(4)));
    if (doubt)
    {
        two.SetReply(Op::LogStatus, ListedServer::Reply::Drop());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return CountListedRequests(two, Op::ServiceFetchInformation) > asked; },
                                15000));
    two.SetReply(Op::LogStatus, ListedServer::Reply::Answer());
    bool pressReturned = false;
    bool selectedWhilePressed = false;
    QTimer::singleShot(100, workspace,
                       [&]
                       {
                           selectedWhilePressed = !pressReturned;
                           ClickRow(recordOne);
                       });
    DeleteEveryListedCollection(workspace);
    pressReturned = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().startsWith("Current server: srv-one"); }, 10000));
    EXPECT_FALSE(selectedWhilePressed) << "the press waited for the server";
    // What the server was asked before has been answered.
    ASSERT_TRUE(two.WaitUntilQuiet(std::chrono::seconds(20)));
    ASSERT_TRUE(one.WaitUntilQuiet(std::chrono::seconds(20)));
    EXPECT_EQ(0, CountListedRequests(two, Op::LogDeleteCollection));
    EXPECT_EQ(0, CountListedRequests(one, Op::LogDeleteCollection));
    const QList<VyxGui::Messagebox*> told = VyxTest::OpenBoxes("Connection Error");
    ASSERT_EQ(1, told.size());
    EXPECT_EQ("srv-two (" + Address(two) + ") is no longer the current server: nothing was started.",
              told.first()->text());
}

INSTANTIATE_TEST_SUITE_P(Roads, HeldDeletion,
                         testing::Values(Road<Awaited>{"InDoubt", Awaited::Doubt},
                                         Road<Awaited>{"ForItsName", Awaited::ItsName}),
                         RoadName<Awaited>);

// Another machine takes srv-two's address while the folder dialog of "Save as" is open, between
// two polls: the gather carries srv-two's sources and span, so it waits for the name asked for it,
// which another machine answers. Nothing is gathered there, and the user learns why.
TEST_F(ServerListAndWorkspace, SaveAsGoesNowhereOnceAnotherMachineTookTheAddress)
{
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    VyxTest::TemporaryFolder folder;
    AnswerFolderDialogs(
        [&]
        {
            BecomeAnotherMachine(two, "srv-c");
            return folder.Path();
        });
    PressAndConnect(recordTwo, two);
    two.SetStatuses(
        std::vector<std::optional<ListedServer::Status>>{FinishedTask("poll-mark", "ct_loggather")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !TaskRows("poll-mark").empty(); }, 15000));
    workspace->SlotGather();
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().startsWith("Current server: srv-c"); }, 15000))
        << InfoLabel().toStdString();
    EXPECT_EQ(0, CountListedRequests(two, Op::LogCreateAndFetchCollection));
    const QList<VyxGui::Messagebox*> told = VyxTest::OpenBoxes("Connection Error");
    ASSERT_EQ(1, told.size());
    EXPECT_TRUE(told.first()->text().endsWith("nothing was started.")) << told.first()->text().toStdString();
}

// srv-two's name cannot be read, while it answers everything else: a deletion of a collection the
// user chose is refused, as the status line says; "Delete all", which carries no choice, goes.
TEST_F(ServerListAndWorkspace, ADeletionWaitsForANameThatCannotBeRead)
{
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    PressAndConnect(recordTwo, two);
    two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Drop());
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().endsWith(": its name could not be read."); }, 15000))
        << InfoLabel().toStdString();
    auto* list = workspace->findChild<vyxmaintenance::ListLogWidget*>();
    list->findChild<QTableWidget*>()->selectRow(0);
    ButtonOf(list, "Delete")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !VyxTest::OpenBoxes("Connection Error").isEmpty(); }, 15000))
        << "deleted: " << CountListedRequests(two, Op::LogDeleteCollection);
    EXPECT_EQ("The name of srv-two could not be read at " + Address(two) + ": nothing was started.",
              VyxTest::OpenBoxes("Connection Error").first()->text());
    PressDeleteAll();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return CountListedRequests(two, Op::LogDeleteAllCollections) == 1; }, 15000));
    EXPECT_EQ(0, CountListedRequests(two, Op::LogDeleteCollection));
}

namespace
{

class AfterAnOutage : public ServerListRoads<bool>
{
};

} // namespace

// srv-two does not answer for a while and is called so; then it answers everything but its name,
// which is refused or hangs. It is in doubt again, and ends usable, named as the one whose name
// could not be read.
TEST_P(AfterAnOutage, AServerThatAnswersAgainIsUsable)
{
    const bool hangs = GetParam().is;
    // No poll of the sources, which lets a silent server go.
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    PressAndConnect(recordTwo, two);
    ReplyToEverything(two, ListedServer::Reply::Drop());
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().endsWith(" does not answer."); }, 15000))
        << InfoLabel().toStdString();
    ReplyToEverything(two, ListedServer::Reply::Answer());
    two.SetReply(Op::ServiceFetchInformation,
                 hangs ? ListedServer::Reply::Answer(std::chrono::seconds(600))
                       : ListedServer::Reply::Fault(ListedServer::Reply::Kind::ReceiverFault, "starting"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return InfoLabel() ==
                   "Current server: srv-two (" + Address(two) + "): its name could not be read.";
        },
        20000))
        << InfoLabel().toStdString();
    EXPECT_TRUE(workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled());
    PressDeleteAll();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return CountListedRequests(two, Op::LogDeleteAllCollections) == 1; }, 15000));
    EXPECT_EQ(QString::fromStdString(two.Url()), SelectedUrl());
}

INSTANTIATE_TEST_SUITE_P(Roads, AfterAnOutage,
                         testing::Values(Road<bool>{"NameRefused", false}, Road<bool>{"NameHangs", true}),
                         RoadName<bool>);

// srv-two dies as another record appears at its address: nothing answers who is there. Its
// sources, asked at their poll interval, go unanswered too, and it is let go as the Parts let a
// silent server go.
TEST_F(ServerListAndWorkspace, AServerThatDiesAsAnotherRecordAppearsAtItsAddressIsLetGo)
{
    const VyxTest::PollIntervals polling{kPollMs, 2000};
    PressAndConnect(recordTwo, two);
    ReplyToEverything(two, ListedServer::Reply::Drop());
    model->AddSorted(ListedRecord("urn:uuid:c", "srv-c", two.Url()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        { return InfoLabel().endsWith("another server is announced at this address and does not answer."); },
        15000))
        << InfoLabel().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return !VyxTest::OpenBoxes("Connection Error").isEmpty(); }, 20000))
        << InfoLabel().toStdString();
    EXPECT_TRUE(
        VyxTest::OpenBoxes("Connection Error").first()->text().startsWith("Could not request log list"));
    ExpectNothingSelected("let go");
}

namespace
{

struct Latency
{
    int answerMs;
    int pollMs;
};

class RequestInADoubt : public ServerListRoads<Latency>
{
};

} // namespace

// A task poll of a healthy server is lost, and so is the name asked again at once; every answer
// takes its time. "Save as" pressed in that doubt waits for its end, which the answer of the name
// asked after the interval brings: the gather goes, and nothing is refused, since the status line
// never said the server does not answer.
TEST_P(RequestInADoubt, IsSentOnceTheServerAnswersItsName)
{
    const Latency latency = GetParam().is;
    const VyxTest::PollIntervals polling{latency.pollMs, 600000};
    VyxTest::TemporaryFolder folder;
    AnswerFolderDialogs([&] { return folder.Path(); });
    PressAndConnect(recordTwo, two);
    two.SetRandomDelays(std::chrono::milliseconds(latency.answerMs),
                        std::chrono::milliseconds(latency.answerMs), 1);
    const int asked = CountListedRequests(two, Op::ServiceFetchInformation);
    two.SetReply(Op::LogStatus, ListedServer::Reply::Drop());
    two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Drop());
    ASSERT_TRUE(QTest::qWaitFor([&] { return CountListedRequests(two, Op::ServiceFetchInformation) > asked; },
                                15000));
    two.SetReply(Op::LogStatus, ListedServer::Reply::Answer());
    two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer());
    QString said;
    workspace->SlotGather();
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            if (InfoLabel().contains("answer") && said.isEmpty())
            {
                said = InfoLabel();
            }
            return CountListedRequests(two, Op::LogCreateAndFetchCollection) == 1;
        },
        20000));
    EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty());
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, RequestInADoubt,
                         testing::Values(Road<Latency>{"Latency200ms", {200, 500}},
                                         Road<Latency>{"Latency2s", {2000, 3000}}),
                         RoadName<Latency>);

// srv-two lists its collections but never tells its name, from its first answer on: a deletion
// asks for the name once, and is refused when that goes unanswered; the name is not asked again
// and again for it.
TEST_F(ServerListAndWorkspace, ARequestAsksForANameThatFailsOnce)
{
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    two.SetReply(Op::ServiceFetchInformation,
                 ListedServer::Reply::Fault(ListedServer::Reply::Kind::ReceiverFault, "starting"));
    ClickRow(recordTwo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Collections() == 2; }, 10000));
    ASSERT_TRUE(two.WaitUntilQuiet(std::chrono::seconds(10)));
    const int asked = CountListedRequests(two, Op::ServiceFetchInformation);
    auto* list = workspace->findChild<vyxmaintenance::ListLogWidget*>();
    list->findChild<QTableWidget*>()->selectRow(0);
    ButtonOf(list, "Delete")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !VyxTest::OpenBoxes("Connection Error").isEmpty(); }, 10000));
    EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").first()->text().contains("could not be read"))
        << VyxTest::OpenBoxes("Connection Error").first()->text().toStdString();
    QTest::qWait(4 * kPollMs);
    EXPECT_EQ(asked + 1, CountListedRequests(two, Op::ServiceFetchInformation));
    EXPECT_EQ(0, CountListedRequests(two, Op::LogDeleteCollection));
}
