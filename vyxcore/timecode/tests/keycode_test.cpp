/*
 * Exercises key code reading, writing, stepping and list checking through fixed examples and
 * through round trips. Texts are split into manufacturer, film type, prefix, foot and frame, or
 * turned into an absolute frame for a gauge number, and what the handler writes is read back with
 * the same gauge. List checks work on entries built by a small helper and judged by the status
 * stored in each one. Inside a test, variables and lists pass from one call to the next, so
 * several expectations depend on the calls before them.
 */
#include <limits>

#include <QStringList>

#include <gtest/gtest.h>

#include "vyxcore/timecode/KeyCodeHandler.h"
#include "vyxcore/timecode/Timecode.h"

using VyxCore::KeyCode;
using VyxCore::KeyCodeHandler;

namespace
{

// Gives each text an entry with status 0, so that a non-zero status afterwards was put there by
// the check or by the test itself.
QList<KeyCode> Entries(const QStringList& texts)
{
    QList<KeyCode> list;
    for (const QString& text : texts)
    {
        list.append(KeyCode(text, 0));
    }
    return list;
}

// Pulls the statuses out in list order, which lets one comparison cover the result for a whole
// list.
QList<int> Statuses(const QList<KeyCode>& list)
{
    QList<int> statuses;
    for (const KeyCode& entry : list)
    {
        statuses.append(entry.GetStatus());
    }
    return statuses;
}

} // namespace

// Covers the text level: splitting, rejecting, normalising and joining, without any gauge or frame
// arithmetic.
TEST(KeyCode, ThreeFormsReadAlikeAnywhereInTheText)
{
    for (const char* text : {"KW 29 1234-5678+12", "KW291234 5678+12", "xxKW 29 1234-5678+12"})
    {
        QString manufacturer;
        QString filmType;
        int prefix = 0;
        int foot = 0;
        int frame = 0;
        // Stops the test on failure, because the five outputs compared below have no meaning
        // unless the text was read.
        ASSERT_TRUE(KeyCodeHandler::KeycodeToValues(QString::fromLatin1(text), manufacturer, filmType, prefix,
                                                    foot, frame))
            << text;
        EXPECT_EQ(QStringLiteral("KW"), manufacturer) << text;
        EXPECT_EQ(QStringLiteral("29"), filmType) << text;
        EXPECT_EQ(1234, prefix) << text;
        EXPECT_EQ(5678, foot) << text;
        EXPECT_EQ(12, frame) << text;
    }

    // Values that no successful read of these texts would give, so the checks after the failed
    // call show that manufacturer and prefix were left as they were.
    QString manufacturer = QStringLiteral("keep");
    QString filmType;
    int prefix = 7;
    int foot = 7;
    int frame = 7;
    EXPECT_FALSE(KeyCodeHandler::KeycodeToValues(QStringLiteral("no key"), manufacturer, filmType, prefix,
                                                 foot, frame));
    EXPECT_EQ(QStringLiteral("keep"), manufacturer);
    EXPECT_EQ(7, prefix);
    // A letter inside the prefix spoils the whole text; the digits around it are not taken as a
    // shorter number.
    EXPECT_FALSE(KeyCodeHandler::KeycodeToValues(QStringLiteral("KW 29 12x4-5678+12"), manufacturer, filmType,
                                                 prefix, foot, frame));

    // Normalising drops the leading xx and writes the spaced form with '-' before the foot.
    EXPECT_EQ(QStringLiteral("KW 29 1234-5678+12"),
              VyxCore::Timecode::AdjustKeycodeString(QStringLiteral("xxKW291234 5678+12")));
    // Text without a key code still gives a string, with empty codes and zero numbers; the two
    // leading blanks are the separators that remain.
    EXPECT_EQ(QStringLiteral("  0000-0000+00"),
              VyxCore::Timecode::AdjustKeycodeString(QStringLiteral("garbage")));
    // Codes are cut to their first two characters and numbers are padded with zeros, so 12 becomes
    // 0012 and 5 becomes 05.
    EXPECT_EQ(QStringLiteral("KO DA 0012-0034+05"),
              KeyCodeHandler::ValuesToKeycode(QStringLiteral("KOx"), QStringLiteral("DAx"), 12, 34, 5));
}

