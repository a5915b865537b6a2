/*
 * Puts logging in front of a context's send and receive callbacks. Registration saves the
 * callbacks found there and installs its own, which look their saved data up by the plug-in id,
 * log the bytes and call the saved ones. Logged text passes through LogPieces, which calls
 * logging_simplify until the input is used up. Data recognised as an HTTP GET is passed on without
 * being logged.
 */
#include "vyxwsdd/vyxwsdd/SoapLoggingPlugin.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "stdsoap2.h"
#include "vyxcore/base/LogRecord.h"

namespace VyxWsdd
{

const char* const LOGGING_PLUGIN_ID = "LOGGING-1.3-VYXCORE";

namespace
{

// The callbacks that were installed before this plug-in; the logging versions delegate to them.
struct LoggingData
{
    int (*mpSend)(struct soap*, const char*, size_t);
    size_t (*mpRecv)(struct soap*, char*, size_t);
};

// The length is tested first because received data need not end in a NUL.
bool BeginsWithGet(const char* data, std::size_t length)
{
    return data && length >= 3 && std::memcmp(data, "GET", 3) == 0;
}

// Each round continues where the last one stopped. 8000 characters without white space give pieces
// of 3499, 3499 and 1002; the next call then gets a length of 0, answers null and ends the loop.
void LogPieces(const char* component, const char* data, std::size_t length)
{
    char piece[LOGGING_PIECE_SIZE];
    const char* const end = data + length;
    const char* rest = data;
    while (
        (rest = logging_simplify(piece, nullptr, sizeof piece, rest, static_cast<std::size_t>(end - rest))))
    {
        VYX_LOG(5, 0, component, piece);
    }
}

} // namespace

int logging(struct soap* soap, struct soap_plugin* plugin, void* /*argument*/)
{
    plugin->id = LOGGING_PLUGIN_ID;
    plugin->fdelete = logging_delete;
    auto* data = static_cast<LoggingData*>(std::malloc(sizeof(LoggingData)));
    plugin->data = data;
    // The send check reads msgbuf, which gSOAP writes only when it builds HTTP headers; a fresh
    // UDP context would otherwise be judged on uninitialised bytes.
    soap->msgbuf[0] = '\0';
    // Without memory the callbacks stay as they were, so messages pass unlogged. The old ones must
    // be saved before they are replaced, or the logging versions would call themselves.
    if (data)
    {
        data->mpSend = soap->fsend;
        data->mpRecv = soap->frecv;
        soap->fsend = logging_send;
        soap->frecv = logging_recv;
    }
    return SOAP_OK;
}

void logging_delete(struct soap* /*soap*/, struct soap_plugin* plugin)
{
    std::free(plugin->data);
}

int logging_send(struct soap* soap, const char* data, std::size_t length)
{
    auto* plugin = static_cast<LoggingData*>(soap_lookup_plugin(soap, LOGGING_PLUGIN_ID));
    if (!plugin)
        return soap->error = SOAP_PLUGIN_ERROR;
    // Judged by msgbuf and not by data, so the body sent after a GET header is left out as well.
    if (std::strncmp(soap->msgbuf, "GET", 3) != 0)
    {
        if (length == 0)
            VYX_LOG(5, 0, "gSOAP-send", "Empty response");
        else
            LogPieces("gSOAP-send", data, length);
    }
    return plugin->mpSend(soap, data, length);
}

std::size_t logging_recv(struct soap* soap, char* buffer, std::size_t length)
{
    auto* plugin = static_cast<LoggingData*>(soap_lookup_plugin(soap, LOGGING_PLUGIN_ID));
    if (!plugin)
    {
        soap->error = SOAP_PLUGIN_ERROR;
        return 0;
    }
    // The inner receive has to run first, as it fills the buffer; 0 means that there is nothing to
    // log.
    const std::size_t delivered = plugin->mpRecv(soap, buffer, length);
    if (delivered != 0 && !BeginsWithGet(buffer, delivered))
        LogPieces("gSOAP-recv", buffer, delivered);
    return delivered;
}

// Input shorter than two bytes answers null. Otherwise "  a \n b" gives "a b" with length 3, and
// the answer points to the end of the input.
const char* logging_simplify(char* out, std::size_t* outLength, std::size_t outSize, const char* in,
                             std::size_t inLength)
{
    if (outLength)
        *outLength = 0;
    if (out && outSize > 0)
        *out = '\0';
    if (outSize == 0 || !out || !in || inLength < 2)
        return nullptr;

    const char* position = in;
    const char* const end = in + inLength;
    while (position < end && std::isspace(static_cast<unsigned char>(*position)))
        ++position;

    std::size_t written = 0;
    bool afterBlank = false;
    // One byte of out is held back for the final NUL.
    while (position < end && written < outSize - 1)
    {
        // isspace is undefined for negative values, which bytes from 0x80 up would be where char
        // is signed.
        const unsigned char c = static_cast<unsigned char>(*position++);
        if (std::isspace(c))
        {
            if (afterBlank)
                continue;
            out[written++] = ' ';
            afterBlank = true;
        }
        else
        {
            out[written++] = static_cast<char>(c);
            afterBlank = false;
        }
    }
    if (written > 0)
        out[written] = '\0';
    if (outLength)
        *outLength = written;
    return position;
}

} // namespace VyxWsdd
