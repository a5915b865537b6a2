/*
 * Draws the decibel numbers that stand beside a fader. Painting asks ComputeLabels for rows and
 * texts, and that method takes the geometry and the marker values from VolumeSlider's static
 * functions, so numbers and fader lines agree while both widgets have the same height. No label is
 * cached, so a new size or font takes effect at the next paint.
 */
#include "vyxgui/media/VolumeLabel.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include "vyxcore/base/SaturatedInt.h"
#include "vyxgui/media/MediaPainting.h"
#include "vyxgui/media/VolumeSlider.h"

namespace VyxGui
{

VolumeLabel::VolumeLabel(double maxDecibel, QWidget* parent)
    : QWidget(parent), VolumeConverter(maxDecibel, -99)
{
}

void VolumeLabel::SetAlignment(int alignment)
{
    mAlignment = alignment;
    update();
}

std::vector<std::pair<int, QString>> VolumeLabel::ComputeLabels() const
{
    const int textHeight =
        QFontMetrics(MediaPainting::ScaleLabelFont(font())).boundingRect(QStringLiteral("0")).height();
    const QRect contents = contentsRect();
    // the rows of a fader of this height
    const int bottom = VolumeSlider::ScaleBottom(contents);
    const int travel = VolumeSlider::ScaleTravel(contents);
    const auto labelTop = [&](double decibel)
    {
        const int k = decibel >= 0 ? 3 : 4;
        return VyxCore::SaturatedInt(bottom - DecibelToSliderPosition(decibel) * travel - k) - textHeight / 2;
    };
    const auto labelText = [](double decibel)
    {
        const QString number = QString::number(VyxCore::SaturatedInt(decibel));
        return decibel > 0 ? QStringLiteral("+") + number : number;
    };

    std::vector<std::pair<int, QString>> labels;
    int lastTop = labelTop(mMaxDecibel);
    labels.emplace_back(lastTop, labelText(mMaxDecibel));
    // The infinity sign replaces the minimum's number and ends at the fader's lowest row: contents
    // 240 pixels high from row 0 give a bottom of 226.
    const int infinityTop = bottom - textHeight;
    for (const double decibel : VolumeSlider::GetDecibelMarker(mMinDecibel, mMaxDecibel))
    {
        const int top = labelTop(decibel);
        // nothing may touch the "-oo" label
        if (top + textHeight >= infinityTop + 1)
        {
            // Markers run downwards, so the ones after this would collide too.
            break;
        }
        // The marker list can repeat the maximum placed above: for 6 it begins 6, 6, 0. A repeat
        // has the same top as lastTop and fails this test.
        if (top >= lastTop + textHeight + 2)
        {
            labels.emplace_back(top, labelText(decibel));
            lastTop = top;
        }
    }
    labels.emplace_back(infinityTop, QStringLiteral("-\u221E"));
    return labels;
}

void VolumeLabel::paintEvent(QPaintEvent* event)
{
    if (event == nullptr)
    {
        return;
    }
    const QRect contents = contentsRect();
    const int flags = mAlignment | Qt::AlignTop;
    QPainter painter(this);
    painter.setFont(MediaPainting::ScaleLabelFont(font()));
    painter.setPen(palette().brush(QPalette::Text).color());
    for (const auto& label : ComputeLabels())
    {
        painter.drawText(QRect(contents.left(), label.first, contents.width(), contents.height()), flags,
                         label.second);
    }
}

} // namespace VyxGui