// Absolute frames count from foot 0 of the prefix, so the prefix itself adds nothing to the
// number; a caller has to keep it in order to write the frame again.
TEST(KeyCode, FramesAndGauges)
{
    const QString key = QStringLiteral("KW 29 1234-5678+12");
    // Gauge 1 has 16 frames per foot: 5678 * 16 + 12 = 90860. Gauge 3 has 20, so the same text
    // gives 5678 * 20 + 12 = 113572.
    EXPECT_EQ(90860, KeyCodeHandler::KeycodeToFrame(key, 1));
    EXPECT_EQ(113572, KeyCodeHandler::KeycodeToFrame(key, 3));
    EXPECT_EQ(-1, KeyCodeHandler::KeycodeToFrame(QStringLiteral("nothing"), 1));

    const QString kw = QStringLiteral("KW");
    const QString type = QStringLiteral("29");
    // Six digits on purpose: the texts below carry 1234, the first four characters.
    const QString prefix = QStringLiteral("123456");
    // 35 = 2 * 16 + 3 gives foot 2, frame 3 at gauge 1, while 35 = 1 * 20 + 15 gives foot 1, frame
    // 15 at gauge 3.
    EXPECT_EQ(QStringLiteral("KW 29 1234-0002+03"), KeyCodeHandler::FrameToKeycode(35, kw, type, prefix, 1));
    EXPECT_EQ(QStringLiteral("KW 29 1234-0001+15"), KeyCodeHandler::FrameToKeycode(35, kw, type, prefix, 3));
    for (int gauge = 1; gauge <= 5; ++gauge)
    {
        // every frame form reads back
        const QString text = KeyCodeHandler::FrameToKeycode(12345, kw, type, prefix, gauge);
        EXPECT_EQ(12345, KeyCodeHandler::KeycodeToFrame(text, gauge)) << gauge;
        // The gauge names and numbers must be inverses for 1 to 5; the last two checks of this
        // test cover a name and a number outside that set.
        EXPECT_EQ(gauge, KeyCodeHandler::GaugeToKeycodeType(KeyCodeHandler::KeycodeTypeToGauge(gauge)));
    }

    // The last frame of foot 9999 is written; a frame beyond it or before 0 is refused, never
    // written with a fifth foot digit that reads back as another frame.
    struct Limit
    {
        qint64 frame;
        int gauge;
        bool written;
    } limits[] = {
        {159999, 1, true}, {160000, 1, false},
        {199999, 3, true}, {200000, 3, false},
        {159999, 2, true}, {160000, 5, false},
        {0, 1, true},      {-1, 1, false},
        {-17, 3, false},   {std::numeric_limits<qint64>::max(), 1, false},
    };
    // Refusal shows as an empty text. A written text must also read back, since a wrong carry at
    // the limit would still give a non-empty string.
    for (const Limit& l : limits)
    {
        const QString text = KeyCodeHandler::FrameToKeycode(l.frame, kw, type, prefix, l.gauge);
        EXPECT_EQ(l.written, !text.isEmpty()) << l.frame << " " << text.toStdString();
        if (l.written)
        {
            EXPECT_EQ(l.frame, KeyCodeHandler::KeycodeToFrame(text, l.gauge)) << l.frame;
        }
    }

    // For gauges 1 and 3 this is an exclusive limit, 10000 feet times the frames per foot, and so
    // equals the first refused frame in the table above.
    EXPECT_EQ(160000, KeyCodeHandler::FrameMax(1));
    EXPECT_EQ(200000, KeyCodeHandler::FrameMax(3));
    EXPECT_EQ(160048, KeyCodeHandler::FrameMax(4));
    // Unknown gauge numbers give -1 here and in FramePerforation, which callers must check before
    // using the result in arithmetic.
    EXPECT_EQ(-1, KeyCodeHandler::FrameMax(0));
    EXPECT_EQ(3, KeyCodeHandler::FramePerforation(2));
    EXPECT_EQ(-1, KeyCodeHandler::FramePerforation(6));
    EXPECT_EQ(0, KeyCodeHandler::GaugeToKeycodeType(QStringLiteral("35MM4P")));
    EXPECT_TRUE(KeyCodeHandler::KeycodeTypeToGauge(6).isEmpty());
}

