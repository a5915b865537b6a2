// Discovery engine figures, run by hand inside the private network namespace:
//   scripts/netns-run build/bin/wsdd_benchmark
// 1. heap and descriptors in use while one interface sends 20,000 Probes (the sender context
//    must not grow with the number of messages);
// 2. how many of a burst of 1,000 Hellos, sent by a raw-UDP peer as fast as it can, reach the
//    observer.
#include <dirent.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "testsupport/TestEnvironment.h"
#include "vyxwsdd/testpeer/WsddTestPeer.h"
#include "vyxwsdd/vyxwsdd/WSDDClient.h"

using namespace std::chrono_literals;

namespace
{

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

    std::size_t Distinct()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mEndpoints.size();
    }

private:
    std::mutex mLock;
    std::set<std::string> mEndpoints;
};

std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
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

} // namespace

int main()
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
    client.AddObserver(observer);
    if (!client.Start() || !client.WaitForThreadRunning(2000))
    {
        std::fprintf(stderr, "listener did not start: %s", client.GetErrorString().c_str());
        return 1;
    }

    // 1. Sender memory over 20,000 Probes.
    const char* types = "service_name__MAINTENANCE";
    for (int i = 0; i < 200; ++i) // warm up the allocator and gSOAP's buffers
        client.SendProbe(types, nullptr, nullptr);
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
    const long long growth = static_cast<long long>(HeapInUse()) - static_cast<long long>(heapBefore);
    std::printf("heap growth over 20,000 Probes: %lld bytes (%.1f bytes per Probe), %.0f Probes/s\n\n",
                growth, growth / 20000.0, 20000 / probeSeconds);

    // 2. A burst of 1,000 Hellos.
    VyxTest::WsddTestPeer peer("127.0.0.1");
    std::vector<std::string> hellos;
    for (int i = 0; i < 1000; ++i)
    {
        VyxTest::WsddService service{"urn:uuid:burst-" + std::to_string(i),
                                     std::string("service_name__MAINTENANCE host_name__burst") +
                                         std::to_string(i),
                                     {},
                                     {},
                                     "http://10.0.0." + std::to_string(i % 250 + 1) + ":8011",
                                     1u};
        hellos.push_back(VyxTest::HelloEnvelope(service));
    }
    const auto burstStart = std::chrono::steady_clock::now();
    int sendFailures = 0;
    for (const std::string& hello : hellos)
        if (!peer.SendToGroup(hello))
            ++sendFailures;
    const double sendSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - burstStart).count();
    std::size_t delivered = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    while (delivered < hellos.size() && std::chrono::steady_clock::now() - lastProgress < 2s)
    {
        std::this_thread::sleep_for(10ms);
        const std::size_t now = observer->Distinct();
        if (now != delivered)
            lastProgress = std::chrono::steady_clock::now();
        delivered = now;
    }
    const double deliverSeconds = std::chrono::duration<double>(lastProgress - burstStart).count();
    std::printf(
        "burst of %zu Hellos sent in %.1f ms (%d send failures): %zu delivered to the observer in %.1f ms, "
        "%zu lost\n",
        hellos.size(), sendSeconds * 1000, sendFailures, delivered, deliverSeconds * 1000,
        hellos.size() - delivered);
    return delivered == hellos.size() && growth < 1024 * 1024 ? 0 : 1;
}
