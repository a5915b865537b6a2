// The generated proxy with the program's call conventions, against the test server built from
// the same service definition: what each operation delivers, what goes on the wire, and how
// failures and malformed replies are reported.
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QStringList>

#include "testsupport/JoiningThread.h"
#include "testsupport/TestEnvironment.h"
#include "vyxmaintenance/gsoap/ProxyConventions.h"
#include "vyxmaintenance/testserver/MaintenanceTestServer.h"
#include "vyxmaintenanceServiceProxy.h"

using namespace vyxmaintenance;
typedef VyxTest::MaintenanceTestServer Server;
typedef Server::Operation Operation;

namespace
{
const char* const SchemaUri = "http://schemas.vyx.invalid/vyxmaintenance.xsd";
const char* const ServiceUri = "http://schemas.vyx.invalid/vyxmaintenance.xsd/Service.wsdl";

// What the DIME write hooks of a test proxy received.
struct Received
{
    // Opens and closes are counted apart, so a test can demand that a sink opened for a transfer
    // is closed again even when the transfer fails.
    int opens = 0;
    int closes = 0;
    bool hadOptions = false;
    std::string path; // from the options
    std::string type;
    std::string data;
};

// Opens the sink for one attachment. NewProxy stores the fixture's record in soap->user; returning
// it as the handle makes the runtime pass the same record to SinkWrite and SinkClose. A null
// return would mean failure to the runtime.
void* SinkOpen(struct soap* soap, const char*, const char* type, const char* options)
{
    Received* received = static_cast<Received*>(soap->user);
    ++received->opens;
    received->type = type ? type : "";
    received->hadOptions = options != nullptr;
    if (options)
    {
        // The options hold two bytes of type, two bytes of length with the high byte first, then
        // the path. For "/home/user/logs/gathered.zip" the length bytes are 00 1C, giving 28. The
        // casts keep a byte of 0x80 or more from turning negative.
        const std::size_t length =
            (static_cast<unsigned char>(options[2]) << 8) | static_cast<unsigned char>(options[3]);
        // The length from the options decides where the path ends, so the path needs no
        // terminating NUL.
        received->path.assign(options + 4, length);
    }
    return received;
}

int SinkWrite(struct soap*, void* handle, const char* buffer, size_t length)
{
    // The runtime may deliver one attachment in many pieces, so the bytes are appended. A result
    // other than SOAP_OK would break off the transfer.
    static_cast<Received*>(handle)->data.append(buffer, length);
    return SOAP_OK;
}

void SinkClose(struct soap*, void* handle)
{
    ++static_cast<Received*>(handle)->closes;
}

void WriteFile(const std::string& path, const std::string& content)
{
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the server is asked to send it.
    std::ofstream(path, std::ios::binary) << content;
}

// A SOAP 1.1 envelope around the body, with the schema bound to a prefix of the server's choice.
std::string Envelope11(const std::string& body)
{
    // The body must use the prefix v for the response element. The proxy itself writes vyx for the
    // same namespace, so these replies are understood only if names are matched by namespace and
    // not by prefix.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\""
                       " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:v=\"") +
           SchemaUri + "\"><s:Body>" + body + "</s:Body></s:Envelope>";
}

QStringList ChildNames(const QDomElement& element)
{
    QStringList names;
    // Only elements are walked, so text and comments between them do not show in the result. The
    // names keep their prefixes as written.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    {
        names << child.tagName();
    }
    return names;
}

// Every element below the given one, for checks that apply everywhere.
void CollectElements(const QDomElement& element, std::vector<QDomElement>& all)
{
    // The given element itself is collected first, then its descendants in document order.
    all.push_back(element);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    {
        CollectElements(child, all);
    }
}

// Gives each test its own running server, a proxy with the program's conventions and a record of
// what the attachment hooks received. A test scripts the server, calls through the proxy and then
// compares the response, the recorded requests and the sink.
class ServiceProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
        ASSERT_TRUE(server.Start());
        ASSERT_GE(server.Port(), 1024);
        ASSERT_LE(server.Port(), 9999);
        url = server.Url();
        proxy = NewProxy();
    }

    void TearDown() override
    {
        // The proxy is still null when SetUp gave up before making it.
        if (proxy)
        {
            proxy->destroy();
        }
    }

    std::unique_ptr<ServiceProxy> NewProxy()
    {
        // The context needs three steps: the modes at construction, the call conventions, then the
        // sink hooks. All proxies made here write to the same unguarded record, so tests that call
        // from several threads must not fetch attachments in them.
        std::unique_ptr<ServiceProxy> made(new ServiceProxy(ProxyMode));
        ApplyProxyConventions(made->soap);
        made->soap->fdimewriteopen = SinkOpen;
        made->soap->fdimewrite = SinkWrite;
        made->soap->fdimewriteclose = SinkClose;
        made->soap->user = &received;
        return made;
    }

    // Describes the latest call of the fixture's proxy only. It must be read before destroy(),
    // because the fault texts live in the proxy's context.
    std::string FaultText() const
    {
        std::ostringstream text;
        proxy->soap_stream_fault(text);
        return text.str();
    }

    Server server;
    std::string url;
    std::unique_ptr<ServiceProxy> proxy;
    Received received;
    VyxTest::TemporaryFolder folder;
};

} // namespace

