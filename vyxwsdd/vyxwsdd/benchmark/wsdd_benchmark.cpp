// Discovery engine figures, run by hand inside the private network namespace:
//   scripts/netns-run build/benchmarks/wsdd_benchmark [probes] [burst] [stream] [repository]
// (all four when none is named)
// 1. heap and descriptors in use while one interface sends 20,000 Probes (the sender context
//    must not grow with the number of messages);
// 2. how many of a burst of 1,000 Hellos, sent by a raw-UDP peer as fast as it can, reach the
//    observer;
// 3. heap and resident memory while a peer opens a Hello that never ends and follows it with
//    60 KB datagrams every 10 ms for 30 s, and how many of the Hellos sent meanwhile, one a
//    second, reach the observer;
// 4. (repository) how long the repository takes to store 2,000, 5,000 and 10,000 distinct
//    services handed to it directly, and how many of an unpaced burst of 10,000 distinct Hellos
//    it lists.
#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <cstdio>
#include <mutex>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/TestEnvironment.h"
#include "vyxwsdd/testpeer/WsddTestPeer.h"
#include "vyxwsdd/vyxwsdd/QNameList.h"
#include "vyxwsdd/vyxwsdd/WSDDClient.h"
#include "vyxwsdd/vyxwsdd/WebServiceRepositoryWithFilter.h"

using namespace std::chrono_literals;

namespace
{

// Collects the endpoints heard in Hellos and ignores the other messages. A set is used so that a
// Hello delivered twice counts once. The lock is needed because OnHello runs on listener threads
// while the main thread reads the count.
class CountingObserver : public VyxWsdd::IWSDDClientObserver
{
public:
    void OnStart() override {}
    void OnStop() override {}
    void OnAutoProbe() override {}
    void OnHello(const char* endpoint, const std::list<std::string>&, const char*, unsigned,
                 const char*) override
    {
        std::lock_guard<std::mutex> lock(mLock);
        mEndpoints.insert(endpoint ? endpoint : "");
    }
    void OnBye(const char*, const std::list<std::string>&, const char*, unsigned, const char*) override {}
    void OnProbeMatch(const VyxWsdd::IWSDDProbeMatches&, const char*) override {}
    void OnResolveMatch(const char*, const std::list<std::string>&, const char*, unsigned,
                        const char*) override
    {
    }

    // The set is never emptied, so each section notes this value at its start and works with the
    // difference.
    std::size_t Distinct()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mEndpoints.size();
    }

private:
    std::mutex mLock;
    std::set<std::string> mEndpoints;
};

// Counts the bytes in malloc's allocated blocks, without large blocks that malloc maps separately.
// mallinfo2 has size_t fields, so the figure does not wrap at 2 GB.
std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// The second field of statm is the number of resident pages; 2,500 pages of 4,096 bytes give
// 10,240,000. The result is 0 when the file cannot be read.
std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

int OpenDescriptors()
{
    int count = 0;
    if (DIR* folder = opendir("/proc/self/fd"))
    {
        while (readdir(folder))
            ++count;
        closedir(folder);
    }
    return count - 3; // ".", ".." and the listing's own descriptor
}

// Without arguments every section is wanted. Otherwise a section runs if its name appears anywhere
// among the arguments; their order does not change the order of the sections.
bool Wanted(int argc, char** argv, const char* section)
{
    if (argc < 2)
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], section) == 0)
            return true;
    return false;
}

// 1. Sender memory over 20,000 Probes.
bool SenderMemory(const VyxWsdd::WSDDClient& client)
{
    const char* types = "service_name__MAINTENANCE";
    for (int i = 0; i < 200; ++i) // warm up the allocator and gSOAP's buffers
        client.SendProbe(types, nullptr, nullptr);
    // The baseline is taken after the warm-up, so that buffers allocated once do not count as
    // growth.
    const std::size_t heapBefore = HeapInUse();
    const int descriptorsBefore = OpenDescriptors();
    std::printf("Probes sent   heap in use (bytes)   descriptors\n");
    std::printf("%11d   %19zu   %11d\n", 0, heapBefore, descriptorsBefore);
    const auto probeStart = std::chrono::steady_clock::now();
    for (int sent = 1; sent <= 20000; ++sent)
    {
        client.SendProbe(types, nullptr, nullptr);
        if (sent % 5000 == 0)
            std::printf("%11d   %19zu   %11d\n", sent, HeapInUse(), OpenDescriptors());
    }
    const double probeSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - probeStart).count();
    std::this_thread::sleep_for(300ms); // let the listener drain its own Probes
    // The difference is taken in signed numbers because the heap may also have shrunk, and an
    // unsigned result would then be huge.
    const long long growth = static_cast<long long>(HeapInUse()) - static_cast<long long>(heapBefore);
    std::printf("heap growth over 20,000 Probes: %lld bytes (%.1f bytes per Probe), %.0f Probes/s\n\n",
                growth, growth / 20000.0, 20000 / probeSeconds);
    // The limit of 1 MiB over 20,000 Probes is about 52 bytes each, so even a small block left
    // behind per message fails the section: 53 bytes would add up to 1,060,000.
    return growth < 1024 * 1024;
}

