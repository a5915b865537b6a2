#pragma once

#include <string>

#include <QMetaType>

namespace VyxCore
{

// One user-facing message. Copied and stored by value; derived types only add fields.
class Message
{
public:
    // Fixed underlying type: a value outside the table is well defined (see TypeString).
    enum MessageType : int
    {
        Info = 0,
        Question = 1,
        Warning = 2,
        Error = 3
    };

    Message() : mType(Info) {}
    Message(MessageType type, const std::string& title, const std::string& text)
        : mType(type), mTitle(title), mText(text)
    {
    }
    virtual ~Message();

    virtual MessageType Type() const { return mType; }
    // "Info", "Question", "Warning", "Error", or "Message" for any other value.
    virtual std::string TypeString() const;
    virtual const std::string& Title() const { return mTitle; }
    virtual const std::string& Text() const { return mText; }

    // One log record: the level follows the stored type, the title is the component.
    void Log() const;

private:
    MessageType mType;
    std::string mTitle;
    std::string mText;
};

} // namespace VyxCore

Q_DECLARE_METATYPE(VyxCore::Message)
