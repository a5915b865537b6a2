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
protected:
    // A machine at an address of its own, with its own sources, collections and no tasks.
    static void BecomeAnotherMachine(ListedServer& server, const std::string& name)
    {
        server.SetServiceInformation({"1.0", name, "5.0"});
        server.SetSources(std::vector<ListedServer::Source>{{"ostrelws_c", "2024-06-01T00:00:00Z", 600}});
        server.SetCollections({"c.zip"});
        server.SetStatuses(std::vector<std::optional<ListedServer::Status>>{});
    }

    // srv-c's record names the address of the selected srv-two: the server there is asked who it
    // is, and holds its answer `hold`.
    void AnnounceAnotherRecordAtTwo(std::chrono::milliseconds hold)
    {
        two.SetReply(ListedServer::Operation::ServiceFetchInformation, ListedServer::Reply::Answer(hold));
        const int asked = CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation);
        model->AddSorted(ListedRecord("urn:uuid:c", "srv-c", two.Url()));
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            { return CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation) > asked; },
            10000))
            << "the server at the address was not asked who it is";
    }

    void ClickRow(const WebServiceInfoPtr& record)
    {
        const int row = RowOf(record);
        ASSERT_GE(row, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
    }

    static QString Address(const ListedServer& server) { return QString::fromStdString(server.Url()).mid(7); }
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
    VyxTest::TemporaryFolder folder;
    const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
        [&](QWidget*, const QString&, const QString&)
        { return QString::fromStdString(folder.Path() + "/missing"); });
    PressAndConnect(recordTwo, two);
    const std::string failed = FailedDownloadOfTwo();
    ASSERT_FALSE(failed.empty());
    vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);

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
    ASSERT_TRUE(back.Start());
    back.SetServiceInformation({"1.0", "srv-two", "3.0"});
    back.SetSources(std::vector<ListedServer::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 7200}});
    back.SetCollections({"a.zip", "b.zip"});
    const WebServiceInfoPtr returned = ListedRecord("urn:uuid:two", "srv-two", back.Url());
    model->AddSorted(returned);
    PressAndConnect(returned, back);
    ASSERT_EQ(1u, TaskRows(failed).size());
    EXPECT_EQ("Failed", TaskRows(failed)[0][1]);
}
