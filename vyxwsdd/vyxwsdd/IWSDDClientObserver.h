#pragma once

#include <list>
#include <string>

#include "vyxwsdd/vyxwsdd/IWSDDProbeMatches.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxWsdd
{

// Receiver of what the listener of one interface hears. OnStart, the message callbacks and
// OnAutoProbe run on that listener's thread, OnStop on the thread that stops it; all of them run
// with the listener's observer lock held, so an observer must not add or remove observers of the
// same listener, nor stop it, from inside a callback. Listeners of different interfaces call a
// shared observer concurrently. Texts belong to the message and are valid only during the call;
// any of them may be null.
class SONDREL_EXPORT IWSDDClientObserver
{
public:
    virtual ~IWSDDClientObserver() = default;

    virtual void OnStart() = 0;
    virtual void OnStop() = 0;
    virtual void OnAutoProbe() = 0;
    virtual void OnHello(const char* endpointAddress, const std::list<std::string>& types, const char* scopes,
                         unsigned int metadataVersion, const char* xAddrs) = 0;
    virtual void OnBye(const char* endpointAddress, const std::list<std::string>& types, const char* scopes,
                       unsigned int metadataVersion, const char* xAddrs) = 0;
    virtual void OnProbeMatch(const IWSDDProbeMatches& matches, const char* messageId) = 0;
    virtual void OnResolveMatch(const char* endpointAddress, const std::list<std::string>& types,
                                const char* scopes, unsigned int metadataVersion, const char* xAddrs) = 0;
};

} // namespace VyxWsdd
