// Announces one maintenance service by WS-Discovery, for the end-to-end test and the demo, inside
// scripts/netns-run only:
//   wsdd-announcer --url http://127.0.0.1:8070 [--name NAME] [--seconds N] [--interface ADDR]
// Sends a Hello at once, answers every Probe that asks for maintenance services (or for any
// service) with ProbeMatches, and sends a Bye when it ends: after N seconds (default 600) or on
// SIGINT or SIGTERM.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "testsupport/TestEnvironment.h"
#include "vyxwsdd/testpeer/WsddTestPeer.h"

namespace
{
// The only state the signal handler shares with main. A handler may portably write little more
// than a volatile sig_atomic_t, so it just sets this flag and leaves the Bye to main.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

// A Probe without Types, or with empty ones, matches; otherwise the entry may stand anywhere in
// the list, as in "a:b service_name__MAINTENANCE".
bool AsksForMaintenance(const VyxTest::WsddMessage& probe)
{
    return !probe.types.has_value() || probe.types->empty() ||
           probe.types->find("service_name__MAINTENANCE") != std::string::npos;
}
} // namespace

int main(int argc, char** argv)
{
    std::string url;
    std::string name = "Maintenance Test Server";
    std::string interfaceAddress = "127.0.0.1";
    long seconds = 600;
    for (int i = 1; i < argc; ++i)
    {
        // An option that comes last has no value and falls through to the final else, as an
        // unknown one does. That branch empties url and ends the loop, so the usage text appears
        // even when --url was read earlier.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--url") == 0 && hasValue)
            url = argv[++i];
        else if (std::strcmp(argv[i], "--name") == 0 && hasValue)
            name = argv[++i];
        else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue)
            seconds = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--interface") == 0 && hasValue)
            interfaceAddress = argv[++i];
        else
            url.clear(), i = argc;
    }
    // The name travels in one Types entry, which blanks would split.
    if (url.empty() || seconds <= 0 || name.find_first_of(" \t\r\n") != std::string::npos)
    {
        // Text such as "--seconds abc" ends here too, since atol makes it 0.
        std::fprintf(stderr,
                     "usage: %s --url URL [--name NAME_WITHOUT_BLANKS] [--seconds N] [--interface ADDR]\n",
                     argv[0]);
        return 2;
    }
    std::string why;
    // Must stay ahead of the peer's creation, so that nothing is multicast on a real network.
    if (!VyxTest::InPrivateNetworkNamespace(&why))
    {
        std::fprintf(stderr, "refusing to announce outside a private network namespace: %s\n", why.c_str());
        return 1;
    }

    // Installed before the Hello, so a signal that arrives right after it still leads through the
    // loop's condition to the Bye.
    struct sigaction action = {};
    action.sa_handler = RequestStop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    VyxTest::WsddService service;
    // One address per run: Hello, ProbeMatches and Bye are all built from this same service.
    service.endpointAddress = VyxTest::NewMessageId();
    service.types = "service_name__MAINTENANCE service_version__1.0 description_name__" + name +
                    " software_name__MaintenanceTestServer software_version__1.0";
    service.xAddrs = url;
    service.metadataVersion = 1;

    try
    {
        VyxTest::WsddTestPeer peer(interfaceAddress);
        // Joined before the Hello goes out, so that a Probe prompted by it finds a listener.
        peer.ListenToGroup(3702);
        if (!peer.SendToGroup(VyxTest::HelloEnvelope(service)))
        {
            std::fprintf(stderr, "cannot send the Hello\n");
            return 1;
        }
        std::printf("announcing %s as %s\n", url.c_str(), service.endpointAddress.c_str());
        // Piped output is block-buffered; without the flush a waiting script would see the line
        // only at exit.
        std::fflush(stdout);

        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (stopRequested == 0 && std::chrono::steady_clock::now() < end)
        {
            // The short wait lets the loop look at the flag and the deadline again about every 200
            // ms when no Probe comes.
            const std::optional<VyxTest::WsddMessage> probe =
                peer.ReceiveFromGroup(std::chrono::milliseconds(200), "Probe");
            if (!probe || !probe->wellFormed || !AsksForMaintenance(*probe))
            {
                continue;
            }
            // The answer goes to the Probe's sender unless its ReplyTo gives another address.
            std::string host = probe->senderAddress;
            unsigned short port = probe->senderPort;
            if (probe->replyTo)
            {
                VyxTest::ParseSoapUdpAddress(*probe->replyTo, host, port);
            }
            peer.SendTo(VyxTest::ProbeMatchesEnvelope({service}, probe->messageId), host, port);
        }
        peer.SendToGroup(VyxTest::ByeEnvelope(service));
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
