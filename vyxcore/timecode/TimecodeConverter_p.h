#pragma once

#include <algorithm>

#include <QString>

#include "vyxcore/base/VornTypes.h"
#include "vyxcore/timecode/Timecode.h"

namespace VyxCore
{
namespace TimecodeConverterDetail
{

// A leading '-' negates the count of the rest; a '-' before an unreadable text gives 0, since
// the negated failure (+1) would pass for a difference of one frame.
template <typename Convert> VORN_QUAD DeltaOfText(const QString& text, Convert toOffset)
{
    if (!text.startsWith(QLatin1Char('-')))
    {
        return toOffset(text);
    }
    const VORN_QUAD magnitude = toOffset(text.mid(1));
    return magnitude < 0 ? 0 : -magnitude;
}

// "-" before a negative difference, then the time code of its size (taken within the day, which
// the text wraps at anyway, so that no size overflows).
inline QString DeltaText(VORN_QUAD difference, int frameRate, bool drop)
{
    QString sign;
    VORN_QUAD magnitude = difference;
    if (difference < 0)
    {
        sign = QStringLiteral("-");
        magnitude = -(difference % std::max<qint64>(1, Timecode::FrameMax(frameRate, drop)));
    }
    return sign + Timecode::FrameToTime(magnitude, frameRate, drop, false, 0, 0, 0, 0, true);
}

} // namespace TimecodeConverterDetail
} // namespace VyxCore