// A key code is written only when it reads back as what was written: codes shorter than their
// two places, a prefix that is not four characters of a number or numbers wider than their
// places would shift the other fields and read back as another frame or none.
TEST(KeyCode, FieldsOfAnotherLengthAreRefusedNotMisread)
{
    const QStringList codes = {"", "K", "KW", "KWX"};
    // prefixes that are not four characters of a number; blanks shift the fields after them
    const QStringList wrongPrefixes = {"", "1", "123", "12a4", " 12 "};
    const QStringList prefixes = wrongPrefixes + QStringList{"1234", "12345", "0012"};
    // Counts the refusals so that the end of the loops can prove that the refusing path was really
    // taken.
    int refused = 0;
    for (const QString& manufacturer : codes)
    {
        for (const QString& filmType : codes)
        {
            for (const QString& prefix : prefixes)
            {
                for (const int gauge : {1, 3})
                {
                    const QString text =
                        KeyCodeHandler::FrameToKeycode(35, manufacturer, filmType, prefix, gauge);
                    // The expected outcome is worked out from the inputs alone. Longer codes and
                    // prefixes count as fitting because they are cut: KWX is written as KW and
                    // 12345 as 1234.
                    const bool fits =
                        manufacturer.size() >= 2 && filmType.size() >= 2 && !wrongPrefixes.contains(prefix);
                    // Names the input combination in any failure below, including those from the
                    // read-back, which would otherwise not tell which of the nested loops' values
                    // was in use.
                    SCOPED_TRACE(("\"" + manufacturer + "\" \"" + filmType + "\" \"" + prefix + "\" -> \"" +
                                  text + "\"")
                                     .toStdString());
                    EXPECT_EQ(fits, !text.isEmpty());
                    refused += text.isEmpty();
                    if (!text.isEmpty())
                    {
                        EXPECT_EQ(35, KeyCodeHandler::KeycodeToFrame(text, gauge));
                        QString readManufacturer;
                        QString readType;
                        int readPrefix = 0;
                        int foot = 0;
                        int frame = 0;
                        ASSERT_TRUE(KeyCodeHandler::KeycodeToValues(text, readManufacturer, readType,
                                                                    readPrefix, foot, frame));
                        // The comparison is with the shortened input, since the cut characters are
                        // not in the text. Prefix 0012 reads as the number 12.
                        EXPECT_EQ(manufacturer.left(2), readManufacturer);
                        EXPECT_EQ(filmType.left(2), readType);
                        EXPECT_EQ(prefix.left(4).toInt(), readPrefix);
                    }
                }
            }
        }
    }
    EXPECT_GT(refused, 0);

    // numbers of the standard form: four places for prefix and foot count, two for the frame field
    const struct
    {
        const char* manufacturer;
        int prefix;
        int footCount;
        int frameField;
        const char* written; // empty: refused
    } values[] = {
        {"KW", 1234, 5678, 12, "KW 29 1234-5678+12"},
        {"KW", -999, 0, 0, "KW 29 -999-0000+00"},
        {"KW", 0, 9999, 99, "KW 29 0000-9999+99"},
        {"KW", 12345, 1, 1, ""},
        {"KW", -1000, 1, 1, ""},
        {"KW", 1, 10000, 1, ""},
        {"KW", 1, 1, 100, ""},
        {"KW", 1, 1, -10, ""},
        {"KW", std::numeric_limits<int>::min(), 1, 1, ""},
        {"K", 1234, 1, 1, ""},
        {"", 1234, 1, 1, ""},
    };
    // The limit is the number of places, sign included: -999 fills four and is written, -1000
    // needs five and is refused. Frame field 99 passes although it lies beyond a foot of 16 or 20
    // frames, because no gauge is given here.
    for (const auto& v : values)
    {
        EXPECT_EQ(QString::fromLatin1(v.written),
                  KeyCodeHandler::ValuesToKeycode(QString::fromLatin1(v.manufacturer), QStringLiteral("29"),
                                                  v.prefix, v.footCount, v.frameField))
            << v.manufacturer << " " << v.prefix << " " << v.footCount << " " << v.frameField;
    }
}

