#pragma once

#include <QColor>

#include "vyxgui/PushButton.h"

namespace VyxGui
{

// A checkable tab of the application bar. Its text and border colours feed the style sheet that
// the bar gives it; both are invalid (left out of the sheet) until set.
class ApplicationTab : public PushButton
{
    Q_OBJECT

public:
    ApplicationTab(const QIcon& icon, const QString& text, QWidget* parent = nullptr);

    const QColor& GetTextColor() const { return mTextColor; }
    void SetTextColor(const QColor& color) { mTextColor = color; }
    const QColor& GetBorderColor() const { return mBorderColor; }
    void SetBorderColor(const QColor& color) { mBorderColor = color; }

private:
    QColor mTextColor;
    QColor mBorderColor;
};

} // namespace VyxGui
