/*
 * Checks which rows ConnectionModel holds and which signals it sends as service records are added,
 * changed, removed or inserted at a row. Helpers build the records, a Recorder logs the signals as
 * short texts, and Rows gives the list as "name URL" for comparison. The rules that run through
 * the tests are rows in text order of their URLs, one Channel row ahead of the channel services at
 * an address, and configured entries that outlast the server found there. The first tests trace
 * single steps. Later ones emit notices from other threads, or replay long seeded random sequences
 * against a simple walked list or against the ordering rules alone.
 */
#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include "vyxwsdd/libclientmodel/tests/ModelTestSupport.h"

using namespace ModelTest;
using VyxWsdd::VyxTypesMaster;

namespace
{
// Services that share this address belong to one channel and so to one aggregate. The second form
// is for composing expected row texts.
const std::string U = "http://10.0.0.1:8011";
const QString QU = QString::fromStdString(U);
} // namespace

TEST(ConnectionModelEntries, KeepsUrlOrderWithEqualUrlsBehindAndMissingUrlsFirst)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    // In the log, "rows+ 3" is an insertion at row 3, "rows- 1" a removal of row 1, and "data
    // 0-0:0-1" a data change over rows 0 to 0 and columns 0 to 1.
    Recorder recorder(model);

    model.AddSorted(Service("e1", "http://10.0.0.5:80", "MAINTENANCE"));
    model.AddSorted(Service("e2", "http://10.0.0.2:80", "MAINTENANCE"));
    model.AddSorted(Service("e3", "", "MAINTENANCE"));
    model.AddSorted(Service("e4", "http://10.0.0.5:80", "DORNIK"));
    model.AddSorted(Service("e5", "http://10.0.0.10:80", "MAINTENANCE"));
    model.AddSorted(Service("e6", "", "DORNIK"));

    // text order: "10.0.0.10" sorts before "10.0.0.2"
    EXPECT_EQ(QStringList({"Maintenance ", "Dornik ", "Maintenance http://10.0.0.10:80",
                           "Maintenance http://10.0.0.2:80", "Maintenance http://10.0.0.5:80",
                           "Dornik http://10.0.0.5:80"}),
              Rows(model));
    // The row numbers follow from the order at each moment: e1, e2 and e3 each go to the front, e4
    // goes behind e1 at row 3, e5 behind the one empty URL at row 1, and e6 behind e3, again at
    // row 1. Each row is inserted before its "added" notice is sent.
    EXPECT_EQ(QStringList({"rows+ 0", "added Maintenance http://10.0.0.5:80", "rows+ 0",
                           "added Maintenance http://10.0.0.2:80", "rows+ 0", "added Maintenance ", "rows+ 3",
                           "added Dornik http://10.0.0.5:80", "rows+ 1",
                           "added Maintenance http://10.0.0.10:80", "rows+ 1", "added Dornik "}),
              recorder.Take());
}

TEST(ConnectionModelEntries, ChannelServicesShareOneAggregateEntry)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    Recorder recorder(model);

    const WebServiceInfoPtr ostrel =
        Service("ostrel", U, "OSTREL",
                {"status_name__active", "software_name__Play", "software_version__4.1",
                 "description_number__7", "hardware_name__Box"});
    ostrel->SetDisplayName("Ostrel One");
    model.AddSorted(ostrel);

    // The service row goes in first and the aggregate is then put in front of it, which is why
    // both insertions are logged at row 0.
    EXPECT_EQ(QStringList({"Channel " + QU, "Ostrel " + QU}), Rows(model));
    EXPECT_EQ(QStringList({"rows+ 0", "added Ostrel " + QU, "rows+ 0", "added Channel " + QU}),
              recorder.Take());
    // This pointer is read again after each later addition, which works because merging changes
    // the aggregate object instead of replacing it.
    const WebServiceInfoPtr aggregate = model.GetWebServiceInfo(0);
    EXPECT_NE(ostrel, aggregate);
    EXPECT_EQ("Channel", aggregate->GetServiceName());
    // The service is active, yet its status is not copied to the aggregate; the aggregate speaks
    // of activity through GetStatusBlockedBy.
    EXPECT_EQ("", aggregate->GetStatusName());
    EXPECT_EQ(VyxTypesMaster::eStatusNone, aggregate->GetStatus());
    // a new aggregate names no active service yet
    EXPECT_EQ("", aggregate->GetStatusBlockedBy());
    EXPECT_EQ(QList<WebServiceInfo::ServiceType>({WebServiceInfo::OSTREL}), aggregate->GetServiceTypeList());
    EXPECT_EQ("Ostrel One", aggregate->GetDisplayName());
    EXPECT_EQ("Play", aggregate->GetSoftwareName());

    // The next service of the channel is merged: its names and hardware and software values win,
    // a value it lacks goes, and as the active service it is named by the aggregate.
    const WebServiceInfoPtr mos =
        Service("mos", U, "MOS", {"status_name__active", "software_name__Mos", "description_number__3"});
    mos->SetDisplayName("Mos One");
    model.AddSorted(mos);
    EXPECT_EQ(QStringList({"Channel " + QU, "Ostrel " + QU, "MOS " + QU}), Rows(model));
    // For a channel that already has its aggregate the order is reversed: the aggregate is merged
    // and reported first, then the new service gets its row.
    EXPECT_EQ(QStringList({"changed Channel " + QU, "data 0-0:0-1", "rows+ 2", "added MOS " + QU}),
              recorder.events);
    ASSERT_EQ(1u, recorder.lastOld.size());
    // The old record of a change has to be a copy taken before the merge, since the aggregate
    // itself already holds "Mos" by now.
    EXPECT_EQ("Play", recorder.lastOld.front().GetSoftwareName());
    recorder.Take();
    EXPECT_EQ(QList<WebServiceInfo::ServiceType>({WebServiceInfo::OSTREL, WebServiceInfo::MOS}),
              aggregate->GetServiceTypeList());
    EXPECT_EQ("Mos One", aggregate->GetDisplayName());
    EXPECT_EQ("Mos", aggregate->GetSoftwareName());
    // OSTREL had given version 4.1 and hardware "Box". MOS names neither, so both become empty
    // instead of staying behind from the earlier service.
    EXPECT_EQ("", aggregate->GetSoftwareVersion());
    EXPECT_EQ("", aggregate->GetHardwareName());
    EXPECT_EQ("3", aggregate->GetDescriptionNumber());
    EXPECT_EQ("MOS", aggregate->GetStatusBlockedBy());

    // a blocked service hands on what blocks it
    model.AddSorted(Service("fims", U, "FIMS_capture", {"status_name__blocked", "status_blockedby__MOS"}));
    EXPECT_EQ("MOS", aggregate->GetStatusBlockedBy());
    model.AddSorted(
        Service("fims2", U, "FIMS_transfer", {"status_name__blocked", "status_blockedby__OSTREL"}));
    EXPECT_EQ("OSTREL", aggregate->GetStatusBlockedBy());
    // The aggregate, OSTREL, MOS and the two FIMS services.
    EXPECT_EQ(5, model.rowCount());

    // machine services get none
    recorder.Take();
    // The same host on another port is another URL, and as text ":8080" sorts behind ":8011",
    // hence row 5 after the five channel rows.
    model.AddSorted(Service("maint", "http://10.0.0.1:8080", "MAINTENANCE"));
    EXPECT_EQ(QStringList({"rows+ 5", "added Maintenance http://10.0.0.1:8080"}), recorder.Take());
}

