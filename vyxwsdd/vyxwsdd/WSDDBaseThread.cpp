#include "vyxwsdd/vyxwsdd/WSDDBaseThread.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/format.hpp>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include "vyxcore/base/LogRecord.h"
#include "vyxwsdd/vyxwsdd/DatagramPlugin.h"
#include "vyxwsdd/vyxwsdd/DatagramReader.h"
#include "vyxwsdd/vyxwsdd/SoapLoggingPlugin.h"
#include "vyxwsdd/vyxwsdd/WsddSoap.h"
#include "zanderlin/source/LocaleText.h"

namespace VyxWsdd
{

namespace
{

std::string DottedAddress(std::uint32_t networkOrder)
{
    in_addr address{};
    address.s_addr = networkOrder;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// Room for a burst of announcements (a site powering up, or every server answering one Probe)
// until the socket's reader takes them. The system caps it at net.core.rmem_max; a process that
// may exceed the cap (CAP_NET_ADMIN) takes more, for readers that the system holds up longer.
constexpr int LISTEN_RECEIVE_BUFFER = 4 * 1024 * 1024;
constexpr int LISTEN_RECEIVE_BUFFER_FORCED = 16 * 1024 * 1024;

void EnlargeReceiveBuffer(SOAP_SOCKET socket)
{
    if (setsockopt(socket, SOL_SOCKET, SO_RCVBUFFORCE, &LISTEN_RECEIVE_BUFFER_FORCED,
                   sizeof LISTEN_RECEIVE_BUFFER_FORCED) != 0)
        setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &LISTEN_RECEIVE_BUFFER, sizeof LISTEN_RECEIVE_BUFFER);
}

// Reads a listening context's socket on a thread of its own while the context parses; released
// (the thread joined) before the context and its socket are.
class ContextReader
{
public:
    explicit ContextReader(struct soap* soap) : mpSoap(soap), mReader(soap ? soap->master : -1)
    {
        mReaderStarted = mpSoap && mReader.Start();
        if (mReaderStarted)
            datagram_read_from(mpSoap, &mReader);
    }
    ~ContextReader()
    {
        mReader.Stop();
        if (mpSoap)
            datagram_read_from(mpSoap, nullptr);
    }
    ContextReader(const ContextReader&) = delete;
    ContextReader& operator=(const ContextReader&) = delete;

    // Null when the socket is read directly.
    DatagramReader* Get() { return mpSoap && mReaderStarted ? &mReader : nullptr; }

private:
    struct soap* mpSoap;
    DatagramReader mReader;
    bool mReaderStarted = false;
};

// Log sub levels carry the address value as a number.
int AsSubLevel(std::uint32_t value)
{
    return static_cast<int>(value);
}

void RegisterLoggingPlugin(struct soap* soap, const char* component)
{
    if (soap_register_plugin_arg(soap, logging, nullptr) != SOAP_OK)
    {
        VYX_LOG(2, 0, component, "Failed to register Logging Plugin");
        soap_print_fault(soap, stderr);
    }
}

// The worker's two listening contexts live for its whole run and are released on every way out.
struct ListeningContext
{
    ListeningContext() : mpSoap(soap_new()) {}
    ~ListeningContext()
    {
        if (!mpSoap)
            return;
        soap_delete(mpSoap, nullptr);
        soap_end(mpSoap);
        soap_free(mpSoap); // finalises (closing the sockets) and releases the context
    }
    ListeningContext(const ListeningContext&) = delete;
    ListeningContext& operator=(const ListeningContext&) = delete;

    struct soap* mpSoap;
};

// The multicast socket is made here rather than by soap_bind: it needs SO_REUSEADDR as well as
// SO_REUSEPORT (Linux lets a socket share the port with other WS-Discovery processes, such as
// Samba's wsdd, only when both sides allow it) and IP_MULTICAST_ALL off, so that each listener
// hears only the group traffic of its own interface. Failures are reported on the context as
// soap_bind would report them.
SOAP_SOCKET OpenMulticastSocket(struct soap* soap, unsigned short port)
{
    const char* step = "socket";
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd >= 0)
    {
        const int on = 1;
        const int off = 0;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
            step = "setsockopt SO_REUSEADDR";
        else if (setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0)
            step = "setsockopt SO_REUSEPORT";
        else if (setsockopt(fd, IPPROTO_IP, IP_MULTICAST_ALL, &off, sizeof off) != 0)
            step = "setsockopt IP_MULTICAST_ALL";
        else if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            step = "bind";
        else
        {
            EnlargeReceiveBuffer(fd);
            return fd;
        }
    }
    const int error = errno;
    if (fd >= 0)
        close(fd);
    soap->errnum = error;
    // gSOAP keeps pointers to the fault texts: copy them into the context's own memory
    char reason[256];
    const char* reasonText = strerror_r(error, reason, sizeof reason);
    const std::string detail = std::string(step) + " failed in BindMulticast()";
    soap_set_receiver_error(soap, soap_strdup(soap, reasonText), soap_strdup(soap, detail.c_str()),
                            SOAP_TCP_ERROR);
    return SOAP_INVALID_SOCKET;
}

} // namespace

