/*
 * Paints a button in one of three colour sets, chosen from its state at each paint. paintEvent
 * hands the set to Paint, which draws frame, face and text, and then adds the icon and the focus
 * lines on top. A disabled button uses none of the sets: QPushButton draws it, and the icon step
 * still follows. InitColors fills the sets in both constructors, so they are ready before the
 * first paint.
 */
#include "vyxgui/RedButton.h"

#include <QPainter>
#include <QTextOption>

#include "vyxstyle/MorvantoStyle.h"
#include "vyxstyle/VYXColors.h"

namespace VyxGui
{

RedButton::RedButton(QWidget* parent) : QPushButton(parent)
{
    // Serves the disabled look, which QPushButton draws; Paint centres the text itself.
    setStyleSheet(QStringLiteral("text-align: center;"));
    InitColors();
}

RedButton::RedButton(const QString& text, QWidget* parent) : QPushButton(parent)
{
    setText(text);
    setStyleSheet(QStringLiteral("text-align: center;"));
    InitColors();
}

void RedButton::InitColors()
{
    mNormalColors = ButtonColors(QColor(138, 20, 20), QColor(110, 16, 16), QColor(91, 13, 13),
                                 QColor(88, 13, 13), QColor(39, 6, 6), QColor(86, 13, 13),
                                 QColor(110, 16, 16), QColor(56, 8, 8), QColor(127, 133, 143));
    mPressedColors = ButtonColors(QColor(14, 0, 0), QColor(90, 0, 0), QColor(58, 0, 0), QColor(90, 0, 0),
                                  QColor(255, 13, 13), QColor(255, 5, 5), QColor(52, 0, 0), QColor(114, 0, 0),
                                  QColor(255, 255, 255));
    mHoveredColors = ButtonColors(QColor(194, 0, 0), QColor(158, 0, 0), QColor(134, 0, 0), QColor(102, 0, 0),
                                  QColor(72, 0, 0), QColor(126, 0, 0), QColor(156, 0, 0), QColor(96, 0, 0),
                                  QColor(167, 175, 190));
}

void RedButton::Paint(const ButtonColors& colors)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);

    painter.save();
    painter.setPen(VYXColors::Detail::MakePen(colors.mTop));
    // Stops one pixel short, as the corner has its own colour: at width 50 the line runs from x 0
    // to 48 and the point below sits at x 49.
    painter.drawLine(0, 0, w - 2, 0);
    painter.restore();

    painter.save();
    painter.setPen(VYXColors::Detail::MakePen(colors.mTopRight));
    painter.drawPoint(w - 1, 0);
    painter.restore();

    painter.save();
    MorvantoStyle::DrawColorGradient(&painter, QRect(w - 1, 1, w - 1, h - 2), colors.mRightTop,
                                     colors.mBottom);
    painter.restore();

    painter.save();
    painter.setPen(VYXColors::Detail::MakePen(colors.mBottom));
    painter.drawLine(1, h - 1, w - 1, h - 1);
    painter.restore();

    painter.save();
    painter.setPen(VYXColors::Detail::MakePen(colors.mBottomLeft));
    painter.drawPoint(0, h - 1);
    painter.restore();

    painter.save();
    MorvantoStyle::DrawColorGradient(&painter, QRect(0, 1, 0, h - 2), colors.mTop, colors.mLeftBottom);
    painter.restore();

    painter.save();
    MorvantoStyle::DrawColorGradient(&painter, QRect(1, 1, w - 3, h - 2), colors.mFaceTop,
                                     colors.mFaceBottom);
    painter.restore();

    painter.save();
    painter.setPen(colors.mText);
    // The text box starts 2 pixels down and is 4 less high than the button, so a 24 pixel button
    // centres its text within 20.
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::NoWrap);
    // Mnemonics are not shown: the ampersands go, the shortcut stays.
    painter.drawText(QRectF(0, 2, w, h - 4), QString(text()).remove(QLatin1Char('&')), option);
    painter.restore();
}

void RedButton::paintEvent(QPaintEvent* event)
{
    QIcon::Mode mode = QIcon::Normal;
    // The order of the tests decides between states that hold together: a pressed button is
    // usually under the mouse too and must show the pressed colours.
    if (!isEnabled())
    {
        QPushButton::paintEvent(event);
        mode = QIcon::Disabled;
    }
    else if (isDown() || isChecked())
    {
        Paint(mPressedColors);
    }
    else if (testAttribute(Qt::WA_UnderMouse))
    {
        Paint(mHoveredColors);
        mode = QIcon::Active;
    }
    else
    {
        Paint(mNormalColors);
    }

    const int w = width();
    const int h = height();
    // Opened only here, because Qt allows one active painter per widget and the painting above has
    // finished with its own.
    QPainter painter(this);
    const QPixmap pixmap = icon().pixmap(iconSize(), mode, QIcon::Off);
    if (!pixmap.isNull())
    {
        // Size in logical pixels: a 32 by 32 pixmap with pixel ratio 2 takes 16 by 16, so at
        // button width 50 it starts at x 25 - 8 = 17.
        const QSize size = pixmap.deviceIndependentSize().toSize();
        painter.drawPixmap(QRect(QPoint(w / 2 - size.width() / 2, h / 2 - size.height() / 2), size), pixmap);
    }
    if (hasFocus())
    {
        painter.setPen(VYXColors::FocusPen);
        painter.drawLine(0, 0, 0, h - 1);
        painter.drawLine(w - 1, 0, w - 1, h - 1);
    }
}

} // namespace VyxGui