// Sends the Hellos back to back to the group, then waits until what reached them stops growing
// for 2 s.
struct BurstOutcome
{
    double sendSeconds = 0;
    int sendFailures = 0;
    std::size_t reached = 0;
    double reachSeconds = 0; // from the first send to the last progress
};

// The callback must count from zero for this burst, since its value is compared with the number of
// Hellos. The wait ends when all have arrived or when the count has stood still for 2 s. That idle
// time is not part of reachSeconds, which stops at the last progress.
BurstOutcome SendBurst(const std::vector<std::string>& hellos, const std::function<std::size_t()>& reached)
{
    VyxTest::WsddTestPeer peer("127.0.0.1");
    BurstOutcome outcome;
    const auto burstStart = std::chrono::steady_clock::now();
    for (const std::string& hello : hellos)
        if (!peer.SendToGroup(hello))
            ++outcome.sendFailures;
    outcome.sendSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - burstStart).count();
    // The idle time starts when sending ends. If nothing arrives, reachSeconds is therefore about
    // the sending time and not zero.
    auto lastProgress = std::chrono::steady_clock::now();
    while (outcome.reached < hellos.size() && std::chrono::steady_clock::now() - lastProgress < 2s)
    {
        // Polling every 10 ms also limits how exactly the time of the last progress is known.
        std::this_thread::sleep_for(10ms);
        const std::size_t now = reached();
        if (now != outcome.reached)
            lastProgress = std::chrono::steady_clock::now();
        outcome.reached = now;
    }
    outcome.reachSeconds = std::chrono::duration<double>(lastProgress - burstStart).count();
    return outcome;
}

// 2. A burst of 1,000 Hellos.
bool Burst(CountingObserver& observer)
{
    // The envelopes are built before the clock starts, so the sending time holds no message
    // building.
    std::vector<std::string> hellos;
    for (int i = 0; i < 1000; ++i)
    {
        // The endpoint carries i and is what the observer tells services apart by. The addresses
        // repeat after 250: i = 0 and i = 250 both give 10.0.0.1.
        VyxTest::WsddService service{"urn:uuid:burst-" + std::to_string(i),
                                     std::string("service_name__MAINTENANCE host_name__burst") +
                                         std::to_string(i),
                                     {},
                                     {},
                                     "http://10.0.0." + std::to_string(i % 250 + 1) + ":8011",
                                     1u};
        hellos.push_back(VyxTest::HelloEnvelope(service));
    }
    const std::size_t heldBefore = observer.Distinct();
    const BurstOutcome outcome = SendBurst(hellos, [&] { return observer.Distinct() - heldBefore; });
    std::printf(
        "burst of %zu Hellos sent in %.1f ms (%d send failures): %zu delivered to the observer in %.1f ms, "
        "%zu lost\n",
        hellos.size(), outcome.sendSeconds * 1000, outcome.sendFailures, outcome.reached,
        outcome.reachSeconds * 1000, hellos.size() - outcome.reached);
    std::printf("\n");
    return outcome.reached == hellos.size();
}