TEST(ConnectionModelEntries, AnEqualRecordTakesTheRowAndKeepsTheStaticFlag)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    const WebServiceInfoPtr configured = StaticService("10.0.0.7:8080", WebServiceInfo::MAINTENANCE);
    model.AddSorted(Service("other", "10.0.0.9:8080", "MAINTENANCE"));
    model.AddSorted(configured);
    Recorder recorder(model);

    const WebServiceInfoPtr found = Service("maint", "10.0.0.7:8080", "MAINTENANCE", {"status_name__free"});
    ASSERT_FALSE(found->IsStatic());
    // The discovered record matches the configured one by address and service type, so it takes
    // over that row: a change is reported, no insertion, and the count stays at 2.
    model.AddSorted(found);

    EXPECT_EQ(QStringList({"changed Maintenance 10.0.0.7:8080", "data 0-0:0-1"}), recorder.events);
    ASSERT_EQ(1u, recorder.lastOld.size());
    EXPECT_EQ(VyxTypesMaster::eStatusNone, recorder.lastOld.front().GetStatus());
    EXPECT_EQ(2, model.rowCount());
    // The row now holds the caller's own record object, and the static flag is set on that object.
    // Without the flag, a later Bye would drop the configured entry from the list.
    EXPECT_EQ(found, model.GetWebServiceInfo(0));
    EXPECT_TRUE(found->IsStatic());
}

TEST(ConnectionModelEntries, ChangesReplaceTheirRowOrArriveAsAdditions)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    Recorder recorder(model);

    // a service the repository resolved before announcing it
    const WebServiceInfoPtr unresolved = Service("m", "", "MAINTENANCE");
    const WebServiceInfoPtr resolved = Service("m", "http://10.0.0.3:80", "MAINTENANCE");
    // The old record is not listed, so there is no row to replace and the new one goes the way of
    // an addition, with no "changed" notice.
    model.Changed(unresolved, resolved);
    EXPECT_EQ(QStringList({"rows+ 0", "added Maintenance http://10.0.0.3:80"}), recorder.Take());

    const WebServiceInfoPtr moved =
        Service("m", "http://10.0.0.9:80", "MAINTENANCE", {"status_name__active"});
    model.AddSorted(Service("d", "http://10.0.0.5:80", "DORNIK"));
    recorder.Take();
    model.Changed(resolved, moved);
    // Qt names the target of a move by the row it goes in front of, counted before the move. "move
    // 0>2" therefore takes row 0 past row 1 and ends in row 1, which is the row the data change
    // then names.
    EXPECT_EQ(QStringList({"changed Maintenance http://10.0.0.9:80", "move 0>2", "data 1-1:0-1"}),
              recorder.events);
    ASSERT_EQ(1u, recorder.lastOld.size());
    EXPECT_EQ("http://10.0.0.3:80", recorder.lastOld.front().GetUrl());
    // the row moves behind the smaller URL: the list stays in URL order
    EXPECT_EQ(moved, model.GetWebServiceInfo(1));
}

