// Whose the address in use is: the workspace knows its server by the name its record announces
// and the server answers with, and asks again wherever that is in doubt.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "vyxmaintenance/client/app/tests/ServerListTestSupport.h"

using namespace ServerListTest;

namespace
{

class ServerIdentity : public ServerListAndWorkspace
{
};

} // namespace

// While another record's check runs at srv-two's address, the user clicks srv-two's row, whose
// record now names an address where another machine answers: srv-two is known by its answer, so
// nothing of that machine is taken for srv-two's.
TEST_F(ServerIdentity, ARowOfTheCurrentServerClickedDuringACheckIsFollowedOnlyWithItsName)
{
    PressAndConnect(recordTwo, two);
    ListedServer other;
    ASSERT_TRUE(other.Start());
    BecomeAnotherMachine(other, "srv-d");
    ASSERT_NO_FATAL_FAILURE(AnnounceAnotherRecordAtTwo(std::chrono::seconds(4)));

    const WebServiceInfoPtr twoElsewhere = ListedRecord("urn:uuid:two", "srv-two", other.Url());
    model->AddSorted(twoElsewhere);
    ASSERT_NO_FATAL_FAILURE(ClickRow(twoElsewhere));
    const QString expected =
        "Current server: srv-two (" + Address(other) + "): another server answers at its new address.";
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel() == expected || Collections() == 1; }, 10000))
        << InfoLabel().toStdString();
    EXPECT_EQ(expected, InfoLabel());
    EXPECT_EQ(2, Collections()) << "srv-d's collections under srv-two";
    for (const ListedServer::Request& request : other.Requests())
    {
        EXPECT_EQ(ListedServer::Operation::ServiceFetchInformation, request.operation)
            << ListedServer::OperationName(request.operation);
    }
}

// srv-two's own record comes back at its address while another record's check runs there, and
// another machine answers: it is a new selection of its own, and srv-two's rows stay srv-two's.
TEST_F(ServerIdentity, AnotherMachineAnsweringAfterTheOwnRecordCameBackIsANewSelection)
{
    PressAndConnect(recordTwo, two);
    const std::string failed = FailedDownloadOfTwo();
    ASSERT_FALSE(failed.empty());

    BecomeAnotherMachine(two, "srv-c");
    ASSERT_NO_FATAL_FAILURE(AnnounceAnotherRecordAtTwo(std::chrono::seconds(3)));
    model->AddSorted(ListedRecord("urn:uuid:two", "srv-two", two.Url()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return InfoLabel() == "Current server: srv-c (" + Address(two) + ")" && Collections() == 1; },
        15000))
        << InfoLabel().toStdString();
    EXPECT_TRUE(TaskRows(failed).empty()) << "srv-two's row on srv-c's page";

    // srv-two comes back elsewhere: its row with it.
    ListedServer back;
    ASSERT_TRUE(StartServing(back, "srv-two"));
    const WebServiceInfoPtr returned = ListedRecord("urn:uuid:two", "srv-two", back.Url());
    model->AddSorted(returned);
    PressAndConnect(returned, back);
    ASSERT_EQ(1u, TaskRows(failed).size());
    EXPECT_EQ("Failed", TaskRows(failed)[0][1]);
}

namespace
{

// Where the answer held across the start of the check comes from.
enum class HeldAnswer
{
    UserRequest, // the sources the selection asked for
    Poll         // a poll of the collections
};

class CheckOfTheAddress : public ServerListRoads<HeldAnswer>
{
};

} // namespace

// While the server at the address in use is asked who it is, nothing of the address reaches the
// pages: an answer to a request made before the check is dropped, no task poll is sent, and the
// pages take no requests.
TEST_P(CheckOfTheAddress, LetsNothingOfTheAddressReachThePages)
{
    const bool poll = GetParam().is == HeldAnswer::Poll;
    // From now on another machine's lists answer at the address, held across the check's start.
    const auto holdTheNextList = [&]
    {
        if (poll)
        {
            two.SetCollections({"c.zip"});
        }
        else
        {
            two.SetSources(std::vector<ListedServer::Source>{{"ostrelws_c", "2024-06-01T00:00:00Z", 600}});
        }
        two.SetReply(poll ? ListedServer::Operation::LogListCollections : ListedServer::Operation::LogList,
                     ListedServer::Reply::Answer(std::chrono::seconds(3)));
    };
    if (!poll)
    {
        holdTheNextList();
    }
    PressAndConnect(recordTwo, two, !poll);
    const char* held =
        poll ? "Command: ListLogCollections processed" : "Command: ListAvailableLogs processed";
    if (poll)
    {
        holdTheNextList();
        const int lists = CountListedRequests(two, ListedServer::Operation::LogListCollections);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return CountListedRequests(two, ListedServer::Operation::LogListCollections) > lists; },
            10000));
        log.Clear();
    }
    ASSERT_NO_FATAL_FAILURE(AnnounceAnotherRecordAtTwo(std::chrono::seconds(8)));
    const int polls = CountListedRequests(two, ListedServer::Operation::LogStatus);
    ASSERT_FALSE(log.Contains(5, "Maintenance Client", held)) << "the held answer came before the check";

    EXPECT_FALSE(workspace->findChild<vyxmaintenance::CreateLogWidget*>()->isEnabled());
    EXPECT_FALSE(workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.Contains(5, "Maintenance Client", held); }, 10000));
    EXPECT_EQ(2, Collections());
    EXPECT_EQ(poll ? std::vector<std::string>{"systemlogs"} : std::vector<std::string>{}, ShownSources());
    // A poll under way as the check began may still arrive.
    EXPECT_LE(CountListedRequests(two, ListedServer::Operation::LogStatus), polls + 1)
        << "task polls during the check";
    EXPECT_TRUE(InfoLabel().contains("waiting for its answer")) << InfoLabel().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, CheckOfTheAddress,
                         testing::Values(Road<HeldAnswer>{"UserRequest", HeldAnswer::UserRequest},
                                         Road<HeldAnswer>{"Poll", HeldAnswer::Poll}),
                         RoadName<HeldAnswer>);

namespace
{

enum class AfterRenaming
{
    Moves,   // its record names another address, where it answers with its new name
    Restarts // a record of a new endpoint with its new name names its address
};

class RenamedServer : public ServerListRoads<AfterRenaming>
{
};

} // namespace

// srv-two's own record announces a new name: the status line shows it, and the server is known by
// it from then on: where it answers with that name, the user's choices and rows stay.
TEST_P(RenamedServer, IsKnownByTheNameItsRecordAnnounces)
{
    const std::vector<ListedServer::Source> sources{{"systemlogs", "2024-05-06T08:00:00Z", 7200},
                                                    {"dornikagentlogs", "2024-05-06T08:00:00Z", 7200}};
    two.SetSources(sources);
    PressAndConnect(recordTwo, two);
    std::string untickedType;
    ASSERT_NO_FATAL_FAILURE(ChooseTheSecondSourceAndNarrowTheSpan(untickedType));
    const std::string failed = FailedDownloadOfTwo();
    ASSERT_FALSE(failed.empty());

    two.SetServiceInformation({"1.0", "srv-two-b", "3.0"});
    const WebServiceInfoPtr renamed = ListedRecord("urn:uuid:two", "srv-two-b", two.Url());
    model->Changed(recordTwo, renamed);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return InfoLabel() == "Current server: srv-two-b (" + Address(two) + ")"; }, 10000))
        << InfoLabel().toStdString();

    ListedServer moved;
    ListedServer* at = &two;
    if (GetParam().is == AfterRenaming::Moves)
    {
        ASSERT_TRUE(moved.Start());
        moved.SetServiceInformation({"1.0", "srv-two-b", "3.0"});
        moved.SetSources(sources);
        moved.SetCollections({"a.zip", "b.zip"});
        model->Changed(renamed, ListedRecord("urn:uuid:two", "srv-two-b", moved.Url()));
        at = &moved;
    }
    else
    {
        model->AddSorted(ListedRecord("urn:uuid:two-restarted", "srv-two-b", two.Url()));
    }
    const int lists = GetParam().is == AfterRenaming::Moves
                          ? 0
                          : CountListedRequests(two, ListedServer::Operation::LogList);
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            return CountListedRequests(*at, ListedServer::Operation::LogList) > lists &&
                   InfoLabel() == "Current server: srv-two-b (" + Address(*at) + ")";
        },
        15000))
        << InfoLabel().toStdString();
    EXPECT_TRUE(ShowsCreatePage());
    ExpectTheUsersWorkKept(untickedType, failed);
}

