#include "vyxgui/media/DoneTodoProgressBar.h"

#include <cmath>
#include <limits>

namespace VyxGui
{

namespace
{
// Frame counts are shown as 32-bit numbers; out-of-range and undefined values are held at the
// nearest limit (0 for not-a-number) instead of wrapping.
qint32 ToFrames(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    const double low = std::numeric_limits<qint32>::min();
    const double high = std::numeric_limits<qint32>::max();
    return qint32(std::trunc(qBound(low, value, high)));
}
} // namespace

DoneTodoProgressBar::DoneTodoProgressBar(VyxCore::TimecodeConverter* converter, QWidget* parent)
    : ProgressBase(parent), mConverter(converter)
{
}

DoneTodoProgressBar::DoneTodoProgressBar(VyxCore::TimecodeConverter* converter,
                                         const VyxCore::Progress& progress, QWidget* parent)
    : ProgressBase(progress, parent), mConverter(converter)
{
}

DoneTodoProgressBar::Texts DoneTodoProgressBar::MakeTexts(const VyxCore::TimecodeConverter* converter,
                                                          const VyxCore::Progress& progress)
{
    using VyxCore::TimecodeConverter;
    Texts texts;
    texts.mDone =
        TimecodeConverter::FromDelta(converter, TimecodeConverter::ModeTimecode, ToFrames(progress.mDone), 0);
    texts.mTodo = TimecodeConverter::FromDelta(converter, TimecodeConverter::ModeTimecode,
                                               ToFrames(progress.mDone - progress.mTotal), 0);
    texts.mRatio = progress.mTotal > 0 ? progress.mDone / progress.mTotal : -1.0;
    texts.mPercentage = PercentageText(texts.mRatio);
    return texts;
}

void DoneTodoProgressBar::DrawText(QPainter& painter) const
{
    const Texts texts = MakeTexts(mConverter, mProgress);
    ProgressBase::DrawText(painter, texts.mRatio, texts.mDone, texts.mTodo, QColor(), QColor());
}

} // namespace VyxGui
