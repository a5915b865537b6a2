// What of the discovery engine needs no network: the SOAP message logging plug-in and the facade
// before anything is started.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stdsoap2.h"
#include "testsupport/LogCapture.h"
#include "vyxwsdd/vyxwsdd/SoapLoggingPlugin.h"
#include "vyxwsdd/vyxwsdd/WSDDClient.h"

using VyxWsdd::WSDDClient;

namespace
{

// A context whose transport is a pair of stubs, with the logging plug-in registered over them.
class LoggedContext
{
public:
    LoggedContext() : mpSoap(soap_new())
    {
        // gSOAP's callbacks are plain function pointers, so the lambdas below can capture nothing;
        // they find their way back to this object through the context's user pointer.
        mpSoap->user = this;
        mpSoap->fsend = [](struct soap* soap, const char* data, size_t length)
        {
            static_cast<LoggedContext*>(soap->user)->mSent.append(data, length);
            return SOAP_OK;
        };
        mpSoap->frecv = [](struct soap* soap, char* buffer, size_t length) -> size_t
        {
            auto* self = static_cast<LoggedContext*>(soap->user);
            // Hands over at most what the caller's buffer takes and keeps the rest for the next
            // call; with nothing left it returns 0, which gSOAP reads as the end of the input.
            const size_t count = std::min(length, self->mIncoming.size());
            std::memcpy(buffer, self->mIncoming.data(), count);
            self->mIncoming.erase(0, count);
            return count;
        };
        // The stubs must be in place before this: the plug-in sits on top of the callbacks it
        // finds, which is why a later call of fsend both logs and still fills mSent.
        EXPECT_EQ(SOAP_OK, soap_register_plugin_arg(mpSoap, VyxWsdd::logging, nullptr));
        EXPECT_NE(nullptr, soap_lookup_plugin(mpSoap, "LOGGING-1.3-VYXCORE"));
    }
    ~LoggedContext() { soap_free(mpSoap); }

    int Send(const std::string& data) { return mpSoap->fsend(mpSoap, data.data(), data.size()); }
    std::string Receive(const std::string& incoming)
    {
        mIncoming = incoming;
        // Sixteen bytes more than the input let one frecv call take all of it, and an empty input
        // still asks for a block of real size.
        std::string buffer(incoming.size() + 16, '\0');
        buffer.resize(mpSoap->frecv(mpSoap, buffer.data(), buffer.size()));
        return buffer;
    }

    struct soap* mpSoap;
    std::string mSent;
    std::string mIncoming;
};

std::vector<std::string> Messages(const VyxTest::LogCapture& log, const std::string& component)
{
    std::vector<std::string> messages;
    // The comparison below keeps the records whose component is exactly this one, however loosely
    // Find matches it.
    for (const VyxTest::LogRecord& record : log.Find(5, component, ""))
        if (record.component == component)
            messages.push_back(record.message);
    return messages;
}

} // namespace

TEST(SoapLoggingPlugin, LogsSentDataInPiecesAndPassesItOnUnchanged)
{
    struct Case
    {
        std::string name;
        std::string data;
        std::vector<std::string> pieces;
    };
    const std::string long8000(8000, 'x');
    // The 8000 characters come out as 3499 + 3499 + 1002. In the second case the leading blanks
    // vanish, each later run of white space becomes one blank, and the final line break stays as a
    // blank. A single byte logs nothing, while an empty send is logged as such.
    const std::vector<Case> cases = {
        {"8000 characters",
         long8000,
         {std::string(3499, 'x'), std::string(3499, 'x'), std::string(1002, 'x')}},
        {"white space runs", "  <a>\r\n\t  <b>text  here</b>\n</a>\n", {"<a> <b>text here</b> </a> "}},
        {"one byte", "x", {}},
        {"nothing", "", {"Empty response"}},
        {"bytes above 127", "caf\xc3\xa9 \xff", {"caf\xc3\xa9 \xff"}},
    };
    for (const Case& c : cases)
    {
        // A new capture and context for each case, so that neither the records nor mSent carry
        // over from the case before.
        VyxTest::LogCapture log;
        LoggedContext context;
        EXPECT_EQ(SOAP_OK, context.Send(c.data)) << c.name;
        EXPECT_EQ(c.data, context.mSent) << c.name;
        EXPECT_EQ(c.pieces, Messages(log, "gSOAP-send")) << c.name;
    }
}

TEST(SoapLoggingPlugin, LogsReceivedBlocksButNotHttpGets)
{
    VyxTest::LogCapture log;
    LoggedContext context;
    const std::string envelope = "<Envelope>\n  <Body/>\n</Envelope>";
    EXPECT_EQ(envelope, context.Receive(envelope));
    EXPECT_EQ(std::vector<std::string>{"<Envelope> <Body/> </Envelope>"}, Messages(log, "gSOAP-recv"));

    // Without this the envelope's record would still be there and the check for no records below
    // would fail.
    log.Clear();
    EXPECT_EQ("GET /wsdl HTTP/1.1\r\n", context.Receive("GET /wsdl HTTP/1.1\r\n"));
    // An empty receive leaves no record, unlike an empty send, which logs "Empty response".
    EXPECT_EQ("", context.Receive(""));
    EXPECT_TRUE(Messages(log, "gSOAP-recv").empty()) << log.Dump();
}