INSTANTIATE_TEST_SUITE_P(Roads, RenamedServer,
                         testing::Values(Road<AfterRenaming>{"Moves", AfterRenaming::Moves},
                                         Road<AfterRenaming>{"Restarts", AfterRenaming::Restarts}),
                         RoadName<AfterRenaming>);

namespace
{

struct Doubt
{
    bool configured;       // an entry of the settings, known by its address only
    bool afterAFailedPoll; // the server fails to answer first; else the swap comes unannounced
    bool sameMachineBack;  // the server itself answers again
};

class AskedAgain : public ServerListRoads<Doubt>
{
};

} // namespace

// Where it is in doubt who answers at the address in use, the workspace asks the server there for
// its name before it shows or sends anything more: with each poll of the log sources, and after
// the server failed to answer. Another name is another machine: a new selection, with none of
// the former server's choices and rows. The server itself is taken back as it was.
TEST_P(AskedAgain, AnotherNameAtTheAddressIsAnotherMachine)
{
    const Doubt doubt = GetParam().is;
    // The log sources are polled every 2 s where they tell the swap; else only the name asked
    // after the failure may tell it.
    const VyxTest::PollIntervals polling{kPollMs, doubt.afterAFailedPoll ? 60000 : 2000};
    ListedServer three;
    ASSERT_TRUE(three.Start());
    three.SetServiceInformation({"1.0", "srv-three", "3.0"});
    three.SetSources(std::vector<ListedServer::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 7200},
                                                       {"dornikagentlogs", "2024-05-06T08:00:00Z", 7200}});
    three.SetCollections({"a.zip", "b.zip"});
    const WebServiceInfoPtr record =
        doubt.configured ? AddressEntry(three.Url()) : ListedRecord("urn:uuid:three", "srv-three", three.Url());
    model->AddSorted(record);
    PressAndConnect(record, three);
    std::string untickedType;
    ASSERT_NO_FATAL_FAILURE(ChooseTheSecondSourceAndNarrowTheSpan(untickedType));
    const std::string failed = FailedDownloadOf(three);
    ASSERT_FALSE(failed.empty());
    auto* page = workspace->findChild<vyxmaintenance::CreateLogWidget*>();
    const QString former = "Current server: srv-three (" + Address(three) + ")";

    if (doubt.afterAFailedPoll)
    {
        ReplyToEverything(three, ListedServer::Reply::Drop());
        ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel() == former + " does not answer."; }, 10000))
            << InfoLabel().toStdString();
        EXPECT_FALSE(page->isEnabled());
        EXPECT_FALSE(workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled());
    }
    if (!doubt.sameMachineBack)
    {
        BecomeAnotherMachine(three, "srv-c");
    }
    ReplyToEverything(three, ListedServer::Reply::Answer());
    if (doubt.sameMachineBack)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel() == former && page->isEnabled(); }, 10000))
            << InfoLabel().toStdString();
        const vyxmaintenance::LogEntryList chosen = page->GetLogSources();
        ASSERT_EQ(1, chosen.size());
        EXPECT_NE(untickedType, chosen.at(0).GetLogType());
        EXPECT_EQ(NarrowedStart(), page->GetLogStart());
        EXPECT_EQ(2, Collections());
        ASSERT_EQ(1u, TaskRows(failed).size());
        EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty());
        EXPECT_TRUE(boxes.Boxes().empty());
        return;
    }

    bool underTheFormerName = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            underTheFormerName = underTheFormerName || (InfoLabel().startsWith(former) && Collections() == 1);
            return InfoLabel() == "Current server: srv-c (" + Address(three) + ")" &&
                   ShownSources() == std::vector<std::string>{"ostrelws_c"} && Collections() == 1;
        },
        15000))
        << InfoLabel().toStdString();
    if (doubt.afterAFailedPoll)
    {
        EXPECT_FALSE(underTheFormerName) << "srv-c's collections under srv-three's name";
    }
    EXPECT_TRUE(TaskRows(failed).empty()) << "srv-three's row on srv-c's page";
    EXPECT_TRUE(page->isEnabled());
    // "Save as" asks srv-c for its own source and span.
    const vyxmaintenance::LogEntryList offered = page->GetLogSources();
    ASSERT_EQ(1, offered.size());
    EXPECT_EQ("ostrelws_c", offered.at(0).GetLogType());
    EXPECT_EQ(QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::UTC), page->GetLogStart());
    EXPECT_EQ(600, page->GetLogDurationSeconds());
    EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Roads, AskedAgain,
                         testing::Values(Road<Doubt>{"ConfiguredAtTheSourcesPoll", {true, false, false}},
                                         Road<Doubt>{"DiscoveredAtTheSourcesPoll", {false, false, false}},
                                         Road<Doubt>{"ConfiguredAfterAFailedPoll", {true, true, false}},
                                         Road<Doubt>{"DiscoveredAfterAFailedPoll", {false, true, false}},
                                         Road<Doubt>{"BackAfterAFailedPoll", {false, true, true}}),
                         RoadName<Doubt>);

namespace
{

enum class Leaving
{
    AnotherMachineAnnounced, // another record at the address, and another machine answers there
    RenamedWhileDown,        // a record of a new endpoint and name: the server renamed while it was down
    ReplacedUnannounced,     // the connection breaks and another machine answers at the address
    Dropped,                 // the connection breaks and the server fails its poll of the log sources
    ByeWhileDown,            // the connection breaks, and the server's record goes while it is in doubt
    // the connection breaks and the server answers its name at once; before a task poll has
    // shown the failure, its record goes (it restarts elsewhere) or the user selects srv-one
    ByeOnceItAnswered,
    OtherSelectedOnceItAnswered
};

class FailureAsTheServerLeaves : public ServerListRoads<Leaving>
{
};

} // namespace

