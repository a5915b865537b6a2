#pragma once

#include <QWidget>

#include "vyxcore/audio/VolumeConverter.h"

namespace VyxGui
{

// The decibel numbers of a level meter of the same height, coloured by level.
class PeakmeterLabel : public QWidget, public VyxCore::VolumeConverter
{
    Q_OBJECT
public:
    explicit PeakmeterLabel(QWidget* parent = nullptr);

    int GetAlignment() const { return mAlignment; }
    void SetAlignment(int alignment);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int mAlignment = Qt::AlignLeft;
};

} // namespace VyxGui
