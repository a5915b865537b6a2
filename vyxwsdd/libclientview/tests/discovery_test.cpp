// The server list on the wire, inside the private network namespace: a raw-UDP peer on
// loopback plays the servers.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "vyxwsdd/libclientview/tests/ListTestSupport.h"
#include "vyxwsdd/testpeer/WsddTestPeer.h"

using VyxTest::WsddService;
using VyxWsdd::WebServiceInfoPtr;

TEST(ServerListOnTheWire, AnnouncedMaintenanceServerIsOneRowUntilItsBye)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
    VyxTest::ScopedDataHome dataHome;
    VyxViewTest::ProgramRepository discovery(std::make_unique<VyxWsdd::WSDDClient>("127.0.0.1", 0, 3702));
    ASSERT_TRUE(discovery.Client().Start());
    // Bounds of waits for what must come: only a hang reaches them, however loaded the machine.
    ASSERT_TRUE(discovery.Client().WaitForThreadRunning(30000)) << discovery.Client().GetErrorString();
    VyxTest::WsddTestPeer peer;
    VyxViewTest::ServerListPanel list(discovery.Client().GetThreadListenIps());
    QSignalSpy selections(&list.panel, &VyxWsdd::WsddConnectionWidget::SignalSelectionChanged);

    const WsddService maintenance{"urn:uuid:6a0e3c1e-2f1b-4a0c-9a3e-0c1d2e3f4a5b",
                                  std::string("service_name__MAINTENANCE description_name__Server"),
                                  {},
                                  {},
                                  std::string("http://127.0.0.1:8011"),
                                  1u};
    const WsddService dornik{"urn:uuid:7b1f4d2f-3a2c-4b1d-8b4f-1d2e3f4a5b6c",
                             std::string("service_name__DORNIK"),
                             {},
                             {},
                             std::string("http://127.0.0.1:8012"),
                             1u};
    ASSERT_TRUE(peer.SendToGroup(VyxTest::HelloEnvelope(maintenance)));
    ASSERT_TRUE(peer.SendToGroup(VyxTest::HelloEnvelope(dornik)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.model->rowCount() == 2; }, 30000)) << list.model->rowCount();
    // the other kind is listed by the model but not shown
    EXPECT_EQ(list.Shown(), QStringList{"http://127.0.0.1:8011"});

    list.Click(0);
    ASSERT_EQ(selections.count(), 1);
    const QList<WebServiceInfoPtr> selected = qvariant_cast<QList<WebServiceInfoPtr>>(selections.at(0).at(0));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0)->GetEndpoint(), maintenance.endpointAddress);
    EXPECT_EQ(selected.at(0)->GetDisplayName(), "Server");

    ASSERT_TRUE(peer.SendToGroup(VyxTest::ByeEnvelope(maintenance)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Shown().isEmpty(); }, 30000));
    EXPECT_EQ(list.model->rowCount(), 1);
    // the selected server left: the list reports that nothing is selected
    ASSERT_EQ(selections.count(), 2);
    EXPECT_TRUE(qvariant_cast<QList<WebServiceInfoPtr>>(selections.at(1).at(0)).isEmpty());
    EXPECT_FALSE(list.view->selectionModel()->hasSelection());
}