// A download of srv-two breaks off, and srv-two stops being the current server before its page
// has shown the failure through a task poll: by the workspace's own decision, as its record
// goes, or by the user's choice. The failure, filed on srv-two's page that leaves, is told in
// the box, once. Only a server declared silent first has told it on its page.
TEST_P(FailureAsTheServerLeaves, IsToldInTheBox)
{
    const Leaving leaving = GetParam().is;
    const bool answers =
        leaving == Leaving::ByeOnceItAnswered || leaving == Leaving::OtherSelectedOnceItAnswered;
    const bool breaks = leaving == Leaving::ReplacedUnannounced || leaving == Leaving::Dropped ||
                        leaving == Leaving::ByeWhileDown || answers;
    // Where it answers, no task poll comes within the test.
    const VyxTest::PollIntervals polling{answers ? 600000 : kPollMs,
                                         leaving == Leaving::Dropped ? 2000 : 60000};
    VyxTest::TemporaryFolder folder;
    std::string target;
    const std::string id = DownloadHeldByTwo(folder, breaks, target);
    ASSERT_FALSE(id.empty());
    const std::size_t namedBefore = InformationTaken(log);

    switch (leaving)
    {
    case Leaving::AnotherMachineAnnounced:
    case Leaving::RenamedWhileDown:
    {
        const bool renamed = leaving == Leaving::RenamedWhileDown;
        BecomeAnotherMachine(two, renamed ? "srv-two-b" : "srv-c");
        two.SetReply(ListedServer::Operation::ServiceFetchInformation,
                     ListedServer::Reply::Answer(std::chrono::seconds(4)));
        const int asked = CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation);
        model->AddSorted(ListedRecord(renamed ? "urn:uuid:two-b" : "urn:uuid:c",
                                      renamed ? "srv-two-b" : "srv-c", two.Url()));
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            { return CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation) > asked; },
            10000));
        ASSERT_TRUE(RemoveTransferFolder(target));
        two.ReleaseHeld();
        break;
    }
    case Leaving::ReplacedUnannounced:
        BecomeAnotherMachine(two, "srv-c");
        two.ReleaseHeld();
        break;
    case Leaving::ByeOnceItAnswered:
    case Leaving::OtherSelectedOnceItAnswered:
        two.ReleaseHeld();
        break;
    case Leaving::Dropped:
    case Leaving::ByeWhileDown:
        ReplyToEverything(two, ListedServer::Reply::Drop());
        two.ReleaseHeld();
        break;
    }
    // Filed while srv-two is still the current server, in place of the row that told the file
    // arriving.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (TaskRows(id).size() == 1 && TaskRows(id)[0][1] != "Running") ||
                   !InfoLabel().contains("srv-two");
        },
        10000));
    ASSERT_EQ(1u, TaskRows(id).size()) << InfoLabel().toStdString();
    EXPECT_EQ("Failed", TaskRows(id)[0][1]);
    if (answers)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return InformationTaken(log) > namedBefore; }, 10000));
        if (leaving == Leaving::OtherSelectedOnceItAnswered)
        {
            PressAndConnect(recordOne, one);
        }
    }
    if (leaving == Leaving::ByeWhileDown || leaving == Leaving::ByeOnceItAnswered)
    {
        model->Remove(recordTwo);
    }
    if (leaving == Leaving::Dropped)
    {
        // It was declared silent before the poll of its sources let it go: its row on its page
        // told the failure then, and the box does not tell it again.
        ASSERT_TRUE(QTest::qWaitFor([] { return !VyxTest::OpenBoxes("Connection Error").isEmpty(); }, 15000));
        EXPECT_TRUE(VyxTest::OpenBoxes("Transfer Failed").isEmpty());
        EXPECT_TRUE(TaskRows(id).empty()) << "left with srv-two";
        return;
    }

    ASSERT_TRUE(QTest::qWaitFor([] { return !VyxTest::OpenBoxes("Transfer Failed").isEmpty(); }, 15000))
        << InfoLabel().toStdString();
    const QString text = VyxTest::OpenBoxes("Transfer Failed").first()->text();
    EXPECT_EQ(1, text.count("The download of a.zip from srv-two (" + Address(two) + ")"))
        << text.toStdString();
    EXPECT_FALSE(InfoLabel().contains("srv-two ")) << InfoLabel().toStdString();
    EXPECT_TRUE(TaskRows(id).empty()) << "left with srv-two";
}

INSTANTIATE_TEST_SUITE_P(
    Roads, FailureAsTheServerLeaves,
    testing::Values(Road<Leaving>{"AnotherMachineAnnounced", Leaving::AnotherMachineAnnounced},
                    Road<Leaving>{"RenamedWhileDown", Leaving::RenamedWhileDown},
                    Road<Leaving>{"ReplacedUnannounced", Leaving::ReplacedUnannounced},
                    Road<Leaving>{"Dropped", Leaving::Dropped},
                    Road<Leaving>{"ByeWhileDown", Leaving::ByeWhileDown},
                    Road<Leaving>{"ByeOnceItAnswered", Leaving::ByeOnceItAnswered},
                    Road<Leaving>{"OtherSelectedOnceItAnswered", Leaving::OtherSelectedOnceItAnswered}),
    RoadName<Leaving>);

// A download breaks off while a task poll is on its way, then that one poll shows on srv-two's
// page, and the user selects srv-one: a poll asked before the failure cannot have shown its row
// for a whole poll, so the box tells it.
TEST_F(ServerListAndWorkspace, AFailureShownByOnePollAskedBeforeItIsToldInTheBox)
{
    VyxTest::TemporaryFolder folder;
    std::string target;
    const std::string id = DownloadHeldByTwo(folder, true, target);
    ASSERT_FALSE(id.empty());
    two.SetReply(ListedServer::Operation::LogStatus,
                 ListedServer::Reply::Answer(std::chrono::milliseconds(1500)));
    const int polls = CountListedRequests(two, ListedServer::Operation::LogStatus);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CountListedRequests(two, ListedServer::Operation::LogStatus) > polls; }, 10000));
    two.ReleaseHeld();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return TaskRows(id).size() == 1 && TaskRows(id)[0][1] == "Failed"; }, 10000));
    two.SetStatuses(
        std::vector<std::optional<ListedServer::Status>>{FinishedTask("poll-mark", "ct_loggather")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !TaskRows("poll-mark").empty(); }, 10000));
    PressAndConnect(recordOne, one);
    ASSERT_TRUE(QTest::qWaitFor([] { return !VyxTest::OpenBoxes("Transfer Failed").isEmpty(); }, 10000));
    EXPECT_TRUE(
        VyxTest::OpenBoxes("Transfer Failed").first()->text().contains("The download of a.zip from srv-two"));
}

