#pragma once

#include <cstdint>

#include "zanderlin/source/SondrelExport.h"

namespace VyxWsdd
{

// Read-only view of one received ProbeMatches message. The texts belong to the message and are
// valid only during the observer call that hands the view over.
class SONDREL_EXPORT IWSDDProbeMatches
{
public:
    struct ServiceDesc
    {
        const char* mpEndpointAddress = nullptr;
        const char* mpTypes = nullptr;
        const char* mpScopes = nullptr;  // null when the match has no Scopes element
        const char* mpMatchBy = nullptr; // null when the match has no Scopes element
        const char* mpXAddrs = nullptr;
        std::uint32_t mMetadataVersion = 0;
    };

    virtual ~IWSDDProbeMatches() = default;
    virtual unsigned long GetCount() const = 0;
    // False when index is not below GetCount().
    virtual bool GetAt(unsigned long index, ServiceDesc& out) const = 0;
};

} // namespace VyxWsdd
