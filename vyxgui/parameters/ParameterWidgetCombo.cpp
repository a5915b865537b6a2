/*
 * Offers a parameter's choices in a combo box, where each item shows a text and carries the value
 * behind it. Reset refills the items from the parameter and then selects the one that carries its
 * value. A user's choice leaves through SelectionChanged as the carried value, not as the text or
 * the index.
 */
#include "vyxgui/parameters/ParameterWidgetCombo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "vyxraw/ParameterEntrySelection.h"
#include "vyxraw/ParameterValueSelection.h"

namespace VyxGui
{

ParameterWidgetCombo::ParameterWidgetCombo(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade,
                                           QWidget* parent, Qt::WindowFlags flags)
    : ParameterWidget(pid, rFacade, parent, flags), mComboBox(nullptr)
{
    ParameterWidgetCombo::Init();
}

void ParameterWidgetCombo::Init()
{
    mComboBox = new QComboBox;
    mComboBox->setFixedSize(250, 15);
    mComboBox->setContextMenuPolicy(Qt::NoContextMenu);
    QHBoxLayout* pRow = NewRow();
    pRow->addWidget(mNameLabel, 1);
    pRow->addWidget(mComboBox, 0);
    pRow->addWidget(mButtonM, 0);
    pRow->addWidget(mButtonD, 0);
    setLayout(pRow);
    connect(mComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ParameterWidgetCombo::SelectionChanged);
    Reset(mFacade);
}

void ParameterWidgetCombo::SetValue(const QVariant& rValue)
{
    const QSignalBlocker blocker(mComboBox);
    // Compares the carried values, not the shown texts. The result is -1 when no item matches, and
    // passing that on would clear the selection.
    const int index = mComboBox->findData(rValue, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
    {
        mComboBox->setCurrentIndex(index);
    }
}

QVariant ParameterWidgetCombo::GetValue() const
{
    return mComboBox->currentData(Qt::UserRole);
}

void ParameterWidgetCombo::Reset(VyxRaw::ParameterFacade facade)
{
    {
        // Clearing the box and adding the first item both change the current index, and each would
        // otherwise be reported as a choice.
        const QSignalBlocker blocker(mComboBox);
        mComboBox->clear();
        const auto* pEntries = facade.As<VyxRaw::ParameterEntrySelection>();
        const auto* pValues = facade.As<VyxRaw::ParameterValueSelection>();
        // A non-empty entry list wins over allowed values. If neither is there the box stays empty
        // and GetValue answers an invalid QVariant.
        if (pEntries && !pEntries->mEntries.isEmpty())
        {
            for (const VyxRaw::Entry& rEntry : pEntries->mEntries)
            {
                mComboBox->addItem(rEntry.displayText, rEntry.value);
            }
        }
        else if (pValues && !pValues->mAllowedValues.isEmpty())
        {
            for (const QVariant& rValue : pValues->mAllowedValues)
            {
                mComboBox->addItem(pValues->ValueToDisplayString(rValue), rValue);
            }
        }
    }
    TakeOver(facade);
    // Has to follow the refill, since it searches the new items. If none carries the value, the
    // first item stays selected.
    SetValue(mFacade.IsEmpty() ? QVariant() : mFacade->mValue);
    ApplyEditableRule();
}

void ParameterWidgetCombo::SelectionChanged(int index)
{
    emit ValueChanged(mPid, mComboBox->itemData(index, Qt::UserRole));
}

} // namespace VyxGui