TEST(ConnectionModelEntries, AFreedChannelServiceClearsOnlyItsOwnActiveMark)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    // A free service is enough to create the aggregate, but it leaves no active mark on it.
    const WebServiceInfoPtr ostrelFree = Service("ostrel", U, "OSTREL", {"status_name__free"});
    model.AddSorted(ostrelFree);
    const WebServiceInfoPtr aggregate = model.GetWebServiceInfo(0);
    ASSERT_EQ(WebServiceInfo::CHANNEL, aggregate->GetServiceType());
    const WebServiceInfoPtr mosActive = Service("mos", U, "MOS", {"status_name__active"});
    model.AddSorted(mosActive);
    ASSERT_EQ("MOS", aggregate->GetStatusBlockedBy());

    Recorder recorder(model);
    // The service row is updated first, then the aggregate that depends on it. Both are reported,
    // as both rows look different afterwards.
    model.Changed(mosActive, Service("mos", U, "MOS", {"status_name__free"}));
    EXPECT_EQ(QStringList({"changed MOS " + QU, "data 2-2:0-1", "changed Channel " + QU, "data 0-0:0-1"}),
              recorder.Take());
    EXPECT_EQ("", aggregate->GetStatusBlockedBy());

    // another service holds the channel: freeing MOS leaves the mark
    model.Changed(ostrelFree, Service("ostrel", U, "OSTREL", {"status_name__active"}));
    ASSERT_EQ("OSTREL", aggregate->GetStatusBlockedBy());
    // The old record passed here is no longer the listed object, since the free record took its
    // row above. The model finds the row by equality, and although the old record says active, the
    // mark stays because it now names OSTREL.
    model.Changed(mosActive, Service("mos", U, "MOS", {"status_name__free"}));
    EXPECT_EQ("OSTREL", aggregate->GetStatusBlockedBy());
    EXPECT_EQ(QList<WebServiceInfo::ServiceType>({WebServiceInfo::OSTREL, WebServiceInfo::MOS}),
              aggregate->GetServiceTypeList());
    EXPECT_EQ(3, model.rowCount());
}

TEST(ConnectionModelEntries, RemovingTheLastChannelServiceDissolvesItsAggregate)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    // The rows at the start are Channel, MOS, Ostrel and Maintenance; the removals below are
    // logged against these positions.
    model.AddSorted(Service("mos", U, "MOS", {"status_name__active"}));
    model.AddSorted(Service("ostrel", U, "OSTREL"));
    model.AddSorted(Service("maint", "http://10.0.0.2:80", "MAINTENANCE"));
    Recorder recorder(model);

    // a Bye carries a record of its own, equal to the listed one
    model.Remove(Service("mos", U, "MOS"));
    // One service remains, so the aggregate stays and is only updated: MOS leaves its type list,
    // and the active mark that named MOS is cleared.
    EXPECT_EQ(QStringList({"rows- 1", "removed MOS " + QU, "changed Channel " + QU, "data 0-0:0-1"}),
              recorder.Take());
    const WebServiceInfoPtr aggregate = model.GetWebServiceInfo(0);
    EXPECT_EQ("", aggregate->GetStatusBlockedBy());
    EXPECT_EQ(QList<WebServiceInfo::ServiceType>({WebServiceInfo::OSTREL}), aggregate->GetServiceTypeList());

    model.Remove(Service("ostrel", U, "OSTREL"));
    // The service goes from row 1 before its aggregate goes from row 0, each with its own removal
    // notice.
    EXPECT_EQ(QStringList({"rows- 1", "removed Ostrel " + QU, "rows- 0", "removed Channel " + QU}),
              recorder.Take());
    EXPECT_EQ(QStringList({"Maintenance http://10.0.0.2:80"}), Rows(model));

    // a Bye without addresses still finds the channel of the service it names
    model.AddSorted(Service("mos", U, "MOS"));
    recorder.Take();
    model.Remove(Service("mos", "", "MOS"));
    // The removal notice carries the record that was passed in, hence "MOS " with an empty URL,
    // while the aggregate is found through the address of the listed row.
    EXPECT_EQ(QStringList({"rows- 1", "removed MOS ", "rows- 0", "removed Channel " + QU}), recorder.Take());

    // unknown records and null pointers change nothing
    model.Remove(Service("mos", U, "MOS"));
    model.Remove(WebServiceInfoPtr());
    model.RemoveServiceFromChannel(WebServiceInfoPtr());
    EXPECT_TRUE(recorder.Take().isEmpty());
}

TEST(ConnectionModelEntries, StaticEntriesStayWithoutStatus)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;

    // a configured channel is itself the aggregate of its services
    const WebServiceInfoPtr channel = StaticService(QU, WebServiceInfo::CHANNEL);
    // No second Channel row may appear for this address: the services added later are merged into
    // the configured record.
    model.AddSorted(channel);
    model.AddSorted(Service("ostrel", U, "OSTREL", {"status_name__active"}));
    EXPECT_EQ(QStringList({"Channel " + QU, "Ostrel " + QU}), Rows(model));
    EXPECT_EQ("OSTREL", channel->GetStatusBlockedBy());

    Recorder recorder(model);
    model.Remove(Service("ostrel", U, "OSTREL"));
    // With its last service gone, a discovered aggregate would be removed. The configured one
    // keeps its row and loses its type list and its active mark.
    EXPECT_EQ(QStringList({"rows- 1", "removed Ostrel " + QU, "changed Channel " + QU, "data 0-0:0-1"}),
              recorder.Take());
    EXPECT_EQ(channel, model.GetWebServiceInfo(0));
    EXPECT_TRUE(channel->GetServiceTypeList().isEmpty());
    EXPECT_EQ("", channel->GetStatusBlockedBy());

    // a configured service that leaves keeps its row, without a status
    const WebServiceInfoPtr configured = StaticService("10.0.0.8:80", WebServiceInfo::MAINTENANCE);
    // Gives the entry a status, so that its loss on removal can be seen.
    configured->SetStatus(VyxTypesMaster::eStatusFree, nullptr);
    model.AddSorted(configured);
    recorder.Take();
    model.Remove(configured);
    // "10.0.0.8:80" sorts before "http://..."
    EXPECT_EQ(QStringList({"changed Maintenance 10.0.0.8:80", "data 0-0:0-1"}), recorder.events);
    ASSERT_EQ(1u, recorder.lastOld.size());
    // The status is cleared on the listed object itself, so the old record has to be a copy made
    // beforehand; a pointer to the entry would already show no status.
    EXPECT_EQ(VyxTypesMaster::eStatusFree, recorder.lastOld.front().GetStatus());
    EXPECT_EQ(VyxTypesMaster::eStatusNone, configured->GetStatus());
    EXPECT_EQ("", configured->GetStatusName());
    recorder.Take();

    // ... and one the model does not list arrives as an addition, without a status
    const WebServiceInfoPtr unlisted = StaticService("10.0.0.9:80", WebServiceInfo::DORNIK);
    unlisted->SetStatus(VyxTypesMaster::eStatusActive, nullptr);
    model.Remove(unlisted);
    EXPECT_EQ(QStringList({"rows+ 1", "added Dornik 10.0.0.9:80"}), recorder.Take());
    EXPECT_EQ(VyxTypesMaster::eStatusNone, model.GetWebServiceInfo(1)->GetStatus());
}

