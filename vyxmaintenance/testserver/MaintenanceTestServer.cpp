/*
 * Runs a scripted SOAP server on the loopback address, built on gSOAP, for tests of a client. An
 * accept thread gives each connection a worker thread, whose handler records the request and looks
 * up the reply for its operation. The reply answers from the state the setters left, or it faults,
 * delays, drops or cuts the answer. Hooks around the socket calls keep the raw request and break
 * answers off at a chosen byte. One mutex guards the scripted state, records and counters, and one
 * condition variable wakes waiting tests as well as delayed and held replies.
 */
#include "vyxmaintenance/testserver/MaintenanceTestServer.h"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "vyxmaintenanceServiceService.h"

namespace VyxTest
{
namespace
{
namespace vm = vyxmaintenance;
typedef MaintenanceTestServer::Operation Operation;

// Time limits of one served connection, so that a client that stops talking cannot hold
// a thread for long.
const int ConnectionTimeoutSeconds = 10;
// Start tries the ports of this range in turn, both ends included, when it is called with port 0.
// Ports below 1024 usually need extra rights.
const int FirstPort = 1024;
const int LastPort = 9999;

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for the negative values
    // that a plain char can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The body of a chunked transfer; stops at the last chunk or where the data ends.
std::string DecodeChunked(const std::string& data)
{
    std::string body;
    std::size_t position = 0;
    while (position < data.size())
    {
        const std::size_t lineEnd = data.find("\r\n", position);
        if (lineEnd == std::string::npos)
        {
            break;
        }
        // strtoul stops at the first character that is no hex digit, so "1a;x=y" gives 26. A line
        // without digits gives 0 and ends the body like the last chunk.
        const std::size_t size = std::strtoul(data.substr(position, lineEnd - position).c_str(), nullptr, 16);
        if (size == 0)
        {
            break;
        }
        // append takes no more than there is, so a chunk cut off by the end of the data adds the
        // part that arrived.
        body.append(data, lineEnd + 2, size);
        // Steps over the size line, the chunk and the line end behind it. For "5\r\nhello\r\n0"
        // the line end is at 1 and the next size line at 1 + 2 + 5 + 2 = 10.
        position = lineEnd + 2 + size + 2;
    }
    return body;
}

std::optional<std::vector<MaintenanceTestServer::Source>>
SourcesOf(const vm::vyx__AvailableLogsListType* list)
{
    // A missing list and an empty one stay apart: null gives nullopt, a list without entries an
    // empty vector. Null entries are passed over.
    if (!list)
    {
        return std::nullopt;
    }
    std::vector<MaintenanceTestServer::Source> sources;
    for (const vm::vyx__AvailableLogsType* source : list->Source)
    {
        if (source)
        {
            sources.push_back({source->Type, source->StartTime, source->DurationSeconds});
        }
    }
    return sources;
}

std::optional<MaintenanceTestServer::Status> StatusOf(const vm::vyx__CommandStatusType* status)
{
    if (!status)
    {
        return std::nullopt;
    }
    // A deep copy, because the request's memory belongs to the soap context and goes with it,
    // while the record is kept.
    MaintenanceTestServer::Status result;
    result.commandId = status->CommandID;
    result.clientIp = status->ClientIP;
    result.commandType = status->CommandType;
    result.commandStatus = status->CommandStatus;
    result.progressPercent = status->ProgressPercent;
    result.finishedPhases = status->FinishedPhases;
    if (status->ProgressDetails)
    {
        result.progressDetails = *status->ProgressDetails;
    }
    if (status->ErrorDetails)
    {
        result.errorDetails = *status->ErrorDetails;
    }
    return result;
}

// The text is allocated in the soap context and freed with it, so callers must not delete it. No
// text gives a null pointer.
std::string* NewText(struct soap* soap, const std::optional<std::string>& text)
{
    if (!text)
    {
        return nullptr;
    }
    std::string* result = vm::soap_new_std__string(soap);
    *result = *text;
    return result;
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // "a/b.zip" gives "b.zip", and a path that ends in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SendAll(SOAP_SOCKET socket, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size())
    {
        // send may take fewer bytes than offered, so the loop goes on behind those that went out.
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE.
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
        {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The file of one streamed attachment, the DIME read hooks' handle.
struct AttachmentReader
{
    // Owned by the reader and closed in its destructor, also when Attach gives up early.
    std::FILE* file = nullptr;
    std::size_t sent = 0;
    std::optional<std::size_t> dropAfterBytes;
    std::optional<std::size_t> holdAfterBytes;
    // Waits while the attachment is held.
    std::function<void()> hold;
    SOAP_SOCKET socket = SOAP_INVALID_SOCKET;
    std::size_t size = 0;
    // Reports the bytes sent to the served task, if any; `ended` once the whole file was handed
    // to the connection or the sending ended before.
    std::function<void(std::size_t sent, bool ended)> report;
    // Set by the first final report; no report is passed on after it.
    bool ended = false;

    void Report(bool end)
    {
        if (report && !ended)
        {
            // Set before the call, so the final state is reported once, even though DimeRead and
            // the destructor may both ask for it.
            ended = end;
            report(sent, end);
        }
    }

    ~AttachmentReader()
    {
        // Tells of a sending that broke off, when the Connection that owns the reader is
        // destroyed. After a complete one ended is already set and nothing happens.
        Report(true);
        if (file)
        {
            std::fclose(file);
        }
    }
};

void* DimeReadOpen(struct soap*, void* handle, const char*, const char*, const char*)
{
    // The handle is the reader that Attach put into __ptr, with its file already open, so it is
    // passed on as it is.
    return handle;
}

size_t DimeRead(struct soap*, void* handle, char* buffer, size_t length)
{
    AttachmentReader* reader = static_cast<AttachmentReader*>(handle);
    if (reader->dropAfterBytes)
    {
        if (reader->sent >= *reader->dropAfterBytes)
        {
            ::shutdown(reader->socket, SHUT_RDWR);
            // Reported before the return, so the task is marked as ended at the drop and does not
            // wait for the destructor.
            reader->Report(true);
            return 0;
        }
        // Shortens the read to end exactly on the limit: with a limit of 1000 and 900 sent, at
        // most 100 bytes are read, and the call after that drops the connection.
        length = std::min(length, *reader->dropAfterBytes - reader->sent);
    }
    if (reader->holdAfterBytes)
    {
        if (reader->sent >= *reader->holdAfterBytes)
        {
            // Cleared before waiting, so an attachment is held once and then read on without this
            // limit.
            reader->holdAfterBytes.reset();
            reader->hold();
        }
        else
        {
            length = std::min(length, *reader->holdAfterBytes - reader->sent);
        }
    }
    const std::size_t n = std::fread(buffer, 1, length, reader->file);
    reader->sent += n;
    // The end is judged by the size and not by a read that returns nothing, so it does not depend
    // on the runtime asking once more after the last byte. An empty file ends with its first read.
    reader->Report(reader->sent >= reader->size);
    return n;
}

// Nothing to close here: the reader belongs to the Connection, and its destructor closes the file.
void DimeReadClose(struct soap*, void*) {}

} // namespace

// ---------------------------------------------------------------------------------------------

class MaintenanceTestServer::Impl
{
public:
    // Lives on the stack of Serve for as long as one connection is served. The hooks and
    // operations reach it through soap->user.
    struct Connection
    {
        Impl* server = nullptr;
        // The operation this connection's request is under way for, from its record on.
        std::optional<Operation> underWay;
        // The callbacks that the hooks replaced. The hooks do the real receiving, closing and
        // sending through them.
        size_t (*plainRecv)(struct soap*, char*, size_t) = nullptr;
        int (*plainClose)(struct soap*, SOAP_SOCKET) = nullptr;
        int (*plainSend)(struct soap*, const char*, size_t) = nullptr;
        std::string received;
        // Where a cut answer breaks off: after `bytes` bytes, or `bytes` before its end.
        struct Cut
        {
            std::size_t bytes = 0;
            bool beforeEnd = false;
            std::size_t sent = 0;
            std::string head;
            std::optional<std::size_t> total;
        };
        std::optional<Cut> cut;
        // Must live until the answer has been sent, since the runtime holds only a bare pointer to
        // the reader.
        std::unique_ptr<AttachmentReader> attachment;
    };

    class Handler;

    // Joins the threads if that has not been done, as destroying a joinable std::thread ends the
    // process. After an earlier Stop it returns at once.
    ~Impl() { Stop(); }

    bool Start(int port);
    void Stop();
    void AcceptLoop();
    void Serve(struct soap* context);

    // Records the request; returns how to answer it.
    Reply Record(struct soap* soap, Request request);
    // Waits out the reply's delay and carries out a reply that is not an answer. Returns 0 to
    // answer from the scripted state, otherwise the code the operation returns.
    int Act(struct soap* soap, const Reply& reply);
    // Fills a LogFile for the folder and collection name; returns 0 or a fault code.
    int Attach(struct soap* soap, const std::string& folder, const std::string& name,
               vm::xsd__base64Binary*& file);
    // Notes the task of a gather or fetch that is answered with a collection: running while its
    // attachment is sent, with the share sent as progress, finished once the last byte of the
    // file went to the connection, failed when the sending ended before.
    void Served(struct soap* soap, const std::optional<Status>& request, const char* commandType, int phases);

    static size_t RecordingRecv(struct soap* soap, char* buffer, size_t length)
    {
        Connection* connection = static_cast<Connection*>(soap->user);
        const size_t n = connection->plainRecv(soap, buffer, length);
        // Keeps the bytes as they arrived, for Record to take apart. At the end of the data n is 0
        // and nothing is added.
        connection->received.append(buffer, n);
        return n;
    }

    // Sends a cut answer up to where it breaks off, then ends the connection.
    static int CuttingSend(struct soap* soap, const char* data, size_t length)
    {
        Connection* connection = static_cast<Connection*>(soap->user);
        // Without a cut the hook changes nothing. Act sets the cut while the operation runs,
        // before its answer is sent.
        if (!connection->cut)
        {
            return connection->plainSend(soap, data, length);
        }
        Connection::Cut& cut = *connection->cut;
        if (!cut.total && cut.beforeEnd)
        {
            // Where it ends is known from the head's Content-Length.
            cut.head.append(data, length);
            // The head may arrive in several sends, so it is gathered until both its end and the
            // length field have been seen.
            const std::size_t headEnd = cut.head.find("\r\n\r\n");
            const std::size_t field = Lower(cut.head).find("\r\ncontent-length:");
            if (headEnd != std::string::npos && field != std::string::npos && field < headEnd)
            {
                // headEnd + 4 is the length of the head with its blank line, and 17 that of the
                // searched field name with its line end. With headEnd at 196 and a length of 500
                // the answer has 700 bytes.
                cut.total = headEnd + 4 + std::strtoul(cut.head.c_str() + field + 17, nullptr, 10);
            }
        }
        // With 700 bytes in all and 50 to be left off, the break is at 650. The inner min keeps
        // the subtraction from wrapping when more is to be left off than there is. While the total
        // is unknown, SIZE_MAX lets everything pass.
        const std::size_t breaksAt =
            cut.beforeEnd ? (cut.total ? *cut.total - std::min(*cut.total, cut.bytes) : SIZE_MAX) : cut.bytes;
        // The part of this send that lies before the break: with the break at 650 and 600 sent, a
        // send of 100 bytes is shortened to 50.
        const std::size_t now = std::min(length, breaksAt - std::min(breaksAt, cut.sent));
        cut.sent += now;
        if (now > 0 && connection->plainSend(soap, data, now) != SOAP_OK)
        {
            return SOAP_EOF;
        }
        // If the break falls on the end of a send, that one still succeeds and the next one ends
        // the connection. An answer shorter than the limit goes out whole.
        if (now < length)
        {
            ::shutdown(soap->socket, SHUT_RDWR);
            return SOAP_EOF;
        }
        return SOAP_OK;
    }

    // The connection leaves the open ones as its socket closes, under the lock: the next one
    // accepted may get the same number, and must not be taken off in its place.
    static int ClosingSocket(struct soap* soap, SOAP_SOCKET socket)
    {
        Connection* connection = static_cast<Connection*>(soap->user);
        std::lock_guard<std::mutex> lock(connection->server->mMutex);
        connection->server->mOpenSockets.erase(socket);
        // Closing under the lock also keeps Stop from shutting down a socket number that has
        // already passed to another connection.
        return connection->plainClose(soap, socket);
    }

    // Guards the members from here to mOpenSockets. It is not recursive, so nothing that locks it
    // may be called while it is held.
    mutable std::mutex mMutex;
    // Shared by the waits for requests, quiet, held attachments, releases and the stop. Hence each
    // change uses notify_all and each wait checks a condition of its own.
    mutable std::condition_variable mChanged;
    ServiceInformation mInformation;
    // Unset answers without a list, whereas the initial value answers with an empty one.
    std::optional<std::vector<Source>> mSources = std::vector<Source>();
    std::vector<std::string> mCollections;
    // Here too unset means no list at all. An unset entry inside becomes a null entry of the
    // answer.
    std::optional<std::vector<std::optional<Status>>> mStatuses = std::vector<std::optional<Status>>();
    bool mReportServedTasks = false;
    // Entries are added and not removed, so the report callbacks can find their task by index even
    // after the vector has moved its storage.
    std::vector<Status> mServedTasks;
    Attachment mAttachment;
    std::map<Operation, Reply> mReplies;
    int mDropOneIn = 0;
    std::mt19937 mDropDraws;
    int mRandomDrops = 0;
    // Requests of each operation read and not yet answered (or dropped), and the most at once.
    std::map<Operation, int> mUnderWay;
    std::map<Operation, int> mMostUnderWay;
    std::chrono::milliseconds mDelayMin{0};
    std::chrono::milliseconds mDelayMax{0};
    std::mt19937 mDelayDraws;
    std::vector<Request> mRequests;
    int mConnections = 0;
    // Accept time-outs that found no connection open: nothing waited to be accepted either.
    std::size_t mQuietAccepts = 0;
    // Counts the holds reached so far, not the attachments waiting now, so it does not go down on
    // a release.
    std::size_t mHeld = 0;
    // A running number rather than a flag: a held attachment waits until it differs from the value
    // seen at the start of the hold. A release thus frees those waiting now and none that are held
    // later.
    std::size_t mReleases = 0;
    bool mStopping = false;
    std::set<SOAP_SOCKET> mOpenSockets;

    struct soap* mMaster = nullptr;
    int mPort = 0;
    std::thread mAcceptThread;
    // Filled by the accept thread and emptied by Stop after joining that thread, so it needs no
    // lock. Finished workers stay in it until then.
    std::list<std::thread> mWorkers;
};

// Serves one connection in its worker thread. Each operation copies what the tests want to see of
// the request, calls Begin, and fills the response only if that returns 0.
class MaintenanceTestServer::Impl::Handler : public vm::ServiceService
{
public:
    // Takes over the context.
    Handler(Impl& server, struct soap* context) : vm::ServiceService(context), mServer(server)
    {
        // Makes the base class free the context in its destructor, so nobody else may free it once
        // a handler exists.
        soap_own = true;
    }

    vm::ServiceService* copy() override
    {
        struct soap* context = soap_copy(soap);
        return context ? new Handler(mServer, context) : nullptr;
    }

    int ServiceFetchInformation(vm::vyx__ServiceFetchInformationRequest*,
                                vm::vyx__ServiceFetchInformationResponse& response) override
    {
        if (const int code = Begin(Operation::ServiceFetchInformation, Request()))
        {
            return code;
        }
        // Taken only after Begin, which locks the same mutex itself and may wait for a long time.
        std::lock_guard<std::mutex> lock(mServer.mMutex);
        response.ServiceVersion = mServer.mInformation.serviceVersion;
        response.Name = mServer.mInformation.name;
        response.SoftwareVersion = mServer.mInformation.softwareVersion;
        return SOAP_OK;
    }

    int LogCreateAndFetchCollection(vm::vyx__LogCreateAndFetchCollectionRequest* request,
                                    vm::vyx__LogCreateAndFetchCollectionResponse& response) override
    {
        Request record;
        if (request)
        {
            record.sources = SourcesOf(request->Sources);
            record.folder = request->LogFilePath;
            record.status = StatusOf(request->Status);
        }
        if (const int code = Begin(Operation::LogCreateAndFetchCollection, record))
        {
            return code;
        }
        // Gives the list of the request back. Both messages belong to the same context, so the
        // pointer stays valid while the answer is written.
        response.Sources = request ? request->Sources : nullptr;
        const int code = mServer.Attach(soap, record.folder, std::string(), response.LogFile);
        // A nil attachment succeeds as well but leaves LogFile null, and then no task is noted. A
        // gather has two phases, the second of which is the streaming.
        if (code == SOAP_OK && response.LogFile)
        {
            mServer.Served(soap, record.status, "ct_loggather", 2);
        }
        return code;
    }

    int LogCreateCollection(vm::vyx__LogCreateCollectionRequest* request,
                            vm::vyx__LogCreateCollectionResponse& response) override
    {
        Request record;
        if (request)
        {
            record.sources = SourcesOf(request->Sources);
            record.status = StatusOf(request->Status);
        }
        if (const int code = Begin(Operation::LogCreateCollection, record))
        {
            return code;
        }
        response.Sources = request ? request->Sources : nullptr;
        return SOAP_OK;
    }

    int LogList(vm::vyx__LogListRequest*, vm::vyx__LogListResponse& response) override
    {
        if (const int code = Begin(Operation::LogList, Request()))
        {
            return code;
        }
        std::lock_guard<std::mutex> lock(mServer.mMutex);
        if (mServer.mSources)
        {
            response.Sources = vm::soap_new_vyx__AvailableLogsListType(soap);
            for (const Source& source : *mServer.mSources)
            {
                vm::vyx__AvailableLogsType* entry = vm::soap_new_vyx__AvailableLogsType(soap);
                entry->Type = source.type;
                entry->StartTime = source.startTime;
                entry->DurationSeconds = source.durationSeconds;
                response.Sources->Source.push_back(entry);
            }
        }
        return SOAP_OK;
    }

    int LogListCollections(vm::vyx__LogListCollectionsRequest*,
                           vm::vyx__LogListCollectionsResponse& response) override
    {
        if (const int code = Begin(Operation::LogListCollections, Request()))
        {
            return code;
        }
        std::lock_guard<std::mutex> lock(mServer.mMutex);
        response.LogCollection = mServer.mCollections;
        return SOAP_OK;
    }

    int LogFetchCollection(vm::vyx__LogFetchCollectionRequest* request,
                           vm::vyx__LogFetchCollectionResponse& response) override
    {
        Request record;
        if (request)
        {
            record.folder = request->ClientPath;
            record.logFileName = request->LogFileName;
            record.status = StatusOf(request->Status);
        }
        if (const int code = Begin(Operation::LogFetchCollection, record))
        {
            return code;
        }
        // Checked after Begin, so a request for an unknown name is recorded too, and a scripted
        // fault or drop comes before this one.
        if (!HasCollection(record.logFileName))
        {
            return soap_senderfault("No such log collection", nullptr);
        }
        const int code = mServer.Attach(soap, record.folder, record.logFileName, response.LogFile);
        if (code == SOAP_OK && response.LogFile)
        {
            mServer.Served(soap, record.status, "ct_fetchlog", 1);
        }
        return code;
    }

    int LogDeleteCollection(vm::vyx__LogDeleteCollectionRequest* request,
                            vm::vyx__LogDeleteCollectionResponse&) override
    {
        Request record;
        if (request)
        {
            record.logFileName = request->LogFileName;
        }
        if (const int code = Begin(Operation::LogDeleteCollection, record))
        {
            return code;
        }
        std::lock_guard<std::mutex> lock(mServer.mMutex);
        std::vector<std::string>& collections = mServer.mCollections;
        // Search and removal share one lock, so two requests to delete a name that is listed once
        // cannot both succeed.
        const auto found = std::find(collections.begin(), collections.end(), record.logFileName);
        if (found == collections.end())
        {
            return soap_senderfault("No such log collection", nullptr);
        }
        collections.erase(found);
        return SOAP_OK;
    }

    int LogDeleteAllCollections(vm::vyx__LogDeleteAllCollectionsRequest*,
                                vm::vyx__LogDeleteAllCollectionsResponse&) override
    {
        if (const int code = Begin(Operation::LogDeleteAllCollections, Request()))
        {
            return code;
        }
        std::lock_guard<std::mutex> lock(mServer.mMutex);
        mServer.mCollections.clear();
        return SOAP_OK;
    }

    int LogStatus(vm::vyx__LogStatusRequest*, vm::vyx__LogStatusResponse& response) override
    {
        if (const int code = Begin(Operation::LogStatus, Request()))
        {
            return code;
        }
        std::lock_guard<std::mutex> lock(mServer.mMutex);
        if (!mServer.mStatuses)
        {
            return SOAP_OK;
        }
        // A copy, so that the served tasks can be added behind the scripted ones without changing
        // those.
        std::vector<std::optional<Status>> statuses = *mServer.mStatuses;
        if (mServer.mReportServedTasks)
        {
            statuses.insert(statuses.end(), mServer.mServedTasks.begin(), mServer.mServedTasks.end());
        }
        response.Status = vm::soap_new_vyx__CommandStatusListType(soap);
        for (const std::optional<Status>& status : statuses)
        {
            vm::vyx__CommandStatusType* entry = nullptr;
            if (status)
            {
                entry = vm::soap_new_vyx__CommandStatusType(soap);
                entry->CommandID = status->commandId;
                entry->ClientIP = status->clientIp;
                entry->CommandType = status->commandType;
                entry->CommandStatus = status->commandStatus;
                entry->ProgressPercent = status->progressPercent;
                entry->FinishedPhases = status->finishedPhases;
                entry->ProgressDetails = NewText(soap, status->progressDetails);
                entry->ErrorDetails = NewText(soap, status->errorDetails);
            }
            if (!entry)
            {
                soap_set_omode(soap, SOAP_XML_NIL); // null entries are left out otherwise
            }
            response.Status->Status.push_back(entry);
        }
        return SOAP_OK;
    }

private:
    // Notes the request before acting on the reply, so a test sees requests that are dropped or
    // still delayed as well. A result other than 0 goes back to the runtime as the operation's own
    // result.
    int Begin(Operation operation, Request request)
    {
        request.operation = operation;
        return mServer.Act(soap, mServer.Record(soap, std::move(request)));
    }

    bool HasCollection(const std::string& name) const
    {
        std::lock_guard<std::mutex> lock(mServer.mMutex);
        return std::find(mServer.mCollections.begin(), mServer.mCollections.end(), name) !=
               mServer.mCollections.end();
    }

    Impl& mServer;
};

bool MaintenanceTestServer::Impl::Start(int port)
{
    // A running server is left as it is. Stop clears mMaster, after which Start can be called
    // again; records and scripted state are kept.
    if (mMaster)
    {
        return false;
    }
    mStopping = false;
    // Texts travel as UTF-8, as the client sends and expects them.
    mMaster = soap_new1(SOAP_C_UTFSTRING);
    mMaster->bind_flags = SO_REUSEADDR;
    // gSOAP counts a negative time-out in microseconds.
    mMaster->accept_timeout = -100000; // 100 ms, so that Stop is noticed
    // A client that leaves in the middle of an answer then causes a send error instead of a
    // SIGPIPE that would end the test process.
    mMaster->socket_flags = MSG_NOSIGNAL;
    mMaster->recv_timeout = ConnectionTimeoutSeconds;
    mMaster->send_timeout = ConnectionTimeoutSeconds;
    // Set on the master context, from which soap_copy hands them on to the context of each
    // connection.
    mMaster->fdimereadopen = DimeReadOpen;
    mMaster->fdimeread = DimeRead;
    mMaster->fdimereadclose = DimeReadClose;

    // A given port makes a range of one, so it is tried once and not replaced by another.
    const int first = port ? port : FirstPort;
    const int last = port ? port : LastPort;
    for (int candidate = first; candidate <= last; ++candidate)
    {
        if (soap_valid_socket(soap_bind(mMaster, "127.0.0.1", candidate, 64)))
        {
            mPort = candidate;
            // Started last, because the thread uses mMaster at once.
            mAcceptThread = std::thread([this] { AcceptLoop(); });
            return true;
        }
    }
    soap_free(mMaster);
    mMaster = nullptr;
    return false;
}

void MaintenanceTestServer::Impl::Stop()
{
    if (!mMaster)
    {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Flag and shutdowns share one lock with the registration in AcceptLoop. A connection is
        // either in the set by now or finds the flag set there, so no worker is left waiting for
        // its client.
        mStopping = true;
        for (SOAP_SOCKET socket : mOpenSockets)
        {
            ::shutdown(socket, SHUT_RDWR);
        }
    }
    // Wakes the delayed replies in Act and the held attachments; both look at mStopping.
    mChanged.notify_all();
    // Joined before the workers, because it alone adds to their list. It may take until the
    // running accept times out.
    mAcceptThread.join();
    for (std::thread& worker : mWorkers)
    {
        worker.join();
    }
    mWorkers.clear();
    // Frees what the context manages before the context itself, after all threads that worked with
    // it or copied it have ended.
    soap_destroy(mMaster);
    soap_end(mMaster);
    soap_free(mMaster);
    mMaster = nullptr;
}

void MaintenanceTestServer::Impl::AcceptLoop()
{
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mStopping)
            {
                return;
            }
        }
        if (!soap_valid_socket(soap_accept(mMaster)))
        {
            {
                std::lock_guard<std::mutex> lock(mMutex);
                // An open connection may still bring requests, so a time-out counts as quiet only
                // without one.
                if (mOpenSockets.empty())
                {
                    ++mQuietAccepts;
                }
            }
            mChanged.notify_all();
            continue; // time-out, or a failed accept: look at the stop flag again
        }
        // Gives the worker a context of its own with the accepted socket, while the master goes on
        // listening.
        struct soap* context = soap_copy(mMaster);
        mMaster->socket = SOAP_INVALID_SOCKET; // the copy owns the connection now
        if (!context)
        {
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(mMutex);
            ++mConnections;
            // Stop may already have gone through the open sockets, so this one is shut down here.
            // Its worker still starts and finds the connection ended.
            if (mStopping)
            {
                ::shutdown(context->socket, SHUT_RDWR);
            }
            // Entered before the worker starts, since it is the worker's closing that takes the
            // socket off again.
            mOpenSockets.insert(context->socket);
        }
        mWorkers.emplace_back([this, context] { Serve(context); });
    }
}

void MaintenanceTestServer::Impl::Serve(struct soap* context)
{
    Connection connection;
    connection.server = this;
    // Each callback is saved before its hook takes over. The context is a copy, so the master
    // keeps its own callbacks.
    connection.plainRecv = context->frecv;
    context->user = &connection;
    context->frecv = RecordingRecv;
    connection.plainClose = context->fclosesocket;
    context->fclosesocket = ClosingSocket;
    connection.plainSend = context->fsend;
    context->fsend = CuttingSend;
    {
        // The inner scope ends the handler and its context while the connection still exists,
        // because the hooks reach it through soap->user up to the close.
        Handler handler(*this, context);
        handler.serve();
        // Closes a socket that serve left open, so that it passes through ClosingSocket and leaves
        // the open ones.
        handler.soap_force_close_socket();
        // the handler's destructor frees the context and what the call allocated
    }
    // Counted down only here, so a request is under way until its answer has been sent. It is
    // unset if no operation got as far as Record.
    if (connection.underWay)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        --mUnderWay[*connection.underWay];
    }
}

