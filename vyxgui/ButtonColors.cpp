/*
 * Fills the nine colours from arguments given in the order of the fields.
 */
#include "vyxgui/ButtonColors.h"

namespace VyxGui
{

// All parameters have the same type, so the compiler will not notice two swapped arguments.
ButtonColors::ButtonColors(const QColor& top, const QColor& topRight, const QColor& leftBottom,
                           const QColor& bottomLeft, const QColor& bottom, const QColor& rightTop,
                           const QColor& faceTop, const QColor& faceBottom, const QColor& text)
    : mTop(top), mTopRight(topRight), mLeftBottom(leftBottom), mBottomLeft(bottomLeft), mBottom(bottom),
      mRightTop(rightTop), mFaceTop(faceTop), mFaceBottom(faceBottom), mText(text)
{
}

ButtonColors::~ButtonColors() = default;

} // namespace VyxGui