// 3. A message that never ends, continued by 60 KB datagrams every 10 ms for 30 s.
bool ContinuationStream(CountingObserver& observer)
{
    VyxTest::WsddTestPeer peer("127.0.0.1");
    const std::string opening = VyxTest::HelloEnvelope({"urn:uuid:never-ends",
                                                        std::string("service_name__MAINTENANCE host_name__"),
                                                        {},
                                                        {},
                                                        std::string("http://10.0.0.1:8011"),
                                                        1u});
    // "host_name__" has 11 characters, so the cut falls right behind it, in the middle of the
    // Types text, and the x bytes that follow read as more of the same text.
    const std::string open = opening.substr(0, opening.find("host_name__") + 11); // Types never closes
    // 61,440 bytes stay below the 65,507 that a UDP datagram can carry over IPv4.
    const std::string continuation(60 * 1024, 'x');
    const std::size_t heldBefore = observer.Distinct();

    std::this_thread::sleep_for(200ms);
    // Hands freed memory back to the system first. Otherwise pages left over from earlier sections
    // would raise the resident baseline and hide growth.
    malloc_trim(0);
    const std::size_t heapBefore = HeapInUse();
    const std::size_t residentBefore = ResidentBytes();
    std::printf("seconds   heap in use (bytes)   resident (bytes)   Hellos sent / reached\n");
    std::printf("%7d   %19zu   %16zu   %5d / %zu\n", 0, heapBefore, residentBefore, 0, std::size_t(0));

    if (!peer.SendToGroup(open))
        return false;
    const auto start = std::chrono::steady_clock::now();
    std::size_t peakHeap = heapBefore;
    std::size_t peakResident = residentBefore;
    int hellosSent = 0;
    int datagrams = 0;
    for (int tick = 1; tick <= 3000; ++tick)
    {
        // Each tick is timed from the start and not from the previous tick, so the time spent
        // sending and measuring does not add up: tick 3,000 is due at 30 s. A late tick is
        // followed by the next ones without a pause until the schedule is met again.
        std::this_thread::sleep_until(start + tick * 10ms);
        if (peer.SendToGroup(continuation))
            ++datagrams;
        // True at ticks 50, 150 and so on up to 2,950, which makes 30 Hellos, each half a second
        // away from a full second.
        if (tick % 100 == 50) // a genuine Hello in between, once a second
        {
            // The number gives each Hello its own endpoint, without which the observer would count
            // them all as one. The Hello is counted as sent even if the send fails, so a failure
            // shows up as one that did not arrive.
            peer.SendToGroup(VyxTest::HelloEnvelope({"urn:uuid:genuine-" + std::to_string(hellosSent),
                                                     std::string("service_name__MAINTENANCE"),
                                                     {},
                                                     {},
                                                     std::string("http://10.0.0.2:8011"),
                                                     1u}));
            ++hellosSent;
        }
        // Peaks are sampled once per tick; a rise that comes and goes between two samples is not
        // seen.
        peakHeap = std::max(peakHeap, HeapInUse());
        peakResident = std::max(peakResident, ResidentBytes());
        if (tick % 500 == 0)
            std::printf("%7d   %19zu   %16zu   %5d / %zu\n", tick / 100, HeapInUse(), ResidentBytes(),
                        hellosSent, observer.Distinct() - heldBefore);
    }
    // Gives the listener time to work through what is still queued before the final figures are
    // taken.
    std::this_thread::sleep_for(300ms);
    const std::size_t reached = observer.Distinct() - heldBefore;
    const long long heapGrowth = static_cast<long long>(HeapInUse()) - static_cast<long long>(heapBefore);
    std::printf("%d continuation datagrams of %zu bytes in 30 s: heap growth %lld bytes (peak +%zu), "
                "resident peak +%zu bytes; %zu of %d Hellos sent meanwhile reached the observer\n",
                datagrams, continuation.size(), heapGrowth, peakHeap - heapBefore,
                peakResident - residentBefore, reached, hellosSent);
    // The count must match exactly: if the unfinished Hello were delivered as well, 31 endpoints
    // would stand against 30 sent. Only the heap growth left at the end is judged; the peaks are
    // just printed.
    return reached == static_cast<std::size_t>(hellosSent) && heapGrowth < 1024 * 1024;
}

// The program's kind of repository, as small as it gets.
class ListingRepository : public VyxWsdd::WebServiceRepositoryWithFilter
{
public:
    using WebServiceRepositoryWithFilter::WebServiceRepositoryWithFilter;
    // These three are left to the derived class. OnAutoProbe must stay empty here, because a
    // refresh would clear the repository while its entries are being counted.
    void OnStart() override {}
    void OnStop() override {}
    void OnAutoProbe() override {}
};

// Owns the strings, so that the c_str() pointers passed to OnHello stay valid during the call.
struct Announcement
{
    std::string endpoint;
    std::string types;
    std::string xAddrs;
};

// Distinct services; every 250th shares an address, as services of one machine do.
std::vector<Announcement> DistinctServices(const char* prefix, int count)
{
    std::vector<Announcement> services;
    for (int i = 0; i < count; ++i)
        services.push_back(
            {std::string("urn:uuid:") + prefix + "-" + std::to_string(i),
             "service_name__MAINTENANCE host_name__" + std::string(prefix) + std::to_string(i),
             "http://10.0." + std::to_string(i % 250) + ".1:" + std::to_string(8011 + i / 250)});
    return services;
}

