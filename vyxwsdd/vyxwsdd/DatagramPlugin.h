#pragma once

struct soap;
struct soap_plugin;

namespace VyxWsdd
{

class DatagramDropReport;
class DatagramReader;

// gSOAP plug-in for a listening UDP context: every message is read from exactly one datagram,
// as SOAP-over-UDP defines it. Without it gSOAP reads the following datagrams as the rest of a
// message that has not ended for as long as they keep coming: one sender could hold the listener,
// swallow the messages of others and grow its memory without bound. A message that does not end
// inside its datagram now fails to parse, is dropped and is handed to the report (may be null);
// the next datagram is a new message.
//
// The context only listens: it sends nothing (no fault for a message it cannot serve, as
// WS-Discovery receivers drop such messages) and never polls, peeks at or closes its socket
// itself while a reader (datagram_read_from) drains it, so that nothing but the reader touches the
// socket.
//
// Register with soap_register_plugin_arg(soap, datagram_message, report) before any plug-in that
// observes received data, so that such a plug-in sees only what is delivered.
extern const char* const DATAGRAM_PLUGIN_ID; // "DATAGRAM-1.0-VYXWSDD"

int datagram_message(struct soap* soap, struct soap_plugin* plugin, void* report);

// Whether the last message that the context began was read from a datagram and failed (it did not
// parse or did not end): gSOAP's WS-Discovery listener then returns as if its time were up.
// Answers each such message once.
bool datagram_take_failed_message(struct soap* soap);

// Takes the context's datagrams from the reader (which drains the context's socket) instead of
// the socket itself; null reads the socket again. The reader must outlive its use.
void datagram_read_from(struct soap* soap, DatagramReader* reader);

} // namespace VyxWsdd