TEST(ConnectionModelEntries, ClearRangesAndEmptyRecords)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    Recorder recorder(model);

    // On an empty list the valid insertion row is 0 alone, so 1 and -1 are ignored, as are a null
    // record and the removal of a row that does not exist.
    model.Insert(1, Service("a", "http://10.0.0.1:80", "MAINTENANCE"));
    model.Insert(-1, Service("a", "http://10.0.0.1:80", "MAINTENANCE"));
    model.Insert(0, WebServiceInfoPtr());
    model.Remove(0);
    EXPECT_TRUE(recorder.Take().isEmpty());

    // rows are placed where asked as far as URL order allows
    model.Insert(0, Service("b", "http://10.0.0.9:80", "MAINTENANCE"));
    // Row 1 is asked for, but the smaller URL belongs in front of the first entry, so the
    // insertion is logged at row 0. Insert at a row sends no "added" notice.
    model.Insert(1, Service("a", "http://10.0.0.1:80", "MAINTENANCE"));
    // With two rows the valid ones are 0 and 1; both calls are ignored.
    model.Remove(2);
    model.Remove(-1);
    EXPECT_EQ(QStringList({"rows+ 0", "rows+ 0"}), recorder.Take());

    model.SetGrouping(false);
    model.SetSupportedServiceTypes({WebServiceInfo::MAINTENANCE});
    model.SetError("listener down");
    recorder.Take();
    model.Clear();
    // A single reset stands for all rows that go; there are no removal notices for each of them.
    // The grouping flag is a setting, not content, and survives.
    EXPECT_EQ(QStringList({"reset"}), recorder.Take());
    EXPECT_EQ(0, model.rowCount());
    EXPECT_FALSE(model.GetGrouping());

    // The list is empty, so none of these rows exists. The model answers with an empty record and
    // not with null, which lets callers read its fields without a check.
    for (int row : {-1, 0, 5})
    {
        const WebServiceInfoPtr empty = model.GetWebServiceInfo(row);
        ASSERT_TRUE(empty) << row;
        EXPECT_EQ("", empty->GetUrl());
        EXPECT_EQ(WebServiceInfo::OTHER, empty->GetServiceType());
    }
}

// Rows put in at a given row or moved by a change keep URL order, so a later notice of the same
// server finds its row instead of listing it twice.
TEST(ConnectionModelEntries, InsertionsAndChangesKeepUrlOrder)
{
    // Server b is listed first, then server a arrives at a given row (Insert) or server a or b
    // changes to another URL (Changed); then a notice of the same server comes (AddSorted).
    struct Case
    {
        const char* name;
        const char* bUrl;
        int insertRow; // -1: a is added and then changes
        // The endpoint of the server that ends up at newUrl, either "a" or "b".
        const char* changed;
        const char* newUrl;
        const char* rows;
    };
    const Case cases[] = {
        {"insert before a smaller URL", "http://10.0.0.1:80", 0, "a", "http://10.0.0.9:80", "1 9"},
        {"insert behind a greater URL", "http://10.0.0.9:80", 1, "a", "http://10.0.0.1:80", "1 9"},
        {"change to a greater URL", "http://10.0.0.5:80", -1, "a", "http://10.0.0.9:80", "5 9"},
        {"change to a smaller URL", "http://10.0.0.5:80", -1, "b", "http://10.0.0.0:80", "0 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CheckedModel checked;
        ConnectionModel& model = checked.model;
        model.AddSorted(Service("b", c.bUrl, "MAINTENANCE"));
        if (c.insertRow >= 0)
        {
            model.Insert(c.insertRow, Service("a", c.newUrl, "MAINTENANCE"));
        }
        else
        {
            model.AddSorted(Service("a", "http://10.0.0.1:80", "MAINTENANCE"));
            const WebServiceInfoPtr old = model.GetWebServiceInfo(std::string(c.changed) == "a" ? 0 : 1);
            model.Changed(old, Service(c.changed, c.newUrl, "MAINTENANCE"));
        }
        // Announces the record again at its new address. If the step before had left the rows out
        // of order, a lookup that relies on that order could miss the row and add a second one,
        // and the texts below would show three numbers.
        model.AddSorted(Service(c.changed, c.newUrl, "MAINTENANCE"));
        QStringList rows;
        for (const QString& row : Rows(model))
        {
            rows << row.section('.', 3).section(':', 0, 0);
        }
        EXPECT_EQ(QString::fromLatin1(c.rows), rows.join(' '));
    }
}

TEST(ConnectionModelEntries, EveryEqualEntryLeavesOnRemoval)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    const WebServiceInfoPtr twice = Service("x", "http://10.0.0.1:80", "DORNIK");
    // Insert at a row does not look for an equal entry, so the same record can be listed twice;
    // Remove then has to go on after its first match.
    model.Insert(0, twice);
    model.Insert(1, twice);
    model.Insert(2, Service("y", "http://10.0.0.2:80", "DORNIK"));
    model.Remove(twice);
    EXPECT_EQ(QStringList({"Dornik http://10.0.0.2:80"}), Rows(model));
}

