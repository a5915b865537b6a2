#pragma once

#include "vyxcore/timecode/TimecodeConverter.h"
#include "vyxgui/ProgressBase.h"

namespace VyxGui
{

// Progress of work counted in frames: the percentage in the middle, the time done at the left
// and the time still to do, as a negative difference, at the right.
class DoneTodoProgressBar : public ProgressBase
{
    Q_OBJECT

public:
    // What the bar writes for a progress.
    struct Texts
    {
        QString mDone;
        QString mTodo;
        QString mPercentage;
        // done / total, or -1 when the total is not above 0.
        double mRatio = -1.0;
    };

    explicit DoneTodoProgressBar(VyxCore::TimecodeConverter* converter, QWidget* parent = nullptr);
    DoneTodoProgressBar(VyxCore::TimecodeConverter* converter, const VyxCore::Progress& progress,
                        QWidget* parent = nullptr);

    static Texts MakeTexts(const VyxCore::TimecodeConverter* converter, const VyxCore::Progress& progress);

protected:
    void DrawText(QPainter& painter) const override;

private:
    VyxCore::TimecodeConverter* mConverter;
};

} // namespace VyxGui
