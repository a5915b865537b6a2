#pragma once

#include <string>

#include <QMetaType>
#include <QString>
#include <QVector>

#include "vyxcore/runtime/Message.h"

namespace VyxCore
{

// Messages in the order they were added. All vector operations stay available.
class MessageList : public QVector<Message>
{
public:
    // Note the order: the text comes before the title.
    void AddMessage(const std::string& text, std::string title, Message::MessageType type);
    // Both texts go through UTF-8 and end at their first NUL character.
    void AddMessage(const QString& text, QString title, Message::MessageType type);

    // One line per message: type, two blanks, title, two blanks, text; joined by "\n".
    QString GetAsString() const;
    bool HasType(Message::MessageType type) const;
    MessageList GetSubList(Message::MessageType type) const;

    void LogMessages() const;
    void LogMessages(Message::MessageType type) const;
};

} // namespace VyxCore

Q_DECLARE_METATYPE(VyxCore::MessageList)
