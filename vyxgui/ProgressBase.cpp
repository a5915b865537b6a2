#include "vyxgui/ProgressBase.h"

#include <cmath>

#include <QPainter>
#include <QPaintEvent>

#include "vyxstyle/MorvantoStyle.h"
#include "vyxstyle/VYXColors.h"

namespace VyxGui
{

namespace
{
const QColor kBarTop(0, 146, 222);
const QColor kBarBottom(0, 60, 90);
// Gap between an end text and the frame.
const int kTextInset = 4;

// Qt's qMin/qMax order keeps a done or total that is not a number out: it ends as 0.
double ClampDone(double done, double total)
{
    return qMax(0.0, qMin(total, done));
}
} // namespace

ProgressBase::ProgressBase(QWidget* parent) : QWidget(parent) {}

ProgressBase::ProgressBase(const VyxCore::Progress& progress, QWidget* parent)
    : QWidget(parent), mProgress(progress)
{
}

void ProgressBase::SetProgress(const VyxCore::Progress& rProgress)
{
    mProgress = rProgress;
    repaint();
}

void ProgressBase::SetDone(double done)
{
    mProgress.mDone = ClampDone(done, mProgress.mTotal);
    repaint();
}

void ProgressBase::SetDone(double done, double total)
{
    mProgress.mDone = ClampDone(done, total);
    mProgress.mTotal = qMax(0.0, total);
    repaint();
}

void ProgressBase::SetTotal(double total)
{
    mProgress.mDone = ClampDone(mProgress.mDone, total);
    mProgress.mTotal = qMax(0.0, total);
    repaint();
}

double ProgressBase::DoneFraction() const
{
    if (!(mProgress.mTotal > 0))
    {
        return -1.0;
    }
    const double fraction = mProgress.mDone / mProgress.mTotal;
    return std::isnan(fraction) ? -1.0 : fraction;
}

void ProgressBase::paintEvent(QPaintEvent* event)
{
    if (!event)
    {
        return;
    }
    QPainter painter(this);
    DrawBackground(painter);
    DrawProgressBar(painter);
    DrawText(painter);
}

void ProgressBase::DrawBackground(QPainter& painter) const
{
    DrawBackground(painter, VYXColors::VYXGrey42, VYXColors::VYXGrey76);
}

void ProgressBase::DrawProgressBar(QPainter& painter) const
{
    DrawProgressBar(painter, DoneFraction(), kBarTop, kBarBottom);
}

void ProgressBase::DrawText(QPainter& painter) const
{
    DrawText(painter, DoneFraction(), QString(), QString(), QColor(), QColor());
}

void ProgressBase::DrawBackground(QPainter& painter, const QColor& first, const QColor& second) const
{
    const QRect contents = contentsRect();
    painter.save();
    painter.setPen(VYXColors::PenVYXOutline);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen covers one pixel more to the right and below than the rectangle's size.
    painter.drawRect(
        QRect(contents.left(), contents.top(), contents.width() - 1, contents.bottom() - contents.top()));
    painter.restore();
    MorvantoStyle::DrawColorGradient(&painter,
                                     QRect(QPoint(contents.left() + 1, contents.top() + 1),
                                           QPoint(contents.right() - 2, contents.bottom() - 1)),
                                     first, second);
}

void ProgressBase::DrawProgressBar(QPainter& painter, double fraction, const QColor& first,
                                   const QColor& second) const
{
    const QRect contents = contentsRect();
    const double length = (contents.width() - 2) * fraction + 0.5;
    // Not a number, negative and tiny fractions draw nothing; an overlong bar is clipped by the
    // widget anyway, so limiting it first keeps the conversion to int defined.
    if (!(length >= 1.0))
    {
        return;
    }
    const int barWidth = int(qMin(length, double(width())));
    MorvantoStyle::DrawColorGradient(&painter,
                                     QRect(QPoint(contents.left() + 1, contents.top() + 1),
                                           QPoint(contents.left() + barWidth - 1, contents.bottom() - 1)),
                                     first, second);
}

QString ProgressBase::PercentageText(double fraction)
{
    // A fraction that is not a number fails both tests below and counts as no valid progress.
    if (!(fraction >= 0.0 && fraction <= 1.0))
    {
        return tr("n/a");
    }
    // The largest whole percentage k whose fraction k / 100 (as a double) the given fraction
    // reaches. Truncating fraction x 100 instead loses whole values to rounding: 29 of 100 is
    // 0.28999999999999998 as a double and 28.999999999999996 times 100. done / total and k / 100
    // round to the same double whenever they are equal, so whole fractions show exactly, while
    // anything short of one still truncates (0.999 shows 99%).
    int percent = int(fraction * 100);
    if (percent < 100 && fraction >= (percent + 1) / 100.0)
    {
        ++percent;
    }
    else if (percent > 0 && fraction < percent / 100.0)
    {
        --percent;
    }
    return QStringLiteral("%1%").arg(percent, 0, 10);
}

void ProgressBase::DrawText(QPainter& painter, double fraction, const QString& leftText,
                            const QString& rightText, const QColor& textColor,
                            const QColor& disabledTextColor) const
{
    const QColor enabledColor = textColor.isValid() ? textColor : VYXColors::StyleHighlightedText;
    const QColor disabledColor =
        disabledTextColor.isValid() ? disabledTextColor : VYXColors::StyleButtonTextDis;

    const QString percentage = PercentageText(fraction);

    const QRect contents = contentsRect();
    painter.save();
    painter.setPen(isEnabled() ? enabledColor : disabledColor);
    painter.drawText(contents, Qt::AlignCenter, percentage);
    painter.drawText(contents.adjusted(kTextInset, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, leftText);
    painter.drawText(contents.adjusted(0, 0, -kTextInset, 0), Qt::AlignRight | Qt::AlignVCenter, rightText);
    painter.restore();
}

} // namespace VyxGui
