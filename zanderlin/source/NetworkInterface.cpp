/*
 * Builds interface values: the full constructor copies every part given, while the default one
 * sets just the name and leaves the rest to the members' own initial values.
 */
#include "zanderlin/source/NetworkInterface.h"

namespace zanderlin
{
namespace network
{

NetworkInterface::NetworkInterface() : mName("empty") {}

NetworkInterface::NetworkInterface(const std::string& name, const IP& address, const IP& netmask,
                                   const IP& broadcast, const MacAddress& hardwareAddress, std::uint32_t tag)
    : mName(name), mAddress(address), mNetmask(netmask), mBroadcast(broadcast),
      mHardwareAddress(hardwareAddress), mTag(tag)
{
}

} // namespace network
} // namespace zanderlin
