#pragma once

#include "vyxwsdd/vyxwsdd/WebServiceRepositoryWithFilter.h"

namespace VyxWsdd
{

class WSDDClient;

// The program's repository of discovered services: the filtered repository with the eight
// service names the program asks for. Start-up makes one, over the discovery client, and hands it
// to the client as its observer; from then on the client's listeners own it. The server list
// reaches it only through mpInstance. Its Qt signals and slot are the base's.
class ClientWebServiceRepository : public WebServiceRepositoryWithFilter
{
public:
    // Throws std::invalid_argument "pClient==0" for a null client, which is not owned.
    explicit ClientWebServiceRepository(WSDDClient* client);
    ~ClientWebServiceRepository() override;

    void OnStart() override;
    void OnStop() override;
    // Refreshes the repository, posted to its own thread.
    void OnAutoProbe() override;

    // The first instance while it lives, else null. Written before the event loop starts and
    // after it has ended, read on the GUI thread: it needs no lock.
    static ClientWebServiceRepository* mpInstance;
};

} // namespace VyxWsdd
