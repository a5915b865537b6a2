// A command server for tests and manual runs: loopback, the port from the command line (0 for
// any; the port is printed first), an echo handler as default context. Refuses to run outside
// a private network namespace. Lines on its standard input stand for the rest of a busy
// process: "hold" takes every free descriptor (answered "held N"), "free" gives them back
// (answered "freed").
#include "testsupport/TestEnvironment.h"
#include "vyxgui/command/CommandServer.h"
#include "vyxgui/command/tests/TestHandler.h"

#include <QApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

// Startup runs in a fixed order: namespace check, port argument, handler, listening socket, then
// the port line on standard output, so whoever reads that line can connect at once. After that a
// single event loop serves both the sockets and the commands on standard input, which share this
// thread. Exit code 2 means a refused environment or argument, 1 a failed listen.
int main(int argc, char** argv)
{
    std::string why;
    if (!VyxTest::InPrivateNetworkNamespace(&why))
    {
        std::fprintf(stderr,
                     "command-server: not inside a private network namespace (%s); run it under "
                     "scripts/netns-run\n",
                     why.c_str());
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    bool ok = true;
    // Text that is no number or does not fit 16 bits, such as 70000, clears ok and ends in the
    // usage message; without an argument ok stays true.
    const quint16 port = arguments.size() > 1 ? arguments.at(1).toUShort(&ok) : 0;
    if (!ok)
    {
        std::fprintf(stderr, "usage: command-server [PORT]\n");
        return 2;
    }

    VyxTest::EchoHandler handler;
    handler.Register(QString());
    CommandServer server;
    if (!server.listen(QHostAddress::LocalHost, port))
    {
        std::fprintf(stderr, "command-server: %s\n", server.errorString().toLocal8Bit().constData());
        return 1;
    }
    std::printf("%u\n", unsigned(server.serverPort()));
    // Standard output into a pipe is buffered in full, so without the flush a waiting parent would
    // not see the port.
    std::fflush(stdout);

    std::vector<int> held;
    // Keeps an unfinished line between reads: "hold\nfr" runs hold and leaves "fr" until "ee\n"
    // arrives.
    QByteArray input;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &commands,
                     [&]
                     {
                         char buffer[256];
                         const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof(buffer));
                         if (n <= 0)
                         {
                             // At end of input the descriptor stays readable and an enabled
                             // notifier would fire without pause. The server runs on, and
                             // descriptors still held stay held.
                             commands.setEnabled(false);
                             return;
                         }
                         input.append(buffer, n);
                         for (qsizetype end = input.indexOf('\n'); end >= 0; end = input.indexOf('\n'))
                         {
                             const QByteArray line = input.left(end).trimmed();
                             input.remove(0, end + 1);
                             if (line == "hold")
                             {
                                 // Stops at the first failed open, normally at the process's
                                 // descriptor limit.
                                 for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0;
                                      fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
                                 {
                                     held.push_back(fd);
                                 }
                                 // The count is the total held, so a second "hold" with nothing
                                 // free repeats the number.
                                 std::printf("held %zu\n", held.size());
                             }
                             else if (line == "free")
                             {
                                 for (const int fd : held)
                                 {
                                     ::close(fd);
                                 }
                                 held.clear();
                                 // Printed after the closes, so a reader of "freed" knows the
                                 // descriptors are back.
                                 std::printf("freed\n");
                             }
                             std::fflush(stdout);
                         }
                     });
    return application.exec();
}
