/*
 * Reads and writes film key code texts, converts them to frame numbers, steps them by frames and
 * checks lists of them for breaks. Reading rests on KeycodeToValues; the writers that promise a
 * readable text read their own result back and give an empty text when the fields differ. Frame
 * numbers count 16 or 20 frames per foot, while stepping counts in the units of the gauge table. A
 * list check compares neighbours and learns the foot length on the way.
 */
#include "vyxcore/timecode/KeyCodeHandler.h"

#include <QRegularExpression>

namespace VyxCore
{

namespace
{

// Counting units of a gauge: perforations per frame, units per foot, per step of the frame
// field and per frame.
struct Gauge
{
    const char* name;
    int perforations;
    int unitsPerFoot;
    int unitsPerStep;
    int unitsPerFrame;
};

// The position in the table is the gauge number less one, so the order is fixed. On "35mm3p" a
// foot of 64 units holds 21 steps of 3 and one unit over, which Increment carries as perforation.
const Gauge Gauges[] = {
    {"35mm4p", 4, 16, 1, 1}, {"35mm3p", 3, 64, 3, 3}, {"16mm", 1, 20, 1, 1},
    {"35mm4a", 4, 64, 1, 4}, {"35mm3a", 3, 64, 1, 3},
};

const Gauge* FindGauge(int gauge)
{
    // A null result covers 0 too, which GaugeToKeycodeType gives for an unknown name.
    return gauge >= 1 && gauge <= 5 ? &Gauges[gauge - 1] : nullptr;
}

// The fields of one key code text; empty texts and zeros until read.
struct Fields
{
    QString manufacturer;
    QString filmType;
    int prefix = 0;
    int footCount = 0;
    int frameField = 0;

    bool Read(const QString& text)
    {
        return KeyCodeHandler::KeycodeToValues(text, manufacturer, filmType, prefix, footCount, frameField);
    }