std::string ExtractErrorFromSoap(struct soap* soap)
{
    if (!soap)
        return std::string();
    std::ostringstream text;
    soap_stream_fault(soap, text);
    // Behind a failure of the system stands its message, in the locale's encoding.
    return soap->errnum != 0 ? zanderlin::LocaleText::ToUtf8(text.str()) : text.str();
}

WSDDBaseThread::WSDDBaseThread(const std::string& interfaceAddress, bool unicastEnabled,
                               unsigned short unicastPort, unsigned short multicastPort)
    : mInterfaceAddress(interfaceAddress),
      mMulticastAddress(CreateSoapUdpAddress(WSDD_MULTICAST_GROUP, multicastPort)), mUnicastPort(unicastPort),
      mMulticastPort(multicastPort), mUnicastEnabled(unicastEnabled), mDropReport(interfaceAddress)
{
    CreateSender();
}

WSDDBaseThread::~WSDDBaseThread()
{
    JoinWorker();
    boost::lock_guard<boost::mutex> lock(mSenderLock);
    if (mpSender)
    {
        soap_destroy(mpSender);
        soap_end(mpSender);
        soap_free(mpSender);
        mpSender = nullptr;
    }
}

void WSDDBaseThread::JoinWorker()
{
    boost::lock_guard<boost::mutex> lock(mThreadLock);
    mRunning = false;
    if (!mThread.joinable())
        return;
    try
    {
        if (mThread.get_id() == boost::this_thread::get_id())
        {
            mThread.detach(); // destroyed from its own callback: nothing left to wait for
            return;
        }
        mThread.interrupt();
        InterruptReaders();
        mThread.join();
    }
    catch (...)
    {
        VYX_LOG(1, 0, "WSDDBaseThread::~WSDDBaseThread()", "Unable to stop thread! Detaching.");
        mThread.detach();
    }
}

void WSDDBaseThread::CreateSender()
{
    boost::lock_guard<boost::mutex> lock(mSenderLock);
    if (mpSender)
        return;
    const soap_mode mode = SOAP_IO_UDP | SOAP_ENC_XML | SOAP_C_UTFSTRING;
    mpSender = soap_new2(mode, mode);
    if (!mpSender)
        return; // out of memory: this interface sends nothing
    mpSender->send_timeout = mIOTimeout;
    mpSender->connect_flags = SO_BROADCAST;
    mpSender->bind_flags = SO_REUSEADDR;

    mInterfaceAddressValue = 0;
    if (!mInterfaceAddress.empty())
    {
        unsigned long value = 0;
        if (GetIPAddressFromString(mInterfaceAddress.c_str(), value))
            mInterfaceAddressValue = static_cast<std::uint32_t>(value);
    }
    VYX_LOG(3, AsSubLevel(mInterfaceAddressValue), "WSDDBaseThread : CreateSender",
            "multicast_if " + DottedAddress(mInterfaceAddressValue));

    mpSender->ipv4_multicast_if = reinterpret_cast<char*>(&mInterfaceAddressValue);
    mpSender->version = 1;
    // libgsoap++ resolves its global namespace table process-wide; name ours explicitly.
    soap_set_namespaces(mpSender, namespaces);
    if (mSoapLoggingEnabled)
        RegisterLoggingPlugin(mpSender, "WSDDBaseThread : CreateSender");
}

bool WSDDBaseThread::Start()
{
    boost::lock_guard<boost::mutex> lock(mThreadLock);
    if (mRunning)
        return false;
    if (mThread.joinable())
    {
        // A worker that is still binding, or that was asked to stop from its own thread and
        // has not ended yet, keeps its handle: a second worker would be orphaned.
        if ((!mWorkerEnded && !mWorkerLeaving) || mThread.get_id() == boost::this_thread::get_id())
            return false;
        mThread.join(); // ended, or only releasing its contexts
    }
    {
        boost::lock_guard<boost::mutex> readersLock(mReadersLock);
        mReadersInterrupted = false;
    }
    try
    {
        mWorkerEnded = false;
        mWorkerLeaving = false;
        mThread = boost::thread(&WSDDBaseThread::ThreadFunction, this);
    }
    catch (const std::exception&)
    {
        mWorkerEnded = true;
        return false;
    }
    return mThread.native_handle() != boost::thread::native_handle_type();
}