// The view re-reads every row when the grouping flag changes; an empty list has no row to name.
TEST(ConnectionModelEntries, ResetGeometryCoversEveryRow)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    Recorder recorder(model);
    // With no rows there is no valid last row to name, so no data change may be sent.
    model.ResetGeometry();
    EXPECT_EQ(QStringList(), recorder.Take());

    model.AddSorted(Service("a", "http://10.0.0.1:80", "MAINTENANCE"));
    model.AddSorted(Service("b", "http://10.0.0.2:80", "MAINTENANCE"));
    recorder.Take();
    model.ResetGeometry();
    EXPECT_EQ(QStringList({"data 0-1:0-1"}), recorder.Take());
}

TEST(ConnectionModelEntries, ResolvesServiceAddresses)
{
    // The cases show the limits of the parsing. Without a port the whole text comes back, scheme
    // included; a second colon behind the host gives an empty result; a doubled scheme is dropped
    // altogether.
    struct Case
    {
        const char* url;
        bool withPort;
        const char* expected;
    } cases[] = {
        {"http://10.1.2.3:8080", true, "10.1.2.3:8080"},
        {"http://10.1.2.3:8080", false, "10.1.2.3"},
        {"10.1.2.3:8080", true, "10.1.2.3:8080"},
        // the port is handed on as it was written
        {"http://10.1.2.3:x", true, "10.1.2.3:x"},
        {"http://10.1.2.3", true, "http://10.1.2.3"},
        {"http://10.1.2.3:80:1", true, ""},
        {"http://http://10.1.2.3:80", false, "10.1.2.3"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, VyxWsdd::ResolveServiceIp(c.url, c.withPort)) << c.url;
    }

    CheckedModel checked;
    ConnectionModel& model = checked.model;
    model.AddSorted(Service("m", "http://10.1.2.3:8080", "MAINTENANCE"));
    // Both servers share one URL, so the lookup below can tell them apart by service type alone.
    const WebServiceInfoPtr dornik = Service("d", "http://10.1.2.3:8080", "DORNIK");
    model.AddSorted(dornik);
    EXPECT_EQ(dornik, model.FindWebServiceInfo("http://10.1.2.3:8080", WebServiceInfo::DORNIK));
    // A lookup needs both the exact URL and the type to match; another port or another type gives
    // a null pointer.
    EXPECT_FALSE(model.FindWebServiceInfo("http://10.1.2.3:8081", WebServiceInfo::DORNIK));
    EXPECT_FALSE(model.FindWebServiceInfo("http://10.1.2.3:8080", WebServiceInfo::MOS));
}

namespace
{
// Plays the repository: emits its notices on a thread of its own.
class Announcer : public QObject
{
    Q_OBJECT
signals:
    // Q_OBJECT in a .cpp file needs the .moc include that follows the test using this class;
    // without it the signals have no definitions and the program does not link.
    void ServiceAdded(VyxWsdd::WebServiceInfoPtr record);
    void ServiceRemoved(VyxWsdd::WebServiceInfoPtr record);
    void ServiceChanged(VyxWsdd::WebServiceInfoPtr oldRecord, VyxWsdd::WebServiceInfoPtr newRecord);
};

// Runs the event loop until the model has the wanted number of rows or ten seconds have passed.
// The final comparison decides the result, so a timeout returns false and fails the caller's
// assertion instead of hanging.
bool WaitForRows(const ConnectionModel& model, int rows)
{
    QElapsedTimer timer;
    timer.start();
    while (model.rowCount() != rows && timer.elapsed() < 10000)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return model.rowCount() == rows;
}
} // namespace