    bool operator==(const Fields& other) const
    {
        return manufacturer == other.manufacturer && filmType == other.filmType && prefix == other.prefix &&
               footCount == other.footCount && frameField == other.frameField;
    }
};

// A written key code is kept only when it reads back with the fields it was written from: a
// field shorter or longer than its place in the text ("K", a prefix "123" or 12345) or one that
// is no number shifts the others and would read back as another key code or none.
QString IfReadsBack(const QString& text, const Fields& written)
{
    Fields read;
    return read.Read(text) && read == written ? text : QString();
}

// Texts shorter than their places in the key code, which the read-back alone would let pass
// where the next field happens to fill the gap ("KW KW 123-...").
bool FillTheirPlaces(const QString& manufacturer, const QString& filmType)
{
    return manufacturer.size() >= 2 && filmType.size() >= 2;
}

const qint64 MaxFootCount = 9999;

// Frames per foot of the frame numbering: 20 on 16 mm film, 16 on every other gauge.
int FramesPerFoot(int gauge)
{
    // No range check here: a number outside 1 to 5 counts as 16.
    return gauge == 3 ? 20 : 16;
}

} // namespace

bool KeyCodeHandler::KeycodeToValues(const QString& text, QString& manufacturer, QString& filmType,
                                     int& prefix, int& footCount, int& frameField)
{
    // Minimal matching finds the fields wherever the key code starts; '.' takes any character.
    static const QRegularExpression keycode = []
    {
        // A lazy blank run is skipped only when the rest would not match otherwise, so the blanks
        // between the first three fields may be missing. One character other than a blank must
        // stand before the frame field. "KW 29 1234-5678+12" and "KW291234 5678+12" give the same
        // fields.
        QRegularExpression expression(QStringLiteral("(.{2})\\s*(.{2})\\s*(.{4})(?:\\-|\\s)(.{4})\\S(.{2})"),
                                      QRegularExpression::InvertedGreedinessOption |
                                          QRegularExpression::DotMatchesEverythingOption);
        expression.optimize(); // compiled once, before threads share it
        return expression;
    }();
    const QRegularExpressionMatch match = keycode.match(text);
    if (!match.hasMatch())
    {
        return false;
    }
    manufacturer = match.captured(1);
    filmType = match.captured(2);
    bool prefixOk = false;
    bool footOk = false;
    bool frameOk = false;
    // A failed conversion stores 0, so after a match the outputs are overwritten even when the
    // result is false.
    prefix = match.captured(3).toInt(&prefixOk);
    footCount = match.captured(4).toInt(&footOk);
    frameField = match.captured(5).toInt(&frameOk);
    return prefixOk && footOk && frameOk;
}

QString KeyCodeHandler::ValuesToKeycode(const QString& manufacturer, const QString& filmType, int prefix,
                                        int footCount, int frameField)
{
    if (!FillTheirPlaces(manufacturer, filmType))
    {
        return QString();
    }
    Fields written;
    // The codes are compared as cut, so a longer code passes with its first two characters.
    written.manufacturer = manufacturer.left(2);
    written.filmType = filmType.left(2);
    written.prefix = prefix;
    written.footCount = footCount;
    written.frameField = frameField;
    // Foot count 12345 with frame field 12 writes "-12345+12", which reads back as foot 1234 and
    // frame 1 and is refused.
    return IfReadsBack(ValuesToKeycodeText(manufacturer, filmType, prefix, footCount, frameField), written);
}

QString KeyCodeHandler::ValuesToKeycodeText(const QString& manufacturer, const QString& filmType, int prefix,
                                            int footCount, int frameField)
{
    return manufacturer.left(2) + QLatin1Char(' ') + filmType.left(2) + QLatin1Char(' ') +
           QString::asprintf("%04d-%04d+%02d", prefix, footCount, frameField);
}

QString KeyCodeHandler::FrameToKeycode(qint64 frame, const QString& manufacturer, const QString& filmType,
                                       const QString& prefix, int gauge)
{
    // On gauge 3 the last frame is 9999 * 20 + 19 = 199999.
    const qint64 perFoot = FramesPerFoot(gauge);
    // The foot count has four digits: a fifth would read back as another frame.
    if (frame < 0 || frame / perFoot > MaxFootCount)
    {
        return QString();
    }
    Fields written;
    written.manufacturer = manufacturer.left(2);
    written.filmType = filmType.left(2);
    bool prefixNumber = false;
    // The number serves the comparison; the text takes the characters themselves, cut to four.
    written.prefix = prefix.left(4).toInt(&prefixNumber);
    written.footCount = static_cast<int>(frame / perFoot);
    written.frameField = static_cast<int>(frame % perFoot);
    if (!prefixNumber || prefix.size() < 4 || !FillTheirPlaces(manufacturer, filmType))
    {
        return QString();
    }
    return IfReadsBack(written.manufacturer + QLatin1Char(' ') + written.filmType + QLatin1Char(' ') +
                           prefix.left(4) +
                           QString::asprintf("-%04d+%02d", written.footCount, written.frameField),
                       written);
}

qint64 KeyCodeHandler::KeycodeToFrame(const QString& text, int gauge)
{
    Fields fields;
    if (!fields.Read(text))
    {
        return -1;
    }
    // The frame field may exceed the foot: on gauge 1, foot 10 with field 16 gives 176, the same
    // as foot 11 with field 0.
    return qint64(fields.footCount) * FramesPerFoot(gauge) + fields.frameField;
}

qint64 KeyCodeHandler::FrameMax(int gauge)
{
    const Gauge* g = FindGauge(gauge);
    if (g == nullptr)
    {
        return -1;
    }
    // The frame field is filled with the units of a foot, so gauge 3 gives 9999 * 20 + 20 =
    // 200000, one more than the last frame FrameToKeycode writes.
    return KeycodeToFrame(QStringLiteral("XX 99 9999-9999+%1").arg(g->unitsPerFoot, 2, 10, QLatin1Char('0')),
                          gauge);
}

int KeyCodeHandler::FramePerforation(int gauge)
{
    const Gauge* g = FindGauge(gauge);
    return g == nullptr ? -1 : g->perforations;
}

bool KeyCodeHandler::Increment(int& frameField, int& footCount, int& perforation, int gauge, int frames)
{
    const Gauge* g = FindGauge(gauge);
    if (g == nullptr)
    {
        return false;
    }
    // A perforation outside the step is dropped; one equal to the step is kept and carries into
    // the frame field.
    if (perforation < 0 || perforation > g->unitsPerStep)
    {
        perforation = 0;
    }
    // The position becomes one count of units, moves by whole frames and is split again. On gauge
    // 2, foot 1 field 21 plus one frame is 64 + 63 + 3 = 130 units: foot 2, field 0, perforation
    // 2.
    const qint64 units = qint64(footCount) * g->unitsPerFoot + qint64(frameField) * g->unitsPerStep +
                         perforation + qint64(frames) * g->unitsPerFrame;
    const qint64 newFoot = units / g->unitsPerFoot;
    const qint64 inFoot = units % g->unitsPerFoot;
    // The outputs are written before the range check, so a caller must discard them when the
    // result is false.
    footCount = static_cast<int>(newFoot);
    frameField = static_cast<int>(inFoot / g->unitsPerStep);
    perforation = static_cast<int>(inFoot % g->unitsPerStep);
    // A position before the first unit (a negative remainder) is out of range as well.
    return units >= 0 && newFoot <= MaxFootCount && frameField <= 99;
}

bool KeyCodeHandler::KeycodeToKeycode(QString& text, int frames, int gauge, bool withPerforation)
{
    // Work is done on copies, so the text stays as it was on failure. A perforation digit behind
    // the key code is not read; counting starts at 0.
    Fields fields;
    int perforation = 0;
    if (!fields.Read(text) || !Increment(fields.frameField, fields.footCount, perforation, gauge, frames))
    {
        return false;
    }
    // On gauge 1, "KW 29 1234-5678+15" plus one frame becomes "KW291234 5679+00", a form
    // KeycodeToValues reads as well.
    text = fields.manufacturer + fields.filmType +
           QString::asprintf("%04d %04d+%02d", fields.prefix, fields.footCount, fields.frameField);
    if (withPerforation)
    {
        text += QString::number(perforation);
    }
    return true;
}

// Each entry is judged against the one before it, and only the first difference found is reported.
// The foot length stays unknown until a foot ends on field 15 or 19; from then on the stricter
// rules apply. FrameBeyondFoot alone makes the result false; other breaks show in the entry
// statuses.
bool KeyCodeHandler::CheckListOfKeycodes(QList<KeyCode>& list, int& footLength, bool& perforationCounting)
{
    footLength = FootLengthUnknown;
    perforationCounting = false;
    bool result = true;
    int state = FootLengthUnknown;
    bool perforations = false;

    Fields previous;
    previous.prefix = previous.footCount = previous.frameField = -1;

    for (int i = 0; i < list.size(); ++i)
    {
        KeyCode& entry = list[i];
        Fields fields;
        int status = 0;
        if (!fields.Read(entry.GetKeycode()))
        {
            // A readable entry after this one reports ManufacturerChanged, since its code differs
            // from the empty text.
            status = NoKeycode;
            fields = Fields(); // an unreadable entry counts as empty texts and zeros
        }
        else if (i == 0)
        {
            // nothing to compare with
        }
        else if (fields.manufacturer != previous.manufacturer)
        {
            status = ManufacturerChanged;
        }
        else if (fields.filmType != previous.filmType)
        {
            status = FilmTypeChanged;
        }
        else if (fields.prefix != previous.prefix)
        {
            status = PrefixChanged;
        }
        else if (fields.frameField == previous.frameField + 1)
        {
            // Once steps of four have been seen, a step of one is a break.
            if (perforations || fields.footCount != previous.footCount)
            {
                status = SequenceBreak;
            }
            else if ((state == FootLength16 && previous.frameField >= 15) ||
                     (state == FootLength20 && previous.frameField >= 19))
            {
                status = FrameBeyondFoot;
                result = false;
            }
        }
        else if (fields.frameField != 0)
        {
            if (state == FootLength20)
            {
                // Feet of 20 frames count in steps of one, so a step of four is not taken for
                // perforation counting here.
                status = FrameRepeatedOrSkipped;
            }
            else if (fields.frameField == previous.frameField + 4)
            {
                // Fields running 0, 4, 8 up to 60 count perforations; the flag then holds for the
                // rest of the list.
                perforations = true;
                perforationCounting = true;
                if (fields.footCount != previous.footCount)
                {
                    status = SequenceBreak;
                }
            }
            else
            {
                status = FrameRepeatedOrSkipped;
            }
        }
        else if (fields.footCount == previous.footCount + 1)
        {
            if (state == FootLength16)
            {
                // With a known foot length, field 0 of the next foot must follow the last field,
                // 15 here and 19 below.
                status = previous.frameField != 15 ? SequenceBreak : 0;
            }
            else if (state == FootLength20)
            {
                status = previous.frameField != 19 ? SequenceBreak : 0;
            }
            else if (previous.frameField == 60)
            {
                perforations = true;
                perforationCounting = true;
            }
            else if (previous.frameField == 19)
            {
                state = footLength = FootLength20;
            }
            else if (previous.frameField == 15)
            {
                state = footLength = FootLength16;
            }
            else
            {
                status = UnexpectedFootLength;
            }
        }
        else
        {
            // Field 0 within the same foot is a repeat or a jump back; a foot count that did not
            // grow by one is a break.
            status = fields.footCount == previous.footCount ? FrameRepeatedOrSkipped : SequenceBreak;
        }

        // a passing entry keeps the status it had
        if (status != 0)
        {
            entry.SetStatus(status);
        }
        previous = fields;
    }
    return result;
}

int KeyCodeHandler::GaugeToKeycodeType(const QString& text)
{
    for (int gauge = 1; gauge <= 5; ++gauge)
    {
        if (text == QLatin1String(Gauges[gauge - 1].name))
        {
            return gauge;
        }
    }
    return 0;
}

QString KeyCodeHandler::KeycodeTypeToGauge(int gauge)
{
    const Gauge* g = FindGauge(gauge);
    return g == nullptr ? QString() : QString::fromLatin1(g->name);
}

} // namespace VyxCore
