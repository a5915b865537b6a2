#include "vyxcore/runtime/Message.h"

#include "vyxcore/base/LogRecord.h"

namespace VyxCore
{
namespace
{
// Levels of Question, Warning and Error; everything else logs as info.
const int kLevelOfType[3] = {4, 2, 1};

int LevelOfType(int type)
{
    return (type >= 1 && type <= 3) ? kLevelOfType[type - 1] : 5;
}
} // namespace

Message::~Message() = default;

std::string Message::TypeString() const
{
    switch (mType)
    {
    case Info:
        return "Info";
    case Question:
        return "Question";
    case Warning:
        return "Warning";
    case Error:
        return "Error";
    }
    return "Message";
}

void Message::Log() const
{
    VYX_LOG(LevelOfType(mType), 0, mTitle, mText);
}

} // namespace VyxCore