// A download breaks off once the status line calls srv-two silent: its Failed row on srv-two's page
// tells it, and leaving the page tells it no second time.
TEST_F(ServerListAndWorkspace, AFailureWhileTheServerIsCalledSilentIsToldByItsRowAlone)
{
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    VyxTest::TemporaryFolder folder;
    std::string target;
    const std::string id = DownloadHeldByTwo(folder, true, target);
    ASSERT_FALSE(id.empty());
    ReplyToEverything(two, ListedServer::Reply::Drop());
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().endsWith(" does not answer."); }, 15000))
        << InfoLabel().toStdString();
    two.ReleaseHeld();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return TaskRows(id).size() == 1 && TaskRows(id)[0][1] == "Failed"; }, 10000));
    PressAndConnect(recordOne, one);
    EXPECT_TRUE(VyxTest::OpenBoxes("Transfer Failed").isEmpty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

namespace
{

enum class Deletion
{
    One,
    All
};

class RefusedWhileMoved : public ServerListRoads<Deletion>
{
};

} // namespace

// srv-two moved to an address where nothing answers yet: "Delete" and "Delete all" send nothing
// and say why, as "Save as" and "Download" do.
TEST_P(RefusedWhileMoved, TheDeletionSaysWhyNothingWasSent)
{
    ListedServer hanging;
    ASSERT_TRUE(hanging.Start());
    HangEveryAnswer(hanging);
    PressAndConnect(recordTwo, two);
    model->Changed(recordTwo, ListedRecord("urn:uuid:two", "srv-two", hanging.Url()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().contains(Address(hanging)); }, 10000))
        << InfoLabel().toStdString();

    auto* list = workspace->findChild<vyxmaintenance::ListLogWidget*>();
    if (GetParam().is == Deletion::One)
    {
        list->findChild<QTableWidget*>()->selectRow(0);
        for (QPushButton* button : list->findChildren<QPushButton*>())
        {
            if (button->text() == "Delete")
            {
                button->click();
            }
        }
    }
    else
    {
        PressDeleteAll();
    }
    const QList<VyxGui::Messagebox*> told = VyxTest::OpenBoxes("Connection Error");
    ASSERT_EQ(1, told.size());
    EXPECT_EQ("srv-two has not answered at its new address " + Address(hanging) + ": nothing was started.",
              told.first()->text());
    for (ListedServer* server : {&two, &hanging})
    {
        EXPECT_EQ(0, CountListedRequests(*server, ListedServer::Operation::LogDeleteCollection));
        EXPECT_EQ(0, CountListedRequests(*server, ListedServer::Operation::LogDeleteAllCollections));
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, RefusedWhileMoved,
                         testing::Values(Road<Deletion>{"Delete", Deletion::One},
                                         Road<Deletion>{"DeleteAll", Deletion::All}),
                         RoadName<Deletion>);

namespace
{

enum class Transfer
{
    SaveAs,
    Download
};

class AdoptedWhileTheFolderDialogIsOpen : public ServerListRoads<Transfer>
{
};

} // namespace

// srv-two restarts under a new endpoint at its address while the folder dialog is open, and
// answers as srv-two before the dialog returns: the request goes to it.
TEST_P(AdoptedWhileTheFolderDialogIsOpen, TheRequestGoesToTheServer)
{
    VyxTest::TemporaryFolder folder;
    AnswerFolderDialogs(
        [&]
        {
            const int asked = CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation);
            model->AddSorted(ListedRecord("urn:uuid:two-restarted", "srv-two", two.Url()));
            EXPECT_TRUE(QTest::qWaitFor(
                [&]
                {
                    return CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation) >
                               asked &&
                           InfoLabel() == "Current server: srv-two (" + Address(two) + ")" &&
                           workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled();
                },
                10000))
                << InfoLabel().toStdString();
            return folder.Path();
        });
    PressAndConnect(recordTwo, two);
    const bool gather = GetParam().is == Transfer::SaveAs;
    gather ? workspace->SlotGather() : workspace->SlotFetch({"a.zip"});
    const ListedServer::Operation operation = gather ? ListedServer::Operation::LogCreateAndFetchCollection
                                                     : ListedServer::Operation::LogFetchCollection;
    EXPECT_TRUE(QTest::qWaitFor([&] { return CountListedRequests(two, operation) == 1; }, 10000));
    EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Roads, AdoptedWhileTheFolderDialogIsOpen,
                         testing::Values(Road<Transfer>{"SaveAs", Transfer::SaveAs},
                                         Road<Transfer>{"Download", Transfer::Download}),
                         RoadName<Transfer>);

// srv-c's record names srv-two's address, but srv-two answers there: srv-two stays the server,
// known as before, and srv-c's entry gets none of srv-two's rows.
TEST_F(ServerIdentity, ARecordOfAnotherNameGetsNoneOfTheRowsOfTheServerThatAnswers)
{
    PressAndConnect(recordTwo, two);
    const std::string failed = FailedDownloadOfTwo();
    ASSERT_FALSE(failed.empty());

    ASSERT_NO_FATAL_FAILURE(AnnounceAnotherRecordAtTwo(std::chrono::milliseconds(0)));
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            return InfoLabel() == "Current server: srv-two (" + Address(two) + ")" &&
                   workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled();
        },
        10000))
        << InfoLabel().toStdString();
    ASSERT_EQ(1u, TaskRows(failed).size());

    // srv-c's entry, selected after another one, shows its own rows at once.
    PressAndConnect(recordOne, one);
    const WebServiceInfoPtr entryOfC = ListedRecord("urn:uuid:c", "srv-c", two.Url());
    ASSERT_NO_FATAL_FAILURE(ClickRow(entryOfC));
    EXPECT_TRUE(TaskRows(failed).empty()) << "srv-two's row on srv-c's page";
}

namespace
{

enum class LabelChange
{
    Relabelled, // its record announces another label, and the server still answers as srv-two
    Restarts    // a record of a new endpoint with the same label names its address, then moves
};

class ALabelOtherThanItsName : public ServerListRoads<LabelChange>
{
};

} // namespace

// srv-two's record labels it "Studio B", while the server answers as srv-two: its first answer
// names it, and from then on the name shown is the key, not the label. So a new label of its
// record, or its restart under a new endpoint with that label, is still srv-two, with the user's
// choices and rows kept.
TEST_P(ALabelOtherThanItsName, KeepsTheServerItAnswersAs)
{
    // The log sources, and with them the name, are asked every 2 s.
    const VyxTest::PollIntervals polling{kPollMs, 2000};
    const std::vector<ListedServer::Source> sources{{"systemlogs", "2024-05-06T08:00:00Z", 7200},
                                                    {"dornikagentlogs", "2024-05-06T08:00:00Z", 7200}};
    two.SetSources(sources);
    const WebServiceInfoPtr labelled = ListedRecord("urn:uuid:two", "Studio B", two.Url());
    model->Changed(recordTwo, labelled);
    PressAndConnect(labelled, two);
    ASSERT_EQ("Current server: srv-two (" + Address(two) + ")", InfoLabel());
    std::string untickedType;
    ASSERT_NO_FATAL_FAILURE(ChooseTheSecondSourceAndNarrowTheSpan(untickedType));
    const std::string failed = FailedDownloadOfTwo();
    ASSERT_FALSE(failed.empty());

    ListedServer moved;
    ListedServer* at = &two;
    if (GetParam().is == LabelChange::Relabelled)
    {
        model->Changed(labelled, ListedRecord("urn:uuid:two", "Studio C", two.Url()));
    }
    else
    {
        const int asked = CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation);
        const WebServiceInfoPtr renewed = ListedRecord("urn:uuid:two-renewed", "Studio B", two.Url());
        model->AddSorted(renewed);
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                return CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation) > asked &&
                       workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled();
            },
            10000));
        // The restarted server's own record moves it: it is followed there.
        ASSERT_TRUE(moved.Start());
        moved.SetServiceInformation({"1.0", "srv-two", "3.0"});
        moved.SetSources(sources);
        moved.SetCollections({"a.zip", "b.zip"});
        model->Changed(renewed, ListedRecord("urn:uuid:two-renewed", "Studio B", moved.Url()));
        at = &moved;
    }
    // Two polls of the sources, each shown once a name asked after it has answered.
    const int lists = CountListedRequests(*at, ListedServer::Operation::LogList);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CountListedRequests(*at, ListedServer::Operation::LogList) >= lists + 2; }, 15000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return InfoLabel() == "Current server: srv-two (" + Address(*at) + ")"; }, 10000))
        << InfoLabel().toStdString();
    EXPECT_TRUE(workspace->findChild<vyxmaintenance::CreateLogWidget*>()->isEnabled());
    ExpectTheUsersWorkKept(untickedType, failed);
}

INSTANTIATE_TEST_SUITE_P(Roads, ALabelOtherThanItsName,
                         testing::Values(Road<LabelChange>{"Relabelled", LabelChange::Relabelled},
                                         Road<LabelChange>{"Restarts", LabelChange::Restarts}),
                         RoadName<LabelChange>);

