#include "vyxwsdd/libclientmodel/ClientWebServiceRepository.h"

#include <string>
#include <vector>

#include <QMetaType>

namespace VyxWsdd
{

ClientWebServiceRepository* ClientWebServiceRepository::mpInstance = nullptr;

ClientWebServiceRepository::ClientWebServiceRepository(WSDDClient* client)
    : WebServiceRepositoryWithFilter(client)
{
    if (mpInstance == nullptr)
    {
        mpInstance = this;
        // before any listener runs, so that every later emission can be queued
        qRegisterMetaType<WebServiceInfoPtr>("WebServiceInfoPtr");
    }
    // in the order in which the Probes go out
    SetRequestedServices(std::vector<std::string>{"MOS", "DORNIK", "MAINTENANCE", "FIMS_capture",
                                                  "FIMS_transfer", "FIMS_transform", "MORVANTO", "OSTREL"});
}

ClientWebServiceRepository::~ClientWebServiceRepository()
{
    if (mpInstance == this)
    {
        mpInstance = nullptr;
    }
}

void ClientWebServiceRepository::OnStart() {}

void ClientWebServiceRepository::OnStop() {}

void ClientWebServiceRepository::OnAutoProbe()
{
    // The tick comes on a listener thread holding its observer lock; a refresh there could stop
    // that very listener.
    PostRefreshServices();
}

} // namespace VyxWsdd
