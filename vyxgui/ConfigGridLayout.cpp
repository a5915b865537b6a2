/*
 * Fills a three-column grid from top to bottom, with mNextRow as the cursor that the Add methods
 * share. They write at that row and then move the cursor on, by two for a header and by one
 * otherwise, so the order of the calls is the order on screen. Sizes are fixed on the widgets
 * themselves at the moment they are added.
 */
#include "vyxgui/ConfigGridLayout.h"

#include <QLabel>

#include "vyxstyle/BaseStyle.h"

namespace VyxGui
{

ConfigGridLayout::ConfigGridLayout(QWidget* parent)
    : QGridLayout(parent), mNextRow(0), mRowHeight(BaseStyle::Metric(BaseStyle::MetricElementHeight)),
      mSpacing(BaseStyle::Metric(BaseStyle::MetricElementSpacing)), mLabelWidth(BaseStyle::ElementsWidth(6)),
      mExtraWidth(BaseStyle::ElementsWidth(2))
{
    setContentsMargins(mSpacing, mSpacing, mSpacing, mSpacing);
    setSpacing(mSpacing);
    // Column 1 alone gets a stretch factor, so it takes up the spare width.
    setColumnStretch(1, 1);
}

void ConfigGridLayout::AddHeader(QLabel* label)
{
    if (label)
    {
        label->setObjectName(QStringLiteral("ConfigHeaderLabel"));
        label->setFixedHeight(mRowHeight);
        addWidget(label, mNextRow, 0, 1, 3);
    }
    setRowMinimumHeight(mNextRow + 1, mSpacing);
    // With mNextRow at 4, the header sits in row 4, the gap in row 5, and the next entry goes to
    // row 6.
    mNextRow += 2;
}

void ConfigGridLayout::AddHeader(const QString& text)
{
    AddHeader(new QLabel(text));
}

void ConfigGridLayout::AddSpace()
{
    setRowMinimumHeight(mNextRow, mRowHeight);
    ++mNextRow;
}

void ConfigGridLayout::AddStretch()
{
    setRowStretch(mNextRow, 1);
    ++mNextRow;
}

void ConfigGridLayout::AddRow(QWidget* widget)
{
    if (widget)
    {
        widget->setFixedHeight(mRowHeight);
        addWidget(widget, mNextRow, 0, 1, 3);
    }
    ++mNextRow;
}

void ConfigGridLayout::AddRow(QWidget* label, QWidget* value)
{
    PlaceLabel(label);
    if (value)
    {
        value->setFixedHeight(mRowHeight);
        addWidget(value, mNextRow, 1, 1, 2);
    }
    ++mNextRow;
}

void ConfigGridLayout::AddRow(const QString& text, QWidget* value)
{
    AddRow(new QLabel(text), value);
}

void ConfigGridLayout::AddRow(QWidget* label, QWidget* value, QWidget* extra)
{
    PlaceLabel(label);
    if (value)
    {
        value->setFixedHeight(mRowHeight);
        addWidget(value, mNextRow, 1);
    }
    if (extra)
    {
        extra->setFixedSize(mExtraWidth, mRowHeight);
        addWidget(extra, mNextRow, 2);
    }
    ++mNextRow;
}

void ConfigGridLayout::AddRow(const QString& text, QWidget* value, QWidget* extra)
{
    AddRow(new QLabel(text), value, extra);
}

// Leaves mNextRow alone: the calling AddRow places the value beside the label and moves on
// afterwards.
void ConfigGridLayout::PlaceLabel(QWidget* label)
{
    if (label)
    {
        label->setFixedSize(mLabelWidth, mRowHeight);
        addWidget(label, mNextRow, 0);
    }
}

void ConfigGridLayout::SetColumnWidths(int labelWidth, int extraWidth)
{
    mLabelWidth = labelWidth;
    mExtraWidth = extraWidth;
}

} // namespace VyxGui