// Scripts one server state and then calls the operations in turn. The blocks depend on their
// order: the deletions near the end change the list that the earlier blocks read, and the closing
// check compares the whole sequence of requests.
TEST_F(ServiceProxyTest, EachOperationReturnsWhatTheServerScripted)
{
    Server::ServiceInformation information;
    information.serviceVersion = "1.0";
    information.name = "Server \xE2\x82\xAC";
    information.softwareVersion = "7.1.2";
    server.SetServiceInformation(information);
    // The second source has an empty type and a negative duration. The proxy must hand over both
    // as they came; judging such values is left to the conversion into log entries.
    server.SetSources(std::vector<Server::Source>{{"systemlogs", "2024-01-01T00:00:00Z", 86400},
                                                  {"", "2024-01-02T00:00:00Z", -1}});
    server.SetCollections({"a.zip", "b.zip", "c.zip"});
    Server::Status running;
    running.commandId = "id-1";
    running.clientIp = "10.1.2.3";
    running.commandType = "ct_loggather";
    running.commandStatus = "cs_running";
    running.progressPercent = 12.5;
    running.finishedPhases = 1;
    running.progressDetails = "copying";
    // The error detail is set but empty while the progress detail is not set at all. The checks
    // further down need both, to tell an empty element from a missing one.
    Server::Status failed;
    failed.commandId = "id-2";
    failed.commandType = "ct_other";
    failed.commandStatus = "cs_failed";
    failed.errorDetails = "";
    server.SetStatuses(std::vector<std::optional<Server::Status>>{running, std::nullopt, failed});
    const std::string collection = folder.Path() + "/gathered.zip";
    WriteFile(collection, "collection bytes");
    Server::Attachment attachment;
    attachment.form = Server::Attachment::Form::Dime;
    attachment.filePath = collection;
    server.SetAttachment(attachment);

    {
        vyx__ServiceFetchInformationRequest request;
        vyx__ServiceFetchInformationResponse response;
        ASSERT_EQ(SOAP_OK, proxy->ServiceFetchInformation(url.c_str(), "", &request, response))
            << FaultText();
        EXPECT_EQ("1.0", response.ServiceVersion);
        EXPECT_EQ("Server \xE2\x82\xAC", response.Name); // UTF-8 kept, not cut to Latin-1
        EXPECT_EQ("7.1.2", response.SoftwareVersion);
    }
    {
        vyx__LogListRequest request;
        vyx__LogListResponse response;
        ASSERT_EQ(SOAP_OK, proxy->LogList(url.c_str(), "", &request, response)) << FaultText();
        // The objects behind the response's pointers belong to the proxy's context and stay valid
        // until destroy(), so the test frees nothing itself.
        ASSERT_TRUE(response.Sources);
        ASSERT_EQ(2u, response.Sources->Source.size());
        EXPECT_EQ("systemlogs", response.Sources->Source[0]->Type);
        EXPECT_EQ("2024-01-01T00:00:00Z", response.Sources->Source[0]->StartTime);
        EXPECT_EQ(86400, response.Sources->Source[0]->DurationSeconds);
        EXPECT_EQ("", response.Sources->Source[1]->Type);
        EXPECT_EQ(-1, response.Sources->Source[1]->DurationSeconds);
    }
    {
        vyx__LogListCollectionsRequest request;
        vyx__LogListCollectionsResponse response;
        ASSERT_EQ(SOAP_OK, proxy->LogListCollections(url.c_str(), "", &request, response)) << FaultText();
        EXPECT_EQ((std::vector<std::string>{"a.zip", "b.zip", "c.zip"}), response.LogCollection);
    }
    {
        vyx__LogStatusRequest request;
        vyx__LogStatusResponse response;
        ASSERT_EQ(SOAP_OK, proxy->LogStatus(url.c_str(), "", &request, response)) << FaultText();
        ASSERT_TRUE(response.Status);
        ASSERT_EQ(3u, response.Status->Status.size());
        // The missing status arrives as a null pointer that keeps its place, which is why the
        // failed one is found at index 2 and not at 1.
        EXPECT_FALSE(response.Status->Status[1]);
        const vyx__CommandStatusType& first = *response.Status->Status[0];
        EXPECT_EQ("id-1", first.CommandID);
        EXPECT_EQ("10.1.2.3", first.ClientIP);
        EXPECT_EQ("ct_loggather", first.CommandType);
        EXPECT_EQ("cs_running", first.CommandStatus);
        EXPECT_DOUBLE_EQ(12.5, first.ProgressPercent);
        EXPECT_EQ(1, first.FinishedPhases);
        ASSERT_TRUE(first.ProgressDetails);
        EXPECT_EQ("copying", *first.ProgressDetails);
        EXPECT_FALSE(first.ErrorDetails);
        const vyx__CommandStatusType& second = *response.Status->Status[2];
        EXPECT_EQ("ct_other", second.CommandType);
        EXPECT_FALSE(second.ProgressDetails);
        ASSERT_TRUE(second.ErrorDetails);
        EXPECT_EQ("", *second.ErrorDetails);
    }
    {
        vyx__LogCreateCollectionRequest request;
        // Request objects are allocated in the proxy's context as well, so destroy() in TearDown
        // releases them.
        request.Sources = soap_new_vyx__AvailableLogsListType(proxy->soap);
        request.Sources->Source.push_back(
            soap_new_req_vyx__AvailableLogsType(proxy->soap, "ostrelws2", "t0", 5));
        vyx__LogCreateCollectionResponse response;
        ASSERT_EQ(SOAP_OK, proxy->LogCreateCollection(url.c_str(), "", &request, response)) << FaultText();
        ASSERT_TRUE(response.Sources);
        // The reply holds the one source that was asked for, not the two scripted with SetSources.
        ASSERT_EQ(1u, response.Sources->Source.size());
        EXPECT_EQ("ostrelws2", response.Sources->Source[0]->Type);
    }
    {
        vyx__LogCreateAndFetchCollectionRequest request;
        request.LogFilePath = "/home/user/logs";
        vyx__LogCreateAndFetchCollectionResponse response;
        ASSERT_EQ(SOAP_OK, proxy->LogCreateAndFetchCollection(url.c_str(), "", &request, response))
            << FaultText();
        EXPECT_EQ(1, received.opens);
        EXPECT_EQ(1, received.closes);
        // The path comes from the attachment's options: the requested folder joined with the name
        // of the file that the server sends.
        EXPECT_EQ("/home/user/logs/gathered.zip", received.path);
        EXPECT_EQ("application/zip", received.type);
        EXPECT_EQ("collection bytes", received.data);
        ASSERT_TRUE(response.LogFile);
        // For a streamed attachment the pointer is the handle that SinkOpen returned, not the
        // data. Code that reads it as bytes would read the sink object.
        EXPECT_EQ(static_cast<void*>(&received), static_cast<void*>(response.LogFile->__ptr));
    }
    // The sink adds up counts and data over calls, so it is cleared before the next transfer.
    received = Received();
    {
        vyx__LogFetchCollectionRequest request;
        request.ClientPath = "/tmp/into";
        request.LogFileName = "b.zip";
        vyx__LogFetchCollectionResponse response;
        ASSERT_EQ(SOAP_OK, proxy->LogFetchCollection(url.c_str(), "", &request, response)) << FaultText();
        // Here the last part is the requested collection name, although the bytes still come from
        // gathered.zip.
        EXPECT_EQ("/tmp/into/b.zip", received.path);
        EXPECT_EQ("collection bytes", received.data);

        // A name that is not among the scripted collections is answered with a sender fault, even
        // though an attachment is set.
        request.LogFileName = "missing.zip";
        EXPECT_EQ(SOAP_CLI_FAULT, proxy->LogFetchCollection(url.c_str(), "", &request, response));
    }
    {
        vyx__LogDeleteCollectionRequest request;
        request.LogFileName = "a.zip";
        vyx__LogDeleteCollectionResponse response;
        ASSERT_EQ(SOAP_OK, proxy->LogDeleteCollection(url.c_str(), "", &request, response)) << FaultText();
        EXPECT_EQ((std::vector<std::string>{"b.zip", "c.zip"}), server.Collections());
        // The same request fails the second time because the first call removed a.zip from the
        // server's list.
        EXPECT_EQ(SOAP_CLI_FAULT, proxy->LogDeleteCollection(url.c_str(), "", &request, response));
        EXPECT_NE(std::string::npos, FaultText().find("\"No such log collection\""));
    }
    {
        vyx__LogDeleteAllCollectionsRequest request;
        vyx__LogDeleteAllCollectionsResponse response;
        ASSERT_EQ(SOAP_OK, proxy->LogDeleteAllCollections(url.c_str(), "", &request, response))
            << FaultText();
        EXPECT_TRUE(server.Collections().empty());
    }

    // One connection per call, each request recorded in order.
    const std::vector<Server::Request> requests = server.Requests();
    // Equal counts show that no connection was reused. Calls answered with a fault count as well,
    // so the sequence has eleven requests, not just the nine operations.
    EXPECT_EQ(static_cast<int>(requests.size()), server.ConnectionCount());
    const std::vector<Operation> expected = {
        Operation::ServiceFetchInformation, Operation::LogList,
        Operation::LogListCollections,      Operation::LogStatus,
        Operation::LogCreateCollection,     Operation::LogCreateAndFetchCollection,
        Operation::LogFetchCollection,      Operation::LogFetchCollection,
        Operation::LogDeleteCollection,     Operation::LogDeleteCollection,
        Operation::LogDeleteAllCollections};
    ASSERT_EQ(expected.size(), requests.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i], requests[i].operation)
            << i << " " << Server::OperationName(requests[i].operation);
    }
    // Indexes count from zero in the order of the calls: 5 is the combined create and fetch, 6 the
    // first of the two plain fetches.
    EXPECT_EQ("/home/user/logs", requests[5].folder);
    EXPECT_EQ("b.zip", requests[6].logFileName);
}

