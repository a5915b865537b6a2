#pragma once

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QThread>

#include "vyxconfig/libvyxconfig/IConfigWsddClient.h"
#include "vyxwsdd/vyxwsdd/WebServiceInfo.h"
#include "vyxwsdd/vyxwsdd/WebServiceRepositoryWithFilter.h"

namespace VyxTest
{

using VyxWsdd::WebServiceInfoPtr;

// Discovery settings as plain lists; remembers the order in which they were read.
class FakeWsddSettings : public VyxConfig::IConfigWsddClient
{
public:
    QStringList blackList;
    QStringList whiteList;
    std::vector<std::string> mutedLocalIps;
    QList<VyxConfig::StaticListEntries> staticEntries;
    mutable std::vector<std::string> reads;

    QStringList GetBlackListUrls() const override
    {
        reads.push_back("black");
        return blackList;
    }
    QStringList GetWhiteListUrls() const override
    {
        reads.push_back("white");
        return whiteList;
    }
    std::vector<std::string> GetMutedLocalIps() const override
    {
        reads.push_back("muted");
        return mutedLocalIps;
    }
    QList<VyxConfig::StaticListEntries> GetStaticListUrls() const override
    {
        reads.push_back("static");
        return staticEntries;
    }
};

// The program's part of the repository, as small as it gets: the automatic probe posts a refresh.
class TestRepository : public VyxWsdd::WebServiceRepositoryWithFilter
{
public:
    using WebServiceRepositoryWithFilter::SetResolveAnswerWindow;
    using WebServiceRepositoryWithFilter::WebServiceRepositoryWithFilter;

    void OnStart() override {}
    void OnStop() override {}
    void OnAutoProbe() override { PostRefreshServices(); }
};

// Takes the repository's signals with automatic connections by their names, as the program's
// server list does, so that what a listener thread emits arrives queued on the main thread;
// spies watch this object's signals there. Also keeps the order of everything relayed and
// whether all of it arrived on the main thread.
class SignalRelay : public QObject
{
    Q_OBJECT

public:
    explicit SignalRelay(VyxWsdd::WebServiceRepositoryWithFilter* repository)
    {
        connect(repository, SIGNAL(ServiceAdded(WebServiceInfoPtr)), this,
                SIGNAL(ServiceAdded(WebServiceInfoPtr)));
        connect(repository, SIGNAL(ServiceRemoved(WebServiceInfoPtr)), this,
                SIGNAL(ServiceRemoved(WebServiceInfoPtr)));
        connect(repository, SIGNAL(ServiceChanged(WebServiceInfoPtr, WebServiceInfoPtr)), this,
                SIGNAL(ServiceChanged(WebServiceInfoPtr, WebServiceInfoPtr)));
        connect(repository, SIGNAL(WSDDError(QString)), this, SIGNAL(WSDDError(QString)));
        connect(this, &SignalRelay::ServiceAdded, this, [this] { Note("added"); });
        connect(this, &SignalRelay::ServiceRemoved, this, [this] { Note("removed"); });
        connect(this, &SignalRelay::ServiceChanged, this, [this] { Note("changed"); });
        connect(this, &SignalRelay::WSDDError, this, [this] { Note("error"); });
    }

    std::vector<std::string> order;
    bool allOnMainThread = true;

signals:
    void ServiceAdded(WebServiceInfoPtr pWebServiceInfo);
    void ServiceRemoved(WebServiceInfoPtr pWebServiceInfo);
    void ServiceChanged(WebServiceInfoPtr pOldState, WebServiceInfoPtr pNewState);
    void WSDDError(QString error);

private:
    void Note(const char* kind)
    {
        order.push_back(kind);
        allOnMainThread =
            allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }
};

// Runs the event loop until the spy holds count signals or the time is up. The default time is
// reached only by a hang, however loaded the machine; a check that no more come gives a short one.
inline bool WaitForSignals(QSignalSpy& spy, int count, int milliseconds = 30000)
{
    return QTest::qWaitFor([&] { return spy.count() >= count; }, milliseconds);
}

// The record of argument 'argument' of signal 'index'.
inline WebServiceInfoPtr RecordAt(const QSignalSpy& spy, int index, int argument = 0)
{
    return qvariant_cast<WebServiceInfoPtr>(spy.at(index).at(argument));
}

} // namespace VyxTest
