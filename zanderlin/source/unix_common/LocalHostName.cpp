#include "zanderlin/source/unix_common/LocalHostName.h"

#include <unistd.h>

#include "zanderlin/source/Utilities.h"
#include "zanderlin/source/unix_common/SocketInit.h"

namespace zanderlin
{
namespace network
{

std::wstring LocalHostName()
{
    SocketInit socketInit;
    char buffer[1024] = {0};
    // The last byte stays NUL even when the name was cut.
    if (::gethostname(buffer, sizeof(buffer) - 1) != 0)
    {
        return std::wstring();
    }
    return Utilities::convertUtf8ToWideString(buffer, 0);
}

} // namespace network
} // namespace zanderlin
