#pragma once

#include <cstdint>
#include <string>

#include "zanderlin/source/IP.h"
#include "zanderlin/source/MacAddress.h"
#include "zanderlin/source/SondrelExport.h"

namespace zanderlin
{
namespace network
{

// One IPv4 address of a network interface: a plain, copyable value.
class SONDREL_EXPORT NetworkInterface
{
public:
    // Named "empty", with empty addresses and an invalid hardware address of value 0.
    NetworkInterface();
    NetworkInterface(const std::string& name, const IP& address, const IP& netmask, const IP& broadcast,
                     const MacAddress& hardwareAddress, std::uint32_t tag);

    const std::string& getName() const { return mName; }
    const IP& getAddress() const { return mAddress; }
    const IP& getNetmask() const { return mNetmask; }
    const IP& getBroadcast() const { return mBroadcast; }
    const MacAddress& getHardwareAddress() const { return mHardwareAddress; }
    std::uint32_t getTag() const { return mTag; }

private:
    std::string mName;
    IP mAddress;
    IP mNetmask;
    IP mBroadcast;
    MacAddress mHardwareAddress;
    std::uint32_t mTag = 0;
};

} // namespace network
} // namespace zanderlin