TEST(ConnectionModelEntries, NoticesFromAnotherThreadChangeTheModelOnlyOnTheGuiThread)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    Announcer announcer;
    // The object lives on the GUI thread but emits from another one. Automatic connections go by
    // the emitting thread, so these calls are queued and run when the GUI thread handles its
    // events.
    QObject::connect(&announcer, &Announcer::ServiceAdded, &model, &ConnectionModel::AddSorted);
    QObject::connect(&announcer, &Announcer::ServiceChanged, &model, &ConnectionModel::Changed);
    // Remove is overloaded for a row number and for a record, so the pointer has to name the one
    // that takes a record.
    QObject::connect(&announcer, &Announcer::ServiceRemoved, &model,
                     qOverload<WebServiceInfoPtr>(&ConnectionModel::Remove));
    bool onlyGuiThread = true;
    // Declared after the flag and so destroyed before it: the connections that write to the flag
    // end while it still exists.
    QObject context;
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    {
        QObject::connect(&model, signal, &context,
                         [&]
                         { onlyGuiThread = onlyGuiThread && QThread::currentThread() == qApp->thread(); });
    }

    const int count = 300;
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i)
    {
        order[i] = i;
    }
    // Shuffled so that rows have to be placed in the middle of the list and not just appended; the
    // fixed seed makes a failure repeatable.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    auto url = [](int i)
    { return "http://10.0." + std::to_string(i / 100) + "." + std::to_string(i % 100) + ":80"; };
    auto endpoint = [](int i) { return "urn:uuid:" + std::to_string(i); };

    std::thread adder(
        [&]
        {
            for (int i : order)
            {
                // every tenth is a channel service, which brings its aggregate along
                emit announcer.ServiceAdded(
                    Service(endpoint(i), url(i), i % 10 == 0 ? "MOS" : "MAINTENANCE"));
            }
        });
    adder.join();
    // nothing has reached the model while the GUI thread was busy elsewhere
    EXPECT_EQ(0, model.rowCount());
    // 300 services, of which 30 are channel services at addresses of their own, with one aggregate
    // each: 330 rows.
    ASSERT_TRUE(WaitForRows(model, count + count / 10));

    std::vector<std::pair<std::string, bool>> sorted; // URL, channel service
    for (int i = 0; i < count; ++i)
    {
        sorted.emplace_back(url(i), i % 10 == 0);
    }
    std::sort(sorted.begin(), sorted.end());
    QStringList expected;
    for (const auto& [u, channel] : sorted)
    {
        // The aggregate has the same URL as its service and stands directly in front of it.
        if (channel)
        {
            expected.append("Channel " + QString::fromStdString(u));
        }
        expected.append((channel ? "MOS " : "Maintenance ") + QString::fromStdString(u));
    }
    EXPECT_EQ(expected, Rows(model));

    // changes and removals follow in the order they were announced
    std::thread changer(
        [&]
        {
            for (int i = 0; i < count; ++i)
            {
                const std::string name = i % 10 == 0 ? "MOS" : "MAINTENANCE";
                // Old and new records are built afresh, so the model has to find the row by
                // equality and not by pointer.
                emit announcer.ServiceChanged(Service(endpoint(i), url(i), name),
                                              Service(endpoint(i), url(i), name, {"software_version__2"}));
                if (i % 2 == 0)
                {
                    // The removal must be handled after the change of the same service. The other
                    // way round, the change would find no row and list the service again.
                    emit announcer.ServiceRemoved(Service(endpoint(i), url(i), name));
                }
            }
        });
    changer.join();
    // The 150 even numbers leave, and among them are all 30 channel services, which take their
    // aggregates along: 330 - 150 - 30 = 150.
    ASSERT_TRUE(WaitForRows(model, count / 2));
    for (int row = 0; row < model.rowCount(); ++row)
    {
        const WebServiceInfoPtr entry = model.GetWebServiceInfo(row);
        // What remains are the odd numbers, all machine services and all changed once; a "2"
        // missing here would mean a lost change.
        EXPECT_EQ("2", entry->GetSoftwareVersion()) << row;
        EXPECT_EQ(WebServiceInfo::MAINTENANCE, entry->GetServiceType()) << row;
    }
    EXPECT_TRUE(onlyGuiThread);
}

#include "connectionmodel_entries_test.moc"

namespace
{
// The rows as the entry rules give them, found by walking the list: the oracle for the model's
// lookups by key. Only machine services (no aggregate entries).
class WalkedRows
{
public:
    // Walks up to the first greater URL, which is the place for a new record: behind those with an
    // equal URL. An entry with the same URL and service type gives its row to the record instead.
    void Add(const WebServiceInfoPtr& record)
    {
        // Stays at the end if no listed URL is greater.
        int row = static_cast<int>(mRows.size());
        bool placed = false;
        for (int i = 0; i < static_cast<int>(mRows.size()); ++i)
        {
            const int order = QString::compare(mRows[i]->GetUrl(), record->GetUrl());
            if (order > 0)
            {
                row = i;
                break;
            }
            if (order == 0 && mRows[i]->GetServiceType() == record->GetServiceType())
            {
                mRows[i] = record;
                // The walk goes on after a match, because insertions at a row can have listed the
                // same server more than once; each matching entry takes the record.
                placed = true;
            }
        }
        if (!placed)
        {
            mRows.insert(mRows.begin() + row, record);
        }
    }
    // Replaces the first entry equal to the record, even if its URL differs, and moves it only if
    // it no longer fits between its neighbours. A record without such an entry is added.
    void Change(const WebServiceInfoPtr& record)
    {
        for (std::size_t i = 0; i < mRows.size(); ++i)
        {
            if (record->Equals(*mRows[i]))
            {
                mRows[i] = record;
                // The first and the last row have one neighbour missing, which counts as in order.
                // With hosts .1, .5 and .9, changing .5 to .7 leaves it in row 1, while .0 has to
                // move to row 0.
                const bool inOrder = (i == 0 || Compare(mRows[i - 1], record) <= 0) &&
                                     (i + 1 == mRows.size() || Compare(record, mRows[i + 1]) <= 0);
                if (!inOrder)
                {
                    // behind the other rows of its new URL
                    mRows.erase(mRows.begin() + static_cast<long>(i));
                    // The new place is looked up after the erase, as the erase invalidates
                    // iterators and the misplaced row would disturb the search.
                    mRows.insert(Bound(record, 0), record);
                }
                return;
            }
        }
        Add(record);
    }
    void Remove(const WebServiceInfoPtr& record)
    {
        mRows.erase(std::remove_if(mRows.begin(), mRows.end(),
                                   [&](const WebServiceInfoPtr& entry) { return record->Equals(*entry); }),
                    mRows.end());
    }
    // As near the row as the rows of the record's URL allow.
    void Insert(int row, const WebServiceInfoPtr& record)
    {
        const auto first = Bound(record, 1);
        const auto end = Bound(record, 0);
        const auto at = mRows.begin() + row;
        // The wanted place is limited to the stretch of equal URLs. With hosts .1, .5, .5, .9 and
        // a record for .5 that stretch is rows 1 to 3: asking for 0 gives 1, asking for 4 gives 3,
        // and 2 is kept.
        mRows.insert(at < first ? first : at > end ? end : at, record);
    }
    int Size() const { return static_cast<int>(mRows.size()); }
    const std::vector<WebServiceInfoPtr>& Rows() const { return mRows; }

private:
    static int Compare(const WebServiceInfoPtr& a, const WebServiceInfoPtr& b)
    {
        return QString::compare(a->GetUrl(), b->GetUrl());
    }
    // The first row whose URL is greater than the record's (or not smaller, with orEqual 1).
    std::vector<WebServiceInfoPtr>::iterator Bound(const WebServiceInfoPtr& record, int orEqual)
    {
        // A comparison of equal URLs gives 0, so orEqual 1 lifts it above zero and includes it,
        // while a smaller URL gives at most -1 and stays out. As the rows are sorted, the first
        // hit is the bound.
        return std::find_if(mRows.begin(), mRows.end(),
                            [&](const WebServiceInfoPtr& entry)
                            { return Compare(entry, record) + orEqual > 0; });
    }

