#pragma once

#include <QtGlobal>

#include "vyxgui/ProgressBase.h"

namespace VyxGui
{

// The fill level of a storage: used and free bytes and recording time, the bar turning orange
// when the free share falls to the warning level and red at the critical level. The progress
// holds the used bytes as done and used + free as total.
class StorageProgressBar : public ProgressBase
{
    Q_OBJECT

public:
    StorageProgressBar(QWidget* parent, qint64 usedBytes, qint64 freeBytes, double warningLevel,
                       double criticalLevel);

    void UpdateThresholds(double warningLevel, double criticalLevel);
    void UpdateUsedFreeBytesValues(qint64 usedBytes, qint64 freeBytes, qint64 usedMinutes,
                                   qint64 freeMinutes);
    // 0 storage fine, 1 warning, 2 critical.
    int CheckStorage() const;

protected:
    using ProgressBase::DrawProgressBar;
    using ProgressBase::DrawText;
    void DrawProgressBar(QPainter& painter) const override;
    void DrawText(QPainter& painter) const override;

private:
    double mWarningLevel;
    double mCriticalLevel;
    qint64 mUsedMinutes;
    qint64 mFreeMinutes;
};

} // namespace VyxGui
