/*
 * Builds records, captures a model's signals as short texts and turns complaints of Qt's model
 * tester into test failures. A test typically creates a CheckedModel, attaches a Recorder to its
 * model, calls the model and compares Take() and Rows() with expected lists. Take() shows what was
 * announced, Rows() what the model holds now. The message handler and its failure list are static,
 * so one CheckedModel may exist at a time.
 */
#pragma once

#include <list>
#include <ostream>
#include <string>
#include <vector>

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <QStringList>

#include <gtest/gtest.h>

#include "vyxwsdd/libclientmodel/ConnectionModel.h"

// Readable texts in assertion messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
// Must stay in the global namespace beside the Qt types, where googletest finds it by argument
// lookup. Two texts a and b print as { "a" "b" }.
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << "{ ";
    for (const QString& text : list)
    {
        PrintTo(text, out);
        *out << ' ';
    }
    *out << '}';
}

namespace ModelTest
{

using VyxWsdd::ConnectionModel;
using VyxWsdd::WebServiceInfo;
using VyxWsdd::WebServiceInfoPtr;
using Types = std::list<std::string>;

// A discovered service as the repository builds it from a message ("" for no XAddrs).
inline WebServiceInfoPtr Service(const std::string& endpoint, const std::string& url,
                                 const std::string& serviceName, const Types& extra = {})
{
    // The service name comes first and the extra entries follow in the order given.
    Types types = {"service_name__" + serviceName};
    types.insert(types.end(), extra.begin(), extra.end());
    return WebServiceInfoPtr(
        new WebServiceInfo(endpoint.c_str(), types, url.empty() ? nullptr : url.c_str()));
}

// A service from the static list of the settings.
inline WebServiceInfoPtr StaticService(const QString& url, WebServiceInfo::ServiceType type)
{
    return WebServiceInfoPtr(new WebServiceInfo(url, true, type));
}

// The fallback word keeps a type without a text visible, so that a description has a word before
// its URL.
inline QString TypeText(const WebServiceInfo& record)
{
    const QString text = WebServiceInfo::ConvertServiceTypeToQString(record.GetServiceType());
    return text.isEmpty() ? QStringLiteral("Other") : text;
}

// Everything the model announces, in order: "added|changed|removed <type> <url>" for its service
// signals (a change names the new record), "rows+ <row>", "rows- <row>", "move <row>><before row>",
// "data <first>-<last>" (rows; columns as ":c1-c2") and "reset".
class Recorder
{
public:
    // Each connection uses mContext as its context object, so all of them end with the recorder
    // and a model that lives longer can't call into a dead one.
    explicit Recorder(ConnectionModel& model)
    {
        QObject::connect(&model, &ConnectionModel::SignalServiceAdded, &mContext,
                         [this](const WebServiceInfo& r) { Add("added " + Describe(r)); });
        QObject::connect(&model, &ConnectionModel::SignalServiceRemoved, &mContext,
                         [this](const WebServiceInfo& r) { Add("removed " + Describe(r)); });
        QObject::connect(&model, &ConnectionModel::SignalServiceChanged, &mContext,
                         [this](const WebServiceInfo& oldRecord, const WebServiceInfo& newRecord)
                         {
                             // The event text names the new record alone; tests that care about
                             // the old one read this copy.
                             lastOld.push_back(oldRecord);
                             Add("changed " + Describe(newRecord));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &mContext,
                         [this](const QModelIndex&, int first, int)
                         { Add(QStringLiteral("rows+ %1").arg(first)); });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &mContext,
                         [this](const QModelIndex&, int first, int)
                         { Add(QStringLiteral("rows- %1").arg(first)); });
        // Qt counts the target row as it was before the move: row 1 going behind row 3 is recorded
        // as "move 1>4".
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &mContext,
                         [this](const QModelIndex&, int first, int, const QModelIndex&, int before)
                         { Add(QStringLiteral("move %1>%2").arg(first).arg(before)); });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &mContext,
                         [this](const QModelIndex& a, const QModelIndex& b) {
                             // A change of row 2 across both columns reads "data 2-2:0-1".
                             Add(QStringLiteral("data %1-%2:%3-%4")
                                     .arg(a.row())
                                     .arg(b.row())
                                     .arg(a.column())
                                     .arg(b.column()));
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &mContext,
                         [this] { Add(QStringLiteral("reset")); });
    }

    // Empties both lists, so the next call covers only what was announced in between. Compare
    // lastOld before calling this, as it is cleared too.
    QStringList Take()
    {
        const QStringList taken = events;
        events.clear();
        lastOld.clear();
        return taken;
    }

    QStringList events;
    std::vector<WebServiceInfo> lastOld; // old records of the change signals since Take

private:
    static QString Describe(const WebServiceInfo& r) { return TypeText(r) + QLatin1Char(' ') + r.GetUrl(); }
    void Add(const QString& event) { events.append(event); }

    // Declared last and so destroyed first: the connections are cut before the lists they write to
    // go.
    QObject mContext;
};

// Watches a model with QAbstractItemModelTester and fails the test for anything it reports.
class CheckedModel
{
public:
    // In Warning mode the tester logs what it finds and continues, which lets the handler gather
    // several failures from one test.
    CheckedModel() : mTester(&model, QAbstractItemModelTester::FailureReportingMode::Warning)
    {
        Failures().clear();
        // The former handler is kept for two uses: messages of other categories are passed on to
        // it, and the destructor puts it back. With a second CheckedModel alive, this would store
        // Handler itself, which would then call itself without end.
        Previous() = qInstallMessageHandler(&CheckedModel::Handler);
    }
    ~CheckedModel()
    {
        // Restored before reporting, so later messages no longer reach the list. ADD_FAILURE
        // doesn't stop the loop, so each entry is reported.
        qInstallMessageHandler(Previous());
        for (const std::string& failure : Failures())
        {
            ADD_FAILURE() << "model tester: " << failure;
        }
    }

    ConnectionModel model;

private:
    // Qt takes a plain function as handler, which has no object to reach, hence static storage; as
    // function locals they need no definition outside the header.
    static std::vector<std::string>& Failures()
    {
        static std::vector<std::string> failures;
        return failures;
    }
    static QtMessageHandler& Previous()
    {
        static QtMessageHandler previous = nullptr;
        return previous;
    }
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Compared by content, since the category is a C string that may be null.
        if (context.category != nullptr && std::string(context.category) == "qt.modeltest")
        {
            Failures().push_back(message.toStdString());
        }
        else if (Previous() != nullptr)
        {
            Previous()(type, context, message);
        }
    }

    // Declared after the model it points to, so it is built later and destroyed earlier.
    QAbstractItemModelTester mTester;
};

// The URLs of the rows, with the type of each ("Channel 10.0.0.1:80").
inline QStringList Rows(const ConnectionModel& model)
{
    // Read through the public interface in row order, so a wrong position shows up as well as a
    // wrong entry.
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
    {
        const WebServiceInfoPtr entry = model.GetWebServiceInfo(row);
        rows.append(TypeText(*entry) + QLatin1Char(' ') + entry->GetUrl());
    }
    return rows;
}

} // namespace ModelTest