bool WSDDBaseThread::Stop()
{
    boost::lock_guard<boost::mutex> lock(mThreadLock);
    if (!mThread.joinable())
    {
        mRunning = false;
        return false;
    }
    if (mThread.get_id() == boost::this_thread::get_id())
    {
        mThread.interrupt();
        mRunning = false;
        return false;
    }
    bool wasRunning = mRunning;
    if (wasRunning)
        OnThreadStopping();
    mThread.interrupt();
    InterruptReaders();
    mThread.join();
    if (!wasRunning && mRunning)
    {
        // it came up while we were stopping it: its observers heard OnStart, so they hear OnStop
        OnThreadStopping();
        wasRunning = true;
    }
    mRunning = false;
    return wasRunning;
}

bool WSDDBaseThread::WaitForThreadRunning(unsigned milliseconds) const
{
    boost::chrono::steady_clock::time_point deadline = boost::chrono::steady_clock::now();
    unsigned elapsed = 0;
    while (!mRunning)
    {
        std::size_t errorLength = 0;
        {
            boost::lock_guard<boost::mutex> lock(mErrorLock);
            errorLength = mErrorText.size();
        }
        if (errorLength != 0 || elapsed >= milliseconds)
            break;
        deadline += boost::chrono::milliseconds(25);
        boost::this_thread::sleep_until(deadline);
        elapsed += 25;
    }
    return mRunning;
}

std::string WSDDBaseThread::GetErrorString() const
{
    boost::lock_guard<boost::mutex> lock(mErrorLock);
    return mErrorText;
}

std::string WSDDBaseThread::GenerateUUID() const
{
    boost::lock_guard<boost::mutex> lock(mSenderLock);
    if (!mpSender)
        return std::string();
    return NewMessageId();
}

std::string WSDDBaseThread::NewMessageId()
{
    // gSOAP's own generator repeats most of its digits from run to run without OpenSSL.
    static thread_local boost::uuids::random_generator generator;
    return "urn:uuid:" + boost::uuids::to_string(generator());
}

std::string WSDDBaseThread::CreateSoapUdpAddress(const char* host, unsigned short port)
{
    if (!host)
        return std::string();
    return std::string("soap.udp://") + host + ":" + std::to_string(port);
}

std::string WSDDBaseThread::GetPeerHostNameAndPort(const struct soap* soap)
{
    if (!soap)
        return std::string();
    char host[64] = {};
    char service[8] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&soap->peer), static_cast<socklen_t>(soap->peerlen),
                    host, sizeof host, service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return std::string();
    return std::string(host) + ":" + service;
}

bool WSDDBaseThread::GetIPAddressFromString(const char* host, unsigned long& address)
{
    if (!host)
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* result = nullptr;
    const int error = getaddrinfo(host, nullptr, &hints, &result);
    if (error != 0 || !result)
    {
        VYX_LOG(3, error, "WSDDBaseThread : GetIPAddressFromString",
                std::string("Failed to get address ") + host);
        if (result)
            freeaddrinfo(result);
        return false;
    }
    address = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(result);
    return true;
}

void WSDDBaseThread::OnThreadFailed(const std::string& text)
{
    boost::lock_guard<boost::mutex> lock(mErrorLock);
    mErrorText = text;
}

void WSDDBaseThread::Fail(const std::string& text)
{
    // Whoever learns of the failure may start the listener again at once: the worker only
    // releases its contexts now, so Start joins it instead of refusing.
    mWorkerLeaving = true;
    OnThreadFailed(text);
}

