// A discovery listener that cannot start, inside the private network namespace.
#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "vyxconfig/libvyxconfig/ConfigPath.h"
#include "vyxconfig/libvyxconfig/wsdd/ConfigHandlerWsddConfig.h"
#include "vyxconfig/libvyxconfig/wsdd/ConfigWsddClient.h"
#include "vyxwsdd/libclientview/tests/ListTestSupport.h"
#include "vyxwsdd/vyxwsdd/tests/HeldPort.h"

using VyxConfig::ConfigPath;

TEST(ServerListOnTheWire, ListenerErrorIsShownDisablesThePanelAndIsLogged)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
    VyxTest::ScopedDataHome dataHome;
    VyxTest::LogCapture log;
    // Muted in the settings, so that refreshing leaves the failed listener as it is.
    auto settings = std::make_shared<VyxConfig::ConfigWsddClient>("MaintenanceClient");
    settings->AddMutedLocalIpEntry(
        std::make_shared<VyxConfig::ConfigWsddClientEntry>("127.0.0.1:0", "MACHINE", QString()));
    VyxConfig::ConfigHandlerWsddConfig(
        ConfigPath::GetPath(ConfigPath::WsddClientConf, ConfigPath::ProductBase), 1.0,
        ConfigPath::ProductBase)
        .SetConfig(settings);

    VyxTest::HeldPort held;
    VyxViewTest::ProgramRepository discovery(std::make_unique<VyxWsdd::WSDDClient>(
        std::vector<VyxWsdd::WSDDClient::ClientThreadParameter>{{"127.0.0.1", held.Port(), 3702}}));
    discovery.Client().Start();
    ASSERT_FALSE(discovery.Client().WaitForThreadRunning(2000));
    const QString error = QString::fromStdString(discovery.Client().GetErrorString());
    ASSERT_FALSE(error.isEmpty());

    VyxViewTest::ServerListPanel list(discovery.Client().GetThreadListenIps());
    const QLabel* label = list.panel.findChild<QLabel*>("LabelMessage");
    EXPECT_EQ(label->text(), error);
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(list.panel.isEnabled());
    const std::vector<VyxTest::LogRecord> records = log.Find(1, "WSDD ConnectionWidget", "");
    ASSERT_EQ(records.size(), 1u) << log.Dump();
    EXPECT_EQ(records.at(0).message, ("Error in WSDD Backend '" + error + "'.").toStdString());
}