namespace
{

struct LostAnswer
{
    ListedServer::Operation operation;
    ListedServer::Reply reply;
};

class OneLostAnswer : public ServerListRoads<LostAnswer>
{
};

} // namespace

// A poll that gets no answer is no proof: the server is asked again, its pages stay usable, and
// a request made meanwhile waits for that answer and then goes. A lost poll of the log sources
// does not drop it either. An answer cut off half-way, one that cannot be read, or a "not now" (ask
// again later), is none.
TEST_P(OneLostAnswer, CostsTheUserNothing)
{
    const ListedServer::Operation lost = GetParam().is.operation;
    // Long enough for a request to wait out the delayed answer below on a busy machine.
    const VyxTest::PollIntervals polling{2000, 3000};
    PressAndConnect(recordTwo, two);
    const auto count = [this](ListedServer::Operation operation)
    { return CountListedRequests(two, operation); };
    const int asked = count(ListedServer::Operation::ServiceFetchInformation);
    const int polled = count(lost);
    two.SetReply(ListedServer::Operation::ServiceFetchInformation,
                 ListedServer::Reply::Answer(std::chrono::milliseconds(500)));
    two.SetReply(lost, GetParam().is.reply);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(lost) > polled; }, 15000));
    two.SetReply(lost, ListedServer::Reply::Answer());
    // A doubt: the name asked again at once, answered late.
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            return count(ListedServer::Operation::ServiceFetchInformation) >
                       asked + (lost == ListedServer::Operation::LogList) &&
                   !log.Find(3, "Maintenance", "does not answer at").empty();
        },
        10000));
    EXPECT_TRUE(workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled());
    EXPECT_FALSE(InfoLabel().contains("does not answer")) << InfoLabel().toStdString();
    PressDeleteAll();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return count(ListedServer::Operation::LogDeleteAllCollections) == 1; }, 10000));
    EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty());
    EXPECT_EQ(QString::fromStdString(two.Url()), SelectedUrl());
    EXPECT_EQ("Current server: srv-two (" + Address(two) + ")", InfoLabel());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, OneLostAnswer,
    testing::Values(
        Road<LostAnswer>{"TaskPoll", {ListedServer::Operation::LogStatus, ListedServer::Reply::Drop()}},
        Road<LostAnswer>{"SourcesPoll", {ListedServer::Operation::LogList, ListedServer::Reply::Drop()}},
        Road<LostAnswer>{"SourcesPollCut",
                         {ListedServer::Operation::LogList, ListedServer::Reply::CutShort(400)}},
        Road<LostAnswer>{"SourcesPollUnavailable",
                         {ListedServer::Operation::LogList,
                          ListedServer::Reply::Http(503, "Service Unavailable", "text/plain", "busy")}},
        Road<LostAnswer>{"SourcesPollBadGateway",
                         {ListedServer::Operation::LogList,
                          ListedServer::Reply::Http(502, "Bad Gateway", "text/plain", "down")}},
        Road<LostAnswer>{"TaskPollTooManyRequests",
                         {ListedServer::Operation::LogStatus,
                          ListedServer::Reply::Http(429, "Too Many Requests", "text/plain", "busy")}},
        Road<LostAnswer>{
            "TaskPollUnreadable",
            {ListedServer::Operation::LogStatus,
             ListedServer::Reply::Http(200, "OK", "text/xml; charset=utf-8", "<SOAP-ENV:Envelope")}}),
    RoadName<LostAnswer>);

// A server that stays silent is called so only once it was asked again after a poll interval,
// and is asked every interval from then on.
TEST_F(ServerListAndWorkspace, ASilentServerIsCalledSoOnlyAfterItWasAskedAgainAndIsAskedEveryInterval)
{
    // No poll of the sources, which would drop the silent server.
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    PressAndConnect(recordTwo, two);
    const auto asked = [this]
    { return CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation); };
    const int before = asked();
    QElapsedTimer silentFor;
    ReplyToEverything(two, ListedServer::Reply::Drop());
    silentFor.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().endsWith(" does not answer."); }, 10000))
        << InfoLabel().toStdString();
    EXPECT_GE(silentFor.elapsed(), kPollMs);
    EXPECT_GE(asked(), before + 2) << "silent before it was asked again";
    EXPECT_FALSE(workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled());
    const int silent = asked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked() >= silent + 2; }, 10000))
        << "not asked again while silent";
    ReplyToEverything(two, ListedServer::Reply::Answer());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return InfoLabel() == "Current server: srv-two (" + Address(two) + ")"; }, 10000))
        << InfoLabel().toStdString();
    EXPECT_TRUE(workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled());
}

// A lost poll of srv-two's collections begins a doubt, and its name answers late: the one task
// poll answered in the doubt is shown once a name asked after it has answered, not thrown away.
TEST_F(ServerListAndWorkspace, APollAnsweredInADoubtIsShownOnceTheServerHasAnsweredWithItsName)
{
    // The doubt lasts as long as its name takes: more than one poll interval, less than two.
    const int pollMs = 2000;
    const VyxTest::PollIntervals polling{pollMs, 60000};
    PressAndConnect(recordTwo, two);
    const auto count = [this](ListedServer::Operation operation)
    { return CountListedRequests(two, operation); };
    two.SetReply(ListedServer::Operation::ServiceFetchInformation,
                 ListedServer::Reply::Answer(std::chrono::milliseconds(pollMs * 5 / 4)));
    const int listed = count(ListedServer::Operation::LogListCollections);
    two.SetReply(ListedServer::Operation::LogListCollections, ListedServer::Reply::Drop());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return count(ListedServer::Operation::LogListCollections) > listed; }, 15000));
    two.SetReply(ListedServer::Operation::LogListCollections, ListedServer::Reply::Answer());
    two.SetStatuses(
        std::vector<std::optional<ListedServer::Status>>{FinishedTask("in-doubt", "ct_loggather")});
    // Asked for after the change, it answers with the task; later task polls get no answer.
    const int polled = count(ListedServer::Operation::LogStatus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(ListedServer::Operation::LogStatus) > polled; }, 15000));
    two.SetReply(ListedServer::Operation::LogStatus, ListedServer::Reply::Answer(std::chrono::seconds(600)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !TaskRows("in-doubt").empty(); }, 20000));
    // Its name is late, not unreadable: the status line says at most that it waits for it.
    EXPECT_TRUE(InfoLabel().startsWith("Current server: srv-two (" + Address(two) + ")") &&
                !InfoLabel().contains("answer") && !InfoLabel().contains("could not be read"))
        << InfoLabel().toStdString();
}

namespace
{

class NameAlone : public ServerListRoads<bool>
{
};

} // namespace

// srv-two answers its name a quarter of a poll interval more than one interval late, and
// everything else at once: a slow name is no other machine. Its task rows and collections show, and the
// status line says its name is awaited while it is late; it is never doubted, greyed or called unreadable.
TEST_F(ServerListAndWorkspace, ANameThatAnswersSlowlyHoldsBackNoneOfTheServersResults)
{
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    PressAndConnect(recordTwo, two);
    two.SetReply(ListedServer::Operation::ServiceFetchInformation,
                 ListedServer::Reply::Answer(std::chrono::milliseconds(5 * kPollMs / 4)));
    const QString named = "Current server: srv-two (" + Address(two) + ")";
    QString otherwise;
    bool awaited = false;
    const auto watch = [&]
    {
        awaited = awaited || InfoLabel() == named + ": waiting for its name.";
        if (otherwise.isEmpty() &&
            ((InfoLabel() != named && InfoLabel() != named + ": waiting for its name.") ||
             !workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled()))
        {
            otherwise = InfoLabel();
        }
    };
    for (const char* mark : {"poll-mark-1", "poll-mark-2", "poll-mark-3"})
    {
        two.SetStatuses(std::vector<std::optional<ListedServer::Status>>{FinishedTask(mark, "ct_loggather")});
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                watch();
                return !TaskRows(mark).empty();
            },
            20000))
            << mark;
    }
    two.SetCollections({"a.zip", "b.zip", "d.zip"});
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            watch();
            return Collections() == 3;
        },
        20000));
    EXPECT_TRUE(otherwise.isEmpty()) << otherwise.toStdString();
    EXPECT_TRUE(awaited) << "the status line never said its name is awaited";
    EXPECT_TRUE(log.Find(3, "Maintenance", "does not answer").empty()) << log.Dump();
}