// Increment changes frame, foot and perforation in place. At gauge 2, frame 20 with perforation 1
// is 20 * 3 + 1 = 61; one more frame makes 64, which is foot 1 with nothing left.
TEST(KeyCode, IncrementAdvancesWithinTheGaugesUnits)
{
    struct Case
    {
        int gauge;
        int frame, foot, perforation;
        int frames;
        bool ok;
        int newFrame, newFoot, newPerforation;
    } cases[] = {
        {2, 20, 0, 1, 1, true, 0, 1, 0}, // 64 perforations per foot, three per frame
        {2, 0, 0, 0, 1, true, 1, 0, 0},  //
        {2, 0, 0, 5, 1, true, 1, 0, 0},  // a remainder beyond the step starts at 0
        {1, 15, 3, 0, 1, true, 0, 4, 0}, //
        {3, 19, 3, 0, 2, true, 1, 4, 0}, //
        {4, 60, 0, 0, 1, true, 0, 1, 0}, // perforations counted, four per frame
        {5, 0, 0, 0, 22, true, 2, 1, 0}, //
        {1, 15, 9999, 0, 1, false, 0, 10000, 0}, {1, 0, 0, 0, -1, false, -1, 0, 0},
        {2, 0, 0, 2, -1, false, 0, 0, -1}, // one perforation before the first
        {2, 0, 0, 0, -1, false, -1, 0, 0}, //
    };
    for (const Case& c : cases)
    {
        int frame = c.frame;
        int foot = c.foot;
        int perforation = c.perforation;
        // False does not mean unchanged: stepping past foot 9999 leaves foot 10000 in the
        // variables, and stepping back from 0 leaves a negative frame or perforation. A caller
        // that needs the old position must keep a copy.
        EXPECT_EQ(c.ok, KeyCodeHandler::Increment(frame, foot, perforation, c.gauge, c.frames)) << c.gauge;
        EXPECT_EQ(c.newFrame, frame) << c.gauge << " from " << c.frame;
        EXPECT_EQ(c.newFoot, foot) << c.gauge << " from " << c.frame;
        EXPECT_EQ(c.newPerforation, perforation) << c.gauge << " from " << c.frame;
    }
    int frame = 3;
    int foot = 4;
    int perforation = 1;
    // An unknown gauge is the other kind of failure: it is refused before anything is moved, so
    // the values stay.
    EXPECT_FALSE(KeyCodeHandler::Increment(frame, foot, perforation, 9, 1));
    EXPECT_EQ(3, frame);
    EXPECT_EQ(1, perforation);

    QString text = QStringLiteral("KW 29 1234-0000+20");
    // 20 frames of three perforations are 60, and two more frames make 66: one foot of 64 and two
    // over. With the last argument true, that remainder is appended as a third digit after the
    // frame field.
    ASSERT_TRUE(KeyCodeHandler::KeycodeToKeycode(text, 2, 2, true));
    EXPECT_EQ(QStringLiteral("KW291234 0001+002"), text); // frame field 00, two perforations left over
    // Continues from the text just written. The third digit is not taken as part of the frame, so
    // 00 becomes 01.
    ASSERT_TRUE(KeyCodeHandler::KeycodeToKeycode(text, 1, 1, false));
    EXPECT_EQ(QStringLiteral("KW291234 0001+01"), text);
    text = QStringLiteral("KW 29 1234-9999+15");
    // Unlike Increment, a refused step leaves its argument alone, so the text can still be used
    // after false.
    EXPECT_FALSE(KeyCodeHandler::KeycodeToKeycode(text, 1, 1, false));
    EXPECT_EQ(QStringLiteral("KW 29 1234-9999+15"), text);
    // Zero as the third argument is refused too.
    EXPECT_FALSE(KeyCodeHandler::KeycodeToKeycode(text, 1, 0, false));
}

