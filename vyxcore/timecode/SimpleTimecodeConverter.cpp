/*
 * Turns time code texts into frames and back with a stored rate and drop flag, leaving the
 * arithmetic to the static Timecode functions. Positions go through the offset methods, and
 * ToDelta hands ToOffset on as the reader for its text. Until a rate is set, conversions of texts
 * give -1.
 */
#include "vyxcore/timecode/SimpleTimecodeConverter.h"

#include "vyxcore/timecode/Timecode.h"
#include "vyxcore/timecode/TimecodeConverter_p.h"

namespace VyxCore
{

SimpleTimecodeConverter::SimpleTimecodeConverter(QObject* parent) : TimecodeConverter(parent) {}

void SimpleTimecodeConverter::SetFrameRateAndDropFrame(int frameRate, bool drop)
{
    mFrameRate = frameRate;
    mDropFrame = drop;
    // Emitted even when both values stay the same, unlike ModeChanged.
    emit UpdateTimecode();
}

TimecodeConverter::Mode SimpleTimecodeConverter::GetMode() const
{
    return mMode;
}

void SimpleTimecodeConverter::SetMode(Mode mode)
{
    if (mode != mMode)
    {
        mMode = mode;
        emit ModeChanged();
    }
}

VORN_QUAD SimpleTimecodeConverter::ToPosition(const QString& text, TimecodeConverterOptions options) const
{
    return ToOffset(text, options);
}

VORN_QUAD SimpleTimecodeConverter::ToOffset(const QString& text, TimecodeConverterOptions) const
{
    // A zero start offset and compatibility mode: at 50 fps the frames field counts in pairs, as
    // in FromOffset.
    return Timecode::TimeToFrame(text, mFrameRate, mDropFrame, 0, 0, 0, 0, true, false);
}

VORN_QUAD SimpleTimecodeConverter::ToDelta(const QString& text, TimecodeConverterOptions options) const
{
    return TimecodeConverterDetail::DeltaOfText(text, [&](const QString& t) { return ToOffset(t, options); });
}

QString SimpleTimecodeConverter::FromPosition(VORN_QUAD frame, TimecodeConverterOptions options) const
{
    return FromOffset(frame, options);
}

QString SimpleTimecodeConverter::FromOffset(VORN_QUAD frames, TimecodeConverterOptions) const
{
    if (frames < 0)
    {
        return QStringLiteral("--:--:--:--");
    }
    // With the start rate of 0 this gives an empty text.
    return Timecode::FrameToTime(frames, mFrameRate, mDropFrame, false, 0, 0, 0, 0, true);
}

QString SimpleTimecodeConverter::FromDelta(VORN_QUAD difference, TimecodeConverterOptions) const
{
    return TimecodeConverterDetail::DeltaText(difference, mFrameRate, mDropFrame);
}

} // namespace VyxCore
