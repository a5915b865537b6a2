// What becomes of a request of the user as the link to the selected server changes: it goes only
// to the server it was made for, only once the address has answered with the server's name, it
// is refused only for what the status line says, and whatever becomes of it the user is told.
// And how the link to a server ends whatever its first name does.
#include <algorithm>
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

// A request of the user, made as the user makes it.
enum class Press
{
    DeleteAll,
    Delete,
    SaveAs,
    Download
};

Op OperationOf(Press press)
{
    switch (press)
    {
    case Press::DeleteAll:
        return Op::LogDeleteAllCollections;
    case Press::Delete:
        return Op::LogDeleteCollection;
    case Press::SaveAs:
        return Op::LogCreateAndFetchCollection;
    case Press::Download:
        return Op::LogFetchCollection;
    }
    return Op::LogStatus;
}

// Presses the request's button; a deletion and a download act on the first collection listed.
void PressRequest(vyxmaintenance::WorkspaceWidget* workspace, Press press)
{
    auto* list = workspace->findChild<vyxmaintenance::ListLogWidget*>();
    if (press == Press::SaveAs)
    {
        ButtonOf(workspace->findChild<vyxmaintenance::CreateLogWidget*>(), "Save as")->click();
        return;
    }
    if (press != Press::DeleteAll)
    {
        list->findChild<QTableWidget*>()->clearSelection();
        list->findChild<QTableWidget*>()->selectRow(0);
    }
    ButtonOf(list, press == Press::DeleteAll ? "Delete all"
                   : press == Press::Delete  ? "Delete"
                                             : "Download")
        ->click();
}

enum class Awaited
{
    Doubt,   // a task poll was lost: its name is asked again
    ItsName, // a deletion waits for the server's name
};

struct Held
{
    Awaited awaited;
    Press press;
};

class HeldDeletion : public ServerListRoads<Held>
{
};

} // namespace

// Two collections of srv-two selected, "Delete" (or "Delete all") is pressed while srv-two's
// answer is awaited. The press returns at once, and the user selects srv-one before the answer
// comes: nothing is deleted anywhere, and one box says srv-two is no longer the current server.
TEST_P(HeldDeletion, GoesNowhereOnceTheUserSelectedAnotherServer)
{
    const bool doubt = GetParam().is.awaited == Awaited::Doubt;
    const Press press = GetParam().is.press;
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
    if (press == Press::DeleteAll)
    {
        PressDeleteAll();
    }
    else
    {
        DeleteEveryListedCollection(workspace);
    }
    pressReturned = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().startsWith("Current server: srv-one"); }, 10000));
    EXPECT_FALSE(selectedWhilePressed) << "the press waited for the server";
    // What the server was asked before has been answered.
    ASSERT_TRUE(two.WaitUntilQuiet(std::chrono::seconds(20)));
    ASSERT_TRUE(one.WaitUntilQuiet(std::chrono::seconds(20)));
    EXPECT_EQ(0, CountListedRequests(two, OperationOf(press)));
    EXPECT_EQ(0, CountListedRequests(one, OperationOf(press)));
    const QList<VyxGui::Messagebox*> told = VyxTest::OpenBoxes("Connection Error");
    ASSERT_EQ(1, told.size());
    EXPECT_EQ("srv-two (" + Address(two) + ") is no longer the current server: nothing was started.",
              told.first()->text());
}

INSTANTIATE_TEST_SUITE_P(Roads, HeldDeletion,
                         testing::Values(Road<Held>{"InDoubt", {Awaited::Doubt, Press::Delete}},
                                         Road<Held>{"ForItsName", {Awaited::ItsName, Press::Delete}},
                                         Road<Held>{"DeleteAllInDoubt", {Awaited::Doubt, Press::DeleteAll}}),
                         RoadName<Held>);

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

namespace
{

enum class Unread
{
    Already,    // pressed while the status line says its name could not be read
    InTheDoubt, // pressed in the doubt that ends so
};

struct UnreadCase
{
    Unread when;
    Press press;
};

class WhileItsNameCannotBeRead : public ServerListRoads<UnreadCase>
{
};

} // namespace

// srv-two answers everything but its name. A request of the user, whatever its kind, is refused
// with the box, as the status line says, and nothing reaches the server: pressed while the line
// says so (the folder dialog does not open for it), or held in the doubt that ends so.
TEST_P(WhileItsNameCannotBeRead, ARequestIsRefused)
{
    const UnreadCase c = GetParam().is;
    const int pollMs = c.when == Unread::Already ? kPollMs : 1000;
    const VyxTest::PollIntervals polling{pollMs, 60000};
    VyxTest::TemporaryFolder folder;
    int dialogs = 0;
    AnswerFolderDialogs(
        [&]
        {
            ++dialogs;
            return folder.Path();
        });
    PressAndConnect(recordTwo, two);
    const QString unread = "Current server: srv-two (" + Address(two) + "): its name could not be read.";
    if (c.when == Unread::Already)
    {
        two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Drop());
        ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel() == unread; }, 15000))
            << InfoLabel().toStdString();
    }
    else
    {
        // A task poll is lost, and so is every name asked in the doubt that begins.
        two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Drop());
        two.SetReply(Op::LogStatus, ListedServer::Reply::Drop());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log.Find(3, "Maintenance", "does not answer at").empty(); },
                                    15000));
        two.SetReply(Op::LogStatus, ListedServer::Reply::Answer());
    }
    PressRequest(workspace, c.press);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !VyxTest::OpenBoxes("Connection Error").isEmpty(); }, 15000))
        << InfoLabel().toStdString();
    // As the status line says, at the latest a moment later: a request held in a doubt is
    // decided by the doubt's retry.
    EXPECT_TRUE(QTest::qWaitFor([&] { return InfoLabel() == unread; }, 1000)) << InfoLabel().toStdString();
    EXPECT_EQ("The name of srv-two could not be read at " + Address(two) + ": nothing was started.",
              VyxTest::OpenBoxes("Connection Error").first()->text());
    if (c.when == Unread::Already)
    {
        EXPECT_EQ(0, dialogs) << "the folder dialog opened for a request already refused";
    }
    // Its name, read again, sends nothing of the refused request.
    two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return InfoLabel() == "Current server: srv-two (" + Address(two) + ")"; }, 15000))
        << InfoLabel().toStdString();
    EXPECT_EQ(0, CountListedRequests(two, OperationOf(c.press)));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, WhileItsNameCannotBeRead,
    testing::Values(Road<UnreadCase>{"DeleteAll", {Unread::Already, Press::DeleteAll}},
                    Road<UnreadCase>{"Download", {Unread::Already, Press::Download}},
                    Road<UnreadCase>{"DeleteAllInTheDoubt", {Unread::InTheDoubt, Press::DeleteAll}},
                    Road<UnreadCase>{"DownloadInTheDoubt", {Unread::InTheDoubt, Press::Download}}),
    RoadName<UnreadCase>);

