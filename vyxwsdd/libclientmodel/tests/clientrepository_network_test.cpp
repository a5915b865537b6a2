/*
 * Runs a client against a test peer and checks which probes one refresh sends, and in what order.
 * The repository is registered before the client starts, and the refresh waits until the client's
 * thread runs. At the end, the static instance pointer must be null once the test's reference and
 * the client are gone.
 */
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "vyxwsdd/libclientmodel/ClientWebServiceRepository.h"
#include "vyxwsdd/testpeer/WsddTestPeer.h"
#include "vyxwsdd/vyxwsdd/WSDDClient.h"

using namespace std::chrono_literals;

TEST(ClientWebServiceRepositoryOnTheWire, ProbesTheEightNamesInOrder)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
    VyxTest::WsddTestPeer peer;
    // Listens before the refresh, since multicast sent earlier would be lost.
    peer.ListenToGroup();

    auto client = std::make_unique<VyxWsdd::WSDDClient>("127.0.0.1", 0, 3702);
    boost::shared_ptr<VyxWsdd::ClientWebServiceRepository> repository(
        new VyxWsdd::ClientWebServiceRepository(client.get()));
    ASSERT_TRUE(client->AddObserver(repository));
    ASSERT_TRUE(client->Start());
    // Bounds of waits for what must come: only a hang reaches them, however loaded the machine.
    ASSERT_TRUE(client->WaitForThreadRunning(30000)) << client->GetErrorString();

    repository->RefreshServices();
    std::vector<std::string> probed;
    while (probed.size() < 8)
    {
        const std::optional<VyxTest::WsddMessage> probe = peer.ReceiveFromGroup(30s, "Probe");
        if (!probe)
        {
            // Leaves the comparison below to show which names did arrive.
            break;
        }
        // A probe without types keeps its place in the list.
        probed.push_back(probe->types.value_or("<none>"));
    }
    EXPECT_EQ(std::vector<std::string>({"service_name__MOS", "service_name__DORNIK",
                                        "service_name__MAINTENANCE", "service_name__FIMS_capture",
                                        "service_name__FIMS_transfer", "service_name__FIMS_transform",
                                        "service_name__MORVANTO", "service_name__OSTREL"}),
              probed);

    // the listeners hold the repository; it goes with the client
    const VyxWsdd::ClientWebServiceRepository* instance = repository.get();
    // Only the address is compared; the plain pointer holds no reference.
    EXPECT_EQ(instance, VyxWsdd::ClientWebServiceRepository::mpInstance);
    repository.reset();
    client.reset();
    EXPECT_EQ(nullptr, VyxWsdd::ClientWebServiceRepository::mpInstance);
}
