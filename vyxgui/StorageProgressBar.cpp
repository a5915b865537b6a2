#include "vyxgui/StorageProgressBar.h"

#include <cmath>
#include <limits>

#include "vyxcore/runtime/TextUtilities.h"
#include "vyxgui/StorageSize_p.h"

namespace VyxGui
{

namespace Detail
{

quint64 ToByteCount(double bytes)
{
    if (!(bytes > 0))
    {
        return 0;
    }
    // 2^64 is exact as a double; the largest count is not.
    if (bytes >= 18446744073709551616.0)
    {
        return std::numeric_limits<quint64>::max();
    }
    return quint64(bytes);
}

qint64 SaturatedSum(qint64 first, qint64 second)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(first, second, &sum))
    {
        return first > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return sum;
}

} // namespace Detail

namespace
{

struct BarColors
{
    QColor top;
    QColor bottom;
};

const BarColors kBarColors[] = {
    {QColor(0, 146, 222), QColor(0, 60, 90)},  // fine
    {QColor(232, 116, 4), QColor(115, 54, 0)}, // warning
    {QColor(237, 21, 0), QColor(122, 11, 0)},  // critical
};

QString TimeText(qint64 minutes)
{
    return QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60);
}

} // namespace

StorageProgressBar::StorageProgressBar(QWidget* parent, qint64 usedBytes, qint64 freeBytes,
                                       double warningLevel, double criticalLevel)
    : ProgressBase(parent), mWarningLevel(warningLevel), mCriticalLevel(criticalLevel), mUsedMinutes(0),
      mFreeMinutes(0)
{
    const double total = double(Detail::SaturatedSum(usedBytes, freeBytes));
    mProgress.mDone = qMax(0.0, qMin(total, double(usedBytes)));
    mProgress.mTotal = qMax(0.0, total);
}

void StorageProgressBar::UpdateThresholds(double warningLevel, double criticalLevel)
{
    mWarningLevel = warningLevel;
    mCriticalLevel = criticalLevel;
}

void StorageProgressBar::UpdateUsedFreeBytesValues(qint64 usedBytes, qint64 freeBytes, qint64 usedMinutes,
                                                   qint64 freeMinutes)
{
    mUsedMinutes = usedMinutes;
    mFreeMinutes = freeMinutes;
    SetDone(double(usedBytes), double(Detail::SaturatedSum(usedBytes, freeBytes)));
}

int StorageProgressBar::CheckStorage() const
{
    const double freeFraction = 1.0 - DoneFraction();
    if (!(freeFraction >= 0.0) || freeFraction > mWarningLevel)
    {
        return 0;
    }
    return freeFraction <= mCriticalLevel ? 2 : 1;
}

void StorageProgressBar::DrawProgressBar(QPainter& painter) const
{
    const BarColors& colors = kBarColors[CheckStorage()];
    DrawProgressBar(painter, DoneFraction(), colors.top, colors.bottom);
}

void StorageProgressBar::DrawText(QPainter& painter) const
{
    const bool hasUsed = mProgress.mDone > 0;
    const QString usedSize =
        hasUsed ? VyxCore::BytesToString(Detail::ToByteCount(mProgress.mDone)) : QStringLiteral("?");
    const QString freeSize =
        hasUsed ? VyxCore::BytesToString(Detail::ToByteCount(mProgress.mTotal - mProgress.mDone))
                : QStringLiteral("?");
    const QString left = tr("USED: %1 / %2").arg(usedSize, TimeText(mUsedMinutes));
    const QString right = tr("FREE: %1 / %2").arg(freeSize, TimeText(mFreeMinutes));
    DrawText(painter, DoneFraction(), left, right, QColor(), QColor());
}

} // namespace VyxGui
