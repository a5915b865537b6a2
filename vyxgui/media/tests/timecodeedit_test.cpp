/*
 * Types into time code editors through simulated keys and checks the text, the kept frame and the
 * emitted signals. Typed characters are first rewritten into the mask; when Return or a loss of
 * focus ends the edit, the text is read as a frame, clamped into the range and emitted if it
 * differs from the frame before. An editor given a converter follows that converter's mode, so the
 * tests create the converter first and it outlives its editors. The large tests run through many
 * combinations and collect the wrong ones in a list, which keeps the output short when a lot of
 * them fail.
 */
#include <limits>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxcore/timecode/SimpleTimecodeConverter.h"
#include "vyxgui/media/TimecodeEdit.h"
#include "vyxgui/media/tests/TimecodeTypingSupport.h"

using VyxGui::TimecodeEdit;
using VyxTimecodeTest::EditEnd;

namespace
{

// A converter at 25 fps in time code mode.
struct Pal25 : VyxCore::SimpleTimecodeConverter
{
    // The rate is given in thousandths of a frame per second, and the second argument turns drop
    // frame off. One second is therefore 25 frames in the numbers below.
    Pal25() { SetFrameRateAndDropFrame(25000, false); }
};

// Replaces the whole text by typing, as a user who selected it all.
void TypeOver(TimecodeEdit& editor, const QString& keys)
{
    // With everything selected the first key replaces the old text. No key that ends the edit is
    // sent, so the typed frame is not committed yet.
    editor.selectAll();
    QTest::keyClicks(&editor, keys);
}

TEST(TimecodeEdit, NewEditorShowsNoValueInItsMode)
{
    TimecodeEdit plain;
    EXPECT_EQ("---", plain.text());
    // -1 stands for "no value", which the box shows as dashes in the layout of its mode.
    EXPECT_EQ(-1, plain.GetFrame());

    Pal25 converter;
    TimecodeEdit withConverter(&converter, TimecodeEdit::TypePosition, TimecodeEdit::FormatConverter);
    EXPECT_EQ("--:--:--:--", withConverter.text());

    // The editor follows the converter's mode.
    converter.SetMode(VyxCore::TimecodeConverter::ModeFrames);
    // No call is made on the editor itself: the change of mode reaches it through the converter.
    EXPECT_EQ("---", withConverter.text());
}

TEST(TimecodeEdit, TypingIsRewrittenIntoTheMask)
{
    Pal25 converter;
    // How the converter reads fields beyond their range is its own business.
    const VORN_QUAD kUnchecked = -2;
    const struct
    {
        TimecodeEdit::Type type;
        const char* keys;
        const char* text;
        int cursor;
        // Digits enter from the right: "123" becomes 1 second and 23 frames, 25 + 23 = 48. Of ten
        // digits the last eight stay, and letters and colons are dropped. The delta type keeps the
        // minus sign, which makes the text one character longer and puts the cursor at 12;
        // position and offset drop the sign and read 25.
        VORN_QUAD frame;
    } cases[] = {
        {TimecodeEdit::TypePosition, "123", "00:00:01:23", 11, 48},
        {TimecodeEdit::TypePosition, "1234567890", "34:56:78:90", 11, kUnchecked},
        {TimecodeEdit::TypePosition, "1a:2", "00:00:00:12", 11, 12},
        {TimecodeEdit::TypeDelta, "-100", "-00:00:01:00", 12, -25},
        {TimecodeEdit::TypePosition, "-100", "00:00:01:00", 11, 25},
        {TimecodeEdit::TypeOffset, "-100", "00:00:01:00", 11, 25},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys);
        TimecodeEdit editor(&converter, c.type, TimecodeEdit::FormatConverter);
        TypeOver(editor, QString::fromLatin1(c.keys));
        EXPECT_EQ(c.text, editor.text());
        EXPECT_EQ(c.cursor, editor.cursorPosition());
        if (c.frame != kUnchecked)
        {
            // The edit has not been ended, so the argument asks for the frame of the typed text.
            EXPECT_EQ(c.frame, editor.GetFrame(true));
        }
    }
}

