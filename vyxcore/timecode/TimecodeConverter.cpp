/*
 * Chooses, for the time widgets, between a converter's time code conversions and plain decimal
 * frame numbers. The static functions share one test, UsesConverter: when it holds they forward to
 * the converter's virtual method of the same name, otherwise they read or write the number
 * themselves. Unreadable numbers give -1 for a position or offset and 0 for a difference, while
 * values without a text come out as placeholders. Nothing is kept between calls apart from
 * constant texts.
 */
#include "vyxcore/timecode/TimecodeConverter.h"

#include <algorithm>
#include <limits>

namespace VyxCore
{

namespace
{

const QString NoTimecode = QStringLiteral("--:--:--:--");

// The dispatchers dereference the converter only after this returns true, so the null test must
// stay part of it.
bool UsesConverter(const TimecodeConverter* converter, TimecodeConverter::Mode mode)
{
    return converter != nullptr && mode == TimecodeConverter::ModeTimecode;
}

VORN_QUAD NumberOr(const QString& text, VORN_QUAD fallback)
{
    bool ok = false;
    const VORN_QUAD value = text.toLongLong(&ok);
    if (ok)
    {
        return value;
    }
    // A whole number beyond 64 bits holds at the end it passes; taken for no number, it would
    // erase a position or zero a difference.
    const QString number = text.trimmed();
    const bool negative = number.startsWith(QLatin1Char('-'));
    const QStringView digits =
        QStringView(number).mid(negative || number.startsWith(QLatin1Char('+')) ? 1 : 0);
    // all_of is true for an empty range, so without the emptiness test a blank text or a lone "-"
    // would pass for an overflowing number. "12a" fails on its letter and gives the fallback.
    const bool whole = !digits.isEmpty() &&
                       std::all_of(digits.begin(), digits.end(),
                                   [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    if (!whole)
    {
        return fallback;
    }
    // Only digits that toLongLong refused get here, so "99999999999999999999" gives the largest
    // value and the same digits after '-' the smallest.
    return negative ? std::numeric_limits<VORN_QUAD>::min() : std::numeric_limits<VORN_QUAD>::max();
}

// NumberOr finds no number in "---", so a position of -1 written here is read back as -1.
QString FrameNumber(VORN_QUAD frame)
{
    return frame < 0 ? QStringLiteral("---") : QString::number(frame);
}

QString OrNoTimecode(const QString& text)
{
    return text.isEmpty() ? NoTimecode : text;
}

} // namespace

TimecodeConverter::ModeXmlText::ModeXmlText()
{
    Add(ModeFrames, "frames");
    Add(ModeTimecode, "timecode");
}

TimecodeConverter::ModeDisplayText::ModeDisplayText()
{
    Add(ModeFrames, "Frames");
    Add(ModeTimecode, "Timecode");
}

const TimecodeConverter::ModeXmlText TimecodeConverter::ModeXmlText::mInstance;
const TimecodeConverter::ModeDisplayText TimecodeConverter::ModeDisplayText::mInstance;

TimecodeConverter::TimecodeConverter(QObject* parent) : QObject(parent) {}

VORN_QUAD TimecodeConverter::ToPosition(const TimecodeConverter* converter, Mode mode, const QString& text,
                                        TimecodeConverterOptions options)
{
    return UsesConverter(converter, mode) ? converter->ToPosition(text, options) : NumberOr(text, -1);
}

VORN_QUAD TimecodeConverter::ToOffset(const TimecodeConverter* converter, Mode mode, const QString& text,
                                      TimecodeConverterOptions options)
{
    return UsesConverter(converter, mode) ? converter->ToOffset(text, options) : NumberOr(text, -1);
}

VORN_QUAD TimecodeConverter::ToDelta(const TimecodeConverter* converter, Mode mode, const QString& text,
                                     TimecodeConverterOptions options)
{
    // The fallback is 0 because -1 is a valid difference, one frame back.
    return UsesConverter(converter, mode) ? converter->ToDelta(text, options) : NumberOr(text, 0);
}

QString TimecodeConverter::FromPosition(const TimecodeConverter* converter, Mode mode, VORN_QUAD frame,
                                        TimecodeConverterOptions options)
{
    return UsesConverter(converter, mode) ? OrNoTimecode(converter->FromPosition(frame, options))
                                          : FrameNumber(frame);
}

QString TimecodeConverter::FromOffset(const TimecodeConverter* converter, Mode mode, VORN_QUAD frames,
                                      TimecodeConverterOptions options)
{
    return UsesConverter(converter, mode) ? OrNoTimecode(converter->FromOffset(frames, options))
                                          : FrameNumber(frames);
}

QString TimecodeConverter::FromDelta(const TimecodeConverter* converter, Mode mode, VORN_QUAD difference,
                                     TimecodeConverterOptions options)
{
    // FrameNumber would turn a difference of -5 into "---"; here it stays "-5".
    return UsesConverter(converter, mode) ? OrNoTimecode(converter->FromDelta(difference, options))
                                          : QString::number(difference);
}

} // namespace VyxCore
