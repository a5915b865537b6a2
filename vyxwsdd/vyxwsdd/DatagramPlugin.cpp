#include "vyxwsdd/vyxwsdd/DatagramPlugin.h"

#include <algorithm>
#include <cstring>
#include <netinet/in.h>
#include <new>

#include "stdsoap2.h"
#include "vyxwsdd/vyxwsdd/DatagramDropReport.h"
#include "vyxwsdd/vyxwsdd/DatagramReader.h"
#include "vyxwsdd/vyxwsdd/WSDDBaseThread.h"

namespace VyxWsdd
{

const char* const DATAGRAM_PLUGIN_ID = "DATAGRAM-1.0-VYXWSDD";

namespace
{

struct DatagramData
{
    std::size_t (*mpRecv)(struct soap*, char*, std::size_t) = nullptr;
    int (*mpPrepareInitRecv)(struct soap*) = nullptr;
    int (*mpClose)(struct soap*) = nullptr;
    DatagramDropReport* mpReport = nullptr;
    DatagramReader* mpReader = nullptr;
    bool mDelivered = false;    // the current message has had its datagram
    bool mDropReported = false; // and asked for more, which was reported
};

DatagramData* DataOf(struct soap* soap)
{
    return static_cast<DatagramData*>(soap_lookup_plugin(soap, DATAGRAM_PLUGIN_ID));
}

// gSOAP begins every message here, also a message whose first read only times out.
int datagram_prepareinitrecv(struct soap* soap)
{
    DatagramData* data = DataOf(soap);
    if (!data)
        return soap->error = SOAP_PLUGIN_ERROR;
    data->mDelivered = false;
    data->mDropReported = false;
    return data->mpPrepareInitRecv ? data->mpPrepareInitRecv(soap) : SOAP_OK;
}

// What gSOAP's own receive does for a UDP context, with the datagram from the reader.
std::size_t TakeFromReader(struct soap* soap, DatagramReader& reader, char* buffer, std::size_t length)
{
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    const std::size_t received = reader.Take(buffer, length, peer, peerLength, soap->recv_timeout);
    if (received == 0)
    {
        soap->errnum = 0; // time up
        return 0;
    }
    std::memset(&soap->peer, 0, sizeof soap->peer);
    const std::size_t peerSize = std::min<std::size_t>(peerLength, sizeof soap->peer);
    std::memcpy(&soap->peer, &peer, peerSize);
    soap->peerlen = peerSize;
    if (peer.ss_family == AF_INET)
    {
        soap->ip = ntohl(soap->peer.in.sin_addr.s_addr);
        soap->port = static_cast<int>(ntohs(soap->peer.in.sin_port));
    }
    return received;
}

std::size_t datagram_recv(struct soap* soap, char* buffer, std::size_t length)
{
    DatagramData* data = DataOf(soap);
    if (!data)
    {
        soap->error = SOAP_PLUGIN_ERROR;
        return 0;
    }
    if (data->mDelivered)
    {
        // The parser wants more than the message's datagram holds: end of input. errnum 0 makes
        // the listener drop the message quietly instead of answering it with a fault.
        soap->errnum = 0;
        if (!data->mDropReported)
        {
            data->mDropReported = true;
            if (data->mpReport)
                data->mpReport->Dropped(WSDDBaseThread::GetPeerHostNameAndPort(soap));
        }
        return 0;
    }
    // gSOAP asks for its whole buffer (64 KiB), which holds any UDP datagram: one read is one
    // whole datagram.
    const std::size_t received = data->mpReader ? TakeFromReader(soap, *data->mpReader, buffer, length)
                                                : data->mpRecv(soap, buffer, length);
    if (received != 0)
        data->mDelivered = true;
    return received;
}

// A listening context answers nobody: WS-Discovery receivers drop what they cannot serve, and a
// send or a look at the socket from the listener races the socket's reader. gSOAP asks this
// before it answers a failed message with a fault; "gone" makes it send nothing and leave the
// socket alone (otherwise it polls the socket and peeks at it, and the peek waits for a datagram
// that the reader may just have taken).
int datagram_poll(struct soap* /*soap*/)
{
    return SOAP_EOF;
}

// Whatever else would send on the context is refused.
int datagram_send(struct soap* soap, const char* /*data*/, std::size_t /*length*/)
{
    soap->errnum = 0;
    return soap->error = SOAP_EOF;
}

// While a reader drains the socket, the socket stays open: gSOAP closes it when the context is
// finalised, after the reader has ended.
int datagram_close(struct soap* soap)
{
    DatagramData* data = DataOf(soap);
    if (!data)
        return SOAP_OK;
    return data->mpReader || !data->mpClose ? SOAP_OK : data->mpClose(soap);
}

void datagram_delete(struct soap* /*soap*/, struct soap_plugin* plugin)
{
    delete static_cast<DatagramData*>(plugin->data);
}

} // namespace

bool datagram_take_failed_message(struct soap* soap)
{
    // A message that is served is followed by the next one, which begins afresh; only a failed
    // one is the last message begun with its datagram read.
    DatagramData* data = DataOf(soap);
    if (!data || !data->mDelivered)
        return false;
    data->mDelivered = false;
    return true;
}

void datagram_read_from(struct soap* soap, DatagramReader* reader)
{
    if (DatagramData* data = DataOf(soap))
        data->mpReader = reader;
}

int datagram_message(struct soap* soap, struct soap_plugin* plugin, void* report)
{
    plugin->id = DATAGRAM_PLUGIN_ID;
    plugin->fdelete = datagram_delete;
    auto* data = new (std::nothrow) DatagramData{};
    plugin->data = data;
    if (!data)
        return SOAP_EOM;
    data->mpRecv = soap->frecv;
    data->mpPrepareInitRecv = soap->fprepareinitrecv;
    data->mpClose = soap->fclose;
    data->mpReport = static_cast<DatagramDropReport*>(report);
    soap->frecv = datagram_recv;
    soap->fprepareinitrecv = datagram_prepareinitrecv;
    soap->fpoll = datagram_poll;
    soap->fsend = datagram_send;
    soap->fclose = datagram_close;
    return SOAP_OK;
}

} // namespace VyxWsdd
