#pragma once

#include <string>

namespace zanderlin
{
namespace network
{

// The host's name decoded from UTF-8; empty when the system does not answer.
std::wstring LocalHostName();

} // namespace network
} // namespace zanderlin