// A server whose name alone goes unanswered, lost or hanging, answers everything else: it is
// asked again as any doubted server is, then stays usable, and the status line says its name
// could not be read; a request of the user is refused then, as the status line says, and goes
// once the name is read again. A name that hangs counts as late after a poll interval.
TEST_P(NameAlone, UnansweredLeavesTheServerUsable)
{
    const bool hangs = GetParam().is;
    // No poll of the sources, whose list would bring the status line up to date by itself.
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    const VyxTest::ReceiveTimeout bound{2};
    PressAndConnect(recordTwo, two);
    const auto asked = [this]
    { return CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation); };
    const int before = asked();
    two.SetReply(ListedServer::Operation::ServiceFetchInformation,
                 hangs ? ListedServer::Reply::Answer(std::chrono::seconds(600))
                       : ListedServer::Reply::Drop());
    const QString unreadable = "Current server: srv-two (" + Address(two) + "): its name could not be read.";
    QString otherwise;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            if (InfoLabel() != unreadable && InfoLabel().contains("answer") && otherwise.isEmpty())
            {
                otherwise = InfoLabel();
            }
            return InfoLabel() == unreadable;
        },
        15000))
        << InfoLabel().toStdString();
    EXPECT_TRUE(otherwise.isEmpty()) << otherwise.toStdString();
    EXPECT_GE(asked(), before + 2) << "called unreadable before it was asked again";
    EXPECT_TRUE(workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled());
    PressDeleteAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !VyxTest::OpenBoxes("Connection Error").isEmpty(); }, 10000));
    EXPECT_EQ("The name of srv-two could not be read at " + Address(two) + ": nothing was started.",
              VyxTest::OpenBoxes("Connection Error").first()->text());
    VyxTest::OpenBoxes("Connection Error").first()->close();
    EXPECT_EQ(QString::fromStdString(two.Url()), SelectedUrl());
    // Its name read again, it is named as before, and takes requests.
    two.SetReply(ListedServer::Operation::ServiceFetchInformation, ListedServer::Reply::Answer());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return InfoLabel() == "Current server: srv-two (" + Address(two) + ")"; }, 10000))
        << InfoLabel().toStdString();
    PressDeleteAll();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return CountListedRequests(two, ListedServer::Operation::LogDeleteAllCollections) == 1; },
        10000));
    EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Roads, NameAlone,
                         testing::Values(Road<bool>{"Lost", false}, Road<bool>{"Hangs", true}),
                         RoadName<bool>);

// srv-two goes silent as a request of the user is lost, or the name asked for it: its pages grey,
// and the status line says so, as soon as its name asked again after the interval fails, not an
// interval later. Where the doubt began with that name alone, the polls of the interval decide,
// and, hanging, the next interval, which asks once more.
TEST_F(ServerListAndWorkspace, ASilentServerIsGreyedOnceItsSecondAskFails)
{
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    PressAndConnect(recordTwo, two);
    const auto count = [this](ListedServer::Operation operation)
    { return CountListedRequests(two, operation); };
    // Polls that hang bring neither answers nor failures, and no name check.
    const int statuses = count(ListedServer::Operation::LogStatus);
    const int collections = count(ListedServer::Operation::LogListCollections);
    two.SetReply(ListedServer::Operation::LogStatus, ListedServer::Reply::Answer(std::chrono::seconds(600)));
    two.SetReply(ListedServer::Operation::LogListCollections,
                 ListedServer::Reply::Answer(std::chrono::seconds(600)));
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            return count(ListedServer::Operation::LogStatus) > statuses &&
                   count(ListedServer::Operation::LogListCollections) > collections;
        },
        10000));
    two.SetReply(ListedServer::Operation::ServiceFetchInformation, ListedServer::Reply::Drop());
    two.SetReply(ListedServer::Operation::LogDeleteAllCollections, ListedServer::Reply::Drop());
    const int asked = count(ListedServer::Operation::ServiceFetchInformation);
    PressDeleteAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().endsWith(" does not answer."); }, 10000))
        << InfoLabel().toStdString();
    // At once and after the interval, after the name asked for the request unless a name had
    // answered since the last list was shown.
    // (The last ask follows the status line.)
    const int forTheRequest = count(ListedServer::Operation::LogDeleteAllCollections) == 0;
    const int names = asked + 2 * forTheRequest + 2;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return count(ListedServer::Operation::ServiceFetchInformation) >= names; }, 5000));
    EXPECT_EQ(names, count(ListedServer::Operation::ServiceFetchInformation));
    EXPECT_FALSE(workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled());
}

// srv-two, selected again with the row of its failed download, has its first name hang; another
// machine answers at its address for a moment and becomes the selection, with none of srv-two's
// rows. Then srv-two answers there again, with the name its record announces: it is the server of
// the record the user clicked, with its rows.
TEST_F(ServerListAndWorkspace, TheServerOfTheClickedRecordIsTheSelectionAgainOnceItAnswers)
{
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    PressAndConnect(recordTwo, two);
    const std::string failed = FailedDownloadOfTwo();
    ASSERT_FALSE(failed.empty());
    PressAndConnect(recordOne, one);
    two.SetReply(ListedServer::Operation::ServiceFetchInformation,
                 ListedServer::Reply::Answer(std::chrono::seconds(600)));
    ASSERT_NO_FATAL_FAILURE(ClickRow(recordTwo));
    ASSERT_TRUE(QTest::qWaitFor([&] { return TaskRows(failed).size() == 1; }, 10000));
    BecomeAnotherMachine(two, "srv-c");
    two.SetReply(ListedServer::Operation::ServiceFetchInformation, ListedServer::Reply::Answer());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return InfoLabel() == "Current server: srv-c (" + Address(two) + ")" && Collections() == 1; },
        10000))
        << InfoLabel().toStdString();
    EXPECT_TRUE(TaskRows(failed).empty()) << "srv-two's row on srv-c's page";
    two.SetServiceInformation({"1.0", "srv-two", "3.0"});
    two.SetSources(std::vector<ListedServer::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 7200}});
    two.SetCollections({"a.zip", "b.zip"});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return InfoLabel() == "Current server: srv-two (" + Address(two) + ")" && Collections() == 2; },
        15000))
        << InfoLabel().toStdString();
    EXPECT_EQ(1u, TaskRows(failed).size()) << "srv-two's rows left with the other machine";
}

