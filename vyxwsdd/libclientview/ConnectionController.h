#pragma once

#include <QObject>
#include <QString>

#include "vyxwsdd/vyxwsdd/WebServiceInfo.h"

namespace VyxWsdd
{

class ConnectionModel;

// The process-wide glue between the program's repository of discovered services and the server
// list's model: on every refresh it empties the model, hands the discovery settings of the file
// to the repository and refreshes the repository, whose notices it forwards to the model.
// GUI thread only; the repository's notices from listener threads arrive queued.
class ConnectionController : public QObject
{
    Q_OBJECT

public:
    // Made with its model on the first call, destroyed at process exit.
    static ConnectionController* GetInstance();

    explicit ConnectionController(QObject* parent = nullptr);
    ~ConnectionController() override;

    ConnectionModel* GetModel() const { return mpModel; }
    // Selects the program's own group in the discovery settings file; set it before the first Refresh.
    void SetConfigName(const QString& configName);
    // Empties the model, re-reads the settings into the repository and refreshes the repository.
    // Does nothing at all without a repository.
    void Refresh();

    // The numeric address of a service URL, with ":" and the port when asked.
    static QString ResolveIp(const QString& url, bool withPort);

private slots:
    void SlotAddService(WebServiceInfoPtr service);
    void SlotRemoveService(WebServiceInfoPtr service);
    void SlotChanged(WebServiceInfoPtr oldService, WebServiceInfoPtr newService);
    void SlotError(QString error);

private:
    void ReadServiceConfig();

    ConnectionModel* mpModel;
    bool mConnectOnce;
    QString mConfigName;
    // While the repository empties itself during a refresh: its removal notices name records that
    // the model has just dropped, and a removal of a static record it no longer lists would bring
    // the record back.
    bool mRepositoryRefreshing;
};

} // namespace VyxWsdd
