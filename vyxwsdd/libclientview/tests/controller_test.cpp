// The controller between the program's repository and the list model, on a discovery client
// without listeners: nothing is sent.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "vyxconfig/libvyxconfig/ConfigPath.h"
#include "vyxconfig/libvyxconfig/wsdd/ConfigHandlerWsddConfig.h"
#include "vyxconfig/libvyxconfig/wsdd/ConfigWsddClient.h"
#include "vyxwsdd/libclientmodel/tests/ModelTestSupport.h"
#include "vyxwsdd/libclientview/tests/ListTestSupport.h"

using ModelTest::Service;
using VyxConfig::ConfigPath;
using VyxConfig::ConfigWsddClient;
using VyxConfig::ConfigWsddClientEntry;
using VyxWsdd::ConnectionController;
using VyxWsdd::ConnectionModel;

namespace
{

std::unique_ptr<VyxWsdd::WSDDClient> ClientWithoutListeners()
{
    return std::make_unique<VyxWsdd::WSDDClient>(std::vector<VyxWsdd::WSDDClient::ClientThreadParameter>());
}

// Writes settings with one static machine (none for an empty address) under the settings name.
void SaveStaticMachine(const QString& configName, const QString& ip)
{
    // Settings are stored per name in one file, so saving a second name keeps the first, and
    // saving a name again replaces its entry. An empty address therefore clears the static list of
    // that name.
    auto settings = std::make_shared<ConfigWsddClient>(configName);
    if (!ip.isEmpty())
    {
        settings->AddStaticEntry(std::make_shared<ConfigWsddClientEntry>(ip, -1, "MACHINE", QString()));
    }
    VyxConfig::ConfigHandlerWsddConfig(
        ConfigPath::GetPath(ConfigPath::WsddClientConf, ConfigPath::ProductBase), 1.0,
        ConfigPath::ProductBase)
        .SetConfig(settings);
}

// The member order matters: the data home exists before the controller and outlives it, and the
// recorder is attached to a model that must already be there. Each test gets a controller of its
// own instead of the shared instance, so no connection or row carries over.
class Controller : public ::testing::Test
{
protected:
    VyxTest::ScopedDataHome mDataHome;
    ConnectionController mController;
    ModelTest::Recorder mRecorder{*mController.GetModel()};
};

} // namespace

TEST_F(Controller, WithoutRepositoryRefreshLeavesTheModelAlone)
{
    // The case needs a process state without a repository, so a ProgramRepository must not be
    // alive here.
    ASSERT_EQ(VyxWsdd::ClientWebServiceRepository::mpInstance, nullptr);
    mController.GetModel()->AddSorted(Service("urn:a", "http://10.0.0.1:80", "MAINTENANCE"));
    // Drops the notices of the insertion, so that the check after Refresh sees only what Refresh
    // itself caused.
    mRecorder.Take();
    mController.Refresh();
    EXPECT_EQ(mController.GetModel()->rowCount(), 1);
    EXPECT_TRUE(mRecorder.Take().isEmpty());
}

TEST_F(Controller, RefreshStartsEmptyAndListsTheStaticEntriesOfItsOwnSettingsName)
{
    SaveStaticMachine("MaintenanceClient", "10.0.0.7");
    SaveStaticMachine("OtherProgram", "10.0.0.8");
    VyxViewTest::ProgramRepository discovery(ClientWithoutListeners());
    // This row is put straight into the model and the repository knows nothing of it; the single
    // row expected below shows that Refresh dropped it.
    mController.GetModel()->AddSorted(Service("urn:a", "http://10.0.0.1:80", "MAINTENANCE"));

    mController.SetConfigName("MaintenanceClient");
    mController.Refresh();
    ASSERT_EQ(ModelTest::Rows(*mController.GetModel()).size(), 1);
    const VyxWsdd::WebServiceInfoPtr entry = mController.GetModel()->GetWebServiceInfo(0);
    EXPECT_TRUE(entry->IsStatic());
    EXPECT_TRUE(entry->GetUrl().contains("10.0.0.7"));

    // the repository's removal of the static record it held must not bring the row back
    SaveStaticMachine("MaintenanceClient", QString());
    mController.Refresh();
    EXPECT_EQ(mController.GetModel()->rowCount(), 0);

    // a name the file does not hold gives no lists
    SaveStaticMachine("MaintenanceClient", "10.0.0.7");
    mController.Refresh();
    ASSERT_EQ(mController.GetModel()->rowCount(), 1);
    // The row from the previous name must go too: an unknown name means empty lists, not the old
    // ones kept.
    mController.SetConfigName("Unknown");
    mController.Refresh();
    EXPECT_EQ(mController.GetModel()->rowCount(), 0);
}

TEST_F(Controller, ConnectsOnceAndForwardsEveryNotice)
{
    VyxViewTest::ProgramRepository discovery(ClientWithoutListeners());
    VyxWsdd::ClientWebServiceRepository& repository = discovery.Repository();
    // Refreshing twice would expose a second connection, as each notice below would then be
    // recorded twice.
    mController.Refresh();
    mController.Refresh();
    mRecorder.Take();

    const VyxWsdd::WebServiceInfoPtr first = Service("urn:a", "http://10.0.0.1:80", "MAINTENANCE");
    emit repository.ServiceAdded(first);
    EXPECT_EQ(mRecorder.Take(), (QStringList{"rows+ 0", "added Maintenance http://10.0.0.1:80"}));

    const VyxWsdd::WebServiceInfoPtr second =
        Service("urn:a", "http://10.0.0.1:80", "MAINTENANCE", {"description_name__Renamed"});
    emit repository.ServiceChanged(first, second);
    // Compares pointers, not contents: the row has to hold the very object the notice carried.
    EXPECT_EQ(mController.GetModel()->GetWebServiceInfo(0).get(), second.get());
    mRecorder.Take();

    // The removal names the record now in the row, not the one first added.
    emit repository.ServiceRemoved(second);
    EXPECT_EQ(mRecorder.Take(), (QStringList{"rows- 0", "removed Maintenance http://10.0.0.1:80"}));

    QSignalSpy errors(mController.GetModel(), &ConnectionModel::SignalError);
    emit repository.WSDDError("listener failed\n");
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), "listener failed\n");
}
