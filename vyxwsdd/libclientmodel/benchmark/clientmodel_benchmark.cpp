// How fast the server list takes in what a listener thread hears, and what a record costs:
// 2,000 maintenance services announced by Hello on one thread in shuffled order, then a changed
// Hello for each. The repository and the model are connected as the server list connects them,
// so every notice is queued to the main thread. Then the model alone: 10,000 services added to
// it in shuffled order, a change notice for each and a removal notice for each.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>

#include "vyxwsdd/libclientmodel/ClientWebServiceRepository.h"
#include "vyxwsdd/libclientmodel/ConnectionModel.h"
#include "vyxwsdd/vyxwsdd/WSDDClient.h"

namespace
{
// Two places rest on this figure: the waits in main end only when the row count and the change
// count reach exactly this number, and the heap growth is divided by it.
const int Count = 2000;

struct Announcement
{
    std::string endpoint;
    std::string xAddrs;
    std::list<std::string> types;
};

// Two calls with the same i differ in the software version alone. Under an unchanged endpoint and
// URL, that one entry is what turns the second Hello into a change.
std::list<std::string> Types(int i, const char* version)
{
    const std::string n = std::to_string(i);
    return {"service_name__MAINTENANCE",
            "service_version__1.0",
            "status_name__free",
            "host_name__server" + n,
            "description_name__Server" + n,
            "hardware_manufacturer__VYX",
            "hardware_name__VS-4000",
            "software_manufacturer__VYX",
            "software_name__maintenanced",
            std::string("software_version__") + version};
}

// The sum of what malloc has handed out from its arenas and of the blocks it mapped separately.
// Large buffers, such as a grown index, may be in the second part and would be missed without it.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Runs the event loop until the condition holds; false when 30 s pass first.
template <typename Condition> bool RunUntil(Condition done)
{
    QTimer wake; // a stalled listener must not leave the loop waiting for good
    wake.start(100);
    const QDeadlineTimer deadline(30000);
    // The condition is tested before the deadline, so a result that arrived with the last batch of
    // events still counts as success.
    while (!done())
    {
        if (deadline.hasExpired())
        {
            return false;
        }
        // Blocks until a queued notice or the 100 ms tick arrives, so the deadline is looked at
        // again even when no notices come.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
const int ModelCount = 10000;

struct ModelFigures
{
    qint64 addMs = 0;
    qint64 changeMs = 0;
    qint64 removeMs = 0;
    int rowsLeft = 0;
};

// Calls the model's slots directly on the calling thread, so the figures hold neither queueing nor
// repository work. All records are built before the clock starts.
ModelFigures ModelAlone()
{
    std::vector<VyxWsdd::WebServiceInfoPtr> added;
    std::vector<std::pair<VyxWsdd::WebServiceInfoPtr, VyxWsdd::WebServiceInfoPtr>> changed;
    for (int i = 0; i < ModelCount; ++i)
    {
        const std::string endpoint = "urn:uuid:00000000-0000-4000-8000-" + std::to_string(100000000000LL + i);
        const std::string url =
            "http://10." + std::to_string(i / 250) + "." + std::to_string(i % 250) + ".7:8080";
        added.emplace_back(new VyxWsdd::WebServiceInfo(endpoint.c_str(), Types(i, "1.0.0"), url.c_str()));
        // The old half of the pair is the very pointer that is added to the model, taken before
        // the shuffles. Reordering the two vectors separately therefore leaves each pair intact.
        changed.emplace_back(added.back(), VyxWsdd::WebServiceInfoPtr(new VyxWsdd::WebServiceInfo(
                                               endpoint.c_str(), Types(i, "1.0.1"), url.c_str())));
    }
    // A fixed seed repeats the same order in each run, which keeps timings comparable. The second
    // shuffle continues the generator, so changes don't arrive in the order of the adds.
    std::mt19937 random(15);
    std::shuffle(added.begin(), added.end(), random);
    std::shuffle(changed.begin(), changed.end(), random);

    VyxWsdd::ConnectionModel model;
    ModelFigures figures;
    QElapsedTimer timer;
    timer.start();
    for (const auto& record : added)
    {
        model.AddSorted(record);
    }
    // restart() returns the time so far and begins again from zero, so each phase is measured
    // alone.
    figures.addMs = timer.restart();
    for (const auto& change : changed)
    {
        model.Changed(change.first, change.second);
    }
    figures.changeMs = timer.restart();
    for (const auto& change : changed)
    {
        // By now the model holds the new record of each pair, so the removal has to name that one.
        model.Remove(change.second);
    }
    figures.removeMs = timer.elapsed();
    figures.rowsLeft = model.rowCount();
    return figures;
}
} // namespace

int main(int argc, char** argv)
{
    // The queued notices and the timer in RunUntil need an application object with its event
    // dispatcher, so it comes before everything else.
    QCoreApplication app(argc, argv);

    std::vector<Announcement> added;
    std::vector<Announcement> changed;
    for (int i = 0; i < Count; ++i)
    {
        const std::string endpoint = "urn:uuid:00000000-0000-4000-8000-" + std::to_string(100000000000LL + i);
        const std::string url =
            "http://10." + std::to_string(i / 250) + "." + std::to_string(i % 250) + ".7:8080";
        added.push_back({endpoint, url, Types(i, "1.0.0")});
        changed.push_back({endpoint, url, Types(i, "1.0.1")});
    }
    std::mt19937 random(14);
    std::shuffle(added.begin(), added.end(), random);
    std::shuffle(changed.begin(), changed.end(), random);

    // Made without thread parameters and not started here: the Hellos come from direct calls to
    // OnHello, and the repository just needs a client to point to.
    VyxWsdd::WSDDClient client{std::vector<VyxWsdd::WSDDClient::ClientThreadParameter>()};
    VyxWsdd::ClientWebServiceRepository repository(&client);
    VyxWsdd::ConnectionModel model;
    // Connections by text are matched at run time: the type names must be spelled as in the
    // declarations, or connect only warns and the waits below run into their deadline. The
    // emitting thread isn't the model's, so Qt queues each call.
    QObject::connect(&repository, SIGNAL(ServiceAdded(WebServiceInfoPtr)), &model,
                     SLOT(AddSorted(WebServiceInfoPtr)));
    QObject::connect(&repository, SIGNAL(ServiceChanged(WebServiceInfoPtr, WebServiceInfoPtr)), &model,
                     SLOT(Changed(WebServiceInfoPtr, WebServiceInfoPtr)));
    int changes = 0;
    // Runs directly inside the model's emit, which happens on the main thread, so the counter
    // needs no lock.
    QObject::connect(&model, &VyxWsdd::ConnectionModel::SignalServiceChanged, [&] { ++changes; });

    auto hear = [&repository](const std::vector<Announcement>& announcements)
    {
        for (const Announcement& a : announcements)
        {
            repository.OnHello(a.endpoint.c_str(), a.types, nullptr, 1, a.xAddrs.c_str());
        }
    };

    // Measured after the announcements are built, so their strings don't count towards the
    // records.
    const std::size_t heapBefore = HeapInUse();
    QElapsedTimer timer;
    timer.start();
    // std::thread copies its arguments; the reference wrapper hands over the vector itself and
    // keeps a copy out of the timing.
    std::thread adder(hear, std::cref(added));
    const bool allAdded = RunUntil([&] { return model.rowCount() == Count; });
    // Read before the join, so the figure ends when the model has its last row.
    const qint64 addMs = timer.elapsed();
    adder.join();
    // Delivers what is still queued after the last row, so that pending events aren't counted as
    // record memory.
    QCoreApplication::processEvents();
    const std::size_t heapAfter = HeapInUse();

    timer.restart();
    std::thread changer(hear, std::cref(changed));
    const bool allChanged = RunUntil([&] { return changes == Count; });
    const qint64 changeMs = timer.elapsed();
    changer.join();

    // Both threads are joined by here, which leaving main requires: destroying a joinable
    // std::thread ends the process.
    if (!allAdded || !allChanged)
    {
        std::fprintf(stderr, "the model did not take everything in: %d rows, %d changes\n", model.rowCount(),
                     changes);
        return 1;
    }
    std::printf("adds:    %d records from a listener thread in the model after %lld ms (target < 1000 ms)\n",
                Count, static_cast<long long>(addMs));
    std::printf("changes: %d changes in the model after %lld ms\n", Count, static_cast<long long>(changeMs));
    // For example, a growth of 8,192,000 bytes over 2,000 records prints 4096.
    std::printf("memory:  %.0f bytes per record, repository and model together (target < 8192)\n",
                static_cast<double>(heapAfter - heapBefore) / Count);

    const ModelFigures figures = ModelAlone();
    std::printf("model:   %d adds %lld ms, %d changes %lld ms, %d removals %lld ms\n", ModelCount,
                static_cast<long long>(figures.addMs), ModelCount, static_cast<long long>(figures.changeMs),
                ModelCount, static_cast<long long>(figures.removeMs));
    // A row that outlived its removal notice makes the run fail, while missed time targets don't
    // affect the exit code.
    return figures.rowsLeft == 0 ? 0 : 1;
}
