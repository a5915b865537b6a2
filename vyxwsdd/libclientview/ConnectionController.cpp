/*
 * Keeps a connection model in step with the service repository, whose signals are passed on to the
 * model by the slots below. Refresh() empties the model, loads the settings stored under the
 * configuration name and then lets the repository search again, so SetConfigName() has to come
 * first to take effect. Without a repository, Refresh() changes nothing.
 */
#include "vyxwsdd/libclientview/ConnectionController.h"

#include <QScopeGuard>

#include "vyxwsdd/libclientmodel/ClientWebServiceRepository.h"
#include "vyxwsdd/libclientmodel/ConnectionModel.h"
#include "vyxwsdd/libclientview/DiscoverySettingsFile_p.h"

namespace VyxWsdd
{

// Created at the first call and owned by the function, so callers must not delete it.
ConnectionController* ConnectionController::GetInstance()
{
    static ConnectionController instance(nullptr);
    return &instance;
}

ConnectionController::ConnectionController(QObject* parent)
    : QObject(parent), mpModel(new ConnectionModel(this)), mConnectOnce(true), mRepositoryRefreshing(false)
{
}

ConnectionController::~ConnectionController() = default;

void ConnectionController::SetConfigName(const QString& configName)
{
    mConfigName = configName;
}

void ConnectionController::Refresh()
{
    ReadServiceConfig();
    ClientWebServiceRepository* repository = ClientWebServiceRepository::mpInstance;
    if (!repository)
    {
        return;
    }
    // A second connect would deliver every signal twice. The flag stays set while there is no
    // repository, so a later call can still connect.
    if (mConnectOnce)
    {
        connect(repository, &WebServiceRepositoryWithFilter::ServiceAdded, this,
                &ConnectionController::SlotAddService);
        connect(repository, &WebServiceRepositoryWithFilter::ServiceRemoved, this,
                &ConnectionController::SlotRemoveService);
        connect(repository, &WebServiceRepositoryWithFilter::ServiceChanged, this,
                &ConnectionController::SlotChanged);
        connect(repository, &WebServiceRepositoryWithFilter::WSDDError, this,
                &ConnectionController::SlotError);
        mConnectOnce = false;
    }
    // Makes SlotRemoveService() ignore removals signalled during the call, as the model was
    // already emptied. The guard clears the flag even if an exception leaves the function.
    mRepositoryRefreshing = true;
    const auto refreshed = qScopeGuard([this] { mRepositoryRefreshing = false; });
    repository->RefreshServices();
}

QString ConnectionController::ResolveIp(const QString& url, bool withPort)
{
    return ResolveServiceIp(url, withPort);
}

void ConnectionController::ReadServiceConfig()
{
    ClientWebServiceRepository* repository = ClientWebServiceRepository::mpInstance;
    if (!repository)
    {
        return;
    }
    mpModel->Clear();
    const VyxConfig::ConfigHandlerWsddConfig handler = DiscoverySettingsFile();
    // If there are no settings under this name the repository gets none, but the model has been
    // cleared all the same.
    if (const VyxConfig::ConfigWsddClientPtr settings =
            handler.GetConfig<VyxConfig::ConfigWsddClient>(mConfigName))
    {
        repository->ReadSettings(*settings);
    }
}

void ConnectionController::SlotAddService(WebServiceInfoPtr service)
{
    mpModel->AddSorted(service);
}

void ConnectionController::SlotRemoveService(WebServiceInfoPtr service)
{
    if (mRepositoryRefreshing)
    {
        return;
    }
    mpModel->Remove(service);
}

void ConnectionController::SlotChanged(WebServiceInfoPtr oldService, WebServiceInfoPtr newService)
{
    mpModel->Changed(oldService, newService);
}

void ConnectionController::SlotError(QString error)
{
    mpModel->SetError(error);
}

} // namespace VyxWsdd
