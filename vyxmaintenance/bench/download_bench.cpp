// Downloads one collection through the maintenance client and prints its throughput and how
// far the process's peak memory grew while it ran:
//   download-bench URL FOLDER COLLECTION_NAME
// Only inside a private network namespace (run-download-bench.sh sets everything up).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "testsupport/TestEnvironment.h"
#include "vyxmaintenance/client/commands/CommandLogFetch.h"

namespace
{
// A field of /proc/self/status in KiB, or -1.
long StatusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
        {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s URL FOLDER COLLECTION_NAME\n", argv[0]);
        return 2;
    }
    std::string why;
    if (!VyxTest::InPrivateNetworkNamespace(&why))
    {
        std::fprintf(stderr, "refusing to run outside a private network namespace: %s\n", why.c_str());
        return 1;
    }
    const std::string folder = argv[2];
    vyxmaintenance::CommandLogFetch fetch(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                          QString::fromLocal8Bit(argv[3]));

    // Start the peak from here: "5" resets VmHWM to the current resident size.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long residentBefore = StatusKiB("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    fetch.DoExecute();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peak = StatusKiB("VmHWM");

    struct stat file;
    const std::string path = folder + "/" + argv[3];
    if (fetch.GetState() != 2 || ::stat(path.c_str(), &file) != 0)
    {
        std::fprintf(stderr, "download failed: %s\n", fetch.Messages().GetAsString().toUtf8().constData());
        return 1;
    }
    const double mib = static_cast<double>(file.st_size) / (1024.0 * 1024.0);
    std::printf("bytes=%lld seconds=%.3f MiB/s=%.1f peak_growth_KiB=%ld\n",
                static_cast<long long>(file.st_size), seconds, mib / seconds, peak - residentBefore);
    return 0;
}
