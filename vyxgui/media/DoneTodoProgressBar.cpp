/*
 * Turns a progress counted in frames into the texts the bar paints. DrawText rebuilds them from
 * the current progress on each paint and hands ratio, time done and time left to the base class,
 * so no text is cached that could go stale.
 */
#include "vyxgui/media/DoneTodoProgressBar.h"

#include "vyxcore/base/SaturatedInt.h"

namespace VyxGui
{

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
    texts.mDone = TimecodeConverter::FromDelta(converter, TimecodeConverter::ModeTimecode,
                                               VyxCore::SaturatedInt(progress.mDone), 0);
    // Done minus total is negative while work remains: 30 of 100 frames gives -70.
    texts.mTodo = TimecodeConverter::FromDelta(converter, TimecodeConverter::ModeTimecode,
                                               VyxCore::SaturatedInt(progress.mDone - progress.mTotal), 0);
    // The test keeps a zero total out of the division; -1 marks that there is no usable ratio.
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