MaintenanceTestServer::Reply MaintenanceTestServer::Impl::Record(struct soap* soap, Request request)
{
    const std::string& received = static_cast<Connection*>(soap->user)->received;
    const std::size_t headEnd = received.find("\r\n\r\n");
    // Keeps the line end of the last header line. Without these 2 characters the search for the
    // transfer encoding would miss it as the last header.
    request.head = received.substr(0, headEnd == std::string::npos ? received.size() : headEnd + 2);
    request.chunked = Lower(request.head).find("\r\ntransfer-encoding: chunked\r\n") != std::string::npos;
    const std::string rest = headEnd == std::string::npos ? std::string() : received.substr(headEnd + 4);
    request.body = request.chunked ? DecodeChunked(rest) : rest;

    std::lock_guard<std::mutex> lock(mMutex);
    const Operation operation = request.operation;
    static_cast<Connection*>(soap->user)->underWay = operation;
    // The request is counted in before the comparison: with 2 under way and a most of 2, it raises
    // both to 3.
    mMostUnderWay[operation] = std::max(mMostUnderWay[operation], ++mUnderWay[operation]);
    // Drawn in the order the requests are recorded, whichever thread serves them.
    request.droppedAtRandom = mDropOneIn > 0 && mDropDraws() % static_cast<unsigned>(mDropOneIn) == 0;
    // Kept aside because request is moved from two lines below; operation was copied for the same
    // reason.
    const bool dropped = request.droppedAtRandom;
    mRandomDrops += dropped;
    mRequests.push_back(std::move(request));
    mChanged.notify_all();
    // A random drop goes before the scripted reply. It also takes no number from the delay draws,
    // so those advance only with requests that are not dropped.
    if (dropped)
    {
        return Reply::Drop();
    }
    const auto found = mReplies.find(operation);
    // An operation without a scripted reply gets a default one, which answers from the scripted
    // state.
    Reply reply = found == mReplies.end() ? Reply() : found->second;
    if (mDelayMax.count() > 0)
    {
        // Comes on top of the scripted delay. The max keeps the range valid when the minimum is
        // the larger one: 50 and 20 give 50 to 50.
        reply.delay += std::chrono::milliseconds(std::uniform_int_distribution<long long>(
            mDelayMin.count(), std::max(mDelayMin, mDelayMax).count())(mDelayDraws));
    }
    return reply;
}

