/*
 * Checks the command catalogue: its built-in entries, the lookup from a key press to a command
 * name, and changes made while running. The catalogue is shared by the whole process, so the
 * fixture empties it around each test, and a test that needs the built-in entries calls Init
 * first. Key presses go through one helper, where an empty string means that no command matched.
 */
#include "vyxgui/command/Command.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

namespace
{

QString Parse(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    return Command::ParseKeyEvent(&event);
}

class Catalogue : public ::testing::Test
{
protected:
    void SetUp() override { Command::Exit(); }
    void TearDown() override { Command::Exit(); }
};

} // namespace

TEST_F(Catalogue, EmptyBeforeInit)
{
    // Space and K both have commands after Init, so the empty results here come from the empty
    // catalogue.
    EXPECT_TRUE(Command::GetCommands().isEmpty());
    EXPECT_EQ(Parse(Qt::Key_Space), "");
    EXPECT_EQ(Parse(Qt::Key_K), "");
}

TEST_F(Catalogue, BuiltInContent)
{
    Command::Init();
    const QStringList names = Command::GetCommands();
    // Stops the test on a mismatch, since first() and last() need a non-empty list. Adding or
    // removing a built-in command changes this number.
    ASSERT_EQ(names.size(), 123);
    EXPECT_EQ(names.first(), "ActivateAllProxies");
    EXPECT_EQ(names.last(), "ZoomOut");
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);

    int first = 0;
    int second = 0;
    QSet<QKeySequence> sequences;
    for (const QString& name : names)
    {
        const Command::CommandElement element = Command::GetCommand(name);
        EXPECT_FALSE(element.mDescription.isEmpty()) << name.toStdString();
        for (const QKeySequence& sequence : {element.mAccel1, element.mAccel2})
        {
            if (!sequence.isEmpty())
            {
                // A key press carries one key with its modifiers, so a sequence of several presses
                // could not match it.
                EXPECT_EQ(sequence.count(), 1) << name.toStdString();
                // The set spans both accelerators of all commands: a key shared by two would make
                // the lookup ambiguous.
                EXPECT_FALSE(sequences.contains(sequence)) << name.toStdString();
                sequences.insert(sequence);
            }
        }
        first += element.mAccel1.isEmpty() ? 0 : 1;
        second += element.mAccel2.isEmpty() ? 0 : 1;
        EXPECT_TRUE(element.mAccel2.isEmpty() || !element.mAccel1.isEmpty()) << name.toStdString();
    }
    EXPECT_EQ(first, 67);
    EXPECT_EQ(second, 10);
    EXPECT_EQ(Command::GetDescription("DisplayStop"), "Stops the display");
    EXPECT_EQ(Command::GetAccel2("DisplayStop"), QKeySequence(Qt::SHIFT | Qt::Key_K));
}

TEST_F(Catalogue, KeyPresses)
{
    Command::Init();
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* command;
    };
    // Modifiers count in the match: K alone and Shift+K stop the display, but Ctrl+K gives
    // nothing.
    const Case cases[] = {
        {Qt::Key_Space, Qt::NoModifier, "DisplayToggleForward"},
        {Qt::Key_Left, Qt::ShiftModifier, "JumpFrameBack"},
        {Qt::Key_QuoteLeft, Qt::NoModifier, "DisplayForward"},
        {Qt::Key_Right, Qt::ControlModifier, "StepSceneForward"},
        {Qt::Key_Less, Qt::ShiftModifier, "ClipMoveLeft"},
        {Qt::Key_Equal, Qt::ControlModifier, "LockAudioTrack4"},
        {Qt::Key_S, Qt::AltModifier, "SlaveMode"},
        {Qt::Key_5, Qt::KeypadModifier, "DisplayForward"},
        {Qt::Key_K, Qt::ControlModifier, ""},
        {0, Qt::NoModifier, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Parse(c.key, c.modifiers), c.command) << c.key;
    }

    // Space has a command in the table above, yet must give none while a popup is open.
    QMenu menu;
    menu.addAction("item");
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    EXPECT_EQ(Parse(Qt::Key_Space), "");
    menu.close();
}

TEST_F(Catalogue, UnknownNamesAndRebinding)
{
    Command::Init();
    EXPECT_EQ(Command::GetDescription("nope"), "");
    // The lookup of "nope" added this entry: after Init alone the sorted list ends with "ZoomOut",
    // and "unknown" would sort after it.
    EXPECT_TRUE(Command::GetCommands().contains("unknown"));
    EXPECT_TRUE(Command::GetAccel1("nope").isEmpty());

    Command::SetAccel1("missing", QKeySequence(Qt::Key_F5));
    EXPECT_FALSE(Command::GetCommands().contains("missing"));

    // Replaces the second accelerator only: K stays, Shift+K is freed.
    Command::SetAccel2("DisplayStop", QKeySequence(Qt::Key_F6));
    EXPECT_EQ(Command::GetAccel1("DisplayStop"), QKeySequence(Qt::Key_K));
    EXPECT_EQ(Parse(Qt::Key_K, Qt::ShiftModifier), "");
    EXPECT_EQ(Parse(Qt::Key_F6), "DisplayStop");

    Command::SetupCommand("Custom", "mine", QKeySequence(Qt::Key_F7), QKeySequence());
    // A repeated Init restores the built-in Shift+K but keeps the added command; only Exit removes
    // that.
    Command::Init();
    EXPECT_EQ(Parse(Qt::Key_K, Qt::ShiftModifier), "DisplayStop");
    EXPECT_TRUE(Command::GetCommands().contains("Custom"));

    Command::Exit();
    EXPECT_TRUE(Command::GetCommands().isEmpty());
}
