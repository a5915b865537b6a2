// Serves a fixed maintenance script on 127.0.0.1 until SIGINT or SIGTERM, for trying the
// program by hand:  scripts/netns-run build/tests/maintenance-testserver [--port N] [--file F]
//                   [--hold-after BYTES]   (sending of the file stops there: a stalled server)
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "testsupport/TestEnvironment.h"
#include "vyxmaintenance/testserver/MaintenanceTestServer.h"

int main(int argc, char** argv)
{
    int port = 0;
    std::string file;
    long long holdAfter = -1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc)
        {
            port = std::atoi(argv[++i]);
        }
        else if (std::strcmp(argv[i], "--file") == 0 && i + 1 < argc)
        {
            file = argv[++i];
        }
        else if (std::strcmp(argv[i], "--hold-after") == 0 && i + 1 < argc)
        {
            holdAfter = std::atoll(argv[++i]);
        }
        else
        {
            std::fprintf(stderr, "usage: %s [--port N] [--file COLLECTION_FILE] [--hold-after BYTES]\n",
                         argv[0]);
            return 2;
        }
    }
    std::string why;
    if (!VyxTest::InPrivateNetworkNamespace(&why))
    {
        std::fprintf(stderr, "refusing to serve outside a private network namespace: %s\n", why.c_str());
        return 1;
    }

    // Block the stop signals before any thread starts, then wait for one of them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    typedef VyxTest::MaintenanceTestServer Server;
    Server server;
    server.SetSources(std::vector<Server::Source>{{"systemlogs", "2024-01-01T00:00:00Z", 86400},
                                                  {"systemconfigurations", "2024-01-01T00:00:00Z", 86400},
                                                  {"ostrelchannel1", "2024-01-02T00:00:00Z", 3600},
                                                  {"ostrelws1", "2024-01-02T00:00:00Z", 3600}});
    if (!file.empty())
    {
        Server::Attachment attachment;
        attachment.form = Server::Attachment::Form::Dime;
        attachment.filePath = file;
        if (holdAfter >= 0)
        {
            attachment.holdAfterBytes = static_cast<std::size_t>(holdAfter);
        }
        server.SetAttachment(attachment);
        const std::size_t slash = file.rfind('/');
        server.SetCollections({slash == std::string::npos ? file : file.substr(slash + 1)});
    }
    // No task of its own: the task page shows only the gathers and downloads of the run, as a
    // real server reports them.
    server.SetStatuses(std::vector<std::optional<Server::Status>>{});
    server.SetReportServedTasks(true);

    if (!server.Start(port))
    {
        std::fprintf(stderr, "no port to bind\n");
        return 1;
    }
    std::printf("%s\n", server.Url().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
    return 0;
}
