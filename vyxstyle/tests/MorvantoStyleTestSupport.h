#pragma once

#include "vyxstyle/MorvantoStyle.h"

#include <QImage>

// Reads what polish(QPalette&) loads.
class OpenMorvantoStyle : public MorvantoStyle
{
public:
    using MorvantoStyle::mArrowDown;
    using MorvantoStyle::mArrowDownDisabled;
    using MorvantoStyle::mArrowLeft;
    using MorvantoStyle::mArrowLeftDisabled;
    using MorvantoStyle::mArrowRight;
    using MorvantoStyle::mArrowRightDisabled;
    using MorvantoStyle::mArrowUp;
    using MorvantoStyle::mArrowUpDisabled;
    using MorvantoStyle::mCheckActive9;
    using MorvantoStyle::mCheckDisabled9;
    using MorvantoStyle::mCheckNormal9;
    using MorvantoStyle::mCheckPartiallyActive9;
    using MorvantoStyle::mCheckPartiallyActiveDisabled9;
    using MorvantoStyle::mMenubar;
    using MorvantoStyle::mMenuMarkActive;
    using MorvantoStyle::mMenuMarkDisabled;
    using MorvantoStyle::mMenuMarkNormal;
    using MorvantoStyle::mPushButton;
    using MorvantoStyle::mRadioActive;
    using MorvantoStyle::mSliderIcon;
    using MorvantoStyle::mSmallArrowDown;
    using MorvantoStyle::mSmallArrowDownDisabled;
    using MorvantoStyle::mSmallArrowUp;
    using MorvantoStyle::mSmallArrowUpDisabled;
};

inline QImage Canvas(int width, int height, QColor fill = Qt::white)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}
