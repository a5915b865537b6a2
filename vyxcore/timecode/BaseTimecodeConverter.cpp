/*
 * Converts between frame numbers and timecode texts by passing the stored frame rate, drop flag
 * and start offset to the Timecode functions. Positions count from the start offset, which is
 * first split into time fields; offsets use zero fields, and deltas go through shared helpers.
 * Reset replaces the settings and emits UpdateTimecode, while the mode has its own signal.
 */
#include "vyxcore/timecode/BaseTimecodeConverter.h"

#include <limits>

#include "vyxcore/timecode/Timecode.h"
#include "vyxcore/timecode/TimecodeConverter_p.h"

namespace VyxCore
{

namespace
{

// Frames per second to 1/1000 fps, truncated; a value no int holds (or NaN) converts nothing.
int ToFrameRate(double framesPerSecond)
{
    const double rate = framesPerSecond * 1000;
    // Written as a negation because comparisons with NaN are false, so NaN ends up here too.
    // Casting a double beyond the int range would be undefined. For example, 12.5 passes and
    // becomes 12500.
    if (!(rate > std::numeric_limits<int>::min() && rate < std::numeric_limits<int>::max()))
    {
        return 0;
    }
    return static_cast<int>(rate);
}

} // namespace

BaseTimecodeConverter::BaseTimecodeConverter(QObject* parent) : TimecodeConverter(parent) {}

BaseTimecodeConverter::BaseTimecodeConverter(double framesPerSecond, bool drop, int startOffset,
                                             QObject* parent)
    : TimecodeConverter(parent), mFrameRate(ToFrameRate(framesPerSecond)), mStartOffset(startOffset),
      mDropFrame(drop)
{
    emit UpdateTimecode();
}

void BaseTimecodeConverter::Reset(double framesPerSecond, bool drop, int startOffset)
{
    // The int result selects the overload below. Callers must mind the type as well: 25.0 comes
    // here and becomes 25000, but the integer 25 goes straight there and means 0.025 frames per
    // second.
    Reset(ToFrameRate(framesPerSecond), drop, startOffset);
}

void BaseTimecodeConverter::Reset(int frameRate, bool drop, int startOffset)
{
    // All three settings are stored before the signal, so a slot that converts at once sees none
    // of the old ones.
    mFrameRate = frameRate;
    mDropFrame = drop;
    mStartOffset = startOffset;
    emit UpdateTimecode();
}

TimecodeConverter::Mode BaseTimecodeConverter::GetMode() const
{
    return mMode;
}

void BaseTimecodeConverter::SetMode(Mode mode)
{
    // Setting the current mode again emits nothing.
    if (mode != mMode)
    {
        mMode = mode;
        emit ModeChanged();
    }
}

VORN_QUAD BaseTimecodeConverter::ToPosition(const QString& text, TimecodeConverterOptions) const
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    OffsetFields(hours, minutes, seconds, frames);
    return Timecode::TimeToFrame(text, mFrameRate, mDropFrame, hours, minutes, seconds, frames, true, false);
}

VORN_QUAD BaseTimecodeConverter::ToOffset(const QString& text, TimecodeConverterOptions) const
{
    // Zero start fields: the text is read as a length, independent of mStartOffset.
    return static_cast<qint32>(Timecode::TimeToFrame(text, mFrameRate, mDropFrame, 0, 0, 0, 0, true, false));
}

VORN_QUAD BaseTimecodeConverter::ToDelta(const QString& text, TimecodeConverterOptions options) const
{
    // The helper gets ToOffset as a callback, so a delta uses this converter's rate and drop flag.
    return TimecodeConverterDetail::DeltaOfText(text, [&](const QString& t) { return ToOffset(t, options); });
}

QString BaseTimecodeConverter::FromPosition(VORN_QUAD frame, TimecodeConverterOptions options) const
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    // A negative frame, or a start offset that yields no fields, gives a null string.
    if (frame < 0 || !OffsetFields(hours, minutes, seconds, frames))
    {
        return QString();
    }
    return Timecode::FrameToTime(frame, mFrameRate, mDropFrame, false, hours, minutes, seconds, frames,
                                 true) +
           FieldIndicator(options);
}

QString BaseTimecodeConverter::FromOffset(VORN_QUAD frames, TimecodeConverterOptions options) const
{
    if (frames < 0)
    {
        return QString();
    }
    return Timecode::FrameToTime(frames, mFrameRate, mDropFrame, false, 0, 0, 0, 0, true) +
           FieldIndicator(options);
}

QString BaseTimecodeConverter::FromDelta(VORN_QUAD difference, TimecodeConverterOptions options) const
{
    return TimecodeConverterDetail::DeltaText(difference, mFrameRate, mDropFrame) + FieldIndicator(options);
}

QString BaseTimecodeConverter::FieldIndicator(TimecodeConverterOptions) const
{
    return QString();
}

bool BaseTimecodeConverter::OffsetFields(int& hours, int& minutes, int& seconds, int& frames) const
{
    // Splits the start offset by formatting it and parsing the text again, so FromOffset's format
    // must stay readable to TimeToValues. At 25000 without drop, 90000 frames are 3600 seconds:
    // hours 1, the rest 0.
    return Timecode::TimeToValues(FromOffset(mStartOffset, 0), hours, minutes, seconds, frames);
}

} // namespace VyxCore
