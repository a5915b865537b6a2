#pragma once

#include <stdexcept>
#include <string>

#include "zanderlin/source/SondrelExport.h"

namespace zanderlin
{
namespace Exception
{

// Failure of the operating-system layer, with a readable message.
class SONDREL_EXPORT Generic : public std::runtime_error
{
public:
    explicit Generic(const std::string& message);
    ~Generic() override;

    const char* what() const noexcept override;

private:
    std::string mMessage;
};

} // namespace Exception
} // namespace zanderlin