TEST(SoapLoggingPlugin, SimplifyStopsAtTheBufferAndAtShortInput)
{
    char out[8];
    // Starts at a wrong value to show that the call writes the length itself.
    size_t length = 99;
    const std::string input = "ab  cd\n\nefghij";
    // Seven characters and the terminator fill the eight bytes: "ab", one blank for two, "cd", one
    // blank for two line breaks, "e". That used input bytes 0 to 8, so the rest starts at 9, the
    // "f", where a next call would go on.
    const char* rest = VyxWsdd::logging_simplify(out, &length, sizeof out, input.data(), input.size());
    EXPECT_STREQ("ab cd e", out);
    EXPECT_EQ(7u, length);
    EXPECT_EQ(input.data() + 9, rest);

    // Input of one character yields no text and no rest; this is why the one-byte send above logs
    // nothing.
    EXPECT_EQ(nullptr, VyxWsdd::logging_simplify(out, &length, sizeof out, "a", 1));
    EXPECT_STREQ("", out);
    EXPECT_EQ(0u, length);
    EXPECT_EQ(nullptr, VyxWsdd::logging_simplify(out, &length, 0, "abc", 3));
    EXPECT_EQ(nullptr, VyxWsdd::logging_simplify(nullptr, &length, sizeof out, "abc", 3));
}

TEST(WsddClientFacade, BeforeStartNothingRunsAndErrorsArePerThread)
{
    WSDDClient client({{"127.0.0.1", 0, 3702}, {"127.0.0.2", 0, 3702}, {"", 0, 3702}});
    EXPECT_FALSE(client.IsRunning());
    EXPECT_FALSE(client.Stop());
    EXPECT_FALSE(client.WaitForThreadRunning(0));
    EXPECT_FALSE(client.HasError());
    // One line per listener, empty as long as it has no error: three listeners, three line breaks.
    EXPECT_EQ("\n\n\n", client.GetErrorString());
    EXPECT_EQ((QStringList{"127.0.0.1", "127.0.0.2", ""}), client.GetThreadListenIps());

    EXPECT_EQ(5u, client.GetMaxKeepAliveCalls());
    EXPECT_TRUE(client.IsKeepAliveEnabled());
    // Negative listen times count microseconds, so the default is a tenth of a second.
    EXPECT_EQ(-100000, client.GetListenTimeout());
    EXPECT_FALSE(client.HasIOTimeout());
    EXPECT_FALSE(client.IsSoapLoggingEnabled());
    // Zero calls is also how keep-alive is switched off, as the check of IsKeepAliveEnabled below
    // shows.
    client.SetMaxKeepAliveCalls(0);
    client.SetIOTimeout(-5000);
    client.SetListenTimeout(-3);
    client.SetSoapLoggingEnabled(true);
    EXPECT_FALSE(client.IsKeepAliveEnabled());
    EXPECT_EQ(-5000, client.GetIOTimeout());
    EXPECT_EQ(-3, client.GetListenTimeout());
    EXPECT_TRUE(client.IsSoapLoggingEnabled());
}

TEST(WsddClientFacade, WithoutThreads)
{
    WSDDClient client(std::vector<WSDDClient::ClientThreadParameter>{});
    EXPECT_EQ(-1, client.MuteIps({}));
    // With no listener to ask, the getters answer fixed values; the listen time is then 0, not the
    // -100000 of a client that has listeners.
    EXPECT_EQ(5u, client.GetMaxKeepAliveCalls());
    EXPECT_EQ(0, client.GetIOTimeout());
    EXPECT_EQ(0, client.GetListenTimeout());
    EXPECT_EQ("", client.GetErrorString());
    // Starting no listeners counts as success, yet nothing runs afterwards.
    EXPECT_TRUE(client.Start());
    EXPECT_FALSE(client.IsRunning());
}

TEST(WsddClientFacade, ObserversAreRegisteredOncePerThread)
{
    struct Silent : VyxWsdd::IWSDDClientObserver
    {
        void OnStart() override {}
        void OnStop() override {}
        void OnAutoProbe() override {}
        void OnHello(const char*, const std::list<std::string>&, const char*, unsigned, const char*) override
        {
        }
        void OnBye(const char*, const std::list<std::string>&, const char*, unsigned, const char*) override {}
        void OnProbeMatch(const VyxWsdd::IWSDDProbeMatches&, const char*) override {}
        void OnResolveMatch(const char*, const std::list<std::string>&, const char*, unsigned,
                            const char*) override
        {
        }
    };
    WSDDClient client({{"127.0.0.1", 0, 3702}, {"127.0.0.2", 0, 3702}});
    auto observer = boost::shared_ptr<VyxWsdd::IWSDDClientObserver>(new Silent);
    // A null observer, a second registration of the same one and the removal of one not registered
    // are all refused with false, so callers can tell whether the call changed anything.
    EXPECT_FALSE(client.AddObserver(nullptr));
    EXPECT_FALSE(client.RemoveObserver(observer));
    EXPECT_TRUE(client.AddObserver(observer));
    EXPECT_FALSE(client.AddObserver(observer));
    EXPECT_TRUE(client.RemoveObserver(observer));
    EXPECT_FALSE(client.RemoveObserver(observer));
}

TEST(WsddClientFacade, SenderLogsItsMulticastInterface)
{
    // The capture must exist before the client: the sender's records are written while the client
    // is constructed, as no Start follows. An empty address appears as 0.0.0.0.
    VyxTest::LogCapture log;
    WSDDClient client({{"127.0.0.1", 0, 3702}, {"", 0, 3702}});
    EXPECT_TRUE(log.Contains(3, "WSDDBaseThread : CreateSender", "multicast_if 127.0.0.1")) << log.Dump();
    EXPECT_TRUE(log.Contains(3, "WSDDBaseThread : CreateSender", "multicast_if 0.0.0.0")) << log.Dump();
}
