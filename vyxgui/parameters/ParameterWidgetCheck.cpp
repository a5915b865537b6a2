/*
 * Shows a boolean parameter as a check box followed by its name. A user's click runs through
 * CheckStateChanged and leaves as ValueChanged, while SetValue and Reset block the box's signals
 * and so change it silently.
 */
#include "vyxgui/parameters/ParameterWidgetCheck.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "vyxraw/ParameterInterface.h"

namespace VyxGui
{

ParameterWidgetCheck::ParameterWidgetCheck(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade,
                                           QWidget* parent, Qt::WindowFlags flags)
    : ParameterWidget(pid, rFacade, parent, flags), mCheckBox(nullptr)
{
    ParameterWidgetCheck::Init();
}

void ParameterWidgetCheck::Init()
{
    // Has no parent until setLayout below hands it to this editor.
    mCheckBox = new QCheckBox;
    mCheckBox->setFixedSize(15, 15);
    QHBoxLayout* pRow = NewRow();
    pRow->addWidget(mCheckBox, 0);
    pRow->addWidget(mNameLabel, 0);
    setLayout(pRow);
    connect(mCheckBox, &QCheckBox::stateChanged, this, &ParameterWidgetCheck::CheckStateChanged);
    Reset(mFacade);
}

void ParameterWidgetCheck::SetValue(const QVariant& rValue)
{
    const QSignalBlocker blocker(mCheckBox);
    mCheckBox->setChecked(rValue.toBool());
}

QVariant ParameterWidgetCheck::GetValue() const
{
    return QVariant(mCheckBox->isChecked());
}

void ParameterWidgetCheck::Reset(VyxRaw::ParameterFacade facade)
{
    TakeOver(facade);
    {
        // Without the block, showing a parameter whose value differs from the box would be
        // reported as a user edit. The scope ends the block before the editable rule is applied.
        const QSignalBlocker blocker(mCheckBox);
        mCheckBox->setChecked(!mFacade.IsEmpty() && mFacade->mValue.toBool());
    }
    ApplyEditableRule();
}

void ParameterWidgetCheck::CheckStateChanged(int state)
{
    emit ValueChanged(mPid, QVariant(state == Qt::Checked));
}

} // namespace VyxGui
