// A command server for tests and manual runs: loopback, the port from the command line (0 for
// any; the port is printed first), an echo handler as default context. Refuses to run outside
// a private network namespace.
#include "testsupport/TestEnvironment.h"
#include "vyxgui/command/CommandServer.h"
#include "vyxgui/command/tests/TestHandler.h"

#include <QApplication>

#include <cstdio>
#include <string>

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
    std::fflush(stdout);
    return application.exec();
}
