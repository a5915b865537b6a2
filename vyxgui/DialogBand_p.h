#pragma once

#include <QFrame>
#include <QPalette>

namespace VyxGui
{

// A horizontal band of a toolkit dialog: a frame on the palette's Base colour with side margins.
inline QFrame* NewDialogBand(QWidget* parent, int marginLeft, int marginRight)
{
    QFrame* band = new QFrame(parent);
    band->setAutoFillBackground(true);
    band->setBackgroundRole(QPalette::Base);
    band->setContentsMargins(marginLeft, 0, marginRight, 0);
    return band;
}

// An empty frame that keeps bands apart.
inline QFrame* NewDialogGap(QWidget* parent, int height)
{
    QFrame* gap = new QFrame(parent);
    gap->setFixedHeight(height);
    return gap;
}

} // namespace VyxGui