int MaintenanceTestServer::Impl::Act(struct soap* soap, const Reply& reply)
{
    {
        // In slices: a client that closes its connection meanwhile has ended its request.
        const auto until = std::chrono::steady_clock::now() + reply.delay;
        std::unique_lock<std::mutex> lock(mMutex);
        while (!mStopping && std::chrono::steady_clock::now() < until)
        {
            // Releases the lock while waiting, so other requests go on. Notifications for other
            // reasons do not end the wait, and after 20 ms at most the socket is looked at.
            mChanged.wait_until(
                lock, std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(20)),
                [this] { return mStopping; });
            char byte;
            // MSG_PEEK leaves a byte where it is, and MSG_DONTWAIT returns -1 if there is none, so
            // 0 means that the client has ended its side.
            if (::recv(soap->socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
            {
                ::shutdown(soap->socket, SHUT_RDWR);
                // SOAP_STOP tells the runtime not to send an answer of its own.
                return SOAP_STOP;
            }
        }
        if (mStopping)
        {
            ::shutdown(soap->socket, SHUT_RDWR);
            return SOAP_STOP;
        }
    }
    switch (reply.kind)
    {
    case Reply::Kind::Answer:
        return SOAP_OK;
    case Reply::Kind::SenderFault:
        // An empty detail is passed as null, so the fault carries none.
        return soap_sender_fault(soap, reply.faultString.c_str(),
                                 reply.faultDetail.empty() ? nullptr : reply.faultDetail.c_str());
    case Reply::Kind::ReceiverFault:
        return soap_receiver_fault(soap, reply.faultString.c_str(),
                                   reply.faultDetail.empty() ? nullptr : reply.faultDetail.c_str());
    case Reply::Kind::Raw:
        // Goes straight to the socket, past the runtime and CuttingSend, so the client gets
        // exactly the scripted bytes.
        SendAll(soap->socket, reply.raw);
        ::shutdown(soap->socket, SHUT_RDWR);
        return SOAP_STOP;
    case Reply::Kind::Drop:
        ::shutdown(soap->socket, SHUT_RDWR);
        return SOAP_STOP;
    case Reply::Kind::Cut:
    {
        // Nothing is cut yet: the operation fills its answer as usual, and CuttingSend breaks it
        // off by the values left here.
        Connection::Cut cut;
        cut.bytes = reply.cutBytes;
        cut.beforeEnd = reply.cutBeforeEnd;
        static_cast<Connection*>(soap->user)->cut = cut;
        return SOAP_OK;
    }
    }
    return SOAP_OK;
}

int MaintenanceTestServer::Impl::Attach(struct soap* soap, const std::string& folder, const std::string& name,
                                        vm::xsd__base64Binary*& file)
{
    // Copied under the lock, so the file is read without it and a test can set the next attachment
    // meanwhile.
    Attachment attachment;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        attachment = mAttachment;
    }
    file = nullptr;
    if (attachment.form == Attachment::Form::Nil)
    {
        return SOAP_OK;
    }
    std::unique_ptr<AttachmentReader> reader(new AttachmentReader);
    reader->file = std::fopen(attachment.filePath.c_str(), "rb");
    if (!reader->file || std::fseek(reader->file, 0, SEEK_END) != 0)
    {
        return soap_receiver_fault(soap, "Log collection file cannot be read", nullptr);
    }
    // The position at the end of the file is its size; reading then has to start from the front
    // again.
    const long size = std::ftell(reader->file);
    std::rewind(reader->file);
    reader->dropAfterBytes = attachment.dropAfterBytes;
    reader->holdAfterBytes = attachment.holdAfterBytes;
    // Called from DimeRead in the worker that sends. The number of releases is read under the same
    // lock that raises mHeld, so a release right after WaitForHeld has returned is not missed.
    reader->hold = [this]
    {
        std::unique_lock<std::mutex> lock(mMutex);
        ++mHeld;
        const std::size_t releases = mReleases;
        mChanged.notify_all();
        mChanged.wait(lock, [&] { return mStopping || mReleases != releases; });
    };
    reader->socket = soap->socket;

    file = vm::soap_new_xsd__base64Binary(soap);
    if (attachment.form == Attachment::Form::Inline)
    {
        // An empty file still asks for one byte, so the pointer is not null while the size is 0.
        // The reader is not needed after this and closes the file on return.
        file->__ptr = static_cast<unsigned char*>(soap_malloc(soap, size > 0 ? size : 1));
        file->__size = static_cast<int>(std::fread(file->__ptr, 1, size, reader->file));
        return SOAP_OK;
    }

    // A scripted target goes first. Otherwise it is the client's folder with the collection name,
    // or with the file's own name if there is none: folder "/in" and file "/data/a.zip" give
    // "/in/a.zip".
    const std::string target = attachment.targetPath
                                   ? *attachment.targetPath
                                   : folder + "/" + (name.empty() ? BaseName(attachment.filePath) : name);
    reader->size = static_cast<std::size_t>(size);
    // Not the data but the handle that the runtime passes to the DIME hooks. Moving the unique_ptr
    // later does not move the reader, so the address stays valid.
    file->__ptr = reinterpret_cast<unsigned char*>(reader.get());
    // A chunked attachment leaves the size at 0, and the data is taken until DimeRead returns 0.
    file->__size = attachment.chunked ? 0 : static_cast<int>(size);
    file->id = nullptr; // the runtime numbers the records
    file->type = soap_strdup(soap, attachment.type.c_str());
    file->options = attachment.withoutOptions ? nullptr : soap_dime_option(soap, 0, target.c_str());
    if (attachment.chunked)
    {
        soap_set_omode(soap, SOAP_IO_CHUNK);
    }
    soap_set_dime(soap); // without it document/literal writes the handle as inline base64
    // The answer is sent after this method has returned, so the reader moves to the Connection.
    // Served looks for it there and has to be called afterwards.
    static_cast<Connection*>(soap->user)->attachment = std::move(reader);
    return SOAP_OK;
}

