#pragma once

#include <QColor>

namespace VyxGui
{

// The colours a self-painted button draws its frame, face and text with. Default-built, all
// nine are invalid.
class ButtonColors
{
public:
    ButtonColors() = default;
    ButtonColors(const QColor& top, const QColor& topRight, const QColor& leftBottom,
                 const QColor& bottomLeft, const QColor& bottom, const QColor& rightTop,
                 const QColor& faceTop, const QColor& faceBottom, const QColor& text);
    ButtonColors(const ButtonColors&) = default;
    ButtonColors& operator=(const ButtonColors&) = default;
    virtual ~ButtonColors();

    QColor mTop;        // 1: top edge, and top of the left edge
    QColor mTopRight;   // 2: top-right corner
    QColor mLeftBottom; // 3: bottom of the left edge
    QColor mBottomLeft; // 4: bottom-left corner
    QColor mBottom;     // 5: bottom edge, and bottom of the right edge
    QColor mRightTop;   // 6: top of the right edge
    QColor mFaceTop;    // 7
    QColor mFaceBottom; // 8
    QColor mText;       // 9
};

} // namespace VyxGui
