#pragma once

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

#include "vyxcore/audio/VolumeConverter.h"

namespace VyxGui
{

// The decibel numbers of a fader's scale, for a column beside a fader of the same height.
class VolumeLabel : public QWidget, public VyxCore::VolumeConverter
{
    Q_OBJECT
public:
    explicit VolumeLabel(double maxDecibel, QWidget* parent = nullptr);

    int GetAlignment() const { return mAlignment; }
    void SetAlignment(int alignment);

protected:
    // The labels to draw, top to bottom: the top row of each text and the text.
    std::vector<std::pair<int, QString>> ComputeLabels() const;

    void paintEvent(QPaintEvent* event) override;

private:
    int mAlignment = Qt::AlignLeft;
};

} // namespace VyxGui
