#include "vyxmaintenance/client/app/Program.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <QMessageBox>
#include <QString>
#include <QtGlobal>
#include <boost/shared_ptr.hpp>

#include "clientcommon/Log.h"
#include "clientcommon/MaintenanceClientLog.h"
#include "clientcommon/VersionToStr.h"
#include "platform/vyxlog/VyxLog.h"
#include "vyxconfig/libvyxconfig/ConfigNetworkCommon.h"
#include "vyxcore/base/LogRecord.h"
#include "vyxcore/runtime/QtLogHandler.h"
#include "vyxmaintenance/client/app/MainApplication.h"
#include "vyxmaintenance/client/app/MainWindow.h"
#include "vyxwsdd/libclientmodel/ClientWebServiceRepository.h"
#include "vyxwsdd/vyxwsdd/WSDDClient.h"
#include "zanderlin/source/FileOperations.h"
#include "zanderlin/source/LocaleText.h"
#include "zanderlin/source/System.h"

#ifdef TRAVENOR_AUTOMATION
#include "vyxmaintenance/client/app/tests/automation/Automation.h"
#endif

namespace
{
// Built in static storage and never destroyed: listener threads may still log while the process
// ends. (A heap object that nothing points to would count as a leak.)
template <typename T> class NeverDestroyed
{
public:
    template <typename... Args> explicit NeverDestroyed(Args&&... args)
    {
        new (mStorage) T(std::forward<Args>(args)...);
    }

private:
    alignas(T) unsigned char mStorage[sizeof(T)];
};

NeverDestroyed<OrloLogConnection> log_connection("maintenance", 4194304, false, false, "not used");
// Every record of the process goes to the log file once that is open.
NeverDestroyed<VyxCore::SetLogHandler> log_handler(&MaintenanceClientLog);

const quint32 kVersion = 0x1000110;
const unsigned kLogLevel = 5;
const unsigned kListenerStartMilliseconds = 2000;

// The log files' base path; an empty text when checking or creating the folder throws.
QString LogBasePath()
{
    QString folder = QString::fromStdWString(zanderlin::System::commonApplicationDataPath()) +
                     "VYX/MaintenanceClient/log/";
    try
    {
        if (!zanderlin::FileOperations::CheckD(folder.toStdWString()))
        {
            // Without the folder the log file does not open and the program runs on without it.
            zanderlin::FileOperations::MakeD(folder.toStdWString());
        }
    }
    catch (...)
    {
        folder.clear();
    }
    return folder.isEmpty() ? folder : folder + QStringLiteral("maintenance_client");
}

void LogAtTop(const std::string& message)
{
    VyxCore::LogRecord(5, 0, "Maintenance Client", message, __FILE__, __LINE__, "main");
}

// Where the window was to open, as a user reads it: `on the display "value" (NAME)` for each
// display variable set.
std::string WindowPlace()
{
    std::string names;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
    {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
        {
            names += (names.empty() ? "\"" : " or \"") + std::string(value) + "\" (" + variable + ")";
        }
    }
    return names.empty() ? std::string("without a display (neither DISPLAY nor WAYLAND_DISPLAY is set)")
                         : "on the display " + names;
}

// Qt ends the process with abort() when no window system starts (a display that cannot be
// reached, say), and the log handler writes its reasons only to the log file: the terminal
// showed just "Aborted". While the application object is made, Qt's warnings are kept, and a
// fatal message tells them on the terminal too and ends the process with 1. No thread of ours
// runs yet, and the log file is flushed at every record.
class WindowSystemStart
{
public:
    explicit WindowSystemStart(const char* program)
    {
        std::lock_guard<std::mutex> lock(sLock);
        sProgram = program != nullptr ? program : "travenor";
        const std::string::size_type slash = sProgram.rfind('/');
        if (slash != std::string::npos)
        {
            sProgram.erase(0, slash + 1);
        }
        sPrevious = qInstallMessageHandler(&Handle);
    }

    ~WindowSystemStart()
    {
        qInstallMessageHandler(sPrevious);
        std::lock_guard<std::mutex> lock(sLock);
        sMessages.clear();
    }

