#pragma once

#include <QPushButton>

#include "vyxgui/ButtonColors.h"

namespace VyxGui
{

// A push button painted in shades of red, for actions that stop or destroy something. Its text
// never shows mnemonic ampersands.
class RedButton : public QPushButton
{
    Q_OBJECT

public:
    explicit RedButton(QWidget* parent = nullptr);
    RedButton(const QString& text, QWidget* parent = nullptr);

    void InitColors();
    // Frame, face and text in one colour set.
    void Paint(const ButtonColors& colors);

protected slots:
    void paintEvent(QPaintEvent* event) override;

private:
    ButtonColors mNormalColors;
    ButtonColors mPressedColors;
    ButtonColors mHoveredColors;
};

} // namespace VyxGui
