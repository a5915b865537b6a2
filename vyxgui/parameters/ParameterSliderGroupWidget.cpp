/*
 * Adds one slider to a parameter group that moves the children's editors together and shows the
 * mean of their values. Init replaces the group's grid with one that has the slider under the
 * header. A child's edit arrives in ChildValueChanged and recomputes the mean; a slider move
 * arrives in GlobalValueChanged, which sends children through MoveChild and then recomputes the
 * mean too. Both paths end in UpdateGlobalSliderValue, which also stores mPreviousGlobalValue, the
 * point the next move is measured from, so it has to run after the children have changed.
 */
#include "vyxgui/parameters/ParameterSliderGroupWidget.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QSignalBlocker>

#include "vyxgui/parameters/ParameterWidgetSliderSpinMonochrome.h"
#include "vyxraw/ParameterGroup.h"
#include "vyxraw/ParameterValueRange.h"

namespace VyxGui
{

namespace
{

// Key of the slider's item in the group's metadata. Init builds the slider from it and
// GlobalValueChanged reads the bounds from it, so both must use the same key.
constexpr VyxRaw::Pid GlobalSliderPid = 52;

QPair<double, double> RangeOf(const VyxRaw::ParameterFacade& rFacade)
{
    const auto* pRange = rFacade.As<VyxRaw::ParameterValueRange>();
    // The pair 0 and 0 stands for "no range"; MoveChild recognises it because the minimum is not
    // below the maximum.
    return pRange ? qMakePair(pRange->mMinimum, pRange->mMaximum) : qMakePair(0.0, 0.0);
}

} // namespace

ParameterSliderGroupWidget::ParameterSliderGroupWidget(VyxRaw::Pid pid,
                                                       const VyxRaw::ParameterFacade& rFacade,
                                                       ParameterWidgetCreator* pCreator, QWidget* parent,
                                                       Qt::WindowFlags flags, bool showEnableCheckBox)
    : ParameterGroupWidget(pid, rFacade, pCreator, parent, flags, showEnableCheckBox), mGlobalWidget(nullptr),
      mPreviousGlobalValue(0.0)
{
    ParameterSliderGroupWidget::Init();
}

void ParameterSliderGroupWidget::Init()
{
    // without a creator the group built nothing to add a slider to
    if (!mCreator)
    {
        return;
    }
    const auto* pGroup = mFacade.As<VyxRaw::ParameterGroup>();
    const VyxRaw::ParameterFacade item =
        pGroup ? pGroup->mMetadata.value(GlobalSliderPid) : VyxRaw::ParameterFacade();
    // Made without a parent; setLayout below makes this group its parent and thereby its owner.
    mGlobalWidget = new ParameterWidgetSliderSpinMonochrome(
        GlobalSliderPid, item, ParameterWidgetSliderSpinMonochrome::Grey, nullptr, Qt::WindowFlags());
    mGlobalWidget->setContextMenuPolicy(Qt::NoContextMenu);
    // A value typed into the global box is one move, made when confirmed: each keystroke's value
    // would move the children on its own, and one through an end sets them all alike.
    if (QDoubleSpinBox* pBox = mGlobalWidget->findChild<QDoubleSpinBox*>())
    {
        pBox->setKeyboardTracking(false);
    }

    for (ParameterWidget* pChild : qAsConst(mChildWidgets))
    {
        connect(pChild, &ParameterWidget::ValueChanged, this, &ParameterSliderGroupWidget::ChildValueChanged);
    }
    UpdateGlobalSliderValue();
    connect(mGlobalWidget, &ParameterWidget::ValueChanged, this,
            &ParameterSliderGroupWidget::GlobalValueChanged);

    // A widget keeps its first layout and refuses a second, so the old grid has to go before
    // setLayout. Deleting a layout leaves its widgets alive, so the check box, the label and the
    // children can be placed again.
    delete mGridLayout;
    mGridLayout = NewGrid();
    auto* pHeader = NewRow();
    pHeader->addWidget(mEnableCheckBox, 0);
    pHeader->addWidget(mNameLabel, 1);
    mGridLayout->addLayout(pHeader, 0, 0);
    mGridLayout->addWidget(mGlobalWidget, 1, 0);

    // Rows 0 and 1 hold the header and the slider, so the children start at row 2 of a column that
    // already counts a height of 33.
    ColumnLayout layout;
    layout.row = 2;
    layout.columnHeight = 33;
    QSet<ParameterWidget*> placed;
    // Walks the facade's contents rather than mChildWidgets, since the map would give the children
    // sorted by Pid. A child without an editor yields null and takes no place.
    for (const VyxRaw::ParameterFacade& rChild : mFacade.GetContents(false))
    {
        ParameterWidget* pEditor = mChildWidgets.value(rChild.GetPid());
        // an editor serving two children of one Pid takes one place
        if (pEditor && !placed.contains(pEditor))
        {
            placed.insert(pEditor);
            Place(pEditor, layout);
        }
    }
    setLayout(mGridLayout);
    FixSize(layout);
    mEnableCheckBox->setVisible(mShowEnableCheckBox);
    Reset(mFacade);
}

void ParameterSliderGroupWidget::Reset(VyxRaw::ParameterFacade facade)
{
    // The base goes first: the mean is read back from the children's editors, not from the facade.
    ParameterGroupWidget::Reset(facade);
    UpdateGlobalSliderValue();
}

void ParameterSliderGroupWidget::CheckStateChanged(int state)
{
    ParameterGroupWidget::CheckStateChanged(state);
    // The slider is null in a group without a creator. A partly checked box disables it just as an
    // unchecked one does.
    if (mGlobalWidget)
    {
        mGlobalWidget->setEnabled(state == Qt::Checked);
    }
}

QPair<double, double> ParameterSliderGroupWidget::ChildRange(VyxRaw::Pid pid) const
{
    if (const auto* pGroup = mFacade.As<VyxRaw::ParameterGroup>())
    {
        return RangeOf(pGroup->GetChild(pid));
    }
    // Without a group to ask, the own parameter can still answer for its own Pid.
    if (!mFacade.IsEmpty() && mFacade->mPid == pid)
    {
        return RangeOf(mFacade);
    }
    return qMakePair(0.0, 0.0);
}

void ParameterSliderGroupWidget::UpdateGlobalSliderValue()
{
    if (mChildWidgets.isEmpty() || !mGlobalWidget)
    {
        return;
    }
    // Children at 10, 20 and 60 in ranges of 0 to 100 give a sum of 90 and a count of 3, so the
    // slider shows 30.
    double sum = 0.0;
    int count = 0;
    for (const ParameterWidget* pChild : qAsConst(mChildWidgets))
    {
        const double value = pChild->GetValue().toDouble();
        const QPair<double, double> range = ChildRange(pChild->GetPid());
        sum += value;
        if (value < range.second || value > range.first)
        {
            ++count;
        }
    }
    // Keeps the slider's new position from coming back through GlobalValueChanged as a move of the
    // children.
    const QSignalBlocker blocker(mGlobalWidget);
    // With nothing counted there is no mean to divide out, and the slider keeps its value.
    if (count > 0)
    {
        mGlobalWidget->SetValue(QVariant(sum / count));
    }
    // Read back from the slider instead of taken from the mean, so the next delta starts from the
    // value the slider really holds.
    mPreviousGlobalValue = mGlobalWidget->GetValue().toDouble();
}

void ParameterSliderGroupWidget::ChildValueChanged(VyxRaw::Pid pid, const QVariant& rValue)
{
    Q_UNUSED(pid);
    Q_UNUSED(rValue);
    UpdateGlobalSliderValue();
}

void ParameterSliderGroupWidget::GlobalValueChanged(VyxRaw::Pid pid, const QVariant& rValue)
{
    Q_UNUSED(pid);
    const double global = rValue.toDouble();
    const auto* pGroup = mFacade.As<VyxRaw::ParameterGroup>();
    const QPair<double, double> bounds =
        RangeOf(pGroup ? pGroup->mMetadata.value(GlobalSliderPid) : VyxRaw::ParameterFacade());
    const double low = bounds.first;
    const double high = bounds.second;

    if (low < global && global < high)
    {
        const double delta = global - mPreviousGlobalValue;
        // Starts at 1, so when no child is at its limit the step below equals delta. The first
        // loop must finish before any child moves, because the factor applies to all that do.
        int moving = 1;
        // children at their limit in the direction of the move stay; any Pid may be marked
        QSet<VyxRaw::Pid> atLimit;
        for (const ParameterWidget* pChild : qAsConst(mChildWidgets))
        {
            const double value = pChild->GetValue().toDouble();
            const QPair<double, double> range = ChildRange(pChild->GetPid());
            if ((delta > 0 && value >= range.second) || (delta < 0 && value <= range.first))
            {
                atLimit.insert(pChild->GetPid());
                ++moving;
            }
        }
        for (ParameterWidget* pChild : qAsConst(mChildWidgets))
        {
            if (!atLimit.contains(pChild->GetPid()))
            {
                // With the slider going from 30 to 35 and no child at its limit, delta is 5 and
                // children at 10, 20 and 60 go to 15, 25 and 65.
                MoveChild(pChild, pChild->GetValue().toDouble() + delta * moving);
            }
        }
    }
    else
    {
        // At or beyond an end, differences between the children are given up and all get that end,
        // each held to its own range: with bounds of 0 to 100, a child ranging to 50 stops at 50
        // when the slider reaches 100.
        const double value = global <= low ? low : high;
        for (ParameterWidget* pChild : qAsConst(mChildWidgets))
        {
            MoveChild(pChild, value);
        }
    }
    // The children stop at their limits, so the global editor shows the mean they arrived at and
    // the next move starts from there.
    mPreviousGlobalValue = global;
    UpdateGlobalSliderValue();
}

void ParameterSliderGroupWidget::MoveChild(ParameterWidget* pChild, double value)
{
    const QPair<double, double> range = ChildRange(pChild->GetPid());
    // a child without a range of its own takes what its editor keeps
    if (range.first < range.second)
    {
        value = qBound(range.first, value, range.second);
    }
    pChild->SetValue(QVariant(value));
    // Setting an editor's value is not a user edit and reports nothing itself, so the group
    // reports it under the child's Pid. The value is read back because the editor may keep a
    // different one than it was given.
    emit ValueChanged(pChild->GetPid(), pChild->GetValue());
}

} // namespace VyxGui