namespace
{

class TakenBetweenPolls : public ServerListRoads<Press>
{
};

} // namespace

// Another machine takes srv-two's address just after a task poll was shown, and the user makes a
// request before the next poll: its name, asked for the request, is another's. Nothing reaches
// that machine, the box says what happened, and it becomes the selection.
TEST_P(TakenBetweenPolls, ARequestReachesNoOtherMachine)
{
    const Press press = GetParam().is;
    // The next poll comes long after the press.
    const VyxTest::PollIntervals polling{2500, 60000};
    VyxTest::TemporaryFolder folder;
    AnswerFolderDialogs([&] { return folder.Path(); });
    ASSERT_NO_FATAL_FAILURE(ConnectTwoAndShowATaskPoll());
    BecomeAnotherMachine(two, "srv-c");
    PressRequest(workspace, press);
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().startsWith("Current server: srv-c"); }, 15000))
        << InfoLabel().toStdString();
    ExpectNothingSentToAnotherServerAtTwo(OperationOf(press));
}

INSTANTIATE_TEST_SUITE_P(Roads, TakenBetweenPolls,
                         testing::Values(Road<Press>{"DeleteAll", Press::DeleteAll},
                                         Road<Press>{"Delete", Press::Delete},
                                         Road<Press>{"SaveAs", Press::SaveAs},
                                         Road<Press>{"Download", Press::Download}),
                         RoadName<Press>);

namespace
{

enum class Vouched
{
    ByAnEarlierPress, // a name asked for an earlier press answered, with srv-two's name
    UnderWay          // a name asked before the press is under way, and answers with srv-two's
};

// The information answer of a server named `name` whose software has `version`.
ListedServer::Reply NameEnvelope(const std::string& name, const std::string& version = "5.0")
{
    return ListedServer::Reply::Envelope(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope"
        " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
        " xmlns:vyx=\"http://schemas.vyx.invalid/vyxmaintenance.xsd\"><SOAP-ENV:Body>"
        "<vyx:ServiceFetchInformationResponse><ServiceVersion>1.0</ServiceVersion><Name>" +
        name + "</Name><SoftwareVersion>" + version +
        "</SoftwareVersion></vyx:ServiceFetchInformationResponse>"
        "</SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

struct LatePress
{
    Vouched by;
    Press press;
};

class AfterItsName : public ServerListRoads<LatePress>
{
};

} // namespace

// Another machine takes srv-two's address after srv-two's name was asked for an earlier press,
// and the user presses again before the next poll: a name asked before a press vouches for
// nothing after it. The press asks the name again, reaches nothing at the other machine, and the
// box says why.
TEST_P(AfterItsName, APressGoesOnlyOnANameAskedAfterIt)
{
    const LatePress c = GetParam().is;
    // The next poll comes long after the presses.
    const VyxTest::PollIntervals polling{2500, 60000};
    VyxTest::TemporaryFolder folder;
    AnswerFolderDialogs([&] { return folder.Path(); });
    ASSERT_NO_FATAL_FAILURE(ConnectTwoAndShowATaskPoll());
    const int names = CountListedRequests(two, Op::ServiceFetchInformation);
    if (c.by == Vouched::UnderWay)
    {
        // srv-two's name, answered a moment late by a name query that no longer asks srv-two.
        ListedServer::Reply late = NameEnvelope("srv-two", "3.0");
        late.delay = std::chrono::milliseconds(1500);
        two.SetReply(Op::ServiceFetchInformation, late);
    }
    // The earlier press: its name is asked for it.
    workspace->SlotLogCollect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return CountListedRequests(two, Op::ServiceFetchInformation) > names; },
                                10000));
    if (c.by == Vouched::ByAnEarlierPress)
    {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return CountListedRequests(two, Op::LogCreateCollection) == 1; }, 10000));
    }
    BecomeAnotherMachine(two, "srv-c");
    two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer());
    PressRequest(workspace, c.press);
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().startsWith("Current server: srv-c"); }, 15000))
        << InfoLabel().toStdString();
    ExpectNothingSentToAnotherServerAtTwo(OperationOf(c.press));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, AfterItsName,
    testing::Values(Road<LatePress>{"DeleteAfterAnEarlierPress", {Vouched::ByAnEarlierPress, Press::Delete}},
                    Road<LatePress>{"SaveAsAfterAnEarlierPress", {Vouched::ByAnEarlierPress, Press::SaveAs}},
                    Road<LatePress>{"DeleteAllWhileANameIsUnderWay", {Vouched::UnderWay, Press::DeleteAll}},
                    Road<LatePress>{"DownloadWhileANameIsUnderWay", {Vouched::UnderWay, Press::Download}}),
    RoadName<LatePress>);

