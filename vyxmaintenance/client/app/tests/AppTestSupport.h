#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <ostream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <QString>

#include "vyxconfig/libvyxconfig/LocalIpMatcher.h"
#include "vyxmaintenance/client/app/MainApplication.h"
#include "vyxmaintenance/client/commands/CommandPollWorker.h"
#include "vyxmaintenance/gsoap/ProxyConventions.h"
#include "vyxgui/Messagebox.h"
#include "vyxwsdd/vyxwsdd/WebServiceInfo.h"

namespace VyxTest
{

// The names of this process's threads.
inline QStringList ThreadNames()
{
    QStringList names;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (name.open(QIODevice::ReadOnly))
        {
            names << QString::fromLocal8Bit(name.readAll().trimmed());
        }
    }
    return names;
}

// Threads of this process that run a plain QThread (Qt names an unnamed thread after its
// class): the command and polling threads of the maintenance client.
inline int RunningQThreads()
{
    return static_cast<int>(ThreadNames().count(QStringLiteral("QThread")));
}

// RunningQThreads once it is 0, or when the time is up. A QThread that has been waited for may
// still be seen for a moment: its system thread is detached and finishes its exit on its own.
inline int RunningQThreadsAfter(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    int running = RunningQThreads();
    while (running > 0 && !timer.hasExpired(timeoutMs))
    {
        QThread::msleep(5);
        running = RunningQThreads();
    }
    return running;
}

// The visible non-modal boxes of that title.
inline QList<VyxGui::Messagebox*> OpenBoxes(const QString& title)
{
    QList<VyxGui::Messagebox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
        VyxGui::Messagebox* box = qobject_cast<VyxGui::Messagebox*>(widget);
        if (box && box->isVisible() && box->windowTitle() == title)
        {
            boxes << box;
        }
    }
    return boxes;
}

// The program's own look while it lives, installed as the program installs it: its style sheet
// sets the fonts, and so what fits where. Afterwards the test program's look comes back.
class ProgramStyle
{
public:
    ProgramStyle() : mStyleName(QApplication::style()->name()), mPalette(QApplication::palette())
    {
        vyxmaintenance::MainApplication::InstallStyle();
    }
    ~ProgramStyle()
    {
        qApp->setStyleSheet(QString());
        QApplication::setStyle(mStyleName);
        QApplication::setPalette(mPalette);
    }

    ProgramStyle(const ProgramStyle&) = delete;
    ProgramStyle& operator=(const ProgramStyle&) = delete;

private:
    QString mStyleName;
    QPalette mPalette;
};

// The pollers made while it lives tick at these intervals instead of 5 s and 60 s, so that a
// test waits for polls, not for the product's schedule; the former intervals come back after.
class PollIntervals
{
public:
    PollIntervals(int pollMs, int lazyMs)
        : mPollMs(vyxmaintenance::CommandPollWorker::PollInterval()),
          mLazyMs(vyxmaintenance::CommandPollWorker::LazyPollInterval())
    {
        vyxmaintenance::CommandPollWorker::SetIntervals(pollMs, lazyMs);
    }
    ~PollIntervals() { vyxmaintenance::CommandPollWorker::SetIntervals(mPollMs, mLazyMs); }

    PollIntervals(const PollIntervals&) = delete;
    PollIntervals& operator=(const PollIntervals&) = delete;

private:
    int mPollMs;
    int mLazyMs;
};

// The calls made while it lives wait this long for an answer that has begun, instead of 60 s: a
// test of what a hanging answer costs waits for its bound, not for the product's.
class ReceiveTimeout
{
public:
    explicit ReceiveTimeout(int seconds)
    {
        vyxmaintenance::ProxyTimeouts timeouts = vyxmaintenance::GetProxyTimeouts();
        timeouts.sendReceiveSeconds = seconds;
        mFormer = vyxmaintenance::SetProxyTimeouts(timeouts);
    }
    ~ReceiveTimeout() { vyxmaintenance::SetProxyTimeouts(mFormer); }

    ReceiveTimeout(const ReceiveTimeout&) = delete;
    ReceiveTimeout& operator=(const ReceiveTimeout&) = delete;

private:
    vyxmaintenance::ProxyTimeouts mFormer;
};

// Waits, running the event loop, until the test server holds `count` transfers: a request of the
// user goes once the address has answered with the server's name, which the loop takes.
template <typename Server> bool WaitForHeldTransfers(const Server& server, std::size_t count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return server.WaitForHeld(count, std::chrono::milliseconds(0)); },
                           timeoutMs);
}

// Answers every blocking message box with its first button while it lives, and keeps what
// each box said. `whileOpen` runs before each answer, standing for what happens in the box's loop.
class BoxRecorder
{
public:
    struct Box
    {
        QString title;
        QString text;
        VyxGui::Messagebox::Icon icon;
    };

    BoxRecorder()
    {
        mPrevious = VyxGui::Messagebox::SetAnswerHook(
            [this](VyxGui::Messagebox& box)
            {
                mBoxes.push_back({box.windowTitle(), box.text(), box.icon()});
                if (whileOpen)
                {
                    whileOpen(box);
                }
                box.done(VyxGui::Messagebox::Ok);
                return true;
            });
    }
    ~BoxRecorder() { VyxGui::Messagebox::SetAnswerHook(mPrevious); }

    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    const std::vector<Box>& Boxes() const { return mBoxes; }
    void Clear() { mBoxes.clear(); }

    std::function<void(VyxGui::Messagebox& box)> whileOpen;

private:
    VyxGui::Messagebox::AnswerHook mPrevious;
    std::vector<Box> mBoxes;
};

// A discovered maintenance server, named by its endpoint after `name`; with `local` its loopback
// URLs count as local-subnet ones.
inline VyxWsdd::WebServiceInfoPtr ServerRecord(const std::string& name, const std::string& urls,
                                               bool local = true)
{
    const std::list<std::string> types = {"service_name__maintenance", "description_name__" + name,
                                          "software_version__2.1", "service_version__1.0"};
    VyxWsdd::WebServiceInfoPtr record =
        boost::make_shared<VyxWsdd::WebServiceInfo>(("urn:test:" + name).c_str(), types, urls.c_str());
    if (local)
    {
        VyxConfig::LocalIpMatcher matcher;
        record->DetermineMatchingUrls(&matcher);
    }
    return record;
}

} // namespace VyxTest

// Readable texts in assertion messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