void MaintenanceTestServer::Impl::Served(struct soap* soap, const std::optional<Status>& request,
                                         const char* commandType, int phases)
{
    // A request without a status or a command id leaves no task to report.
    if (!request || request->commandId.empty())
    {
        return;
    }
    Status task = *request;
    task.clientIp = "127.0.0.1";
    task.commandType = commandType;
    // Noted as finished at first, which is already right for an inline file. For a streamed one
    // the first report below turns it to running.
    task.commandStatus = "cs_finished";
    task.progressPercent = 100.0;
    task.finishedPhases = phases;
    task.progressDetails = "Finished streaming of file";
    task.errorDetails.reset();
    AttachmentReader* reader = static_cast<Connection*>(soap->user)->attachment.get();
    std::size_t index = 0;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        index = mServedTasks.size();
        mServedTasks.push_back(task);
    }
    if (!reader)
    {
        return; // sent inline with the answer
    }
    const std::size_t size = reader->size;
    // Runs in the worker, from DimeRead or the reader's destructor, and locks mMutex, so the
    // reader must not be read or destroyed with the lock held.
    reader->report = [this, index, phases, size](std::size_t sent, bool ended)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        Status& served = mServedTasks[index];
        // Compared by bytes, because a sending that ended early, by a drop or a closed connection,
        // is reported as ended too.
        const bool complete = sent >= size;
        if (ended)
        {
            if (complete)
            {
                served.commandStatus = "cs_finished";
                served.finishedPhases = phases;
                served.progressPercent = 100.0;
                served.progressDetails = "Finished streaming of file";
            }
            else
            {
                // Percent and finished phases stay as the last running report left them.
                served.commandStatus = "cs_failed";
                served.errorDetails = "Error while streaming file. Streaming aborted.";
            }
            return;
        }
        // The sent share of the phase that streams, the last one.
        const double share = size == 0 ? 1.0 : static_cast<double>(sent) / static_cast<double>(size);
        served.commandStatus = "cs_running";
        served.finishedPhases = phases - 1;
        // Earlier phases count whole and the last by its share: half of the file gives (1 + 0.5) *
        // 100 / 2 = 75 with two phases and 50 with one. An empty file has the share 1.
        served.progressPercent = (phases - 1 + share) * 100.0 / phases;
        served.progressDetails = "Started streaming of file";
    };
    // Called directly and not through Report, to show the task as running before the first byte is
    // read.
    reader->report(0, false);
}