void WSDDBaseThread::ThreadFunction()
{
    {
        boost::lock_guard<boost::mutex> lock(mErrorLock);
        mErrorText.clear();
    }
    try
    {
        ListeningContext multicast;
        ListeningContext unicast;
        try
        {
            ConfigureSOAPServer(multicast.mpSoap);
            if (mUnicastEnabled)
                ConfigureSOAPServer(unicast.mpSoap);
            boost::this_thread::interruption_point();
            if (multicast.mpSoap && (unicast.mpSoap || !mUnicastEnabled))
                RunSOAPServer(multicast.mpSoap, unicast.mpSoap);
            mWorkerLeaving = true;
        }
        catch (const boost::thread_interrupted&)
        {
        }
        catch (const std::exception& exception)
        {
            const std::string text = "Thread stopped; caught exception '" +
                                     zanderlin::LocaleText::ExceptionMessage(exception) + "'";
            VYX_LOG(1, 0, "WSDDBaseThread : ThreadFunction", text);
            // A dead listener must not look alive: tell why it stopped and clear the flag.
            Fail(text);
            mRunning = false;
        }
        catch (...)
        {
            const std::string text = "Thread stopped; caught unknown exception";
            VYX_LOG(1, 0, "WSDDBaseThread : ThreadFunction", text);
            Fail(text);
            mRunning = false;
        }
    }
    catch (...)
    {
        // releasing the contexts must not take the process down
    }
    mWorkerEnded = true;
}

void WSDDBaseThread::ConfigureSOAPServer(struct soap* soap)
{
    static const char* const component = "WSDDBaseThread : ConfigureSOAPServer";
    if (!soap)
    {
        VYX_LOG(1, 0, component, "pSoap == 0");
        return;
    }
    const soap_mode mode = SOAP_IO_UDP | SOAP_ENC_XML | SOAP_XML_IGNORENS | SOAP_C_UTFSTRING;
    soap_init2(soap, mode, mode);
    soap->user = this;
    soap->accept_timeout = mListenTimeout;
    soap_set_namespaces(soap, namespaces);
    if (mMaxKeepAliveCalls != 0)
    {
        soap->max_keep_alive = mMaxKeepAliveCalls;
        VYX_LOG(5, mMaxKeepAliveCalls, component, "SOAP server config: max keep alive");
    }
    if (mIOTimeout != 0)
    {
        soap->recv_timeout = mIOTimeout;
        soap->send_timeout = mIOTimeout;
        VYX_LOG(5, mIOTimeout, component, "SOAP server config: I/O timeout");
    }
    soap_set_imode(soap, SOAP_C_UTFSTRING | SOAP_XML_STRICT);
    soap_set_omode(soap, SOAP_C_UTFSTRING | SOAP_XML_CANONICAL | SOAP_XML_STRICT | SOAP_IO_STORE);
    // One datagram is one message; registered first, so that the logging plug-in sees only what
    // is delivered.
    if (soap_register_plugin_arg(soap, datagram_message, &mDropReport) != SOAP_OK)
    {
        VYX_LOG(1, 0, component, "Failed to register Datagram Plugin");
        soap_print_fault(soap, stderr);
    }
    if (mSoapLoggingEnabled)
        RegisterLoggingPlugin(soap, component);
}