namespace
{

class TheFirstNameAfterATakeover : public ServerListRoads<Press>
{
};

} // namespace

// srv-two, known by its name and selected again: its lists are shown and the user presses while
// its first name hangs; another machine takes the address, and the name asked again answers as
// srv-c. The selection is of the record the user clicked, srv-two's: srv-c is another server at
// the address, nothing pressed goes there, the box says so, and srv-c's lists show only once the
// status line names it.
TEST_P(TheFirstNameAfterATakeover, IsAnotherServer)
{
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    VyxTest::TemporaryFolder folder;
    AnswerFolderDialogs([&] { return folder.Path(); });
    ASSERT_NO_FATAL_FAILURE(ConnectThenSelectOne(recordTwo, two));
    two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer(std::chrono::seconds(600)));
    ClickRow(recordTwo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Collections() == 2 && !ShownSources().empty(); }, 10000));
    PressRequest(workspace, GetParam().is);
    BecomeAnotherMachine(two, "srv-c");
    two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer());
    bool underTheFormerName = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            underTheFormerName = underTheFormerName ||
                                 (!InfoLabel().startsWith("Current server: srv-c") && Collections() == 1);
            return InfoLabel().startsWith("Current server: srv-c") && Collections() == 1;
        },
        15000))
        << InfoLabel().toStdString();
    EXPECT_FALSE(underTheFormerName) << "srv-c's collections before the status line named it";
    ExpectNothingSentToAnotherServerAtTwo(OperationOf(GetParam().is));
}

INSTANTIATE_TEST_SUITE_P(Roads, TheFirstNameAfterATakeover,
                         testing::Values(Road<Press>{"SaveAs", Press::SaveAs},
                                         Road<Press>{"Delete", Press::Delete}),
                         RoadName<Press>);

namespace
{

// srv-two's address is selected; another server, srv-c, answers there at some moment.
enum class NameShown
{
    // srv-c answered the first name, so the status line names srv-c; srv-two takes its address
    // back, and the user presses under "srv-c".
    AnotherNamedTheSelectionFirst,
    // srv-two, known by its name, is selected again: its lists show under its name while its
    // first name is slow; the user presses "Save as" on them, and that first name reaches srv-c,
    // which took the address.
    TheFirstNameReachesAnother,
    // ... and it reaches srv-c while the folder dialog of the press is open.
    NamedWhileTheFolderDialogIsOpen,
    // srv-c answers at the address from the start, its name a while late; the user presses on
    // what the pages show under the name the status line shows before it comes.
    AnotherAnswersItsNameLate,
    // srv-two's first name is lost; the user presses on what the pages show then, and srv-c,
    // which took the address, answers the name asked again.
    TheFirstNameLost
};

struct ShownPress
{
    NameShown road;
    Press press;
    // How late srv-c's name is, on the last road: within the time the lists of a server known by
    // its name wait for it (2.7 s), or beyond.
    int nameLateMs = 1800;
    // srv-two's address is listed by an entry of the settings, which shows its host.
    bool byItsAddress = false;
};

class APressIsForTheNameShown : public ServerListRoads<ShownPress>
{
};

} // namespace

