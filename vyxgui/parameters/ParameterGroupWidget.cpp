/*
 * Shows a group of parameters as a header with a check box above one editor per child, spread over
 * columns. Init builds everything once from the group's contents, and Reset later loads values
 * into the editors already there. Changes in a child are passed on as the group's own signals, so
 * nested groups report upwards level by level. Without a creator there is no grid, no check box
 * and no child, and the methods that use the check box test for that.
 */
#include "vyxgui/parameters/ParameterGroupWidget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "vyxraw/ParameterGroup.h"

namespace VyxGui
{

// Init reads mCreator and mShowEnableCheckBox, so it runs in the body, after the initialisers. An
// override of Init in a subclass is not reached from here.
ParameterGroupWidget::ParameterGroupWidget(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade,
                                           ParameterWidgetCreator* pCreator, QWidget* parent,
                                           Qt::WindowFlags flags, bool showEnableCheckBox)
    : ParameterWidget(pid, rFacade, parent, flags), mGridLayout(nullptr), mEnableCheckBox(nullptr),
      mCreator(pCreator), mShowEnableCheckBox(showEnableCheckBox)
{
    ParameterGroupWidget::Init();
}

// The grid has no parent yet; it belongs to the caller until a widget or layout takes it.
QGridLayout* ParameterGroupWidget::NewGrid()
{
    auto* pGrid = new QGridLayout;
    pGrid->setContentsMargins(0, 0, 0, 0);
    pGrid->setVerticalSpacing(RowSpacing);
    pGrid->setHorizontalSpacing(ColumnSpacing);
    return pGrid;
}

// Adds the editor to the current column, or opens the next one if it would pass ColumnLimit. Say
// the limit is 600, the spacing 5 and the column at 560: an editor of 40 makes 605, so it starts a
// new column, which then stands at 45. The minimum height counts, so an editor must have set it by
// now.
void ParameterGroupWidget::Place(ParameterWidget* pEditor, ColumnLayout& rLayout)
{
    const int height = pEditor->minimumSize().height();
    if (rLayout.columnHeight + height + RowSpacing > ColumnLimit)
    {
        ++rLayout.column;
        // Has to happen before columnHeight is cleared, or the closed column's height would be
        // lost.
        rLayout.largestClosedHeight = qMax(rLayout.largestClosedHeight, rLayout.columnHeight);
        rLayout.row = 0;
        rLayout.columnHeight = 0;
    }
    rLayout.columnHeight += height + RowSpacing;
    mGridLayout->addWidget(pEditor, rLayout.row, rLayout.column, Qt::AlignTop);
    ++rLayout.row;
}

void ParameterGroupWidget::FixSize(const ColumnLayout& rLayout)
{
    // Columns count from 0, so one column is 350 wide and three are 350 plus two pitches.
    setFixedWidth(350 + ColumnPitch * rLayout.column);
    setFixedHeight(rLayout.column == 0 ? rLayout.columnHeight : rLayout.largestClosedHeight);
}

void ParameterGroupWidget::Init()
{
    if (!mCreator)
    {
        return;
    }
    mGridLayout = NewGrid();

    auto* pHeader = NewRow();
    mEnableCheckBox = new QCheckBox;
    mNameLabel->setForegroundRole(QPalette::HighlightedText);
    pHeader->addWidget(mEnableCheckBox, 0);
    pHeader->addWidget(mNameLabel, 1);
    mGridLayout->addLayout(pHeader, 0, 0);

    ColumnLayout layout;
    // Row 0 of the first column holds the header, whose height counts towards that column.
    layout.row = 1;
    layout.columnHeight = mNameLabel->height();
    layout.largestClosedHeight = layout.columnHeight;
    for (const VyxRaw::ParameterFacade& rChild : mFacade.GetContents(false))
    {
        const VyxRaw::Pid pid = rChild.GetPid();
        // Created without a parent; setLayout below makes this widget the owner of all that the
        // grid holds.
        ParameterWidget* pEditor = mCreator->CreateParameterWidget(pid, rChild, nullptr, Qt::WindowFlags());
        // a creator may have no editor for a kind: the child is left out
        if (!pEditor)
        {
            continue;
        }
        mChildWidgets[pid] = pEditor;
        Place(pEditor, layout);
        connect(pEditor, &ParameterWidget::ValueChanged, this, &ParameterWidget::ValueChanged);
        connect(pEditor, &ParameterWidget::StateChanged, this, &ParameterWidget::StateChanged);
    }

    // True when the last column is shorter than a closed one. With a single column it can't be,
    // since both heights start out equal.
    if (layout.columnHeight < layout.largestClosedHeight)
    {
        mGridLayout->setColumnStretch(layout.column, 1);
    }
    setLayout(mGridLayout);
    FixSize(layout);

    if (const auto* pGroup = mFacade.As<VyxRaw::ParameterGroup>())
    {
        // An entry here overrules the constructor's flag, and an entry without content hides the
        // check box.
        const auto item = pGroup->mMetadata.constFind(53);
        if (item != pGroup->mMetadata.cend())
        {
            mShowEnableCheckBox = !item->IsEmpty() && item.value()->mValue.toBool();
        }
    }
    mEnableCheckBox->setVisible(mShowEnableCheckBox);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(mEnableCheckBox, &QCheckBox::stateChanged, this, &ParameterGroupWidget::CheckStateChanged);
    Reset(mFacade);
}

// Signals are not blocked, so a changed value runs CheckStateChanged, which writes to the group
// and emits StateChanged. The facade overload loads through Reset and does neither for this check
// box.
void ParameterGroupWidget::SetValue(const QVariant& rValue)
{
    if (mEnableCheckBox)
    {
        mEnableCheckBox->setChecked(rValue.toBool());
    }
}

void ParameterGroupWidget::SetValue(const VyxRaw::ParameterFacade& rFacade)
{
    Reset(rFacade);
}

QVariant ParameterGroupWidget::GetValue() const
{
    return QVariant(mEnableCheckBox && mEnableCheckBox->checkState() == Qt::Checked);
}

// Lists this widget first and then each child's own list, so nested groups come out depth first.
QList<ParameterWidget*> ParameterGroupWidget::GetContents() const
{
    QList<ParameterWidget*> contents{const_cast<ParameterGroupWidget*>(this)};
    for (const ParameterWidget* pChild : mChildWidgets)
    {
        contents.append(pChild->GetContents());
    }
    return contents;
}

void ParameterGroupWidget::Reset(VyxRaw::ParameterFacade facade)
{
    if (mEnableCheckBox)
    {
        // Loading must not run CheckStateChanged, which would write the state back to the group
        // and report it as a change.
        const QSignalBlocker blocker(mEnableCheckBox);
        mEnableCheckBox->setChecked(!facade.IsEmpty() && facade->IsEnabled());
    }
    mNameLabel->setEnabled(IsEditable(facade));
    for (const VyxRaw::ParameterFacade& rChild : facade.GetContents(false))
    {
        // Children for which Init got no editor yield a null pointer here and are skipped.
        if (ParameterWidget* pEditor = mChildWidgets.value(rChild.GetPid()))
        {
            pEditor->Reset(rChild);
        }
    }
}

void ParameterGroupWidget::CheckStateChanged(int state)
{
    // A partially checked box counts as off, as it does in GetValue.
    const bool on = state == Qt::Checked;
    mNameLabel->setEnabled(on);
    for (ParameterWidget* pChild : qAsConst(mChildWidgets))
    {
        pChild->setEnabled(on);
    }
    if (!mFacade.IsEmpty())
    {
        // Written before the signal, so that receivers reading the group find the new state.
        mFacade->SetEnabled(on);
    }
    emit StateChanged(mFacade.GetPid(), mFacade);
}

} // namespace VyxGui
