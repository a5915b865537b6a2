// A discovery listener that cannot start, inside the private network namespace, in several languages.
#include <cerrno>
#include <optional>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "testsupport/SystemLanguage.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/Unavailable.h"
#include "vyxconfig/libvyxconfig/ConfigPath.h"
#include "vyxconfig/libvyxconfig/wsdd/ConfigHandlerWsddConfig.h"
#include "vyxconfig/libvyxconfig/wsdd/ConfigWsddClient.h"
#include "vyxwsdd/libclientview/tests/ListTestSupport.h"
#include "vyxwsdd/vyxwsdd/tests/HeldPort.h"
#include "zanderlin/source/LocaleText.h"

using VyxConfig::ConfigPath;

// The system's message for the port in use, in the language of the case: French, Turkish and
// Japanese ones hold letters beyond ASCII, which reach the panel and the log as they read. The
// server list's controller is made once per process: one case per run (CMakeLists.txt).
class ServerListOnTheWire : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ServerListOnTheWire, ListenerErrorIsShownDisablesThePanelAndIsLogged)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
    std::optional<VyxTest::ScopedSystemLanguage> language;
    if (*GetParam() != '\0')
    {
        language.emplace(GetParam());
        if (!language->Translated(&why))
        {
            VYX_SKIP_UNAVAILABLE(why);
        }
    }
    const QString systemMessage = QString::fromStdString(zanderlin::LocaleText::ErrorMessage(EADDRINUSE));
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
    ASSERT_TRUE(error.contains(systemMessage)) << error.toStdString();

    VyxViewTest::ServerListPanel list(discovery.Client().GetThreadListenIps());
    const QLabel* label = list.panel.findChild<QLabel*>("LabelMessage");
    EXPECT_EQ(label->text(), error);
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(list.panel.isEnabled());
    const std::vector<VyxTest::LogRecord> records = log.Find(1, "WSDD ConnectionWidget", "");
    ASSERT_EQ(records.size(), 1u) << log.Dump();
    EXPECT_EQ(records.at(0).message, ("Error in WSDD Backend '" + error + "'.").toStdString());
}

INSTANTIATE_TEST_SUITE_P(Languages, ServerListOnTheWire, ::testing::Values("", "fr", "tr", "ja"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return *info.param == '\0' ? std::string("AsTheProcessRuns")
                                                        : std::string(info.param);
                         });
