/*
 * Builds messages from standard or Qt strings, appends them to the vector the list derives from,
 * and renders, filters or logs them by walking it front to back. The Qt overload converts to UTF-8
 * and hands over to the standard one, so AddMessage constructs a message in a single place.
 */
#include "vyxcore/runtime/MessageList.h"

#include <QStringList>

namespace VyxCore
{
namespace
{
// Texts are cut at their first NUL on both ways, so a message never carries a hidden tail.
QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

std::string ToUtf8(const QString& text)
{
    return std::string(text.toUtf8().constData());
}
} // namespace

void MessageList::AddMessage(const std::string& text, std::string title, Message::MessageType type)
{
    // Message takes the title before the text, the reverse of this method; both are strings, so a
    // swap would still compile.
    append(Message(type, title, text));
}

void MessageList::AddMessage(const QString& text, QString title, Message::MessageType type)
{
    // The converted std::string arguments select the other overload; passing a QString on would
    // call this one again.
    AddMessage(ToUtf8(text), ToUtf8(title), type);
}

QString MessageList::GetAsString() const
{
    QStringList lines;
    for (const Message& message : *this)
    {
        lines << FromUtf8(message.TypeString()) + QStringLiteral("  ") + FromUtf8(message.Title()) +
                     QStringLiteral("  ") + FromUtf8(message.Text());
    }
    // The separator goes only between lines: no trailing newline, and an empty list gives an empty
    // text.
    return lines.join(QLatin1Char('\n'));
}

bool MessageList::HasType(Message::MessageType type) const
{
    for (const Message& message : *this)
    {
        if (message.Type() == type)
        {
            return true;
        }
    }
    return false;
}

MessageList MessageList::GetSubList(Message::MessageType type) const
{
    MessageList result;
    for (const Message& message : *this)
    {
        if (message.Type() == type)
        {
            result.append(message);
        }
    }
    return result;
}

void MessageList::LogMessages() const
{
    for (const Message& message : *this)
    {
        message.Log();
    }
}

void MessageList::LogMessages(Message::MessageType type) const
{
    for (const Message& message : *this)
    {
        if (message.Type() == type)
        {
            message.Log();
        }
    }
}

} // namespace VyxCore
