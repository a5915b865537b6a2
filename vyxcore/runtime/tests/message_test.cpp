/*
 * Follows messages from AddMessage through rendering and filtering to the log records they
 * produce. Tests that look at logging create a LogCapture before the calls it watches and then
 * read its records back. The last test uses a small command class to check that copying a
 * BasicCommand carries over its state and messages.
 */
#include <string>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxcore/runtime/BasicCommand.h"
#include "vyxcore/runtime/MessageList.h"

using VyxCore::Message;
using VyxCore::MessageList;

namespace
{
bool EndsWith(const std::string& text, const std::string& tail)
{
    // The length test must come first: with a text of 3 and a tail of 5 characters the unsigned
    // subtraction would wrap, and compare would throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
} // namespace

TEST(MessageList, EmptyListRendersNothingAndLogsNothing)
{
    VyxTest::LogCapture capture;
    const MessageList list;
    EXPECT_TRUE(list.GetAsString().isEmpty());
    for (int type = 0; type <= 3; ++type)
    {
        EXPECT_FALSE(list.HasType(static_cast<Message::MessageType>(type)));
        EXPECT_TRUE(list.GetSubList(static_cast<Message::MessageType>(type)).isEmpty());
    }
    list.LogMessages();
    list.LogMessages(Message::Error);
    EXPECT_TRUE(capture.Records().empty());
}

TEST(MessageList, RendersOneLinePerMessageAndFiltersByType)
{
    MessageList list;
    // The explicit std::string picks the overload; the next call takes the Qt one, so both feed
    // the same rendering.
    list.AddMessage(std::string("x"), "A", Message::Info);
    list.AddMessage(QStringLiteral("y"), QStringLiteral("B"), Message::Error);
    list.AddMessage(std::string("z"), "C", Message::Error);

    EXPECT_EQ(QStringLiteral("Info  A  x\nError  B  y\nError  C  z"), list.GetAsString());
    EXPECT_TRUE(list.HasType(Message::Error));
    EXPECT_FALSE(list.HasType(Message::Warning));

    const MessageList errors = list.GetSubList(Message::Error);
    // An assertion that stops the test, since the indexing below needs two entries.
    ASSERT_EQ(2, errors.size());
    EXPECT_EQ("B", errors[0].Title());
    EXPECT_EQ("C", errors[1].Title());
}

TEST(MessageList, AddMessageTakesTheTextBeforeTheTitleAndLogsUnderTheTitle)
{
    VyxTest::LogCapture capture;
    MessageList list;
    list.AddMessage(std::string("T"), "H", Message::Warning);
    ASSERT_EQ(1, list.size());
    EXPECT_EQ("H", list[0].Title());
    EXPECT_EQ("T", list[0].Text());

    list.LogMessages();
    const std::vector<VyxTest::LogRecord> records = capture.Records();
    ASSERT_EQ(1u, records.size()) << capture.Dump();
    EXPECT_EQ(2, records[0].level);
    EXPECT_EQ(0, records[0].subLevel);
    // The title becomes the record's component and the text its message.
    EXPECT_EQ("H", records[0].component);
    EXPECT_EQ("T", records[0].message);
    // The record names the place inside Message that logs, not the list method that called it.
    // Only the tail of the path is compared, as the directories before it depend on the build.
    EXPECT_EQ("Log", records[0].function);
    EXPECT_TRUE(EndsWith(records[0].sourceFile, "vyxcore/runtime/Message.cpp")) << records[0].sourceFile;
    EXPECT_EQ(nullptr, records[0].timeStamp);
}

TEST(MessageList, TypeTextsAndLogLevels)
{
    struct Case
    {
        int type;
        const char* text;
        int level;
    };
    // Levels do not follow the type numbers: Error is type 3 but logs at 1, Question is type 1 and
    // logs at 4. Types 4 and -1 both check the fallback, "Message" at level 5.
    const Case cases[] = {{0, "Info", 5},  {1, "Question", 4}, {2, "Warning", 2},
                          {3, "Error", 1}, {4, "Message", 5},  {-1, "Message", 5}};
    for (const Case& c : cases)
    {
        // A new capture in each round, so exactly one record is expected each time.
        VyxTest::LogCapture capture;
        const Message message(static_cast<Message::MessageType>(c.type), "title", "text");
        EXPECT_EQ(c.text, message.TypeString()) << c.type;
        message.Log();
        const std::vector<VyxTest::LogRecord> records = capture.Records();
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(c.level, records[0].level) << c.type;
    }
}

TEST(MessageList, LogMessagesOfOneTypeKeepsTheListOrder)
{
    VyxTest::LogCapture capture;
    MessageList list;
    list.AddMessage(std::string("first"), "E1", Message::Error);
    list.AddMessage(std::string("info"), "I", Message::Info);
    list.AddMessage(std::string("second"), "E2", Message::Error);

    // The Info message added between the two errors must be missing, and the errors must keep
    // their order.
    list.LogMessages(Message::Error);
    const std::vector<VyxTest::LogRecord> records = capture.Records();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("E1", records[0].component);
    EXPECT_EQ("E2", records[1].component);
}

TEST(MessageList, TextsEndAtTheirFirstNul)
{
    MessageList list;
    // Five characters long with the NUL in the middle; the conversion in AddMessage keeps "ab".
    const QString withNul = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    list.AddMessage(withNul, withNul, Message::Info);
    EXPECT_EQ("ab", list[0].Text());
    EXPECT_EQ("ab", list[0].Title());

    MessageList stored;
    // The length 3 is needed, as the std::string constructor would otherwise stop at the NUL
    // itself. Appending directly bypasses AddMessage, so the NUL is still stored and the cut has
    // to happen in GetAsString.
    stored.append(Message(Message::Info, std::string("t\0u", 3), std::string("x\0y", 3)));
    EXPECT_EQ(QStringLiteral("Info  t  x"), stored.GetAsString());
}

namespace
{
// Gives a fixed description and a null undo, leaving state and messages to the base class under
// test.
class TestCommand : public VyxCore::BasicCommand
{
public:
    QString Description() const override { return QStringLiteral("test"); }
    VyxCore::ICommandPtr CreateUndo() const override { return VyxCore::ICommandPtr(); }
};
} // namespace

TEST(BasicCommand, StoresAnyStateAndCopiesStateAndMessages)
{
    TestCommand command;
    EXPECT_EQ(0, command.GetState());
    command.SetState(7);
    EXPECT_EQ(7, command.GetState());

    command.Messages().AddMessage(std::string("why"), "test", Message::Error);
    // Copied only after both were set, and const, so the checks read through the const accessors.
    const TestCommand copy(command);
    EXPECT_EQ(7, copy.GetState());
    EXPECT_EQ(QStringLiteral("Error  test  why"), copy.Messages().GetAsString());
    EXPECT_FALSE(copy.CreateUndo());
}