// ---------------------------------------------------------------------------------------------

const char* MaintenanceTestServer::OperationName(Operation operation)
{
    switch (operation)
    {
    case Operation::ServiceFetchInformation:
        return "ServiceFetchInformation";
    case Operation::LogCreateAndFetchCollection:
        return "LogCreateAndFetchCollection";
    case Operation::LogCreateCollection:
        return "LogCreateCollection";
    case Operation::LogList:
        return "LogList";
    case Operation::LogListCollections:
        return "LogListCollections";
    case Operation::LogFetchCollection:
        return "LogFetchCollection";
    case Operation::LogDeleteCollection:
        return "LogDeleteCollection";
    case Operation::LogDeleteAllCollections:
        return "LogDeleteAllCollections";
    case Operation::LogStatus:
        return "LogStatus";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

MaintenanceTestServer::Reply MaintenanceTestServer::Reply::Answer(std::chrono::milliseconds delay)
{
    Reply reply;
    reply.delay = delay;
    return reply;
}

MaintenanceTestServer::Reply MaintenanceTestServer::Reply::Fault(Kind senderOrReceiver,
                                                                 const std::string& string,
                                                                 const std::string& detail)
{
    Reply reply;
    // Whatever kind is passed, the result is a fault: all but SenderFault become ReceiverFault.
    reply.kind = senderOrReceiver == Kind::SenderFault ? Kind::SenderFault : Kind::ReceiverFault;
    reply.faultString = string;
    reply.faultDetail = detail;
    return reply;
}

MaintenanceTestServer::Reply MaintenanceTestServer::Reply::Raw(const std::string& bytes)
{
    Reply reply;
    reply.kind = Kind::Raw;
    reply.raw = bytes;
    return reply;
}

MaintenanceTestServer::Reply MaintenanceTestServer::Reply::Http(int status, const std::string& reason,
                                                                const std::string& contentType,
                                                                const std::string& body)
{
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    // An empty content type leaves the header out altogether.
    if (!contentType.empty())
    {
        head += "Content-Type: " + contentType + "\r\n";
    }
    // The length counts the bytes of the body. "Connection: close" agrees with Act, which shuts
    // the socket down after a raw reply.
    head += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    return Raw(head + body);
}

MaintenanceTestServer::Reply MaintenanceTestServer::Reply::Envelope(const std::string& xml)
{
    // The XML is sent as given, so a test can also use it for a malformed envelope.
    return Http(200, "OK", "text/xml; charset=utf-8", xml);
}

MaintenanceTestServer::Reply MaintenanceTestServer::Reply::Drop()
{
    Reply reply;
    reply.kind = Kind::Drop;
    return reply;
}

MaintenanceTestServer::Reply MaintenanceTestServer::Reply::Cut(std::size_t bytes)
{
    Reply reply;
    reply.kind = Kind::Cut;
    // Counted from the start of the answer, with the HTTP head included.
    reply.cutBytes = bytes;
    return reply;
}

MaintenanceTestServer::Reply MaintenanceTestServer::Reply::CutShort(std::size_t bytes)
{
    Reply reply = Cut(bytes);
    // Counts back from the end, which CuttingSend works out from Content-Length. An answer without
    // that header is not cut.
    reply.cutBeforeEnd = true;
    return reply;
}

MaintenanceTestServer::MaintenanceTestServer() : mImpl(new Impl) {}

MaintenanceTestServer::~MaintenanceTestServer() = default;

bool MaintenanceTestServer::Start(int port)
{
    return mImpl->Start(port);
}

void MaintenanceTestServer::Stop()
{
    mImpl->Stop();
}

int MaintenanceTestServer::Port() const
{
    // Set by a successful Start and kept after Stop, so it goes on naming the last port.
    return mImpl->mPort;
}

std::string MaintenanceTestServer::Url() const
{
    return "http://127.0.0.1:" + std::to_string(mImpl->mPort);
}

void MaintenanceTestServer::SetServiceInformation(const ServiceInformation& information)
{
    // Like the other setters this works while requests are served: an operation uses the value
    // that is in force when it takes the lock.
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    mImpl->mInformation = information;
}

void MaintenanceTestServer::SetSources(const std::optional<std::vector<Source>>& sources)
{
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    mImpl->mSources = sources;
}

void MaintenanceTestServer::SetCollections(const std::vector<std::string>& collections)
{
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    mImpl->mCollections = collections;
}

std::vector<std::string> MaintenanceTestServer::Collections() const
{
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    // A copy of the current names, without those that clients have deleted meanwhile.
    return mImpl->mCollections;
}

void MaintenanceTestServer::SetStatuses(const std::optional<std::vector<std::optional<Status>>>& statuses)
{
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    mImpl->mStatuses = statuses;
}

void MaintenanceTestServer::SetAttachment(const Attachment& attachment)
{
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    mImpl->mAttachment = attachment;
}

void MaintenanceTestServer::SetReportServedTasks(bool report)
{
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    mImpl->mReportServedTasks = report;
}

void MaintenanceTestServer::SetReply(Operation operation, const Reply& reply)
{
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    // Holds for each later request of the operation until it is replaced. A request that is
    // already recorded keeps the reply it was given.
    mImpl->mReplies[operation] = reply;
}

void MaintenanceTestServer::SetRandomDrops(int oneIn, unsigned seed)
{
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    // 4 drops about one request in four and 1 drops each of them; 0 or less turns the drops off.
    // The same seed and order of requests give the same drops.
    mImpl->mDropOneIn = std::max(oneIn, 0);
    mImpl->mDropDraws.seed(seed);
}

int MaintenanceTestServer::RandomDrops() const
{
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    return mImpl->mRandomDrops;
}

void MaintenanceTestServer::SetRandomDelays(std::chrono::milliseconds minimum,
                                            std::chrono::milliseconds maximum, unsigned seed)
{
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    // A maximum of 0 turns the random delays off. Otherwise both ends of the range can be drawn.
    mImpl->mDelayMin = minimum;
    mImpl->mDelayMax = maximum;
    mImpl->mDelayDraws.seed(seed);
}

std::vector<MaintenanceTestServer::Request> MaintenanceTestServer::Requests() const
{
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    return mImpl->mRequests;
}

void MaintenanceTestServer::ClearRequests()
{
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    mImpl->mRequests.clear();
    // Not set to 0, because requests still under way go on counting and the most must not be less
    // than their number.
    mImpl->mMostUnderWay = mImpl->mUnderWay;
}

int MaintenanceTestServer::MostUnderWay(Operation operation) const
{
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    // Uses find because the map is const here; an operation without a request has no entry and
    // gives 0.
    const auto most = mImpl->mMostUnderWay.find(operation);
    return most == mImpl->mMostUnderWay.end() ? 0 : most->second;
}

bool MaintenanceTestServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mImpl->mMutex);
    // Returns true at once if enough requests are recorded, counted from the last ClearRequests,
    // and false when the time is up.
    return mImpl->mChanged.wait_for(lock, timeout,
                                    [this, count] { return mImpl->mRequests.size() >= count; });
}