// A press is for the server the status line named when the user made it, and goes only when a
// name asked after it answers with that name: any other is another server at the address,
// whatever the record announces, and the box says so. What the pages show under a name is that
// server's: srv-c's lists never show under srv-two's name, nor under a host or label shown in
// place of a name that has never answered, and srv-two's leave once "srv-c" shows.
TEST_P(APressIsForTheNameShown, AndGoesNowhereElse)
{
    const ShownPress c = GetParam().is;
    // A name is late after 2.7 s and ended after 5.4 s; no poll comes between the steps.
    const VyxTest::PollIntervals polling{3000, 60000};
    VyxTest::TemporaryFolder folder;
    AnswerFolderDialogs([&] { return folder.Path(); });
    const WebServiceInfoPtr record = c.byItsAddress ? ListTwoByItsAddress() : recordTwo;
    // What the status line shows of srv-two's address before srv-c is named there, and the name
    // the user presses under.
    const bool fresh = c.road == NameShown::AnotherAnswersItsNameLate || c.road == NameShown::TheFirstNameLost;
    const QString before = c.byItsAddress && fresh ? "127.0.0.1" : "srv-two";
    QString shown = before;
    const auto showsTwo = [&] { return InfoLabel().startsWith("Current server: " + before + " (" + Address(two)); };
    // srv-c's collection or sources under the name shown before; the line saying it waits for
    // the name.
    bool mixed = false;
    bool saidWaiting = false;
    const auto watch = [&]
    {
        const std::vector<std::string> sources = ShownSources();
        mixed = mixed || (showsTwo() && (Collections() == 1 || std::find(sources.begin(), sources.end(),
                                                                         "ostrelws_c") != sources.end()));
        saidWaiting = saidWaiting || (showsTwo() && InfoLabel().endsWith(": waiting for its name."));
    };
    QPushButton* deleteAll = ButtonOf(workspace->findChild<vyxmaintenance::ListLogWidget*>(), "Delete all");
    bool pressed = false;
    // Pressed as soon as the pages take it under the name shown before, where they do.
    const auto pressWhereShown = [&]
    {
        if (!pressed && showsTwo() && deleteAll->isEnabled())
        {
            pressed = true;
            PressRequest(workspace, c.press);
        }
    };
    if (c.road == NameShown::AnotherNamedTheSelectionFirst)
    {
        BecomeAnotherMachine(two, "srv-c");
        two.SetStatuses(
            std::vector<std::optional<ListedServer::Status>>{FinishedTask("poll-of-c", "ct_loggather")});
        ClickRow(record);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return InfoLabel().startsWith("Current server: srv-c") && !TaskRows("poll-of-c").empty(); },
            15000))
            << InfoLabel().toStdString();
        // Right after a task poll: its name check has answered, the next is an interval away.
        two.SetServiceInformation({"1.0", "srv-two", "3.0"});
        two.SetSources(std::vector<ListedServer::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 7200}});
        two.SetCollections({"a.zip", "b.zip"});
        shown = "srv-c";
        pressed = true;
        PressRequest(workspace, c.press);
    }
    else if (c.road == NameShown::TheFirstNameReachesAnother ||
             c.road == NameShown::NamedWhileTheFolderDialogIsOpen)
    {
        ASSERT_NO_FATAL_FAILURE(ConnectThenSelectOne(record, two));
        ListedServer::Reply late = NameEnvelope("srv-c");
        late.delay = std::chrono::milliseconds(4000);
        two.SetReply(Op::ServiceFetchInformation, late);
        ClickRow(record);
        // Shown under the name it answered with while its name is on its way.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Collections() == 2 && !ShownSources().empty(); }, 10000));
        ASSERT_TRUE(showsTwo()) << InfoLabel().toStdString();
        const auto takeOver = [this]
        {
            BecomeAnotherMachine(two, "srv-c");
            two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer());
        };
        if (c.road == NameShown::NamedWhileTheFolderDialogIsOpen)
        {
            // The dialog returns once the status line names srv-c.
            AnswerFolderDialogs(
                [&]
                {
                    EXPECT_TRUE(QTest::qWaitFor(
                        [&] { return InfoLabel().startsWith("Current server: srv-c"); }, 10000))
                        << InfoLabel().toStdString();
                    takeOver();
                    return folder.Path();
                });
        }
        pressed = true;
        PressRequest(workspace, c.press);
        if (c.road == NameShown::TheFirstNameReachesAnother)
        {
            takeOver();
        }
    }
    else if (c.road == NameShown::TheFirstNameLost)
    {
        two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Drop());
        ClickRow(record);
        // Its lists have come, and the doubt its lost name began has been taken.
        const auto handled = [&](const char* list)
        { return !log.Find(5, "Maintenance Client", std::string("Command: ") + list + " processed 2").empty(); };
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                return handled("ListLogCollections") && handled("ListAvailableLogs") &&
                       !log.Find(3, "Maintenance", "does not answer at").empty();
            },
            10000));
        watch();
        pressWhereShown();
        BecomeAnotherMachine(two, "srv-c");
        two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer());
    }
    else
    {
        BecomeAnotherMachine(two, "srv-c");
        two.SetReply(Op::ServiceFetchInformation,
                     ListedServer::Reply::Answer(std::chrono::milliseconds(c.nameLateMs)));
        ClickRow(record);
    }
    const bool named = c.road == NameShown::AnotherNamedTheSelectionFirst;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            watch();
            if (c.road == NameShown::AnotherAnswersItsNameLate)
            {
                pressWhereShown();
            }
            // srv-two, back at its address, is a new selection after "srv-c".
            return (!VyxTest::OpenBoxes("Connection Error").isEmpty() || !pressed) &&
                   (named || (!showsTwo() && Collections() > 0 && !ShownSources().empty()));
        },
        15000))
        << InfoLabel().toStdString();
    EXPECT_FALSE(mixed) << "srv-c's lists under " << before.toStdString();
    if (pressed && c.road == NameShown::NamedWhileTheFolderDialogIsOpen)
    {
        // srv-c answered where srv-two, known by its name, was asked: a new selection, made while
        // the dialog was open.
        const QList<VyxGui::Messagebox*> told = VyxTest::OpenBoxes("Connection Error");
        ASSERT_EQ(1, told.size());
        EXPECT_EQ("srv-two (" + Address(two) + ") is no longer the current server: nothing was started.",
                  told.first()->text());
    }
    else if (pressed)
    {
        ExpectNothingSentToAnotherServerAtTwo(OperationOf(c.press), shown);
    }
    EXPECT_EQ(0, CountListedRequests(two, OperationOf(c.press)));
    if (!named)
    {
        // srv-c's own lists, the sources included, under its name.
        EXPECT_TRUE(InfoLabel().startsWith("Current server: srv-c")) << InfoLabel().toStdString();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Collections() == 1 && ShownSources() == std::vector<std::string>{"ostrelws_c"}; },
            10000));
    }
    if (c.nameLateMs > 3000)
    {
        EXPECT_TRUE(saidWaiting) << "the status line never said the name is awaited";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, APressIsForTheNameShown,
    testing::Values(Road<ShownPress>{"AnotherNamedTheSelectionFirst",
                                     {NameShown::AnotherNamedTheSelectionFirst, Press::DeleteAll}},
                    Road<ShownPress>{"TheFirstNameReachesAnother",
                                     {NameShown::TheFirstNameReachesAnother, Press::SaveAs}},
                    Road<ShownPress>{"NamedWhileTheFolderDialogIsOpen",
                                     {NameShown::NamedWhileTheFolderDialogIsOpen, Press::SaveAs}},
                    Road<ShownPress>{"NamedWhileTheDownloadsFolderDialogIsOpen",
                                     {NameShown::NamedWhileTheFolderDialogIsOpen, Press::Download}},
                    Road<ShownPress>{"AnotherAnswersItsNameLate",
                                     {NameShown::AnotherAnswersItsNameLate, Press::DeleteAll}},
                    // A server that has never answered with its name shows nothing to press
                    // before it does, under its record's label or under its host.
                    Road<ShownPress>{"AnotherAnswersItsNameLater",
                                     {NameShown::AnotherAnswersItsNameLate, Press::DeleteAll, 4000}},
                    Road<ShownPress>{"AnotherAnswersAtAnAddressEntryLater",
                                     {NameShown::AnotherAnswersItsNameLate, Press::Delete, 4000, true}},
                    Road<ShownPress>{"AnAddressEntryTheFirstNameReachesAnother",
                                     {NameShown::TheFirstNameReachesAnother, Press::DeleteAll, 1800, true}},
                    Road<ShownPress>{"AnAddressEntrysFirstNameLost",
                                     {NameShown::TheFirstNameLost, Press::Delete, 1800, true}}),
    RoadName<ShownPress>);