TEST(TimecodeEdit, FieldMarkAndFramesModeKeepTheirCharacters)
{
    Pal25 converter;
    TimecodeEdit editor(&converter, TimecodeEdit::TypePosition, TimecodeEdit::FormatConverter);
    editor.SetFrame(12);
    // The cursor goes behind the last digit without selecting anything, so the mark is appended
    // instead of replacing the text.
    editor.end(false);
    QTest::keyClick(&editor, '*');
    EXPECT_EQ("00:00:00:12*", editor.text());

    TimecodeEdit frames(&converter, TimecodeEdit::TypeDelta, TimecodeEdit::FormatFrames);
    TypeOver(frames, QStringLiteral("-1x2*"));
    // The letter is dropped, while the sign in front and the mark at the end stay, which leaves
    // the cursor behind four characters.
    EXPECT_EQ("-12*", frames.text());
    EXPECT_EQ(4, frames.cursorPosition());
}

TEST(TimecodeEdit, ColonJumpsAndKeypadDoubleZero)
{
    Pal25 converter;
    TimecodeEdit editor(&converter, TimecodeEdit::TypePosition, TimecodeEdit::FormatConverter);
    editor.SetFrame(0);
    editor.setCursorPosition(0);
    QTest::keyClick(&editor, Qt::Key_Colon);
    // The groups of the mask begin at 0, 3, 6 and 9. A colon or semicolon moves the cursor to the
    // start of the next group and changes no digit; from position 10, in the last group, there is
    // no next one and the cursor stays.
    EXPECT_EQ(3, editor.cursorPosition());
    QTest::keyClick(&editor, Qt::Key_Semicolon);
    EXPECT_EQ(6, editor.cursorPosition());
    editor.setCursorPosition(10);
    QTest::keyClick(&editor, Qt::Key_Colon);
    EXPECT_EQ(10, editor.cursorPosition());
    EXPECT_EQ("00:00:00:00", editor.text());

    TimecodeEdit frames(&converter, TimecodeEdit::TypeOffset, TimecodeEdit::FormatFrames);
    frames.SetFrame(5);
    frames.end(false);
    // Each of the two keypad keys types two zeros: 5 becomes 500 and then 50000. The keypad's
    // decimal key arrives as Delete when Num Lock is off, so both forms have to work.
    QTest::keyClick(&frames, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(&frames, Qt::Key_Delete, Qt::KeypadModifier);
    EXPECT_EQ("50000", frames.text());
    // Without the keypad the keys act as usual: '.' is dropped, Delete removes nothing at the end.
    QTest::keyClick(&frames, Qt::Key_Period);
    QTest::keyClick(&frames, Qt::Key_Colon);
    EXPECT_EQ("50000", frames.text());
}

TEST(TimecodeEdit, RangeClampsAndKeepsNoValueForUnsignedTypes)
{
    TimecodeEdit editor;
    editor.SetFrame(20);
    QSignalSpy changes(&editor, &TimecodeEdit::FrameChanged);
    // The limits are given in the wrong order and are swapped. The frame 20 then lies above 10, is
    // pulled down to it and is emitted once.
    editor.SetRange(10, 5);
    EXPECT_EQ(5, editor.GetMin());
    EXPECT_EQ(10, editor.GetMax());
    EXPECT_EQ(10, editor.GetFrame());
    EXPECT_EQ("10", editor.text());
    ASSERT_EQ(1, changes.size());
    EXPECT_EQ(10, changes.at(0).at(0).toLongLong());
    editor.SetFrame(1);
    EXPECT_EQ(5, editor.GetFrame());
    editor.SetMin(20);
    // A minimum above the maximum is cut to the maximum, so the range does not turn over.
    EXPECT_EQ(10, editor.GetMin());

    const struct
    {
        TimecodeEdit::Type type;
        VORN_QUAD kept;
    } cases[] = {{TimecodeEdit::TypePosition, -1},
                 {TimecodeEdit::TypeOffset, -1},
                 {TimecodeEdit::TypeDelta, -50},
                 {TimecodeEdit::TypeTodo, -50}};
    for (const auto& c : cases)
    {
        TimecodeEdit fresh(nullptr, c.type, TimecodeEdit::FormatFrames);
        fresh.SetFrame(-50);
        EXPECT_EQ(c.kept, fresh.GetFrame()) << c.type;
    }
}

TEST(TimecodeEdit, OneSignalPerChangeAndNoneForSilentSets)
{
    TimecodeEdit editor;
    QSignalSpy changes(&editor, &TimecodeEdit::FrameChanged);
    editor.SetFrame(5);
    // Setting the same frame again emits nothing, so this pair of calls accounts for the single
    // signal counted below.
    editor.SetFrame(5);
    VyxGui::SetTimecodeValue(&editor, 7);
    // The helper accepts a null editor and does nothing.
    VyxGui::SetTimecodeValue(nullptr, 7);
    EXPECT_EQ(7, editor.GetFrame());
    EXPECT_EQ("7", editor.text());
    ASSERT_EQ(1, changes.size());
    EXPECT_EQ(5, changes.at(0).at(0).toLongLong());
    // The silent set must leave the editor able to emit again, or later edits would go unnoticed.
    EXPECT_FALSE(editor.signalsBlocked());

    // Typed text counts once it is read, and only when it changes the frame.
    TypeOver(editor, QStringLiteral("9"));
    EXPECT_EQ(1, changes.size());
    QTest::keyClick(&editor, Qt::Key_Return);
    // The second Return reads the same 9 again, which is no change, so the count rises by one for
    // the two presses.
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(9, editor.GetFrame());
    EXPECT_EQ(2, changes.size());
}

TEST(TimecodeEdit, EscapeRestoresTheFrameOfFocusIn)
{
    Pal25 converter;
    TimecodeEdit editor(&converter, TimecodeEdit::TypePosition, TimecodeEdit::FormatConverter);
    editor.SetFrame(3);
    // Two frames are set before the focus arrives, so the test can tell the frame at focus in, 50,
    // from the one set first.
    editor.SetFrame(50);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    // The event is sent directly, so the test does not depend on an active window.
    QApplication::sendEvent(&editor, &focusIn);
    TypeOver(editor, QStringLiteral("777"));
    EXPECT_EQ("00:00:07:77", editor.text());
    QSignalSpy changes(&editor, &TimecodeEdit::FrameChanged);
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ("00:00:02:00", editor.text());
    EXPECT_EQ(50, editor.GetFrame());
    // The typed text was not read before Escape, so the frame stayed 50 the whole time and there
    // is nothing to emit. 50 frames are two seconds.
    EXPECT_TRUE(changes.isEmpty());
}

TEST(TimecodeEdit, ContextMenuOnlyWithAConverter)
{
    TimecodeEdit plain;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
    QApplication::sendEvent(&plain, &event);
    QMenu* menu = plain.findChild<QMenu*>();
    // The menu exists as a child even without a converter; it just is not opened, as there is no
    // mode to choose.
    ASSERT_NE(nullptr, menu);
    EXPECT_FALSE(menu->isVisible());

    Pal25 converter;
    TimecodeEdit editor(&converter, TimecodeEdit::TypePosition, TimecodeEdit::FormatConverter);
    QApplication::sendEvent(&editor, &event);
    QMenu* shown = editor.findChild<QMenu*>();
    ASSERT_NE(nullptr, shown);
    // sendEvent() has returned while the menu is still open, so the editor opens it without
    // waiting for a choice. That is what lets the test trigger an action itself.
    EXPECT_TRUE(shown->isVisible());
    const QList<QAction*> actions = shown->actions();
    ASSERT_EQ(2, actions.size());
    EXPECT_EQ("Timecode", actions.at(0)->text());
    EXPECT_TRUE(actions.at(0)->isChecked());
    EXPECT_FALSE(actions.at(1)->isChecked());
    // Choosing "Frames" switches the converter, and every editor on it follows.
    actions.at(1)->trigger();
    // Triggering the action from code does not close the popup, so it is closed here before the
    // test goes on.
    shown->close();
    EXPECT_EQ(VyxCore::TimecodeConverter::ModeFrames, converter.GetMode());
    EXPECT_EQ("---", editor.text());
}

TEST(TimecodeEdit, TypeTextsAndColours)
{
    EXPECT_EQ("todo", TimecodeEdit::TypeXmlText::mInstance.Text(TimecodeEdit::TypeTodo));
    EXPECT_EQ(TimecodeEdit::TypeOffset,
              TimecodeEdit::TypeXmlText::mInstance.TextToEnum("offset", TimecodeEdit::TypePosition));
    EXPECT_EQ(QColor(Qt::red), TimecodeEdit::ToTextColor(TimecodeEdit::ColorRed));
    // A number outside the colours gives the normal text colour.
    EXPECT_EQ(TimecodeEdit::ToTextColor(TimecodeEdit::ColorText),
              TimecodeEdit::ToTextColor(static_cast<TimecodeEdit::TextColor>(9)));

    // A type outside the table reads nothing and shows nothing.
    TimecodeEdit editor;
    const auto unknown = static_cast<TimecodeEdit::Type>(7);
    EXPECT_EQ(-1, editor.TextToFrame(unknown, VyxCore::TimecodeConverter::ModeFrames, QStringLiteral("5")));
    EXPECT_TRUE(editor.FrameToText(unknown, VyxCore::TimecodeConverter::ModeFrames, 5).isEmpty());
}

TEST(TimecodeEdit, KerningIsOffAfterResize)
{
    TimecodeEdit editor;
    QFont font = editor.font();
    font.setKerning(true);
    editor.setFont(font);
    editor.resize(150, 30);
    // A hidden widget gets its resize event when it is shown, so show() is needed for the new size
    // to take effect.
    editor.show();
    EXPECT_FALSE(editor.font().kerning());
}

// Values typed key by key into editors of every kind, inside and beyond their range, ended with
// Return or by leaving the box: the frame kept is the typed one clamped into the range, it is
// emitted once when it differs from the frame shown before, and the box then shows it.
TEST(TimecodeEdit, TypedValuesAreKeptEmittedAndShown)
{
    Pal25 converter;
    const struct
    {
        TimecodeEdit::Type type;
        TimecodeEdit::Format format;
        VORN_QUAD minimum;
        VORN_QUAD maximum;
    } editors[] = {
        {TimecodeEdit::TypeDelta, TimecodeEdit::FormatFrames, -500, 500},
        {TimecodeEdit::TypeDelta, TimecodeEdit::FormatTimecode, -500, 500},
        {TimecodeEdit::TypeTodo, TimecodeEdit::FormatTimecode, -30, 7000},
        {TimecodeEdit::TypePosition, TimecodeEdit::FormatFrames, 0, 500},
        {TimecodeEdit::TypePosition, TimecodeEdit::FormatTimecode, 10, 500},
        {TimecodeEdit::TypeOffset, TimecodeEdit::FormatTimecode, 0, 2000},
    };
    // The frames lie on, just inside and just outside the limits of the editors below, and some
    // lie far beyond them, with both signs.
    const VORN_QUAD typedFrames[] = {0,    1,    24,    25,   499,  500,  501, 5000, 99999,
                                     2001, -1,   -24,   -499, -500, -501, -5000, 12,  7001};
    // Not every editor can hold each start: a position editor does not take -20. The frame it
    // really has is therefore read back into "before".
    const VORN_QUAD starts[] = {0, 250, -20};
    int typedCount = 0;
    QStringList wrong;
    for (const auto& e : editors)
    {
        const bool isSigned = e.type != TimecodeEdit::TypePosition && e.type != TimecodeEdit::TypeOffset;
        for (const EditEnd end : {EditEnd::Return, EditEnd::FocusOut})
        {
            auto* pEditor = new TimecodeEdit(&converter, e.type, e.format);
            VyxTimecodeTest::TypingWindow window(pEditor);
            // Focus needs an active window. Without one, leaving the box would not end the edit
            // and the results would mean nothing.
            ASSERT_TRUE(window.IsActive());
            pEditor->SetRange(e.minimum, e.maximum);
            const VyxCore::TimecodeConverter::Mode mode = pEditor->GetActiveMode();
            for (const VORN_QUAD start : starts)
            {
                for (const VORN_QUAD typedFrame : typedFrames)
                {
                    pEditor->SetFrame(start);
                    const VORN_QUAD before = pEditor->GetFrame();
                    // an unsigned editor drops the minus sign as it is typed
                    const VORN_QUAD read = isSigned ? typedFrame : qAbs(typedFrame);
                    // For example, -501 typed into the position editor with range 0 to 500 is read
                    // as 501 and kept as 500; in the delta editor from -500 to 500 it is kept as
                    // -500.
                    const VORN_QUAD kept = qBound(e.minimum, read, e.maximum);
                    // The keys are made from the absolute frame in the delta type and get the
                    // minus sign by hand. Made in the editor's own type, a negative frame would
                    // lose its sign for position and offset, and their dropping of a typed minus
                    // would not be tested.
                    QString keys = pEditor->FrameToText(TimecodeEdit::TypeDelta, mode, qAbs(typedFrame));
                    if (typedFrame < 0)
                    {
                        keys.prepend(QLatin1Char('-'));
                    }
                    // The spy starts after SetFrame(), so it records what the typing causes and
                    // not the setting of the start.
                    QSignalSpy changes(pEditor, &TimecodeEdit::FrameChanged);
                    VyxTimecodeTest::TypeTimecodeKeys(pEditor, keys);
                    window.End(pEditor, end);
                    ++typedCount;
                    QList<VORN_QUAD> emitted;
                    for (const QList<QVariant>& rArguments : changes)
                    {
                        emitted.append(rArguments.at(0).toLongLong());
                    }
                    // Typing 501 from 250 with maximum 500 must emit 500 once; typing 0 from 0
                    // must emit nothing.
                    const QList<VORN_QUAD> expected =
                        kept == before ? QList<VORN_QUAD>() : QList<VORN_QUAD>{kept};
                    const QString shown = pEditor->FrameToText(e.type, mode, kept);
                    // The focus is checked too: Return has to give it up just as leaving the box
                    // does.
                    if (pEditor->GetFrame() != kept || emitted != expected || pEditor->text() != shown ||
                        pEditor->hasFocus())
                    {
                        wrong.append(QStringLiteral("type %1 mode %2 %3: %4 from %5 kept %6, shows %7")
                                         .arg(e.type)
                                         .arg(mode)
                                         .arg(QLatin1String(VyxTimecodeTest::EditEndName(end)), keys)
                                         .arg(before)
                                         .arg(pEditor->GetFrame())
                                         .arg(pEditor->text()));
                    }
                }
            }
        }
    }
    // Six editors, two ways to end, three starts and 18 typed frames make 648 rounds. The message
    // shows up to six of the wrong ones.
    EXPECT_EQ(0, wrong.size()) << "of " << typedCount << ", e.g. "
                               << wrong.mid(0, 6).join(QStringLiteral("; ")).toStdString();
}

// Erasing a negative difference with Backspace erases its sign too, so that a value typed
// afterwards is the positive one typed.
TEST(TimecodeEdit, BackspaceErasesTheSignOfADifference)
{
    Pal25 converter;
    int typedCount = 0;
    QStringList wrong;
    for (const TimecodeEdit::Format format : {TimecodeEdit::FormatTimecode, TimecodeEdit::FormatFrames})
    {
        for (const EditEnd end : {EditEnd::Return, EditEnd::FocusOut})
        {
            auto* pEditor = new TimecodeEdit(&converter, TimecodeEdit::TypeDelta, format);
            VyxTimecodeTest::TypingWindow window(pEditor);
            ASSERT_TRUE(window.IsActive());
            const VyxCore::TimecodeConverter::Mode mode = pEditor->GetActiveMode();
            for (const VORN_QUAD start : {VORN_QUAD(-25), VORN_QUAD(-1), VORN_QUAD(-90000), VORN_QUAD(0),
                                          VORN_QUAD(37)})
            {
                for (const VORN_QUAD typedFrame : {VORN_QUAD(24), VORN_QUAD(0), VORN_QUAD(1500)})
                {
                    pEditor->SetFrame(start);
                    // The click gives the box the focus but puts the cursor wherever it lands, so
                    // End follows to let Backspace work from the last character.
                    QTest::mouseClick(pEditor, Qt::LeftButton);
                    QTest::keyClick(pEditor, Qt::Key_End);
                    // as many presses as the text has characters, and then some
                    const qsizetype presses = pEditor->text().size() + 4;
                    for (qsizetype i = 0; i < presses; ++i)
                    {
                        QTest::keyClick(pEditor, Qt::Key_Backspace);
                    }
                    // This is read before the new digits are typed, since the text afterwards
                    // could hide a sign that had been left over.
                    const bool erased = !pEditor->text().contains(QLatin1Char('-'));
                    const QString keys = pEditor->FrameToText(TimecodeEdit::TypeDelta, mode, typedFrame);
                    QTest::keyClicks(pEditor, keys);
                    window.End(pEditor, end);
                    ++typedCount;
                    // The box must show exactly the typed keys, which have no sign because these
                    // frames are not negative.
                    if (!erased || pEditor->GetFrame() != typedFrame || pEditor->text() != keys)
                    {
                        wrong.append(QStringLiteral("mode %1 %2: %3 after %4 kept %5, shows %6")
                                         .arg(mode)
                                         .arg(QLatin1String(VyxTimecodeTest::EditEndName(end)), keys)
                                         .arg(start)
                                         .arg(pEditor->GetFrame())
                                         .arg(pEditor->text()));
                    }
                }
            }
        }
    }
    // Two formats, two ways to end, five starts and three typed frames make 60 rounds.
    EXPECT_EQ(0, wrong.size()) << "of " << typedCount << ", e.g. "
                               << wrong.mid(0, 6).join(QStringLiteral("; ")).toStdString();

    // a sign typed in front of zero digits stays until Backspace takes it
    TimecodeEdit editor(&converter, TimecodeEdit::TypeDelta, TimecodeEdit::FormatTimecode);
    editor.SetFrame(0);
    TypeOver(editor, QStringLiteral("-"));
    // A minus sign alone already gives the full mask of zeros, so the sign is in place before the
    // first digit comes.
    EXPECT_EQ("-00:00:00:00", editor.text());
    QTest::keyClicks(&editor, QStringLiteral("1"));
    EXPECT_EQ("-00:00:00:01", editor.text());
    // The first Backspace takes the digit, and the others shift right. With all digits zero the
    // next one takes the sign.
    QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ("-00:00:00:00", editor.text());
    QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ("00:00:00:00", editor.text());
}

} // namespace