// srv-two answers everything but its name, which the status line says; then a task poll is lost,
// and the names asked in the doubt hang. The status line says at once what the doubt that begins
// is, and what its retry is.
TEST_F(ServerListAndWorkspace, TheStatusLineSaysAtOnceWhatADoubtAndItsRetryAre)
{
    // An interval between the doubt's steps, and nothing else changes in it.
    const VyxTest::PollIntervals polling{1000, 60000};
    PressAndConnect(recordTwo, two);
    const QString named = "Current server: srv-two (" + Address(two) + ")";
    two.SetReply(ListedServer::Operation::ServiceFetchInformation, ListedServer::Reply::Drop());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return InfoLabel() == named + ": its name could not be read."; }, 15000))
        << InfoLabel().toStdString();
    two.SetReply(ListedServer::Operation::ServiceFetchInformation,
                 ListedServer::Reply::Answer(std::chrono::seconds(600)));
    const std::size_t doubts = log.Find(3, "Maintenance", "does not answer at").size();
    const std::size_t retries = log.Find(4, "Maintenance", "asking again.").size();
    two.SetReply(ListedServer::Operation::LogStatus, ListedServer::Reply::Drop());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return log.Find(3, "Maintenance", "does not answer at").size() > doubts; }, 10000));
    two.SetReply(ListedServer::Operation::LogStatus, ListedServer::Reply::Answer());
    EXPECT_EQ(named, InfoLabel()) << "the doubt began under the former word";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return log.Find(4, "Maintenance", "asking again.").size() > retries; }, 10000));
    EXPECT_EQ(named + ": waiting for its name.", InfoLabel()) << "the retry went out under a stale line";
}

// srv-two's collections and names are lost, its task polls hang. Once the retry of its name is
// lost too, the next request that ends unanswered calls it silent, and the status line and the
// pages say so at once, not an interval later.
TEST_F(ServerListAndWorkspace, AServerCalledSilentByARequestIsToldSoAtOnce)
{
    // Long intervals: nothing else moves the status line soon after.
    const VyxTest::PollIntervals polling{4000, 60000};
    PressAndConnect(recordTwo, two);
    two.SetReply(ListedServer::Operation::LogStatus, ListedServer::Reply::Answer(std::chrono::seconds(600)));
    two.SetReply(ListedServer::Operation::LogListCollections, ListedServer::Reply::Drop());
    two.SetReply(ListedServer::Operation::ServiceFetchInformation, ListedServer::Reply::Drop());
    const std::size_t retries = log.Find(4, "Maintenance", "asking again.").size();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return log.Find(4, "Maintenance", "asking again.").size() > retries; }, 20000));
    // The next request asked: the collections, asked at once or polled.
    const int collections = CountListedRequests(two, ListedServer::Operation::LogListCollections);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CountListedRequests(two, ListedServer::Operation::LogListCollections) > collections; },
        10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return InfoLabel().endsWith(" does not answer."); }, 2000))
        << InfoLabel().toStdString();
    EXPECT_FALSE(workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled());
}

// A task poll of srv-two is lost, and so is the name asked at once; a poll asked before answers in
// the doubt, and then srv-two dies: every connection fails from then on. What it answered before
// the doubt's retry was asked is no sign that it is there: the status line says it does not
// answer, never that its name could not be read.
TEST_F(ServerListAndWorkspace, AServerThatDiesInADoubtIsCalledSilent)
{
    // The retry comes an interval after the doubt began, long after the collections polled with
    // the lost task poll have answered and the server has died, on a busy machine too: an answer
    // after the retry was asked would rightly tell that the server is there.
    const int pollMs = 4 * kPollMs;
    const VyxTest::PollIntervals polling{pollMs, 60000};
    PressAndConnect(recordTwo, two);
    two.SetReply(ListedServer::Operation::LogListCollections,
                 ListedServer::Reply::Answer(std::chrono::milliseconds(pollMs / 10)));
    two.SetReply(ListedServer::Operation::ServiceFetchInformation, ListedServer::Reply::Drop());
    two.SetReply(ListedServer::Operation::LogStatus, ListedServer::Reply::Drop());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !log.Find(3, "Maintenance", "does not answer at").empty(); }, 10000));
    const std::size_t answered =
        log.Find(5, "Maintenance Client", "Command: ListLogCollections processed 2").size();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return log.Find(5, "Maintenance Client", "Command: ListLogCollections processed 2").size() >
                   answered;
        },
        10000));
    two.Stop();
    QString unread;
    ASSERT_TRUE(CalledSilent(unread)) << InfoLabel().toStdString();
    EXPECT_TRUE(unread.isEmpty()) << unread.toStdString();
}

// srv-two dies while the name asked for its last polls is under way: that name is lost with
// everything after it, and srv-two is called silent, not one whose name cannot be read for the
// polls it answered before.
TEST_F(ServerListAndWorkspace, AServerThatDiesWhileItsNameIsAskedIsCalledSilent)
{
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    PressAndConnect(recordTwo, two);
    two.SetReply(ListedServer::Operation::ServiceFetchInformation,
                 ListedServer::Reply::Answer(std::chrono::milliseconds(4 * kPollMs / 5)));
    const auto asked = [this]
    { return CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation); };
    const int before = asked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked() > before; }, 10000));
    two.Stop();
    QString unread;
    ASSERT_TRUE(CalledSilent(unread)) << InfoLabel().toStdString();
    EXPECT_TRUE(unread.isEmpty()) << unread.toStdString();
}

// srv-two's own record is relabelled while the server keeps answering with its name: a new label
// is not another machine. The status line keeps the name it answers with, and the user's choices
// and rows stay through polls of the sources.
TEST_F(ServerListAndWorkspace, ARecordRelabelledWhileItsServerKeepsItsNameKeepsTheUsersWork)
{
    const VyxTest::PollIntervals polling{kPollMs, 2000};
    std::string untickedType;
    std::string failed;
    ASSERT_NO_FATAL_FAILURE(SelectTwoWithTheUsersWork(untickedType, failed));

    const QString named = "Current server: srv-two (" + Address(two) + ")";
    model->Changed(recordTwo, ListedRecord("urn:uuid:two", "Studio B", two.Url()));
    const int lists = CountListedRequests(two, ListedServer::Operation::LogList);
    QString otherwise;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            // A name a busy machine makes late is awaited under the same name.
            if (InfoLabel() != named && InfoLabel() != named + ": waiting for its name." &&
                otherwise.isEmpty())
            {
                otherwise = InfoLabel();
            }
            return CountListedRequests(two, ListedServer::Operation::LogList) >= lists + 2;
        },
        15000));
    EXPECT_TRUE(otherwise.isEmpty()) << otherwise.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return InfoLabel() == named; }, 5000)) << InfoLabel().toStdString();
    EXPECT_TRUE(ShowsCreatePage());
    ExpectTheUsersWorkKept(untickedType, failed);
}

// While srv-two is asked again after a lost poll, nothing the address answers reaches its pages:
// another machine may hold it. Its name hangs here, so the doubt lasts until its retry is ended:
// each name is ended within the call's own time-out, the retry at the latest an interval after
// the doubt began and one such time-out after the name under way then.
TEST_F(ServerListAndWorkspace, WhileAskedAgainTheAddressListsReachNoPage)
{
    const int pollMs = 1500;
    const int callSeconds = 8;
    const VyxTest::PollIntervals polling{pollMs, 60000};
    const VyxTest::ReceiveTimeout bound{callSeconds};
    PressAndConnect(recordTwo, two);
    const auto count = [this](ListedServer::Operation operation)
    { return CountListedRequests(two, operation); };
    two.SetReply(ListedServer::Operation::ServiceFetchInformation,
                 ListedServer::Reply::Answer(std::chrono::seconds(600)));
    two.SetReply(ListedServer::Operation::LogStatus, ListedServer::Reply::Drop());
    const int asked = count(ListedServer::Operation::ServiceFetchInformation);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return count(ListedServer::Operation::ServiceFetchInformation) > asked; }, 10000));
    two.SetReply(ListedServer::Operation::LogStatus, ListedServer::Reply::Answer());
    two.SetCollections({"c.zip"});
    const auto handled = [this]
    { return log.Find(5, "Maintenance Client", "Command: ListLogCollections processed 2").size(); };
    const std::size_t listed = handled();
    bool polledInDoubt = false;
    bool shownInDoubt = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            if (!InfoLabel().contains("could not be read"))
            {
                polledInDoubt = polledInDoubt || handled() > listed;
                shownInDoubt = shownInDoubt || Collections() == 1;
                return false;
            }
            return true;
        },
        2 * (pollMs + 2 * callSeconds * 1000)))
        << InfoLabel().toStdString();
    EXPECT_TRUE(polledInDoubt) << "no poll of the collections came in the doubt";
    EXPECT_FALSE(shownInDoubt);
    EXPECT_TRUE(workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled());
}