namespace
{

// srv-two's own press, made under the name the status line shows, while its name is slow.
enum class SameServer
{
    // Listed by an entry of the settings, known by its name, selected again.
    AnAddressEntrySelectedAgain,
    // ... and the folder dialog of the press is open while its name comes.
    AnAddressEntryWhileTheFolderDialogIsOpen,
    // Its record labels it "srv-old"; known by its name, selected again. The user unticks a
    // source before the name comes.
    ALabelSelectedAgain,
    // ... selected the first time: nothing shows before its name.
    ALabelSelectedFirst,
    // Its own record renames it "srv-b" while the press waits for its name.
    RenamedByItsRecordWhileThePressWaits,
    // ... while the folder dialog of the press is open.
    RenamedWhileTheFolderDialogIsOpen
};

struct SameServerPress
{
    SameServer road;
    Press press;
};

class TheSameServersPress : public ServerListRoads<SameServerPress>
{
};

} // namespace

// A name the program shows in place of the server's own (its host, its record's label) is no name
// the server can contradict: a server that answered with its name before is shown by that name
// from its selection on, and a rename its own record announces is the same server. So srv-two's
// press goes to srv-two, whatever road its name takes, no box opens, and lists asked again keep
// the user's choices.
TEST_P(TheSameServersPress, Goes)
{
    const SameServerPress c = GetParam().is;
    // The lists of a server known by its name show after 2.7 s, its name comes after 3.6 s.
    const VyxTest::PollIntervals polling{3000, 60000};
    const std::chrono::milliseconds slow(3600);
    VyxTest::TemporaryFolder folder;
    AnswerFolderDialogs([&] { return folder.Path(); });
    two.SetSources(std::vector<ListedServer::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 7200},
                                                     {"dornikagentlogs", "2024-05-06T08:00:00Z", 7200}});
    const bool labelled = c.road == SameServer::ALabelSelectedAgain || c.road == SameServer::ALabelSelectedFirst;
    WebServiceInfoPtr record = recordTwo;
    if (labelled)
    {
        record = ListedRecord("urn:uuid:two", "srv-old", two.Url());
        model->Changed(recordTwo, record);
    }
    else if (c.road == SameServer::AnAddressEntrySelectedAgain ||
             c.road == SameServer::AnAddressEntryWhileTheFolderDialogIsOpen)
    {
        record = ListTwoByItsAddress();
    }
    const QString named = "Current server: srv-two (" + Address(two) + ")";
    // The name the status line shows from the selection on, and under which the lists show.
    bool otherwise = false;
    const auto watch = [&]
    {
        otherwise = otherwise || (Collections() > 0 && !InfoLabel().startsWith(named) &&
                                  !InfoLabel().startsWith("Current server: srv-b"));
    };
    std::string untickedType;
    // Every name answered is logged as taken.
    std::size_t namesBefore = 0;
    if (c.road == SameServer::RenamedByItsRecordWhileThePressWaits ||
        c.road == SameServer::RenamedWhileTheFolderDialogIsOpen)
    {
        ASSERT_NO_FATAL_FAILURE(PressAndConnect(record, two));
        const auto rename = [&]
        {
            two.SetServiceInformation({"1.0", "srv-b", "3.0"});
            model->Changed(record, ListedRecord("urn:uuid:two", "srv-b", two.Url()));
        };
        if (c.road == SameServer::RenamedWhileTheFolderDialogIsOpen)
        {
            AnswerFolderDialogs(
                [&]
                {
                    rename();
                    EXPECT_TRUE(QTest::qWaitFor(
                        [&] { return InfoLabel().startsWith("Current server: srv-b (" + Address(two)); }, 10000))
                        << InfoLabel().toStdString();
                    return folder.Path();
                });
            PressRequest(workspace, c.press);
        }
        else
        {
            two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer(slow));
            PressRequest(workspace, c.press);
            rename();
        }
    }
    else
    {
        if (c.road != SameServer::ALabelSelectedFirst)
        {
            ASSERT_NO_FATAL_FAILURE(ConnectThenSelectOne(record, two));
        }
        two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer(slow));
        if (c.road == SameServer::AnAddressEntryWhileTheFolderDialogIsOpen)
        {
            // The dialog returns once the name has come.
            AnswerFolderDialogs(
                [&]
                {
                    EXPECT_TRUE(QTest::qWaitFor([&] { return InformationTaken(log) > namesBefore; }, 10000));
                    return folder.Path();
                });
        }
        namesBefore = InformationTaken(log);
        ClickRow(record);
        // Pressed as soon as the pages take it.
        QPushButton* deleteAll =
            ButtonOf(workspace->findChild<vyxmaintenance::ListLogWidget*>(), "Delete all");
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                watch();
                return deleteAll->isEnabled() && ShownSources().size() == 2;
            },
            10000));
        if (c.road == SameServer::ALabelSelectedAgain)
        {
            ASSERT_NO_FATAL_FAILURE(ChooseTheSecondSourceAndNarrowTheSpan(untickedType));
        }
        PressRequest(workspace, c.press);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            watch();
            return CountListedRequests(two, OperationOf(c.press)) > 0 ||
                   !VyxTest::OpenBoxes("Connection Error").isEmpty();
        },
        15000))
        << InfoLabel().toStdString();
    EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty())
        << VyxTest::OpenBoxes("Connection Error").first()->text().toStdString();
    EXPECT_EQ(1, CountListedRequests(two, OperationOf(c.press)));
    EXPECT_FALSE(otherwise) << "lists shown under another name than the server's own";
    if (!untickedType.empty())
    {
        // Its name came after the user's choices: the lists stayed, and so did the choices.
        ASSERT_TRUE(QTest::qWaitFor([&] { return InformationTaken(log) > namesBefore; }, 10000));
        const vyxmaintenance::LogEntryList chosen =
            workspace->findChild<vyxmaintenance::CreateLogWidget*>()->GetLogSources();
        ASSERT_EQ(1, chosen.size());
        EXPECT_NE(untickedType, chosen.at(0).GetLogType());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, TheSameServersPress,
    testing::Values(
        Road<SameServerPress>{"AnAddressEntrySelectedAgain", {SameServer::AnAddressEntrySelectedAgain, Press::DeleteAll}},
        Road<SameServerPress>{"AnAddressEntryWhileTheFolderDialogIsOpen",
                              {SameServer::AnAddressEntryWhileTheFolderDialogIsOpen, Press::SaveAs}},
        Road<SameServerPress>{"ALabelSelectedAgain", {SameServer::ALabelSelectedAgain, Press::SaveAs}},
        Road<SameServerPress>{"ALabelSelectedFirst", {SameServer::ALabelSelectedFirst, Press::Delete}},
        Road<SameServerPress>{"RenamedByItsRecordWhileThePressWaits",
                              {SameServer::RenamedByItsRecordWhileThePressWaits, Press::DeleteAll}},
        Road<SameServerPress>{"RenamedWhileTheFolderDialogIsOpen",
                              {SameServer::RenamedWhileTheFolderDialogIsOpen, Press::Download}}),
    RoadName<SameServerPress>);