bool WSDDBaseThread::BindMulticast(struct soap* soap)
{
    static const char* const component = "WSDDBaseThread : BindMulticast";
    VYX_LOG(5, 0, component,
            "Binding multicast listening socket to " + mInterfaceAddress + ":" +
                std::to_string(WSDD_MULTICAST_LISTEN_PORT));

    const SOAP_SOCKET socket = OpenMulticastSocket(soap, WSDD_MULTICAST_LISTEN_PORT);
    if (!soap_valid_socket(socket))
    {
        soap_print_fault(soap, stderr);
        VYX_LOG(1, soap->error, component, "Socket bind failed with error code");
        Fail(boost::str(boost::format("Multicast socket bind failed with error code %1%") %
                        ExtractErrorFromSoap(soap)));
        return false;
    }
    soap->master = socket;
    soap->socket = socket;

    ip_mreq membership{};
    if (inet_pton(AF_INET, mInterfaceAddress.c_str(), &membership.imr_interface) != 1)
        membership.imr_interface.s_addr = htonl(INADDR_ANY);
    inet_pton(AF_INET, WSDD_MULTICAST_GROUP, &membership.imr_multiaddr);
    VYX_LOG(3, AsSubLevel(membership.imr_interface.s_addr), component,
            "imr_interface " + DottedAddress(membership.imr_interface.s_addr));
    VYX_LOG(3, AsSubLevel(membership.imr_multiaddr.s_addr), component,
            "imr_multiaddr " + DottedAddress(membership.imr_multiaddr.s_addr));

    if (setsockopt(socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0)
    {
        const int error = errno;
        VYX_LOG(1, error, component, "Socket join mutlicast group failed with error");
        Fail(boost::str(boost::format("Socket join mutlicast group failed with error code %1%") % error));
        return false;
    }
    VYX_LOG(5, 0, component, "Socket bound successfully");
    return true;
}

bool WSDDBaseThread::BindUnicast(struct soap* soap)
{
    static const char* const component = "WSDDBaseThread : BindUnicast";
    soap->bind_flags = SO_REUSEADDR;
    const unsigned short port = mUnicastPort;
    VYX_LOG(5, 0, component, "Binding listening socket to " + mInterfaceAddress + ":" + std::to_string(port));

    if (!soap_valid_socket(soap_bind(soap, nullptr, port, 100)))
    {
        soap_print_fault(soap, stderr);
        VYX_LOG(1, soap->error, component, "Socket bind failed with error code");
        Fail(boost::str(boost::format("Unicast socket bind failed with error code %1%") %
                        ExtractErrorFromSoap(soap)));
        return false;
    }
    EnlargeReceiveBuffer(soap->master); // soap_bind leaves it at gSOAP's 64 KiB
    if (port == 0)
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(soap->master, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        {
            VYX_LOG(1, soap->error, component, "Failed to determine listen port");
            return false;
        }
        if (address.ss_family == AF_INET6)
            mUnicastPort = ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
        else
            mUnicastPort = ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    }
    VYX_LOG(5, 0, component, "Socket bound successfully");
    return true;
}

void WSDDBaseThread::RunSOAPServer(struct soap* multicast, struct soap* unicast)
{
    static const char* const component = "WSDDBaseThread : RunSOAPServer";
    if (!BindMulticast(multicast))
    {
        VYX_LOG(1, 0, component, "BindMulticast failed");
        return;
    }
    if (mUnicastEnabled && !BindUnicast(unicast))
    {
        VYX_LOG(1, 0, component, "BindUnicast failed");
        return;
    }
    ContextReader multicastReader(multicast);
    ContextReader unicastReader(mUnicastEnabled ? unicast : nullptr);
    AttachReaders({multicastReader.Get(), unicastReader.Get()});
    struct Detach
    {
        WSDDBaseThread& thread;
        ~Detach() { thread.DetachReaders(); }
    } const detach{*this};
    mRunning = true;
    OnThreadStarted();

    const int listenTime = ListenTimePerSocket(mListenTimeout, mUnicastEnabled ? 2 : 1);
    for (;;)
    {
        Listen(multicast, listenTime, "Multicast listen failed with error");
        if (mUnicastEnabled)
            Listen(unicast, listenTime, "Unicast listen failed with error");
        Tick();
        boost::this_thread::interruption_point();
    }
}

void WSDDBaseThread::Listen(struct soap* soap, int listenTime, const char* failureText)
{
    static const char* const component = "WSDDBaseThread : RunSOAPServer";
    for (;;)
    {
        if (soap_wsdd_listen(soap, listenTime) != SOAP_OK && soap->errnum != 0)
        {
            soap_print_fault(soap, stderr);
            VYX_LOG(2, soap->errnum, component, failureText);
            VYX_LOG(2, soap->errnum, component, ExtractErrorFromSoap(soap));
        }
        soap_delete(soap, nullptr);
        // A message that fails to parse ends the listen call as a time-out would. Listen again at
        // once: datagrams that do not parse must not hold back the good ones queued behind them.
        if (!datagram_take_failed_message(soap))
            return;
        boost::this_thread::interruption_point();
    }
}

int WSDDBaseThread::ListenTimePerSocket(int listenTimeout, int sockets)
{
    static const int defaultTimeout = -100000;
    if (listenTimeout == 0)
        listenTimeout = defaultTimeout;
    if (sockets <= 1)
        return listenTimeout;
    if (listenTimeout == 1)
        return -500000; // half a second, in microseconds
    const int share = listenTimeout / 2;
    return share != 0 ? share : -1;
}

void WSDDBaseThread::AttachReaders(std::initializer_list<DatagramReader*> readers)
{
    boost::lock_guard<boost::mutex> lock(mReadersLock);
    for (DatagramReader* reader : readers)
    {
        if (!reader)
            continue;
        mReaders.push_back(reader);
        // Stop may have come before the readers were there.
        if (mReadersInterrupted)
            reader->Interrupt();
    }
}

void WSDDBaseThread::DetachReaders()
{
    boost::lock_guard<boost::mutex> lock(mReadersLock);
    mReaders.clear();
}

void WSDDBaseThread::InterruptReaders()
{
    boost::lock_guard<boost::mutex> lock(mReadersLock);
    mReadersInterrupted = true;
    for (DatagramReader* reader : mReaders)
        reader->Interrupt();
}

} // namespace VyxWsdd
