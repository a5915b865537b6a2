#include "vyxcore/timecode/TimecodeConverter.h"

namespace VyxCore
{

namespace
{

const QString NoTimecode = QStringLiteral("--:--:--:--");

bool UsesConverter(const TimecodeConverter* converter, TimecodeConverter::Mode mode)
{
    return converter != nullptr && mode == TimecodeConverter::ModeTimecode;
}

VORN_QUAD NumberOr(const QString& text, VORN_QUAD fallback)
{
    bool ok = false;
    const VORN_QUAD value = text.toLongLong(&ok);
    return ok ? value : fallback;
}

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
    return UsesConverter(converter, mode) ? OrNoTimecode(converter->FromDelta(difference, options))
                                          : QString::number(difference);
}

} // namespace VyxCore