    std::vector<WebServiceInfoPtr> mRows;
};
} // namespace

// Many additions, changes (some moving a record to another URL), removals and insertions at any
// row: the model's rows stay those of the walk, in URL order, and the model tester finds nothing.
TEST(ConnectionModelEntries, ManyNoticesKeepTheRowsThatTheWalkGives)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    WalkedRows walked;
    std::mt19937 random(55);
    // The remainder of the raw generator value is used and no library distribution, whose results
    // may differ between standard libraries; the step number in a failure message can thus be
    // reproduced.
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto url = [](int i) {
        return i == 0 ? std::string()
                      : "http://10.0." + std::to_string(i % 7) + "." + std::to_string(i) + ":80";
    };
    // The step number goes in as the software version, so that records made for one server at
    // different steps differ in content.
    const auto record = [&](int server, int urlNumber, int version)
    {
        // a quarter of the servers announce no endpoint: they are told apart by URL alone
        return Service(server % 4 == 0 ? std::string() : "urn:uuid:" + std::to_string(server), url(urlNumber),
                       server % 3 == 0 ? "DORNIK" : "MAINTENANCE",
                       {"software_version__" + std::to_string(version)});
    };
    std::vector<int> urlOf(120);
    for (int server = 0; server < 120; ++server)
    {
        // 120 servers share 40 addresses, so equal URLs with equal and with different service
        // types come up often.
        urlOf[server] = pick(40);
    }
    for (int step = 0; step < 3000; ++step)
    {
        const int server = pick(120);
        const int what = pick(20);
        // Of twenty draws, eight add, seven change, one of them with a new address, four remove
        // and one inserts at a row.
        if (what < 8)
        {
            const WebServiceInfoPtr added = record(server, urlOf[server], step);
            model.AddSorted(added);
            walked.Add(added);
        }
        else if (what < 15)
        {
            if (what == 14)
            {
                // Set before either record is built, so the old record passed below already
                // carries the new address as well. The listed row of a server with an endpoint has
                // to be found through that endpoint.
                urlOf[server] = pick(40); // a change may carry another URL
            }
            const WebServiceInfoPtr changed = record(server, urlOf[server], step);
            model.Changed(record(server, urlOf[server], step - 1), changed);
            walked.Change(changed);
        }
        else if (what < 19)
        {
            const WebServiceInfoPtr removed = record(server, urlOf[server], step);
            model.Remove(removed);
            walked.Remove(removed);
        }
        else
        {
            // The row may equal the size, which means behind the last one; the walked list turns
            // it into an iterator and could not take more.
            const int row = pick(walked.Size() + 1);
            // The address is drawn anew and not stored in urlOf, so a server can be listed at two
            // addresses. Later changes and removals then have to deal with such doubles as the
            // walk does.
            const WebServiceInfoPtr inserted = record(server, pick(40), step);
            model.Insert(row, inserted);
            walked.Insert(row, inserted);
        }
        // A difference in size ends the test here, before the loop below reads rows that one side
        // does not have.
        ASSERT_EQ(walked.Size(), model.rowCount()) << "step " << step;
        for (int row = 0; row < walked.Size(); ++row)
        {
            // Compares the pointers: the row must hold the very record that was passed in, since
            // an equal but older one would mean a missed replacement.
            ASSERT_EQ(walked.Rows()[row].get(), model.GetWebServiceInfo(row).get())
                << "step " << step << " row " << row;
        }
    }
    // Makes sure that the run ended with a filled list and did not compare nearly empty ones.
    EXPECT_GT(model.rowCount(), 20);
}

