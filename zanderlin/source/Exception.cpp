/*
 * Keeps the failure's message in the exception itself, so the pointer from what() must not outlive
 * that object.
 */
#include "zanderlin/source/Exception.h"

namespace zanderlin
{
namespace Exception
{

Generic::Generic(const std::string& message) : std::runtime_error(message), mMessage(message)
{
}

Generic::~Generic() = default;

const char* Generic::what() const noexcept
{
    return mMessage.c_str();
}

} // namespace Exception
} // namespace zanderlin