// A press decided at the link's pace says nothing of a wait. One that waits for the server's name
// longer says so on the status line until it is decided; one whose name does not come within the
// call's time-out is refused as such.
TEST_F(ServerListAndWorkspace, APressThatWaitsForTheNameSaysSo)
{
    const VyxTest::PollIntervals polling{3000, 60000};
    const VyxTest::ReceiveTimeout bound{2};
    PressAndConnect(recordTwo, two);
    const QString named = "Current server: srv-two (" + Address(two) + ")";
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel() == named; }, 10000)) << InfoLabel().toStdString();
    PressDeleteAll();
    EXPECT_EQ(named, InfoLabel()) << "a press that has not waited yet said it waits";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return CountListedRequests(two, Op::LogDeleteAllCollections) == 1; }, 10000));
    two.SetCollections({"a.zip", "b.zip"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Collections() == 2 && InfoLabel() == named; }, 10000))
        << InfoLabel().toStdString();

    two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer(std::chrono::seconds(600)));
    PressDeleteAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return InfoLabel() == named + ": a request waits for its name."; }, 10000))
        << InfoLabel().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !VyxTest::OpenBoxes("Connection Error").isEmpty(); }, 10000));
    EXPECT_EQ("srv-two did not answer with its name in time at " + Address(two) + ": nothing was started.",
              VyxTest::OpenBoxes("Connection Error").first()->text());
    EXPECT_FALSE(InfoLabel().endsWith("a request waits for its name.")) << InfoLabel().toStdString();
    EXPECT_EQ(1, CountListedRequests(two, Op::LogDeleteAllCollections));
}

namespace
{

struct Pace
{
    // Every answer late by a span drawn from these, or, with nameOnly, only every name this late.
    int fromMs;
    int toMs;
    bool nameOnly;
    // The poll interval: a name is late for the link only once it takes twice the slowest of the
    // last calls, which a busy machine adds its delays to.
    int pollMs;
};

class ASlowServer : public ServerListRoads<Pace>
{
};

} // namespace

// srv-two answers everything up to 1.6 poll intervals late, or its name alone about an interval
// late. A server that answers, however slowly, is waited for: never greyed, never
// refused, every "Delete all" goes, the status line does not flicker between its name and
// "waiting for its name.", and no more than one name query is under way at a time.
TEST_P(ASlowServer, IsWaitedForNotRefused)
{
    const Pace pace = GetParam().is;
    const VyxTest::PollIntervals polling{pace.pollMs, 60000};
    PressAndConnect(recordTwo, two);
    two.ClearRequests();
    if (pace.nameOnly)
    {
        two.SetReply(Op::ServiceFetchInformation,
                     ListedServer::Reply::Answer(std::chrono::milliseconds(pace.fromMs)));
    }
    else
    {
        two.SetRandomDelays(std::chrono::milliseconds(pace.fromMs), std::chrono::milliseconds(pace.toMs),
                            119);
    }
    const QString named = "Current server: srv-two (" + Address(two) + ")";
    QString otherwise;
    int waits = 0;
    bool waiting = false;
    const auto watch = [&]
    {
        const QString line = InfoLabel();
        // A press says that it waits for the server's name until it goes.
        const bool plain = line == named || line == named + ": a request waits for its name.";
        if (!plain && line != named + ": waiting for its name." && otherwise.isEmpty())
        {
            otherwise = line;
        }
        waits += !waiting && !plain;
        waiting = !plain;
        if (!workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled() && otherwise.isEmpty())
        {
            otherwise = "greyed: " + line;
        }
    };
    const int presses = 4;
    for (int press = 1; press <= presses; ++press)
    {
        two.SetCollections({"a.zip", "b.zip"});
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                watch();
                return Collections() == 2;
            },
            30 * pace.pollMs))
            << press;
        PressDeleteAll();
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                watch();
                // Carried out: the server's answer comes late.
                return (CountListedRequests(two, Op::LogDeleteAllCollections) == press &&
                        two.Collections().empty()) ||
                       !VyxTest::OpenBoxes("Connection Error").isEmpty();
            },
            40 * pace.pollMs))
            << press;
    }
    // Ten task polls more, watched.
    const int polls = CountListedRequests(two, Op::LogStatus);
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            watch();
            return CountListedRequests(two, Op::LogStatus) >= polls + 10;
        },
        60 * pace.pollMs));
    EXPECT_TRUE(otherwise.isEmpty()) << otherwise.toStdString();
    EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty());
    EXPECT_EQ(presses, CountListedRequests(two, Op::LogDeleteAllCollections));
    EXPECT_LE(waits, 1) << "the status line flickered";
    EXPECT_EQ(1, two.MostUnderWay(Op::ServiceFetchInformation));
    two.SetRandomDelays(std::chrono::milliseconds(0), std::chrono::milliseconds(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, ASlowServer,
                         // 2 to 8 s at the program's 5 s, or its name 5.25 s late.
                         testing::Values(Road<Pace>{"EveryAnswer", {200, 800, false, 500}},
                                         Road<Pace>{"ItsNameAboutAnInterval", {1050, 0, true, 1000}}),
                         RoadName<Pace>);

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
    EXPECT_EQ(QString::fromStdString(two.Url()), SelectedUrl());
}