// In frames mode a number typed beyond 64 bits is kept at the end of the range it passes, never
// taken for "no value" or 0.
TEST(TimecodeEdit, NumbersBeyond64BitsKeepTheRangesEnd)
{
    const VORN_QUAD most = std::numeric_limits<VORN_QUAD>::max();
    const VORN_QUAD least = std::numeric_limits<VORN_QUAD>::min();
    // 24 digits are more than the 19 that the largest 64-bit number has.
    const QString huge = QStringLiteral("123456789012345678901234");
    const struct
    {
        TimecodeEdit::Type type;
        VORN_QUAD minimum;
        VORN_QUAD maximum;
        QString keys;
        VORN_QUAD kept;
    } cases[] = {
        {TimecodeEdit::TypePosition, 0, 500, huge, 500},
        {TimecodeEdit::TypePosition, least, most, huge, most},
        {TimecodeEdit::TypeOffset, 0, 2000, huge, 2000},
        {TimecodeEdit::TypeDelta, -500, 500, huge, 500},
        {TimecodeEdit::TypeDelta, -500, 500, QLatin1Char('-') + huge, -500},
        {TimecodeEdit::TypeTodo, least, most, QLatin1Char('-') + huge, least},
        {TimecodeEdit::TypeDone, least, most, QStringLiteral("9223372036854775808"), most},
    };
    Pal25 converter;
    // The editors below use the converter's format, so this one call puts them all into frames
    // mode, where the text is a plain number and is not cut to eight digits.
    converter.SetMode(VyxCore::TimecodeConverter::ModeFrames);
    for (const auto& c : cases)
    {
        for (const EditEnd end : {EditEnd::Return, EditEnd::FocusOut})
        {
            SCOPED_TRACE(c.keys.toStdString() + ", " + VyxTimecodeTest::EditEndName(end));
            auto* pEditor = new TimecodeEdit(&converter, c.type, TimecodeEdit::FormatConverter);
            VyxTimecodeTest::TypingWindow window(pEditor);
            ASSERT_TRUE(window.IsActive());
            pEditor->SetRange(c.minimum, c.maximum);
            // 7 lies inside each range of the table and equals none of the kept frames, so each
            // case has to emit exactly one change. The spy is created afterwards and does not see
            // this call.
            pEditor->SetFrame(7);
            QSignalSpy changes(pEditor, &TimecodeEdit::FrameChanged);
            VyxTimecodeTest::TypeTimecodeKeys(pEditor, c.keys);
            window.End(pEditor, end);
            EXPECT_EQ(c.kept, pEditor->GetFrame());
            EXPECT_EQ(QString::number(c.kept), pEditor->text());
            // The test stops here if the count is wrong, because at(0) below needs an entry.
            ASSERT_EQ(1, changes.size());
            EXPECT_EQ(c.kept, changes.at(0).at(0).toLongLong());
        }
    }
}