// Channel services with their aggregate entries, moving between URLs, removed and put in at any
// row: after every step the rows are in URL order, no record is listed twice, and the model
// tester finds nothing.
TEST(ConnectionModelEntries, ChannelNoticesKeepUrlOrderAndOneRowPerService)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    std::mt19937 random(56);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* const names[] = {"OSTREL", "MOS", "FIMS_capture", "MAINTENANCE"};
    // servers 3, 13, 23 and 33 share a host with four kinds of service
    const auto record = [&](int server, int port)
    {
        return Service("urn:" + std::to_string(server),
                       "http://10.0.0." + std::to_string(server % 10) + ":" + std::to_string(8011 + port),
                       names[server / 10]);
    };
    // All servers start at port number 0, so the services of one host first meet at one address
    // and later spread over three.
    std::vector<int> portOf(40);
    for (int step = 0; step < 800; ++step)
    {
        const int server = pick(40);
        const int what = pick(10);
        if (what < 4)
        {
            model.AddSorted(record(server, portOf[server]));
        }
        else if (what < 7)
        {
            // Built before the port is drawn again, so that the old record names the address being
            // left; the channel there may lose its last service.
            const WebServiceInfoPtr old = record(server, portOf[server]);
            portOf[server] = pick(3);
            model.Changed(old, record(server, portOf[server]));
        }
        else if (what < 9)
        {
            model.Remove(record(server, portOf[server]));
        }
        else
        {
            // put in anywhere, then announced: still one row
            model.Remove(record(server, portOf[server]));
            // Insert does not look for a row of the same server, so without the removal before it
            // the server could be listed twice through no fault of the announcement below.
            model.Insert(pick(model.rowCount() + 1), record(server, portOf[server]));
            model.AddSorted(record(server, portOf[server]));
        }
        // Filled afresh at each step, because it has to hold the endpoints of the current rows
        // alone.
        std::set<std::string> listed;
        for (int row = 0; row < model.rowCount(); ++row)
        {
            const WebServiceInfoPtr entry = model.GetWebServiceInfo(row);
            ASSERT_TRUE(row == 0 || model.GetWebServiceInfo(row - 1)->GetUrl() <= entry->GetUrl())
                << "step " << step << " row " << row;
            // Channel rows are left out: the model makes them itself, and they stand for an
            // address and not for one of the forty servers.
            if (entry->GetServiceType() != WebServiceInfo::CHANNEL)
            {
                ASSERT_TRUE(listed.insert(entry->GetEndpoint()).second)
                    << "step " << step << " listed twice: " << entry->GetEndpoint();
            }
        }
    }
}

// A discovered server that moves onto a configured entry's address ends as announcing it there
// gives: one row, in the configured entry's place and with its static mark, and no row left at its
// old address, whichever of the two rows comes first.
TEST(ConnectionModelEntries, AServerMovingOntoAConfiguredEntryLeavesNoRowBehind)
{
    const std::string there = "http://10.0.0.5:80";
    // The configured entry is at .5. From .9 the moving server's row lies behind it, from .1 in
    // front of it, so the row to be dropped is once the second and once the first.
    for (const std::string oldUrl : {"http://10.0.0.9:80", "http://10.0.0.1:80"})
    {
        // The reference case: the server is announced straight at the configured address and takes
        // that row over, with the static flag.
        CheckedModel announced;
        announced.model.AddSorted(StaticService(QString::fromStdString(there), WebServiceInfo::MAINTENANCE));
        announced.model.AddSorted(Service("urn:a", there, "MAINTENANCE"));
        ASSERT_EQ(1, announced.model.rowCount()) << oldUrl;
        ASSERT_TRUE(announced.model.GetWebServiceInfo(0)->IsStatic()) << oldUrl;

        CheckedModel checked;
        ConnectionModel& model = checked.model;
        model.AddSorted(StaticService(QString::fromStdString(there), WebServiceInfo::MAINTENANCE));
        const WebServiceInfoPtr before = Service("urn:a", oldUrl, "MAINTENANCE");
        model.AddSorted(before);
        // Before the move the server has a row of its own next to the configured one.
        ASSERT_EQ(2, model.rowCount()) << oldUrl;
        const WebServiceInfoPtr moved = Service("urn:a", there, "MAINTENANCE");
        model.Changed(before, moved);

        ASSERT_EQ(1, model.rowCount()) << oldUrl;
        // The one row left must hold the new record itself, and the static flag must have been
        // passed on to it.
        EXPECT_EQ(moved.get(), model.GetWebServiceInfo(0).get()) << oldUrl;
        EXPECT_TRUE(moved->IsStatic()) << oldUrl;

        // its Bye leaves the configured entry, without status
        model.Remove(moved);
        ASSERT_EQ(1, model.rowCount()) << oldUrl;
        EXPECT_EQ(QString::fromStdString(there), model.GetWebServiceInfo(0)->GetUrl()) << oldUrl;
    }

    // A server that held another configured entry's row leaves that row listed.
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    model.AddSorted(StaticService(QString::fromStdString(there), WebServiceInfo::MAINTENANCE));
    model.AddSorted(StaticService("http://10.0.0.9:80", WebServiceInfo::MAINTENANCE));
    // This record has the address and type of the second configured entry, so it takes that row
    // and its static flag.
    const WebServiceInfoPtr before = Service("urn:a", "http://10.0.0.9:80", "MAINTENANCE");
    model.AddSorted(before);
    ASSERT_TRUE(before->IsStatic());
    model.Changed(before, Service("urn:a", there, "MAINTENANCE"));
    // The server takes the row at .5, and the entry at .9 has to stay although its record moved
    // away: it is configured and does not depend on a server being there. Both rows therefore
    // carry the static flag.
    ASSERT_EQ(2, model.rowCount());
    EXPECT_TRUE(model.GetWebServiceInfo(0)->IsStatic());
    EXPECT_TRUE(model.GetWebServiceInfo(1)->IsStatic());
    EXPECT_EQ("http://10.0.0.9:80", model.GetWebServiceInfo(1)->GetUrl());
}