INSTANTIATE_TEST_SUITE_P(Roads, AfterAnOutage,
                         testing::Values(Road<bool>{"NameRefused", false}, Road<bool>{"NameHangs", true}),
                         RoadName<bool>);

// srv-two dies as another record appears at its address: nothing answers who is there. Its
// sources, asked at their poll interval, go unanswered too, and it is let go as any silent server
// is.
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

namespace
{

// Refused, once the lists asked with it have come, before they are shown without a name.
ListedServer::Reply RefusedAfter(std::chrono::milliseconds delay)
{
    ListedServer::Reply refused = ListedServer::Reply::Fault(ListedServer::Reply::Kind::ReceiverFault, "starting");
    refused.delay = delay;
    return refused;
}

struct FirstReply
{
    ListedServer::Reply reply;
    // srv-two answered with its name when it was selected before.
    bool selectedAgain = false;
};

class FirstName : public ServerListRoads<FirstReply>
{
};

} // namespace

// The first name srv-two is asked after its selection gets no answer: lost, refused, cut off, or
// hanging past a poll interval. It is asked again as in a doubt, and its answer starts the polls:
// the task page and the collections follow the server, and the sources listed with the selection
// show without waiting for their next poll a minute later: those held for the first name, or
// asked again once the server named itself.
TEST_P(FirstName, WithoutAnswerIsAskedAgainAndItsAnswerStartsThePolls)
{
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    if (GetParam().is.selectedAgain)
    {
        ASSERT_NO_FATAL_FAILURE(ConnectThenSelectOne(recordTwo, two));
    }
    two.SetReply(Op::ServiceFetchInformation, GetParam().is.reply);
    two.SetStatuses(
        std::vector<std::optional<ListedServer::Status>>{FinishedTask("first-poll", "ct_loggather")});
    const int asked = CountListedRequests(two, Op::ServiceFetchInformation);
    ClickRow(recordTwo);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return CountListedRequests(two, Op::ServiceFetchInformation) > asked; }, 10000));
    two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer());
    two.SetCollections({"a.zip", "b.zip", "d.zip"});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !TaskRows("first-poll").empty() && Collections() == 3 && !ShownSources().empty(); }, 15000))
        << InfoLabel().toStdString();
    EXPECT_EQ("Current server: srv-two (" + Address(two) + ")", InfoLabel());
    EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, FirstName,
    testing::Values(
        Road<FirstReply>{"Lost", {ListedServer::Reply::Drop()}},
        Road<FirstReply>{"Refused", {ListedServer::Reply::Fault(ListedServer::Reply::Kind::ReceiverFault, "starting")}},
        Road<FirstReply>{"Cut", {ListedServer::Reply::CutShort(8)}},
        Road<FirstReply>{"Hangs", {ListedServer::Reply::Answer(std::chrono::seconds(600))}},
        Road<FirstReply>{"RefusedAfterItsListsWhenSelectedAgain", {RefusedAfter(std::chrono::milliseconds(300)), true}}),
    RoadName<FirstReply>);

// A server that accepts every connection and never answers: the status line says it does not
// answer once its first name and the retry have been ended at their bounds, and it is let go
// with the connection error once its log sources time out, as any server that cannot list them.
TEST_F(ServerListAndWorkspace, AServerThatNeverAnswersIsToldSoAndLetGo)
{
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    const VyxTest::ReceiveTimeout bound{8};
    HangEveryAnswer(two);
    ClickRow(recordTwo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().endsWith(" does not answer."); }, 10000))
        << InfoLabel().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return !VyxTest::OpenBoxes("Connection Error").isEmpty(); }, 15000));
    EXPECT_TRUE(
        VyxTest::OpenBoxes("Connection Error").first()->text().startsWith("Could not request log list"));
    ExpectNothingSelected("let go");
}

// srv-two's name hangs from now on, while it answers everything else. The status line says its
// name is awaited, the task page goes on showing what the server reports long before the name's
// call would time out, and "Delete all", pressed meanwhile, is refused in time, as the status
// line then says.
TEST_F(ServerListAndWorkspace, AHangingNameHoldsUpNeitherThePageNorARequest)
{
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    PressAndConnect(recordTwo, two);
    two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer(std::chrono::seconds(600)));
    const QString named = "Current server: srv-two (" + Address(two) + ")";
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel() == named + ": waiting for its name."; }, 10000))
        << InfoLabel().toStdString();
    PressDeleteAll();
    two.SetStatuses(
        std::vector<std::optional<ListedServer::Status>>{FinishedTask("after-the-hang", "ct_loggather")});
    // The link's own line stays over the press's.
    bool pressLine = false;
    const auto watch = [&] { pressLine = pressLine || InfoLabel().endsWith("a request waits for its name."); };
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            watch();
            return !TaskRows("after-the-hang").empty();
        },
        10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            watch();
            return !VyxTest::OpenBoxes("Connection Error").isEmpty();
        },
        10000));
    EXPECT_FALSE(pressLine) << "the press's line in place of what the link says";
    EXPECT_EQ("The name of srv-two could not be read at " + Address(two) + ": nothing was started.",
              VyxTest::OpenBoxes("Connection Error").first()->text());
    EXPECT_TRUE(QTest::qWaitFor([&] { return InfoLabel() == named + ": its name could not be read."; }, 1000))
        << InfoLabel().toStdString();
    EXPECT_EQ(0, CountListedRequests(two, Op::LogDeleteAllCollections));
}

