#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VyxTest
{

// A maintenance web service on 127.0.0.1 for tests, built from the client's own service
// definition (server side). It answers the nine operations from scripted state, records every
// request, streams the collection file of the gather and fetch answers from a file as a DIME
// attachment of any size, and can be told per operation to fail, stall, answer with raw bytes
// drop the connection or break its answer off, or to drop a share of all connections at random. Every
// connection is served on a thread of its own, so polls and user commands do not queue behind each other.
//
// Run it only inside a private network namespace (NETNS tests, scripts/netns-run).
//
//   VyxTest::MaintenanceTestServer server;
//   ASSERT_TRUE(server.Start());                 // a free port in 1024..9999
//   server.SetCollections({"a.zip", "b.zip"});
//   ... call the client with server.Url() ...
//   EXPECT_EQ(Operation::LogListCollections, server.Requests().back().operation);
//
// Link the target `maintenance_testserver`; gSOAP's global callbacks come with it from
// libsondrel, as in the program.
class MaintenanceTestServer
{
public:
    enum class Operation
    {
        ServiceFetchInformation,
        LogCreateAndFetchCollection,
        LogCreateCollection,
        LogList,
        LogListCollections,
        LogFetchCollection,
        LogDeleteCollection,
        LogDeleteAllCollections,
        LogStatus
    };
    // "ServiceFetchInformation", "LogStatus", ...
    static const char* OperationName(Operation operation);

    struct Source
    {
        std::string type;
        std::string startTime;
        int durationSeconds = 0;
    };

    // Texts are sent as given, so unknown kinds and states can be scripted too.
    struct Status
    {
        std::string commandId;
        std::string clientIp;
        std::string commandType;
        std::string commandStatus;
        double progressPercent = 0.0;
        int finishedPhases = 0;
        std::optional<std::string> progressDetails; // unset: element left out
        std::optional<std::string> errorDetails;
    };

    struct ServiceInformation
    {
        std::string serviceVersion = "1.0";
        std::string name = "Maintenance test server";
        std::string softwareVersion = "1.0.0";
    };

    // The "LogFile" of the gather and fetch answers.
    struct Attachment
    {
        enum class Form
        {
            Dime,   // DIME attachment streamed from the file
            Inline, // the file's bytes as inline base64, no attachment
            Nil     // LogFile xsi:nil
        };
        Form form = Form::Nil;
        std::string filePath; // read while it is sent; a missing file gives a Receiver fault
        std::string type = "application/zip";
        // Size unknown to the sender: chunked HTTP body and chunked DIME records.
        bool chunked = false;
        // The local target path in the DIME options. Unset: the request's folder, "/" and the
        // collection name (LogFileName of a fetch, the file's own name for a gather).
        std::optional<std::string> targetPath;
        bool withoutOptions = false;
        // The connection is dropped once this many bytes of the file have been sent.
        std::optional<std::size_t> dropAfterBytes;
        // Sending stops once this many bytes of the file have been sent, until ReleaseHeld or
        // Stop: a transfer that stays in progress, as from a stalled server.
        std::optional<std::size_t> holdAfterBytes;
    };

    // How an operation answers; kept until it is set again.
    struct Reply
    {
        enum class Kind
        {
            Answer,        // from the scripted state
            SenderFault,   // SOAP Fault "SOAP-ENV:Client" with HTTP 500
            ReceiverFault, // SOAP Fault "SOAP-ENV:Server" with HTTP 500
            Raw,           // the raw bytes as they are, then the connection is closed
            Drop,          // the connection is closed without an answer
            Cut            // the answer from the scripted state, broken off (cutBytes)
        };
        Kind kind = Kind::Answer;
        std::string faultString;
        std::string faultDetail; // XML content of the detail element, may be empty
        std::string raw;
        // Of a Cut: the connection closes after the answer's first cutBytes bytes (HTTP head
        // included), or, with cutBeforeEnd, that many bytes before its end.
        std::size_t cutBytes = 0;
        bool cutBeforeEnd = false;
        // Waited before answering, after the request was read and recorded; Stop() ends it.
        std::chrono::milliseconds delay{0};

        static Reply Answer(std::chrono::milliseconds delay = std::chrono::milliseconds(0));
        static Reply Fault(Kind senderOrReceiver, const std::string& string, const std::string& detail = {});
        static Reply Raw(const std::string& bytes);
        // A complete HTTP/1.1 response with Content-Length and "Connection: close".
        static Reply Http(int status, const std::string& reason, const std::string& contentType,
                          const std::string& body);
        // A SOAP envelope in a "200 OK" HTTP response ("text/xml; charset=utf-8").
        static Reply Envelope(const std::string& xml);
        static Reply Drop();
        // The answer breaks off after its first `bytes` bytes, HTTP head included.
        static Reply Cut(std::size_t bytes);
        // The answer breaks off `bytes` bytes before its end (an answer with a Content-Length:
        // any answer without an attachment).
        static Reply CutShort(std::size_t bytes);
    };

    // One received request, recorded before it is answered.
    struct Request
    {
        Operation operation = Operation::ServiceFetchInformation;
        std::string head; // request line and header lines, each ended by CRLF
        std::string body; // as sent, with a chunked transfer decoded
        bool chunked = false;
        // Fields of the request element where the operation has them.
        std::optional<std::vector<Source>> sources; // unset: nil or absent
        std::string folder;                         // LogFilePath or ClientPath
        std::string logFileName;
        std::optional<Status> status;
        // Closed without an answer by SetRandomDrops.
        bool droppedAtRandom = false;
    };

    MaintenanceTestServer();
    ~MaintenanceTestServer();

    MaintenanceTestServer(const MaintenanceTestServer&) = delete;
    MaintenanceTestServer& operator=(const MaintenanceTestServer&) = delete;

    // Binds 127.0.0.1 at the port, or at the first free port from 1024 when it is 0, and
    // serves until Stop. False when no port could be bound.
    bool Start(int port = 0);
    // Ends waits and open connections and joins every thread. Scripted state and records stay.
    void Stop();
    int Port() const;
    // "http://127.0.0.1:<port>"
    std::string Url() const;

    void SetServiceInformation(const ServiceInformation& information);
    // Unset: "vyx:LogListResponse" without "Sources"; an empty list: an empty "Sources".
    void SetSources(const std::optional<std::vector<Source>>& sources);
    // Deletes remove names from this list; a fetch or delete of a name not in it is a Sender fault.
    void SetCollections(const std::vector<std::string>& collections);
    std::vector<std::string> Collections() const;
    // Unset: "Status" xsi:nil. Unset entries: nil entries of the list; an answer with such
    // entries writes its absent optional texts as nil too.
    void SetStatuses(const std::optional<std::vector<std::optional<Status>>>& statuses);
    void SetAttachment(const Attachment& attachment);
    // When on, the status answers also report every gather and fetch that the server has
    // answered with a collection, under the command identifier of its request: running while
    // its attachment is sent (also while it is held), with the share sent as progress, and
    // finished once it has sent all of it (failed when the sending ended before), as a real
    // server does, which cannot know whether the client stored the file.
    void SetReportServedTasks(bool report);
    void SetReply(Operation operation, const Reply& reply);
    // From now on one request in `oneIn` of any operation, drawn from a generator seeded with
    // `seed`, is recorded and then dropped as by Reply::Drop, whatever its reply is; 0 ends it.
    // The n-th request recorded after the call gets the n-th draw, so a seed drops the same
    // places of the sequence of requests in every run.
    void SetRandomDrops(int oneIn, unsigned seed);
    // Requests dropped by SetRandomDrops so far.
    int RandomDrops() const;
    // From now on every request of any operation waits a time drawn evenly from [minimum,
    // maximum] before it is answered, besides its reply's own delay; the n-th request recorded
    // after the call gets the n-th draw of a generator seeded with `seed`. A maximum of 0 ends it.
    void SetRandomDelays(std::chrono::milliseconds minimum, std::chrono::milliseconds maximum, unsigned seed);

    std::vector<Request> Requests() const;
    // Also starts MostUnderWay's count anew.
    void ClearRequests();
    // The most requests of the operation that were under way at once: from the request's
    // record to the end of its connection.
    int MostUnderWay(Operation operation) const;
    // True once at least `count` requests were recorded, false when the time ran out first.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    // Connections accepted so far, also those that sent no request.
    int ConnectionCount() const;
    // True once every connection made before the call has been served: none waits to be
    // accepted and none is open. False when the time ran out first.
    bool WaitUntilQuiet(std::chrono::milliseconds timeout) const;
    // True once at least `count` attachments have stopped at holdAfterBytes, false when the
    // time ran out first.
    bool WaitForHeld(std::size_t count, std::chrono::milliseconds timeout) const;
    // Lets every attachment held so far go on.
    void ReleaseHeld();

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace VyxTest