    WindowSystemStart(const WindowSystemStart&) = delete;
    WindowSystemStart& operator=(const WindowSystemStart&) = delete;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (sPrevious != nullptr)
        {
            sPrevious(type, context, message);
        }
        std::lock_guard<std::mutex> lock(sLock);
        if (type == QtWarningMsg || type == QtCriticalMsg)
        {
            sMessages.push_back(message.toLocal8Bit().toStdString());
            return;
        }
        if (type != QtFatalMsg)
        {
            return;
        }
        sMessages.push_back(message.toLocal8Bit().toStdString());
        std::string text = sProgram + ": cannot open a window " + WindowPlace() + "; Qt reports:\n";
        for (const std::string& reason : sMessages)
        {
            std::string::size_type begin = 0;
            while (begin < reason.size())
            {
                std::string::size_type end = reason.find('\n', begin);
                end = end == std::string::npos ? reason.size() : end;
                if (end > begin)
                {
                    text += "  " + reason.substr(begin, end - begin) + "\n";
                }
                begin = end + 1;
            }
        }
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }

    static std::mutex sLock;
    static std::string sProgram;
    static std::vector<std::string> sMessages;
    static QtMessageHandler sPrevious;
};

std::mutex WindowSystemStart::sLock;
std::string WindowSystemStart::sProgram;
std::vector<std::string> WindowSystemStart::sMessages;
QtMessageHandler WindowSystemStart::sPrevious = nullptr;
} // namespace

namespace vyxmaintenance
{

VyxWsdd::WSDDClient* startWSDDClient()
{
    std::vector<VyxWsdd::WSDDClient::ClientThreadParameter> parameters;
    for (const zanderlin::network::NetworkInterface& networkInterface :
         VyxConfig::ConfigNetworkCommon::GetLocalIps())
    {
        VyxWsdd::WSDDClient::ClientThreadParameter parameter;
        parameter.mInterfaceAddress = networkInterface.getAddress().getStdString();
        parameter.mUnicastPort = 0;
        parameter.mMulticastPort = 3702;
        parameters.push_back(parameter);
    }

    std::unique_ptr<VyxWsdd::WSDDClient> client(new VyxWsdd::WSDDClient(parameters));
    {
        // From here on the client's listeners hold the repository.
        boost::shared_ptr<VyxWsdd::ClientWebServiceRepository> repository(
            new VyxWsdd::ClientWebServiceRepository(client.get()));
        client->AddObserver(repository);
    }
    client->Start();
    if (!client->WaitForThreadRunning(kListenerStartMilliseconds))
    {
        VYX_LOG(0, 0, "WSDDClient", "Starting WSDD client with ip failed.");
        if (client->HasError())
        {
            VYX_LOG(3, 0, "WSDDClient", "Error WSDD Client." + client->GetErrorString());
        }
        return nullptr;
    }
    return client.release();
}

int RunProgram(int& argc, char** argv)
{
    // Declared in this order so that the client's listeners stop before the application goes,
    // also when an exception ends the run.
    std::unique_ptr<MainApplication> application;
    std::unique_ptr<VyxWsdd::WSDDClient> client;
    try
    {
        VyxCore::QtLogHandler qtLogHandler;
        clientcommon::Log::Init(LogBasePath(), kLogLevel, QStringLiteral("Maintenance Tool"),
                                VyxCore::VersionToStr(kVersion), QString());

        {
            const WindowSystemStart windowSystem(argc > 0 ? argv[0] : nullptr);
            application.reset(new MainApplication(argc, argv));
        }
        client.reset(startWSDDClient());
        if (!client)
        {
            clientcommon::Log::Write(QStringLiteral("WSDDClient failed to start!"), QStringLiteral("app"), 1);
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Critical"),
                            QStringLiteral("WSDDClient failed to start. Maintenanceclient is not "
                                           "functional.\nQuitting application..."),
                            QMessageBox::Ok);
            box.exec();
            application.reset();
            return 1;
        }

        // Lives until the process ends; its window goes with the application object.
        MainWindow* window = new MainWindow(client->GetThreadListenIps());
        application->addWindow(window);
#ifdef TRAVENOR_AUTOMATION
        automation::Attach(window);
#endif
        const int result = application->exec();
        client.reset();
        application.reset();
        return result;
    }
    catch (const std::exception& error)
    {
        LogAtTop("Caught an exception: " + zanderlin::LocaleText::ExceptionMessage(error));
    }
    catch (...)
    {
        LogAtTop("Caught an unknown exception");
    }
    return -1;
}

} // namespace vyxmaintenance