int MaintenanceTestServer::ConnectionCount() const
{
    std::lock_guard<std::mutex> lock(mImpl->mMutex);
    return mImpl->mConnections;
}

bool MaintenanceTestServer::WaitUntilQuiet(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mImpl->mMutex);
    // The first may have begun waiting before the call.
    const std::size_t enough = mImpl->mQuietAccepts + 2;
    // Two quiet accepts of 100 ms each can take about 200 ms, so a shorter time limit may fail on
    // an idle server. Without a running accept thread the count stands still and the result is
    // false.
    return mImpl->mChanged.wait_for(lock, timeout, [&] { return mImpl->mQuietAccepts >= enough; });
}

bool MaintenanceTestServer::WaitForHeld(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mImpl->mMutex);
    // count is the total since the server object was made: to wait for a second hold after a
    // release, ask for 2.
    return mImpl->mChanged.wait_for(lock, timeout, [&] { return mImpl->mHeld >= count; });
}

void MaintenanceTestServer::ReleaseHeld()
{
    {
        std::lock_guard<std::mutex> lock(mImpl->mMutex);
        // Frees all attachments held at this moment. With none held it has no effect on later
        // ones, since they start from the new number.
        ++mImpl->mReleases;
    }
    mImpl->mChanged.notify_all();
}

} // namespace VyxTest