// The check writes a status into each faulty entry and reports the foot length and the counting
// unit through its other arguments.
TEST(KeyCode, ListCheckFindsFootLengthAndBreaks)
{
    // 13, 14, 15, then a new foot: a foot of 16 frames
    QStringList texts = {"KW 29 1234-0001+13", "KW 29 1234-0001+14", "KW 29 1234-0001+15",
                         "KW 29 1234-0002+00"};
    for (int frame = 1; frame <= 16; ++frame)
    {
        texts.append(QStringLiteral("KW 29 1234-0002+%1").arg(frame, 2, 10, QLatin1Char('0')));
    }
    QList<KeyCode> list = Entries(texts);
    // Both start with values other than the expected ones, so the test notices if the check fails
    // to set them.
    int footLength = -1;
    bool perforations = true;
    // A foot of 16 has frames 0 to 15, so the closing +16 lies outside it and the result is false.
    // Other faults do not have this effect: the next list gets six non-zero statuses and still
    // returns true.
    EXPECT_FALSE(KeyCodeHandler::CheckListOfKeycodes(list, footLength, perforations));
    EXPECT_EQ(KeyCodeHandler::FootLength16, footLength);
    EXPECT_FALSE(perforations);
    QList<int> expected(texts.size(), 0);
    expected.last() = KeyCodeHandler::FrameBeyondFoot;
    EXPECT_EQ(expected, Statuses(list));

    // an unreadable entry, then one that differs from its empty fields; a skipped frame; a jump
    list = Entries({"KW 29 1234-0001+13", "junk", "KW 29 1234-0001+15", "KW 29 1234-0001+17",
                    "KW 29 1234-0001+18", "KW 28 1234-0001+19", "KW 28 1234-0003+00", "KW 28 1234-0003+00"});
    EXPECT_TRUE(KeyCodeHandler::CheckListOfKeycodes(list, footLength, perforations));
    EXPECT_EQ(QList<int>({0, KeyCodeHandler::NoKeycode, KeyCodeHandler::ManufacturerChanged,
                          KeyCodeHandler::FrameRepeatedOrSkipped, 0, KeyCodeHandler::FilmTypeChanged,
                          KeyCodeHandler::SequenceBreak, KeyCodeHandler::FrameRepeatedOrSkipped}),
              Statuses(list));
    // The previous call left FootLength16 in this variable, so the check sets it anew. Here no
    // foot runs straight into the next one, which leaves nothing to measure.
    EXPECT_EQ(KeyCodeHandler::FootLengthUnknown, footLength);

    // perforations counted in steps of four; a foot of 20 frames; an unexpected foot length
    list = Entries({"KW 29 1234-0001+56", "KW 29 1234-0001+60", "KW 29 1234-0002+00"});
    // 56 to 60 is a step of four, and 60 + 4 = 64 completes the foot, so the move to the next foot
    // at 00 is no break.
    EXPECT_TRUE(KeyCodeHandler::CheckListOfKeycodes(list, footLength, perforations));
    EXPECT_TRUE(perforations);
    EXPECT_EQ(QList<int>({0, 0, 0}), Statuses(list));
    list = Entries({"KW 29 1234-0001+19", "KW 29 1234-0002+00", "KW 29 1234-0002+05", "KW 29 1234-0002+06"});
    EXPECT_TRUE(KeyCodeHandler::CheckListOfKeycodes(list, footLength, perforations));
    // Frame 19 followed by 00 of the next foot means 20 frames. The later jump from 00 to 05 marks
    // its entry but leaves the length found.
    EXPECT_EQ(KeyCodeHandler::FootLength20, footLength);
    EXPECT_EQ(QList<int>({0, 0, KeyCodeHandler::FrameRepeatedOrSkipped, 0}), Statuses(list));
    list = Entries({"KW 29 1234-0001+11", "KW 29 1234-0002+00"});
    // 11 followed by 00 would make a foot of 12, which is marked on the first entry of the new
    // foot.
    EXPECT_TRUE(KeyCodeHandler::CheckListOfKeycodes(list, footLength, perforations));
    EXPECT_EQ(QList<int>({0, KeyCodeHandler::UnexpectedFootLength}), Statuses(list));

    // statuses are never cleared; an empty list passes
    list = Entries({"KW 29 1234-0001+01", "KW 29 1234-0001+02"});
    // Frame 02 follows 01 correctly and would have status 0 in a fresh list, so what remains is
    // the value set here. Checking a list again therefore needs its statuses reset first.
    list[1].SetStatus(KeyCodeHandler::PrefixChanged);
    EXPECT_TRUE(KeyCodeHandler::CheckListOfKeycodes(list, footLength, perforations));
    EXPECT_EQ(KeyCodeHandler::PrefixChanged, list[1].GetStatus());
    list.clear();
    EXPECT_TRUE(KeyCodeHandler::CheckListOfKeycodes(list, footLength, perforations));
}

TEST(KeyCode, EntriesCompareTextAndId)
{
    KeyCode a(QStringLiteral("KW 29 1234-0001+01"), 3);
    KeyCode b(QStringLiteral("KW 29 1234-0001+01"), 5);
    EXPECT_EQ(-1, a.GetTag());
    EXPECT_EQ(-1, a.GetId());
    EXPECT_TRUE(a == b); // the status takes no part
    // The tag is ignored by the comparison as well; a differing id, 4 against the default -1
    // below, is enough to make entries unequal.
    b.SetTag(4);
    EXPECT_TRUE(a == b);
    b.SetId(4);
    EXPECT_TRUE(a != b);
}
