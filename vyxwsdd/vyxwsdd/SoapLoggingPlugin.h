#pragma once

#include <cstddef>

#include "zanderlin/source/SondrelExport.h"

struct soap;
struct soap_plugin;

namespace VyxWsdd
{

// gSOAP plug-in that copies every message a context sends or receives into the log as readable
// one-line pieces (level 5, components "gSOAP-send" and "gSOAP-recv"). It only observes: the data
// is handed on unchanged. Register it with soap_register_plugin_arg(soap, logging, nullptr).
extern const char* const LOGGING_PLUGIN_ID; // "LOGGING-1.3-VYXCORE"

// Size of the buffer in which one piece is built (at most 3499 characters and a NUL).
constexpr std::size_t LOGGING_PIECE_SIZE = 3500;

SONDREL_EXPORT int logging(struct soap* soap, struct soap_plugin* plugin, void* argument);
void logging_delete(struct soap* soap, struct soap_plugin* plugin);
int logging_send(struct soap* soap, const char* data, std::size_t length);
std::size_t logging_recv(struct soap* soap, char* buffer, std::size_t length);

// Writes one piece of input into out (white-space runs become one blank, leading white space is
// skipped) and answers where the rest of the input begins, or null when there is nothing to log.
SONDREL_EXPORT const char* logging_simplify(char* out, std::size_t* outLength, std::size_t outSize,
                                            const char* in, std::size_t inLength);

} // namespace VyxWsdd