namespace
{

enum class Taken
{
    Silent,
    ByAnotherMachine
};

class WhileTheFolderDialogIsOpen : public ServerListRoads<Taken>
{
};

} // namespace

// srv-two stops answering, or another machine takes its address and is taken as a new selection,
// while the folder dialog of "Save as" is open: what the dialog returns starts nothing, and the
// user is told why.
TEST_P(WhileTheFolderDialogIsOpen, SaveAsSendsNothingOnceTheServerIsNoLongerThere)
{
    const bool silent = GetParam().is == Taken::Silent;
    VyxTest::TemporaryFolder folder;
    AnswerFolderDialogs(
        [&]
        {
            if (silent)
            {
                ReplyToEverything(two, ListedServer::Reply::Drop());
                EXPECT_TRUE(QTest::qWaitFor([&] { return InfoLabel().endsWith(" does not answer."); }, 15000))
                    << InfoLabel().toStdString();
            }
            else
            {
                BecomeAnotherMachine(two, "srv-c");
                model->AddSorted(ListedRecord("urn:uuid:c", "srv-c", two.Url()));
                EXPECT_TRUE(QTest::qWaitFor([&] { return InfoLabel().contains("srv-c"); }, 15000))
                    << InfoLabel().toStdString();
            }
            return folder.Path();
        });
    // No poll of the sources, which would drop the silent server before the dialog returns.
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    PressAndConnect(recordTwo, two);
    workspace->SlotGather();
    EXPECT_EQ(0, CountListedRequests(two, ListedServer::Operation::LogCreateAndFetchCollection));
    EXPECT_FALSE(VyxTest::OpenBoxes("Connection Error").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Roads, WhileTheFolderDialogIsOpen,
                         testing::Values(Road<Taken>{"Silent", Taken::Silent},
                                         Road<Taken>{"ByAnotherMachine", Taken::ByAnotherMachine}),
                         RoadName<Taken>);

// A transfer that fails while srv-two is asked again shows on its page once it answers: leaving it
// after the page showed it through a task poll tells the failure no second time.
TEST_F(ServerListAndWorkspace, AFailureKeptInDoubtIsToldOnlyOnItsPageOnceTheServerAnswers)
{
    VyxTest::TemporaryFolder folder;
    std::string target;
    const std::string id = DownloadHeldByTwo(folder, true, target);
    ASSERT_FALSE(id.empty());
    // In doubt: a poll lost, its name answered late.
    two.SetReply(ListedServer::Operation::ServiceFetchInformation,
                 ListedServer::Reply::Answer(std::chrono::milliseconds(1500)));
    two.SetReply(ListedServer::Operation::LogStatus, ListedServer::Reply::Drop());
    const int asked = CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation) > asked; },
        10000));
    two.SetReply(ListedServer::Operation::LogStatus, ListedServer::Reply::Answer());
    two.ReleaseHeld();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return TaskRows(id).size() == 1 && TaskRows(id)[0][1] == "Failed"; }, 10000));
    two.SetReply(ListedServer::Operation::ServiceFetchInformation, ListedServer::Reply::Answer());
    const std::size_t named = InformationTaken(log);
    ASSERT_TRUE(QTest::qWaitFor([&] { return InformationTaken(log) > named; }, 10000));
    ASSERT_NO_FATAL_FAILURE(WaitForTwoTaskPolls(two));
    PressAndConnect(recordOne, one);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(VyxTest::OpenBoxes("Transfer Failed").isEmpty());
}

// A new selection is a server not heard from yet: srv-two, silent from the start, is let go with
// the connection error, not taken for srv-one that answered before it.
TEST_F(ServerListAndWorkspace, ANewSelectionKeepsNothingOfTheFormerServersAnswers)
{
    PressAndConnect(recordOne, one);
    ReplyToEverything(two, ListedServer::Reply::Drop());
    ClickRow(recordTwo);
    QString doubted;
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            if (InfoLabel().contains("answer") && doubted.isEmpty())
            {
                doubted = InfoLabel();
            }
            return !VyxTest::OpenBoxes("Connection Error").isEmpty();
        },
        10000));
    EXPECT_TRUE(doubted.isEmpty()) << doubted.toStdString();
    EXPECT_TRUE(SelectedUrl().isEmpty()) << SelectedUrl().toStdString();
}

// Another machine took srv-two's address unannounced and was taken as a new selection, while
// srv-two's record is still listed. Selected again after another server, srv-two shows its rows
// under its name until the machine there answers, and they show on no page of that machine.
TEST_F(ServerListAndWorkspace, TheFormerServersRowShowsItsFailuresOnNoPageOfTheMachineThatTookItsAddress)
{
    PressAndConnect(recordTwo, two);
    const std::string failed = FailedDownloadOfTwo();
    ASSERT_FALSE(failed.empty());
    BecomeAnotherMachine(two, "srv-c");
    // A poll lost as the address changes hands: who answers there is asked.
    two.SetReply(ListedServer::Operation::LogStatus, ListedServer::Reply::Drop());
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().startsWith("Current server: srv-c"); }, 10000))
        << InfoLabel().toStdString();
    two.SetReply(ListedServer::Operation::LogStatus, ListedServer::Reply::Answer());
    PressAndConnect(recordOne, one);
    ASSERT_NO_FATAL_FAILURE(ClickRow(recordTwo));
    bool shownOnC = false;
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            shownOnC = shownOnC || (InfoLabel().contains("srv-c") && !TaskRows(failed).empty());
            return InfoLabel().startsWith("Current server: srv-c") && Collections() == 1;
        },
        10000))
        << InfoLabel().toStdString();
    EXPECT_FALSE(shownOnC) << "srv-two's failure on srv-c's page";
    EXPECT_TRUE(TaskRows(failed).empty());
}

// Another machine takes srv-two's address between two polls, and no request fails: its
// collections show under no name of srv-two, and it is found at the next task poll.
TEST_F(ServerListAndWorkspace, AMachineThatTakesTheAddressBetweenPollsShowsNothingUnderTheServersName)
{
    // No poll of the sources in the test's time: the task polls find it.
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    PressAndConnect(recordTwo, two);
    BecomeAnotherMachine(two, "srv-c");
    bool shownUnderTwo = false;
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            shownUnderTwo = shownUnderTwo || (InfoLabel().contains("srv-two") && Collections() == 1);
            return InfoLabel().startsWith("Current server: srv-c") && Collections() == 1;
        },
        10000))
        << InfoLabel().toStdString();
    EXPECT_FALSE(shownUnderTwo) << "srv-c's collections under srv-two's name";
}
