#include "zanderlin/source/PwdHelper.h"

#include <cerrno>

namespace zanderlin
{
namespace
{

const std::size_t kBufferStep = 4096;
const std::size_t kLargestBuffer = 2097151;

// Runs the reentrant lookup, growing the buffer in steps while the system asks for more room.
template <class Lookup> bool lookUp(passwd* entry, std::vector<char>& buffer, Lookup lookup)
{
    buffer.resize(kBufferStep);
    buffer.shrink_to_fit();
    passwd* result = nullptr;
    for (;;)
    {
        const int error = lookup(entry, buffer.data(), buffer.size(), &result);
        if (error == 0 || buffer.size() > kLargestBuffer || error != ERANGE)
        {
            break;
        }
        buffer.resize(buffer.size() + kBufferStep);
    }
    return result != nullptr && result == entry;
}

} // namespace

bool PwdHelper::getPwdFromUid(const unsigned int& uid, passwd* entry, std::vector<char>& buffer)
{
    return lookUp(entry, buffer,
                  [&uid](passwd* e, char* b, std::size_t n, passwd** r)
                  { return getpwuid_r(static_cast<uid_t>(uid), e, b, n, r); });
}

bool PwdHelper::getPwdFromUsername(const std::string& name, passwd* entry, std::vector<char>& buffer)
{
    if (name.find('\0') != std::string::npos)
    {
        // The system would look up the shorter name, another user.
        buffer.assign(kBufferStep, 0);
        return false;
    }
    return lookUp(entry, buffer,
                  [&name](passwd* e, char* b, std::size_t n, passwd** r)
                  { return getpwnam_r(name.c_str(), e, b, n, r); });
}

} // namespace zanderlin