// 4. The repository: stored services handed over directly, then a burst on the wire.
bool RepositoryListing(VyxWsdd::WSDDClient& client, CountingObserver& observer)
{
    std::printf("services handed to the repository   seconds   microseconds per service\n");
    // The last column is the one to compare. It should rise only slightly from 2,000 to 10,000
    // services; a rise in step with the count would mean that each new service is compared with
    // all stored ones.
    for (int count : {2000, 5000, 10000})
    {
        // A new repository for each size, so that every run starts empty. It may live on the stack
        // because nothing releases it during a notification, and it is not registered with the
        // client, so it gets only the calls made below.
        ListingRepository repository(&client);
        // Without this name IsMatch would refuse every Hello and nothing would be stored.
        repository.SetRequestedServices({"MAINTENANCE"});
        const std::vector<Announcement> services = DistinctServices("direct", count);
        const auto start = std::chrono::steady_clock::now();
        // The time includes splitting the types string for each service, but not building the
        // services.
        for (const Announcement& a : services)
            repository.OnHello(a.endpoint.c_str(), VyxWsdd::SplitQNames(a.types.c_str()), nullptr, 1,
                               a.xAddrs.c_str());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A shortfall is only noted in the table; the result of the section depends on the burst
        // below.
        std::printf("%33d   %7.3f   %24.1f%s\n", count, seconds, seconds * 1e6 / count,
                    repository.GetServiceCount() == static_cast<unsigned long>(count) ? ""
                                                                                      : "  (not all stored)");
    }

    const int burst = 10000;
    auto repository = boost::shared_ptr<ListingRepository>(new ListingRepository(&client));
    repository->SetRequestedServices({"MAINTENANCE"});
    client.AddObserver(repository);
    // The counting observer hears the same burst, so the two figures show where Hellos went
    // missing: before they reached the observers, or between there and the repository's list.
    const std::size_t heardBefore = observer.Distinct();
    std::vector<std::string> hellos;
    for (const Announcement& a : DistinctServices("listed", burst))
        hellos.push_back(VyxTest::HelloEnvelope({a.endpoint, a.types, {}, {}, a.xAddrs, 1u}));
    // The repository is new and empty, so its service count can serve directly as the number
    // reached.
    const BurstOutcome outcome =
        SendBurst(hellos, [&] { return std::size_t(repository->GetServiceCount()); });
    // Unregistered before the function returns, so that the client passes it no messages from
    // later traffic. The local pointer keeps it alive for the rest of the function.
    client.RemoveObserver(repository);
    std::printf(
        "burst of %zu distinct Hellos sent in %.1f ms (%d send failures): %zu listed by the repository "
        "in %.1f ms, %zu missing (%zu reached the listener's observers)\n\n",
        hellos.size(), outcome.sendSeconds * 1000, outcome.sendFailures, outcome.reached,
        outcome.reachSeconds * 1000, hellos.size() - outcome.reached, observer.Distinct() - heardBefore);
    return outcome.reached == hellos.size();
}

} // namespace

// Returns 0 when the sections that ran all passed, 1 when one failed or the listener did not
// start, and 2 outside the private network namespace, where no multicast may be sent.
int main(int argc, char** argv)
{
    std::string why;
    if (!VyxTest::InPrivateNetworkNamespace(&why))
    {
        std::fprintf(stderr, "wsdd_benchmark sends multicast: run it under scripts/netns-run (%s)\n",
                     why.c_str());
        return 2;
    }

    auto observer = boost::shared_ptr<CountingObserver>(new CountingObserver);
    VyxWsdd::WSDDClient client("127.0.0.1", 0, 3702);
    // Registered before Start, so that the observer misses nothing the listener hears from its
    // first moment on.
    client.AddObserver(observer);
    if (!client.Start() || !client.WaitForThreadRunning(2000))
    {
        std::fprintf(stderr, "listener did not start: %s", client.GetErrorString().c_str());
        return 1;
    }

    // Below, each section is called on the left of &&, so it runs even after an earlier one has
    // failed; with passed on the left, the first failure would skip the rest.
    bool passed = true;
    if (Wanted(argc, argv, "probes"))
        passed = SenderMemory(client) && passed;
    if (Wanted(argc, argv, "burst"))
        passed = Burst(*observer) && passed;
    if (Wanted(argc, argv, "stream"))
        passed = ContinuationStream(*observer) && passed;
    if (Wanted(argc, argv, "repository"))
        passed = RepositoryListing(client, *observer) && passed;
    return passed ? 0 : 1;
}