// Looks at one request in three ways: the raw HTTP head, the values the server parsed, and the XML
// tree of the body. Two more calls then show how null and childless requests are written.
TEST_F(ServiceProxyTest, RequestHeadAndEnvelope)
{
    vyx__LogCreateAndFetchCollectionRequest request;
    request.Sources = soap_new_vyx__AvailableLogsListType(proxy->soap);
    request.Sources->Source.push_back(
        soap_new_req_vyx__AvailableLogsType(proxy->soap, "systemlogs", "2024-03-01T08:00:00", 3600));
    request.Sources->Source.push_back(
        soap_new_req_vyx__AvailableLogsType(proxy->soap, "systemlogs", "2024-03-02T08:00:00", 60));
    // Latin-1 and beyond: each character goes out as its UTF-8 bytes.
    request.LogFilePath = "/home/\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBD\xD0\xB0/caf\xC3\xA9 \xE2\x82\xAC";
    // This constructor takes only the required members. The two optional details stay null, so the
    // server sees none and the element has just six children.
    request.Status =
        soap_new_req_vyx__CommandStatusType(proxy->soap, "{0b7e}", "", "ct_loggather", "cs_pending", 0, 0);
    vyx__LogCreateAndFetchCollectionResponse response;
    ASSERT_EQ(SOAP_OK, proxy->LogCreateAndFetchCollection(url.c_str(), "", &request, response))
        << FaultText();

    const std::vector<Server::Request> requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    const Server::Request& sent = requests.front();
    // Position 0 means that the head begins with this line; a match further on would not count.
    EXPECT_EQ(0u, sent.head.find("POST / HTTP/1.1\r\n")) << sent.head;
    for (const std::string& line :
         {"Host: 127.0.0.1:" + std::to_string(server.Port()), std::string("User-Agent: gSOAP/2.8"),
          std::string("Content-Type: text/xml; charset=utf-8"), std::string("Transfer-Encoding: chunked"),
          std::string("Connection: close"), std::string("SOAPAction: \"\"")})
    {
        // The line breaks on both sides demand a whole header line. Without them "User-Agent:
        // gSOAP/2.8" would also match a longer version such as 2.8.1.
        EXPECT_NE(std::string::npos, sent.head.find("\r\n" + line + "\r\n")) << line << "\n" << sent.head;
    }
    EXPECT_EQ(std::string::npos, sent.head.find("Content-Length")) << sent.head;
    EXPECT_TRUE(sent.chunked);
    // The raw body can be searched for the path as it stands because the path has no character
    // that XML must escape.
    EXPECT_NE(std::string::npos, sent.body.find(request.LogFilePath)) << "texts must travel as UTF-8";

    // What the server understood.
    ASSERT_TRUE(sent.sources);
    ASSERT_EQ(2u, sent.sources->size());
    EXPECT_EQ("2024-03-02T08:00:00", (*sent.sources)[1].startTime);
    EXPECT_EQ(request.LogFilePath, sent.folder);
    ASSERT_TRUE(sent.status);
    EXPECT_EQ("{0b7e}", sent.status->commandId);
    EXPECT_FALSE(sent.status->progressDetails);

    // The envelope: prefixes as declared, no header, the request element itself in the body,
    // unqualified children in order, no xsi:type anywhere.
    QDomDocument document;
    // Namespace processing is off, so tag names keep their prefixes and the xmlns declarations can
    // be read like ordinary attributes below.
    ASSERT_TRUE(document.setContent(QByteArray::fromStdString(sent.body), false)) << sent.body;
    const QDomElement envelope = document.documentElement();
    EXPECT_EQ("SOAP-ENV:Envelope", envelope.tagName());
    const std::vector<std::pair<const char*, const char*>> declarations = {
        {"xmlns:SOAP-ENV", "http://schemas.xmlsoap.org/soap/envelope/"},
        {"xmlns:SOAP-ENC", "http://schemas.xmlsoap.org/soap/encoding/"},
        {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
        {"xmlns:xsd", "http://www.w3.org/2001/XMLSchema"},
        {"xmlns:ns1", ServiceUri},
        {"xmlns:vyx", SchemaUri}};
    for (const auto& declaration : declarations)
    {
        EXPECT_EQ(QString(declaration.second), envelope.attribute(declaration.first)) << declaration.first;
    }
    // The body is the envelope's one child element, which shows that no header was sent and lets
    // the next step take the first child as the body.
    EXPECT_EQ(QStringList{"SOAP-ENV:Body"}, ChildNames(envelope));
    const QDomElement body = envelope.firstChildElement();
    ASSERT_EQ(QStringList{"vyx:LogCreateAndFetchCollectionRequest"}, ChildNames(body));
    const QDomElement element = body.firstChildElement();
    EXPECT_EQ((QStringList{"Sources", "LogFilePath", "Status"}), ChildNames(element));
    const QDomElement sources = element.firstChildElement("Sources");
    EXPECT_EQ((QStringList{"Source", "Source"}), ChildNames(sources));
    EXPECT_EQ((QStringList{"Type", "StartTime", "DurationSeconds"}), ChildNames(sources.firstChildElement()));
    EXPECT_EQ("3600", sources.firstChildElement().firstChildElement("DurationSeconds").text());
    EXPECT_EQ((QStringList{"CommandID", "ClientIP", "CommandType", "CommandStatus", "ProgressPercent",
                           "FinishedPhases"}),
              ChildNames(element.firstChildElement("Status")));
    std::vector<QDomElement> all;
    CollectElements(envelope, all);
    for (const QDomElement& each : all)
    {
        EXPECT_FALSE(each.hasAttribute("xsi:type")) << each.tagName().toStdString();
    }

    // A null nillable list is sent as nil; a null optional status is left out.
    vyx__LogCreateCollectionRequest create;
    vyx__LogCreateCollectionResponse created;
    ASSERT_EQ(SOAP_OK, proxy->LogCreateCollection(url.c_str(), "", &create, created)) << FaultText();
    // A request without children is an empty request element, with no wrapper around it.
    vyx__LogStatusRequest status;
    vyx__LogStatusResponse statuses;
    ASSERT_EQ(SOAP_OK, proxy->LogStatus(url.c_str(), "", &status, statuses)) << FaultText();

    const std::vector<Server::Request> later = server.Requests();
    // The first call of this test is still in the record, so the two later ones are at index 1 and
    // 2.
    ASSERT_EQ(3u, later.size());
    ASSERT_TRUE(document.setContent(QByteArray::fromStdString(later[1].body), false));
    const QDomElement createElement = document.documentElement().firstChildElement().firstChildElement();
    EXPECT_EQ("vyx:LogCreateCollectionRequest", createElement.tagName());
    EXPECT_EQ(QStringList{"Sources"}, ChildNames(createElement));
    EXPECT_EQ("true", createElement.firstChildElement().attribute("xsi:nil"));
    EXPECT_FALSE(later[1].sources);

    ASSERT_TRUE(document.setContent(QByteArray::fromStdString(later[2].body), false));
    const QDomElement statusBody = document.documentElement().firstChildElement();
    EXPECT_EQ(QStringList{"vyx:LogStatusRequest"}, ChildNames(statusBody));
    // Asks for a child node of any kind, so stray text inside the request element would fail here
    // too, which ChildNames would not notice.
    EXPECT_TRUE(statusBody.firstChildElement().firstChild().isNull());
}

TEST_F(ServiceProxyTest, AttachmentsOfAnySizeAreStreamed)
{
    // Larger than what the runtime would hold in memory (SOAP_MAXDIMESIZE).
    std::string content(9 * 1024 * 1024 + 17, '\0');
    // The pattern varies from byte to byte and includes NUL and values above 0x7F: index 0 gives
    // 0, index 1 gives 7919 >> 3 = 989, cut to 0xDD. Lost, shifted or text-converted bytes would
    // therefore show in the comparison.
    for (std::size_t i = 0; i < content.size(); ++i)
    {
        content[i] = static_cast<char>((i * 7919) >> 3);
    }
    const std::string file = folder.Path() + "/big.zip";
    WriteFile(file, content);
    server.SetCollections({"big.zip"});

    for (const bool chunked : {false, true})
    {
        Server::Attachment attachment;
        attachment.form = Server::Attachment::Form::Dime;
        attachment.filePath = file;
        attachment.chunked = chunked;
        attachment.type = "application/x-test";
        server.SetAttachment(attachment);
        // The record is cleared in each round; otherwise the second transfer would be appended to
        // the first.
        received = Received();
        vyx__LogFetchCollectionRequest request;
        request.ClientPath = "/target";
        request.LogFileName = "big.zip";
        vyx__LogFetchCollectionResponse response;
        ASSERT_EQ(SOAP_OK, proxy->LogFetchCollection(url.c_str(), "", &request, response)) << FaultText();
        EXPECT_EQ(1, received.opens);
        EXPECT_EQ(1, received.closes);
        EXPECT_EQ("application/x-test", received.type);
        EXPECT_EQ("/target/big.zip", received.path);
        // The strings are compared inside EXPECT_TRUE so that a failure prints the received size
        // instead of nine megabytes. The length, 9437201, is no multiple of four, so the check
        // also shows that the padding DIME adds is not handed to the sink.
        EXPECT_TRUE(received.data == content) << "chunked " << chunked << ": " << received.data.size();
        ASSERT_TRUE(response.LogFile);
        // The size is zero because the bytes went through the hooks. Callers cannot learn the
        // length of a streamed file from the response.
        EXPECT_EQ(0, response.LogFile->__size);
        proxy->destroy();
    }

    // An explicit target path, no options, a connection dropped halfway, inline bytes, nil.
    Server::Attachment attachment;
    attachment.form = Server::Attachment::Form::Dime;
    attachment.filePath = file;
    attachment.targetPath = "/elsewhere/x.zip";
    server.SetAttachment(attachment);
    received = Received();
    vyx__LogCreateAndFetchCollectionRequest request;
    vyx__LogCreateAndFetchCollectionResponse response;
    ASSERT_EQ(SOAP_OK, proxy->LogCreateAndFetchCollection(url.c_str(), "", &request, response))
        << FaultText();
    // An explicit target path is delivered as it is, not joined with a folder.
    EXPECT_EQ("/elsewhere/x.zip", received.path);

    attachment.targetPath.reset();
    attachment.withoutOptions = true;
    server.SetAttachment(attachment);
    received = Received();
    ASSERT_EQ(SOAP_OK, proxy->LogCreateAndFetchCollection(url.c_str(), "", &request, response))
        << FaultText();
    EXPECT_EQ(1, received.opens);
    // The hook is then called with a null pointer for the options, so a hook must check it before
    // it reads a path.
    EXPECT_FALSE(received.hadOptions);

    attachment.withoutOptions = false;
    attachment.dropAfterBytes = 100000;
    server.SetAttachment(attachment);
    received = Received();
    EXPECT_EQ(SOAP_EOF, proxy->LogCreateAndFetchCollection(url.c_str(), "", &request, response));
    // This is an upper bound only: bytes that the runtime had received but not yet passed on need
    // not have reached the sink when the connection ended.
    EXPECT_LE(received.data.size(), 100000u);
    // A sink that was opened must be closed on failure too, or a real one would leave its file
    // open.
    EXPECT_EQ(received.opens, received.closes);

    WriteFile(file, "small");
    // Starting from a fresh object clears the drop and the other settings of the cases above.
    attachment = Server::Attachment();
    attachment.form = Server::Attachment::Form::Inline;
    attachment.filePath = file;
    server.SetAttachment(attachment);
    received = Received();
    ASSERT_EQ(SOAP_OK, proxy->LogCreateAndFetchCollection(url.c_str(), "", &request, response))
        << FaultText();
    // Inline content does not pass the hooks. It is decoded into memory, so here the pointer and
    // the size in the response do describe the data, unlike for a streamed attachment.
    EXPECT_EQ(0, received.opens);
    ASSERT_TRUE(response.LogFile);
    EXPECT_EQ("small",
              std::string(reinterpret_cast<char*>(response.LogFile->__ptr), response.LogFile->__size));

    server.SetAttachment(Server::Attachment());
    ASSERT_EQ(SOAP_OK, proxy->LogCreateAndFetchCollection(url.c_str(), "", &request, response))
        << FaultText();
    EXPECT_FALSE(response.LogFile);

    attachment.form = Server::Attachment::Form::Dime;
    attachment.filePath = folder.Path() + "/missing.zip";
    server.SetAttachment(attachment);
    // A file that the server cannot find leads to a receiver fault, not to a response without a
    // file.
    EXPECT_EQ(SOAP_SVR_FAULT, proxy->LogCreateAndFetchCollection(url.c_str(), "", &request, response));
}

// Runs a table of scripted failures through one operation, comparing the return code and the
// printed fault. After it come the failures that a scripted reply alone cannot show: a stall, an
// https address and a stopped server.
TEST_F(ServiceProxyTest, FailuresAreReportedWithTheRuntimesFaultText)
{
    struct Case
    {
        const char* name;
        Server::Reply reply;
        // A return code may be an HTTP status. 404 and 202 are passed on as they came, and 200
        // here means that an envelope arrived without the expected response, so callers must
        // compare with SOAP_OK and not look for 200.
        int result;
        std::string text; // the whole fault report, or its beginning when `prefix`
        bool prefix;
    };
    // A reply that ends inside the response element.
    const std::string cut = Envelope11("<v:LogStatusResponse><Status><Status><CommandID>ab");
    // Compared as a beginning only, because the text after it is not the same for each way a
    // connection can end.
    const std::string eof = "SOAP 1.1 fault SOAP-ENV:Client[no subcode]\n\"End of file or no input: ";
    // The reply cut short ends before the first "</". The text in `cut` closes no element of its
    // own, so that is the envelope's closing body tag, and the reply stops right after "ab".
    // Without a Content-Length the closing connection marks its end.
    const std::vector<Case> cases = {
        {"sender fault",
         Server::Reply::Fault(Server::Reply::Kind::SenderFault, "bad request", "<why>x</why>"),
         SOAP_CLI_FAULT,
         "SOAP 1.1 fault SOAP-ENV:Client[no subcode]\n\"bad request\"\nDetail: <why>x</why>\n", false},
        {"receiver fault", Server::Reply::Fault(Server::Reply::Kind::ReceiverFault, "disk full"),
         SOAP_SVR_FAULT, "SOAP 1.1 fault SOAP-ENV:Server[no subcode]\n\"disk full\"\nDetail: [no detail]\n",
         false},
        {"HTTP 404 with a body", Server::Reply::Http(404, "Not Found", "text/html", "<html>gone</html>"), 404,
         "Error 404 fault detected[no subcode]\n\"HTTP Error\"\nDetail: <html>gone</html>\n", false},
        {"HTTP 202 without a body", Server::Reply::Http(202, "Accepted", "", ""), 202,
         "SOAP 1.1 fault SOAP-ENV:Client[no subcode]\n\"Error 202: HTTP 202 Accepted\"\nDetail: [no "
         "detail]\n",
         false},
        {"body without the response", Server::Reply::Envelope(Envelope11("<v:Other/>")), 200,
         "SOAP 1.1 fault SOAP-ENV:Client[no subcode]\n", true},
        {"SOAP 1.2 body without the response",
         Server::Reply::Envelope(
             "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><x/>"
             "</e:Body></e:Envelope>"),
         200, "SOAP 1.2 fault SOAP-ENV:Sender[no subcode]\n", true},
        {"dropped connection", Server::Reply::Drop(), SOAP_EOF, eof, true},
        {"reply cut short",
         Server::Reply::Raw("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n" +
                            cut.substr(0, cut.find("</"))),
         SOAP_EOF, eof, true},
    };
    for (const Case& c : cases)
    {
        server.SetReply(Operation::LogStatus, c.reply);
        vyx__LogStatusRequest request;
        vyx__LogStatusResponse response;
        EXPECT_EQ(c.result, proxy->LogStatus(url.c_str(), "", &request, response)) << c.name;
        const std::string text = FaultText();
        if (c.prefix)
        {
            // Position 0 means that the report starts with the expected text.
            EXPECT_EQ(0u, text.find(c.text)) << c.name << "\n" << text;
        }
        else
        {
            EXPECT_EQ(c.text, text) << c.name;
        }
        proxy->destroy();
    }

    // A server that stalls runs into the receive time-out (shortened here).
    server.SetReply(Operation::LogStatus, Server::Reply::Answer(std::chrono::seconds(30)));
    // Set directly on the context, in seconds, so it replaces the value from the conventions for
    // this proxy only.
    proxy->soap->recv_timeout = 1;
    vyx__LogStatusRequest request;
    vyx__LogStatusResponse response;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(SOAP_EOF, proxy->LogStatus(url.c_str(), "", &request, response));
    // The server would answer after 30 seconds. Returning within 10 shows that the time-out ended
    // the call and not the late answer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_NE(std::string::npos, FaultText().find("timed out")) << FaultText();

    // https: the runtime has no TLS, so the call fails right after the TCP connect.
    proxy->destroy();
    // Taken before the https call, so that the checks below can tell a connection from a request
    // that was really sent.
    const int connections = server.ConnectionCount();
    const std::size_t requests = server.Requests().size();
    const std::string https = "https://127.0.0.1:" + std::to_string(server.Port());
    EXPECT_EQ(SOAP_SSL_ERROR, proxy->LogStatus(https.c_str(), "", &request, response));
    EXPECT_NE(std::string::npos, FaultText().find("OpenSSL not installed")) << FaultText();
    // The call fails before any part of the request is sent, so nothing may be added to the
    // record.
    EXPECT_EQ(requests, server.Requests().size());

    // Nothing listens once the server has stopped.
    server.Stop();
    proxy->destroy();
    EXPECT_EQ(SOAP_TCP_ERROR, proxy->LogStatus(url.c_str(), "", &request, response));
    EXPECT_EQ("SOAP 1.1 fault SOAP-ENV:Server[no subcode]\n\"Connection refused\"\n"
              "Detail: connect failed in tcp_connect()\n",
              FaultText());
    // The https attempt may have been counted as a connection or not, so the check demands only
    // that the count did not fall.
    EXPECT_LE(connections, server.ConnectionCount());
}

// Feeds hand-written envelopes to the parser. Unusual but readable ones must give defined values,
// broken ones a defined error: "12x" and 99999999999, which is above the int limit of 2147483647,
// give SOAP_TYPE, while an empty number gives SOAP_EMPTY.
TEST_F(ServiceProxyTest, MalformedAndUnusualReplies)
{
    typedef std::function<void(int result)> Check;
    struct Case
    {
        const char* name;
        Operation operation;
        std::string envelope;
        std::function<int()> call;
        Check check;
    };
    // The calls and the checks capture these objects by reference and share them across cases. A
    // check such as the one for no source list relies on the call clearing what an earlier case
    // left in the response.
    vyx__LogStatusRequest statusRequest;
    vyx__LogStatusResponse status;
    const auto callStatus = [&] { return proxy->LogStatus(url.c_str(), "", &statusRequest, status); };
    vyx__LogListRequest listRequest;
    vyx__LogListResponse list;
    const auto callList = [&] { return proxy->LogList(url.c_str(), "", &listRequest, list); };
    vyx__LogListCollectionsRequest collectionsRequest;
    vyx__LogListCollectionsResponse collections;
    const auto callCollections = [&]
    { return proxy->LogListCollections(url.c_str(), "", &collectionsRequest, collections); };
    vyx__LogFetchCollectionRequest fetchRequest;
    vyx__LogFetchCollectionResponse fetched;
    const auto callFetch = [&] { return proxy->LogFetchCollection(url.c_str(), "", &fetchRequest, fetched); };
    vyx__ServiceFetchInformationRequest informationRequest;
    vyx__ServiceFetchInformationResponse information;
    const auto callInformation = [&]
    { return proxy->ServiceFetchInformation(url.c_str(), "", &informationRequest, information); };
    const auto source = [](const std::string& children)
    {
        return Envelope11("<v:LogListResponse><Sources><Source>" + children +
                          "</Source></Sources></v:LogListResponse>");
    };
    const auto statusEntry = [](const std::string& children)
    {
        return Envelope11("<v:LogStatusResponse><Status><Status>" + children +
                          "</Status></Status></v:LogStatusResponse>");
    };
    // The text children are valid here, so in the case that uses them the error can come only from
    // the percentage.
    const std::string fullStatus = "<CommandID>i</CommandID><ClientIP/><CommandType>ct_fetchlog</CommandType>"
                                   "<CommandStatus>cs_running</CommandStatus>";

    const std::vector<Case> cases = {
        {"SOAP 1.2 envelope", Operation::LogListCollections,
         "<e:Envelope "
         "xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><m:LogListCollectionsResponse"
         " xmlns:m=\"" +
             std::string(SchemaUri) +
             "\"><LogCollection>x.zip</LogCollection><LogCollection>y.zip"
             "</LogCollection></m:LogListCollectionsResponse></e:Body></e:Envelope>",
         callCollections,
         [&](int result)
         {
             // A SOAP 1.2 envelope is accepted although the request goes out as SOAP 1.1.
             ASSERT_EQ(SOAP_OK, result);
             EXPECT_EQ((std::vector<std::string>{"x.zip", "y.zip"}), collections.LogCollection);
         }},
        {"default namespace, no collections", Operation::LogListCollections,
         Envelope11("<LogListCollectionsResponse xmlns=\"" + std::string(SchemaUri) + "\"/>"),
         callCollections,
         [&](int result)
         {
             ASSERT_EQ(SOAP_OK, result);
             EXPECT_TRUE(collections.LogCollection.empty());
         }},
        {"nil status list", Operation::LogStatus,
         Envelope11("<v:LogStatusResponse><Status xsi:nil=\"true\"/></v:LogStatusResponse>"), callStatus,
         [&](int result)
         {
             ASSERT_EQ(SOAP_OK, result);
             // A nil list arrives as a null pointer, whereas the empty list in the next case
             // arrives as an object without entries. Code that reads the response has to handle
             // both.
             EXPECT_FALSE(status.Status);
         }},
        {"empty status list", Operation::LogStatus,
         Envelope11("<v:LogStatusResponse><Status/></v:LogStatusResponse>"), callStatus,
         [&](int result)
         {
             ASSERT_EQ(SOAP_OK, result);
             ASSERT_TRUE(status.Status);
             EXPECT_TRUE(status.Status->Status.empty());
         }},
        {"nil entry, reversed children, empty and missing details", Operation::LogStatus,
         Envelope11("<v:LogStatusResponse><Status><Status xsi:nil=\"true\"/><Status><ErrorDetails/>"
                    "<FinishedPhases>2</FinishedPhases><ProgressPercent>INF</ProgressPercent>"
                    "<CommandStatus>cs_finished</CommandStatus><CommandType>ct_loggather</CommandType>"
                    "<ClientIP>1.2.3.4</ClientIP><CommandID>z</CommandID></Status></Status>"
                    "</v:LogStatusResponse>"),
         callStatus,
         [&](int result)
         {
             ASSERT_EQ(SOAP_OK, result);
             ASSERT_TRUE(status.Status);
             ASSERT_EQ(2u, status.Status->Status.size());
             EXPECT_FALSE(status.Status->Status[0]);
             const vyx__CommandStatusType& entry = *status.Status->Status[1];
             // Children are found by name, so the reversed order does no harm.
             EXPECT_EQ("z", entry.CommandID);
             EXPECT_EQ("1.2.3.4", entry.ClientIP);
             EXPECT_EQ("ct_loggather", entry.CommandType);
             EXPECT_EQ("cs_finished", entry.CommandStatus);
             EXPECT_EQ(2, entry.FinishedPhases);
             // INF is a valid XML double, so the percentage can be infinite and the code that uses
             // it cannot count on a value from 0 to 100.
             EXPECT_TRUE(std::isinf(entry.ProgressPercent));
             EXPECT_FALSE(entry.ProgressDetails);
             ASSERT_TRUE(entry.ErrorDetails);
             EXPECT_EQ("", *entry.ErrorDetails);
         }},
        {"missing required children keep their defaults", Operation::LogStatus,
         statusEntry("<CommandID>q</CommandID>"), callStatus,
         [&](int result)
         {
             ASSERT_EQ(SOAP_OK, result);
             const vyx__CommandStatusType& entry = *status.Status->Status.at(0);
             EXPECT_EQ("q", entry.CommandID);
             // ProxyMode does not ask for strict validation, so a missing required child is no
             // error and leaves an empty text or a zero.
             EXPECT_EQ("", entry.CommandStatus);
             EXPECT_EQ(0, entry.FinishedPhases);
         }},
        {"reordered, repeated, unknown and prefixed children", Operation::LogList,
         source(
             "<DurationSeconds>30</DurationSeconds><Extra><Deep>1</Deep></Extra><v:StartTime>s</v:StartTime>"
             "<Type>first</Type><Type>second</Type>"),
         callList,
         [&](int result)
         {
             ASSERT_EQ(SOAP_OK, result);
             ASSERT_TRUE(list.Sources);
             ASSERT_EQ(1u, list.Sources->Source.size());
             // The first of two equal children wins, and the second is passed over like an unknown
             // element.
             EXPECT_EQ("first", list.Sources->Source[0]->Type);
             // The start time came with the prefix v, but the children are defined without a
             // namespace, so it is treated as unknown and skipped.
             EXPECT_EQ("", list.Sources->Source[0]->StartTime);
             EXPECT_EQ(30, list.Sources->Source[0]->DurationSeconds);
         }},
        {"no source list", Operation::LogList, Envelope11("<v:LogListResponse/>"), callList,
         [&](int result)
         {
             ASSERT_EQ(SOAP_OK, result);
             EXPECT_FALSE(list.Sources);
         }},
        {"nil collection file", Operation::LogFetchCollection,
         Envelope11(
             "<v:LogFetchCollectionResponse><LogFile xsi:nil=\"true\"/></v:LogFetchCollectionResponse>"),
         callFetch,
         [&](int result)
         {
             ASSERT_EQ(SOAP_OK, result);
             EXPECT_FALSE(fetched.LogFile);
         }},
        {"not a number", Operation::LogList, source("<Type>t</Type><DurationSeconds>12x</DurationSeconds>"),
         callList, [&](int result) { EXPECT_EQ(SOAP_TYPE, result); }},
        {"int out of range", Operation::LogList,
         source("<Type>t</Type><DurationSeconds>99999999999</DurationSeconds>"), callList,
         [&](int result) { EXPECT_EQ(SOAP_TYPE, result); }},
        {"empty number", Operation::LogList, source("<Type>t</Type><DurationSeconds></DurationSeconds>"),
         callList, [&](int result) { EXPECT_EQ(SOAP_EMPTY, result); }},
        {"double not a number", Operation::LogStatus,
         statusEntry(fullStatus + "<ProgressPercent>half</ProgressPercent>"), callStatus,
         [&](int result) { EXPECT_EQ(SOAP_TYPE, result); }},
        {"mandatory unknown element", Operation::LogList,
         source("<Type>t</Type><Other xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\""
                " s:mustUnderstand=\"1\">x</Other>"),
         callList, [&](int result) { EXPECT_EQ(SOAP_MUSTUNDERSTAND, result); }},
        {"text beyond Latin-1 arrives as UTF-8", Operation::ServiceFetchInformation,
         Envelope11("<v:ServiceFetchInformationResponse><ServiceVersion>1.0</ServiceVersion>"
                    "<Name>caf&#xE9; &#x20AC;</Name><SoftwareVersion>2</SoftwareVersion>"
                    "</v:ServiceFetchInformationResponse>"),
         callInformation,
         [&](int result)
         {
             ASSERT_EQ(SOAP_OK, result);
             // The character references are turned into UTF-8 bytes: E9 becomes C3 A9 and 20AC
             // becomes E2 82 AC.
             EXPECT_EQ("caf\xC3\xA9 \xE2\x82\xAC", information.Name);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        server.SetReply(c.operation, Server::Reply::Envelope(c.envelope));
        const int result = c.call();
        // The fault text is taken right after the call, so that a failed check also shows what the
        // runtime reported.
        SCOPED_TRACE(FaultText());
        c.check(result);
        // The check has to come first, because this releases the objects that the response points
        // to.
        proxy->destroy();
    }
}

// Follows what the generated proxy keeps and what it loses between calls, on copy() and on
// reset().
TEST_F(ServiceProxyTest, EndpointResetAndCopyFollowTheGeneratedProxy)
{
    vyx__LogStatusRequest request;
    vyx__LogStatusResponse response;

    // A proxy that never had an endpoint goes to port 80 of the local machine.
    std::unique_ptr<ServiceProxy> fresh = NewProxy();
    // The refusal relies on the private network namespace that SetUp demands, where nothing
    // listens on port 80.
    EXPECT_EQ(SOAP_TCP_ERROR, fresh->LogStatus(nullptr, nullptr, &request, response));
    EXPECT_STREQ("http://localhost:80", fresh->soap_endpoint);
    fresh->destroy();

    // A named endpoint is kept for later calls without one.
    ASSERT_EQ(SOAP_OK, proxy->LogStatus(url.c_str(), "", &request, response)) << FaultText();
    // This overload takes no address and uses the one left by the call before; the two recorded
    // requests show that both reached the server.
    ASSERT_EQ(SOAP_OK, proxy->LogStatus(&request, response)) << FaultText();
    EXPECT_EQ(2u, server.Requests().size());

    // copy(): no endpoint, same modes and hooks.
    std::unique_ptr<ServiceProxy> copied(proxy->copy());
    ASSERT_TRUE(copied);
    // The address is not copied, so a copy must be given one on its first call or it would go to
    // the default.
    EXPECT_EQ(nullptr, copied->soap_endpoint);
    EXPECT_EQ(proxy->soap->imode, copied->soap->imode);
    EXPECT_EQ(proxy->soap->omode, copied->soap->omode);
    EXPECT_EQ(proxy->soap->fdimewriteopen, copied->soap->fdimewriteopen);

    // reset() loses the conventions: the request goes out with a length, not in chunks.
    proxy->reset();
    // The hooks are gone as well, so code that calls reset() has to apply the conventions and set
    // its hooks again before the next call.
    EXPECT_EQ(nullptr, proxy->soap->fdimewriteopen);
    ASSERT_EQ(SOAP_OK, proxy->LogStatus(url.c_str(), "", &request, response)) << FaultText();
    const Server::Request sent = server.Requests().back();
    EXPECT_FALSE(sent.chunked);
    EXPECT_NE(std::string::npos, sent.head.find("\r\nContent-Length: ")) << sent.head;
}

TEST_F(ServiceProxyTest, AStalledCallDoesNotHoldUpOthers)
{
    // The delay is far longer than the test should take, so the stalled call cannot end by itself
    // in the meantime.
    server.SetReply(Operation::LogStatus, Server::Reply::Answer(std::chrono::seconds(60)));
    std::atomic<bool> stalledReturned{false};
    int stalledResult = SOAP_OK;
    // The second function stops the server, which makes the stalled call return, so the thread can
    // be joined instead of waiting out the delay.
    VyxTest::JoiningThread stalled(
        [this, &stalledReturned, &stalledResult]
        {
            // The thread has its own proxy because one SOAP context must not be used by two
            // threads at a time.
            std::unique_ptr<ServiceProxy> own = NewProxy();
            vyx__LogStatusRequest request;
            vyx__LogStatusResponse response;
            stalledResult = own->LogStatus(url.c_str(), "", &request, response);
            own->destroy();
            stalledReturned = true;
        },
        [this] { server.Stop(); });
    // Without this wait the second call might run before the first had reached the server, and its
    // success would prove nothing.
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10)));

    vyx__LogListCollectionsRequest request;
    vyx__LogListCollectionsResponse response;
    EXPECT_EQ(SOAP_OK, proxy->LogListCollections(url.c_str(), "", &request, response)) << FaultText();
    // The first call must still be waiting at this point; otherwise the two calls did not overlap.
    EXPECT_FALSE(stalledReturned);
    // Stopping the server ends the stall: the waiting call sees the connection close.
    server.Stop();
    stalled.join();
    // The result is a plain int: the thread writes it before it ends, and it is read only after
    // join(). The flag is atomic because it is read while the thread is still running.
    EXPECT_EQ(SOAP_EOF, stalledResult);
}

