/*
 * Shows a parameter's name and value in one row without any means to edit it, so nothing here
 * emits ValueChanged. Init builds the row from the facade given at construction, and Reset
 * replaces the text.
 */
#include "vyxgui/parameters/ParameterWidgetReadOnly.h"

#include <QHBoxLayout>
#include <QLabel>

#include "vyxraw/ParameterInterface.h"

namespace VyxGui
{

ParameterWidgetReadOnly::ParameterWidgetReadOnly(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade,
                                                 QWidget* parent, Qt::WindowFlags flags)
    : ParameterWidget(pid, rFacade, parent, flags), mValueLabel(nullptr)
{
    ParameterWidgetReadOnly::Init();
}

void ParameterWidgetReadOnly::Init()
{
    mValueLabel = new QLabel(mFacade.IsEmpty() ? QString() : mFacade->mValue.toString());
    mValueLabel->setFrameShape(QFrame::Panel);
    mValueLabel->setFrameShadow(QFrame::Plain);
    mValueLabel->setEnabled(false);
    mValueLabel->setFixedSize(48, 15);
    QHBoxLayout* pRow = NewRow();
    pRow->addWidget(mNameLabel, 0);
    // An empty widget that takes all the stretch and so pushes the value to the right end of the
    // row.
    pRow->addWidget(new QWidget, 1);
    pRow->addWidget(mValueLabel, 0);
    setLayout(pRow);
}

void ParameterWidgetReadOnly::Reset(VyxRaw::ParameterFacade facade)
{
    // An empty facade blanks the value.
    mValueLabel->setText(facade.IsEmpty() ? QString() : facade->mValue.toString());
    TakeOver(facade);
}

} // namespace VyxGui