namespace
{

enum class Leaves
{
    ItsRow,       // its record leaves the list while the request waits in a doubt
    AsItIsDropped // selected again, it cannot list its sources while the request waits for its name
};

class HeldWhenTheServerLeaves : public ServerListRoads<Leaves>
{
};

} // namespace

// "Delete all" waits for srv-two's name when srv-two leaves: the user is told that it was not
// sent, also beside the box that tells why the server was let go.
TEST_P(HeldWhenTheServerLeaves, ARequestIsTold)
{
    const VyxTest::PollIntervals polling{3000, 600000};
    if (GetParam().is == Leaves::ItsRow)
    {
        PressAndConnect(recordTwo, two);
        two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer(std::chrono::seconds(4)));
        two.SetReply(Op::LogStatus, ListedServer::Reply::Drop());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log.Find(3, "Maintenance", "does not answer at").empty(); },
                                    15000));
        two.SetReply(Op::LogStatus, ListedServer::Reply::Answer());
        PressDeleteAll();
        model->Remove(recordTwo);
    }
    else
    {
        // Known by its name and selected again: its collections come at once and show once they
        // have waited for its first name just short of a poll interval, its sources are refused
        // after a while, its name later.
        ASSERT_NO_FATAL_FAILURE(ConnectThenSelectOne(recordTwo, two));
        two.SetReply(Op::ServiceFetchInformation, ListedServer::Reply::Answer(std::chrono::seconds(6)));
        ListedServer::Reply refused =
            ListedServer::Reply::Fault(ListedServer::Reply::Kind::ReceiverFault, "down");
        refused.delay = std::chrono::milliseconds(4000);
        two.SetReply(Op::LogList, refused);
        ClickRow(recordTwo);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Collections() == 2; }, 10000));
        PressDeleteAll();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return SelectedUrl().isEmpty(); }, 10000));
    ExpectNothingSelected("after it left");
    QStringList told;
    for (const VyxGui::Messagebox* box : VyxTest::OpenBoxes("Connection Error"))
    {
        told << box->text();
    }
    EXPECT_TRUE(
        told.contains("srv-two (" + Address(two) + ") is no longer the current server: nothing was started."))
        << told.join(" | ").toStdString();
    ASSERT_TRUE(two.WaitUntilQuiet(std::chrono::seconds(20)));
    EXPECT_EQ(0, CountListedRequests(two, Op::LogDeleteAllCollections));
}

INSTANTIATE_TEST_SUITE_P(Roads, HeldWhenTheServerLeaves,
                         testing::Values(Road<Leaves>{"ItsRow", Leaves::ItsRow},
                                         Road<Leaves>{"AsItIsDropped", Leaves::AsItIsDropped}),
                         RoadName<Leaves>);

namespace
{

struct DeletionFailure
{
    Press press;
    ListedServer::Reply reply;
    // The user selects srv-one while the deletion runs.
    bool movesOn;
    // The box's first line.
    const char* told;
};

class FailedDeletion : public ServerListRoads<DeletionFailure>
{
};

} // namespace

// A deletion that fails, refused by the server or cut off as it dies, is told in the box of
// failures, whichever server is shown when it ends.
TEST_P(FailedDeletion, IsToldInTheBoxOfFailures)
{
    const DeletionFailure c = GetParam().is;
    const VyxTest::PollIntervals polling{kPollMs, 60000};
    PressAndConnect(recordTwo, two);
    two.SetReply(OperationOf(c.press), c.reply);
    PressRequest(workspace, c.press);
    ASSERT_TRUE(QTest::qWaitFor([&] { return CountListedRequests(two, OperationOf(c.press)) == 1; }, 10000));
    if (c.movesOn)
    {
        PressAndConnect(recordOne, one);
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return !VyxTest::OpenBoxes("Transfer Failed").isEmpty(); }, 10000));
    const QString text = VyxTest::OpenBoxes("Transfer Failed").first()->text();
    EXPECT_TRUE(text.startsWith(QString(c.told).arg(Address(two)))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, FailedDeletion,
    testing::Values(
        Road<DeletionFailure>{"DeleteRefused",
                              {Press::Delete,
                               ListedServer::Reply::Fault(ListedServer::Reply::Kind::SenderFault, "in use"),
                               false,
                               "The log package a.zip could not be deleted from srv-two (%1):\n"
                               "The server reported a fault: in use."}},
        Road<DeletionFailure>{"DeleteAllCutOff",
                              {Press::DeleteAll, ListedServer::Reply::Drop(), false,
                               "The log packages of srv-two (%1) could not be deleted:\n"
                               "The server closed the connection before its answer was complete."}},
        Road<DeletionFailure>{"EndsAtAnotherServer",
                              {Press::DeleteAll,
                               []
                               {
                                   ListedServer::Reply late = ListedServer::Reply::Fault(
                                       ListedServer::Reply::Kind::ReceiverFault, "busy");
                                   late.delay = std::chrono::milliseconds(2000);
                                   return late;
                               }(),
                               true,
                               "The log packages of srv-two (%1) could not be deleted:\n"
                               "The server reported a fault: busy."}}),
    RoadName<DeletionFailure>);