// One connection in N of any operation is dropped at random, at the same places of the
// sequence of requests for a seed, also while calls come from several threads at once.
TEST_F(ServiceProxyTest, RandomDropsCloseAShareOfConnectionsAtTheSamePlacesForASeed)
{
    const int oneIn = 10;
    const int calls = 200;
    // Which of `count` calls in a row, alternating two operations, were dropped.
    const auto dropped = [&](int count)
    {
        std::vector<bool> failed;
        for (int i = 0; i < count; ++i)
        {
            int result = SOAP_OK;
            // Two operations take turns, so the sequence of drops is seen to run over all requests
            // and not separately for each operation.
            if (i % 2)
            {
                vyx__LogStatusRequest request;
                vyx__LogStatusResponse response;
                result = proxy->LogStatus(url.c_str(), "", &request, response);
            }
            else
            {
                vyx__LogListCollectionsRequest request;
                vyx__LogListCollectionsResponse response;
                result = proxy->LogListCollections(url.c_str(), "", &request, response);
            }
            // A drop shows as SOAP_EOF; a different error would be a fault of another kind and
            // must not be counted as a drop.
            EXPECT_TRUE(result == SOAP_OK || result == SOAP_EOF) << FaultText();
            failed.push_back(result != SOAP_OK);
            proxy->destroy();
        }
        return failed;
    };

    server.SetRandomDrops(oneIn, 7);
    const std::vector<bool> first = dropped(calls);
    const std::vector<Server::Request> requests = server.Requests();
    ASSERT_EQ(static_cast<std::size_t>(calls), requests.size());
    int drops = 0;
    for (int i = 0; i < calls; ++i)
    {
        // The calls run one after the other, so call i is also request i in the server's record.
        EXPECT_EQ(first[i], requests[i].droppedAtRandom) << i;
        drops += first[i];
    }
    EXPECT_EQ(drops, server.RandomDrops());
    // With 200 calls and one drop in ten, 20 are expected, and 10 to 40 are accepted. The sequence
    // is fixed by the seed, so the result does not vary from run to run.
    EXPECT_GE(drops, calls / oneIn / 2);
    EXPECT_LE(drops, calls / oneIn * 2);

    // Setting the same seed again restarts the sequence, so the next 200 calls must fail at the
    // same places.
    server.SetRandomDrops(oneIn, 7);
    EXPECT_EQ(first, dropped(calls));
    server.SetRandomDrops(oneIn, 8);
    // The first result is cut to 60 entries because vectors of different lengths would be unequal
    // in any case.
    EXPECT_NE(std::vector<bool>(first.begin(), first.begin() + 60), dropped(60));
    // The server's count runs on when the drops are set anew, so the checks below compare with
    // this value and not with zero.
    const int before = server.RandomDrops();
    server.SetRandomDrops(0, 7);
    EXPECT_EQ(std::vector<bool>(60, false), dropped(60));
    EXPECT_EQ(before, server.RandomDrops());

    // Four threads at once: every drop is counted once, and each failed call is one.
    server.SetRandomDrops(4, 7);
    // Clears the record so that the flags counted at the end come from the 100 calls of the four
    // threads alone.
    server.ClearRequests();
    std::atomic<int> failedCalls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&]
            {
                // Each thread makes its own proxy, and the calls fetch no attachments, so the
                // shared sink is not touched.
                std::unique_ptr<ServiceProxy> own = NewProxy();
                for (int i = 0; i < 25; ++i)
                {
                    vyx__LogStatusRequest request;
                    vyx__LogStatusResponse response;
                    // The comparison adds 1 for a failed call and 0 otherwise, and the counter is
                    // atomic because four threads add to it.
                    failedCalls += own->LogStatus(url.c_str(), "", &request, response) != SOAP_OK;
                    own->destroy();
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // Which thread meets a drop depends on timing, so only totals are compared: the client's
    // failures, the server's count and the flagged requests must agree.
    EXPECT_EQ(before + failedCalls, server.RandomDrops());
    int flagged = 0;
    for (const Server::Request& request : server.Requests())
    {
        flagged += request.droppedAtRandom;
    }
    EXPECT_EQ(failedCalls.load(), flagged);
    // About 25 of the 100 calls should fail. With none at all the equalities above would hold
    // without testing anything.
    EXPECT_GT(failedCalls.load(), 0);
}
