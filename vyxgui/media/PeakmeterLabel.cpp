/*
 * Paints the decibel numbers from 0 at the top down to minus infinity at the bottom. The bottom
 * label's row is fixed before the loop, and the numbers between give way to it and to each other
 * when space is short. Rows come from the same peak position formula as in PeakmeterWidget, so the
 * numbers meet the bars when both have the same height.
 */
#include "vyxgui/media/PeakmeterLabel.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include "vyxgui/media/PeakmeterWidget.h"

namespace VyxGui
{

// The range has to equal the one PeakmeterWidget passes, or numbers and bars would drift apart.
PeakmeterLabel::PeakmeterLabel(QWidget* parent) : QWidget(parent), VolumeConverter(0, -1000) {}

void PeakmeterLabel::SetAlignment(int alignment)
{
    mAlignment = alignment;
    update();
}

void PeakmeterLabel::paintEvent(QPaintEvent* event)
{
    if (!event)
    {
        return;
    }
    QFont labelFont = font();
    labelFont.setPixelSize(10);
    labelFont.setKerning(false);
    labelFont.setStyleStrategy(QFont::PreferQuality);
    labelFont.setWeight(QFont::Normal);
    const int textHeight = QFontMetrics(labelFont).boundingRect(QStringLiteral("0")).height();
    const int flags = mAlignment | Qt::AlignTop;
    const QRect contents = contentsRect();
    const int height = contents.height();
    const int bottom = contents.bottom();
    const bool enabled = isEnabled();

    QPainter painter(this);
    painter.setFont(labelFont);
    const auto draw = [&](int top, const QString& text, const QColor& colour)
    {
        painter.setPen(colour);
        painter.drawText(QRect(contents.left(), top, contents.width(), height), flags, text);
    };

    int lastTop = static_cast<int>(bottom + 1 - height * DecibelToPeakPosition(0) - 3);
    draw(lastTop, QStringLiteral("0"), PeakmeterWidget::LevelToColor(High, enabled));

    const int infinityTop = bottom - textHeight;
    const auto labelTop = [&](int decibel)
    {
        const int k = decibel >= 0 ? 3 : 4;
        return static_cast<int>(bottom + 1 - height * DecibelToPeakPosition(decibel) - k) - textHeight / 2;
    };
    // 3 dB steps down to -24, then -30, then 10 dB steps
    for (int decibel = -3; decibel > -141; decibel -= decibel > -30 ? 3 : 10)
    {
        // The step of 3 leads from -24 to -27, which is replaced by -30; from there it goes on
        // with -40, -50 and so on to -140.
        if (decibel == -27)
        {
            decibel = -30;
        }
        const int top = labelTop(decibel);
        if (top + textHeight >= infinityTop + 1)
        {
            break;
        }
        // lastTop moves only when a number is drawn. With a text height of 8 and the last number
        // at 20, the next one needs row 30 or lower.
        if (top >= lastTop + textHeight + 2)
        {
            draw(top, QString::number(decibel),
                 PeakmeterWidget::LevelToColor(DecibelToLevel(decibel), enabled));
            lastTop = top;
        }
    }
    draw(infinityTop, QStringLiteral("-\u221E"),
         PeakmeterWidget::LevelToColor(DecibelToLevel(mMinDecibel), enabled));
}

} // namespace VyxGui
