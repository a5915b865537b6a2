/*
 * Keeps an ordered list of actions, mirrors it in the menu of a tool button and shows the current
 * entry as the button's text. mItems is the authority: whatever changes it also appends to,
 * rebuilds or clears the menu. The shown text is set in SetCurrentIndex alone, which emits
 * nothing. A pick in the menu arrives in SlotMenuActionTriggered, which finds the sender in the
 * list, makes it current and then signals.
 */
#include "vyxgui/ToolButtonCombo.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QSet>
#include <QToolTip>

#include <utility>

#include "vyxgui/ToolButton.h"

namespace VyxGui
{
namespace
{
// The parent given here is the combo, not the menu, so the action survives both its removal from
// the list and a rebuild of the menu.
QAction* MakeAction(const QString& text, const QVariant& data, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setData(data);
    return action;
}
} // namespace

ToolButtonCombo::ToolButtonCombo(QWidget* parent)
    : QWidget(parent), mpButton(new ToolButton(this)), mCurrentIndex(-1), mUpperCase(false),
      mShowItemToolTips(false)
{
    // The other methods use Menu() without a null check, so the button needs its menu before the
    // first entry arrives. The button does not take ownership; the combo does, as parent.
    mpButton->setMenu(new QMenu(this));
    Init();
    connect(mpButton, &ToolButton::SignalAboutToShowMenu, this, &ToolButtonCombo::SignalAboutToShowMenu);
}

void ToolButtonCombo::Init()
{
    mpButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mpButton);
}

QMenu* ToolButtonCombo::Menu() const
{
    return mpButton->menu();
}

QAction* ToolButtonCombo::AddItem(QAction* action)
{
    if (!action)
    {
        return nullptr;
    }
    // Listed before ItemAdded runs, because that looks up the position of the action in mItems; an
    // unlisted one would yield -1 and bring up the default text.
    mItems.append(action);
    ItemAdded(action);
    Menu()->addAction(action);
    return action;
}

QAction* ToolButtonCombo::AddItem(const QString& text, const QVariant& data)
{
    return AddItem(MakeAction(text, data, this));
}

QAction* ToolButtonCombo::InsertItem(int index, QAction* action)
{
    if (!action || index < 0)
    {
        return action;
    }
    // With three entries, an index of 7 becomes 3, which appends.
    mItems.insert(qMin(index, mItems.size()), action);
    ItemAdded(action);
    // Adding to the menu would only append, so the order is restored by filling it anew.
    RebuildMenu();
    return action;
}

QAction* ToolButtonCombo::InsertItem(int index, const QString& text, const QVariant& data)
{
    return InsertItem(index, MakeAction(text, data, this));
}

void ToolButtonCombo::ItemAdded(QAction* action)
{
    if (!action)
    {
        return;
    }
    // For an action listed twice this selects its first position.
    SetCurrentIndex(mItems.indexOf(action));
    // Unique: a removed action stays connected, and one added again must still signal once a pick.
    connect(action, &QAction::triggered, this, &ToolButtonCombo::SlotMenuActionTriggered,
            Qt::UniqueConnection);
    // Runs for each added entry, though the menu is the same; without the unique flag one hover
    // would call the slot once per entry.
    connect(Menu(), &QMenu::hovered, this, &ToolButtonCombo::SlotActionHovered, Qt::UniqueConnection);
}

void ToolButtonCombo::RebuildMenu()
{
    QMenu* menu = Menu();
    // QMenu::clear deletes only actions that the menu itself owns, so those made by the combo stay
    // valid for the loop.
    menu->clear();
    for (QAction* action : std::as_const(mItems))
    {
        menu->addAction(action);
    }
}

void ToolButtonCombo::RemoveItem(int index)
{
    if (index < 0 || index >= mItems.size())
    {
        return;
    }
    mItems.removeAt(index);
    if (mItems.isEmpty())
    {
        // The button keeps showing the removed entry's text.
        mCurrentIndex = -1;
    }
    RebuildMenu();
}

void ToolButtonCombo::Clear()
{
    // An action listed twice is deleted once.
    const QSet<QAction*> actions(mItems.cbegin(), mItems.cend());
    // Emptied before the deletion, so the list never holds pointers to deleted actions; the set
    // above still knows them.
    mItems.clear();
    qDeleteAll(actions);
    Menu()->clear();
    SetCurrentIndex(-1);
}

void ToolButtonCombo::SetCurrentIndex(int index)
{
    if (index < 0 || index >= mItems.size())
    {
        mCurrentIndex = -1;
        // Upper case affects the button only. The action keeps its text, so FindIndex and FindItem
        // still match the original spelling.
        mpButton->setText(mUpperCase ? mDefaultText.toUpper() : mDefaultText);
        return;
    }
    mCurrentIndex = index;
    const QAction* action = mItems.at(index);
    mpButton->setText(mUpperCase ? action->text().toUpper() : action->text());
    // An action without a tool tip of its own answers its text: the button keeps its tip then.
    if (action->toolTip() != action->text())
    {
        mpButton->setToolTip(action->toolTip());
    }
}

QVariant ToolButtonCombo::GetItemData(int index) const
{
    if (index < 0 || index >= mItems.size())
    {
        return QVariant();
    }
    return mItems.at(index)->data();
}

// Answers the first match or -1. An invalid QVariant finds the first entry that carries no data.
int ToolButtonCombo::FindItemData(const QVariant& data) const
{
    for (int index = 0; index < mItems.size(); ++index)
    {
        if (mItems.at(index)->data() == data)
        {
            return index;
        }
    }
    return -1;
}

QAction* ToolButtonCombo::FindItem(const QString& text) const
{
    const int index = FindIndex(text);
    return index < 0 ? nullptr : mItems.at(index);
}

int ToolButtonCombo::FindIndex(const QString& text) const
{
    for (int index = 0; index < mItems.size(); ++index)
    {
        if (mItems.at(index)->text() == text)
        {
            return index;
        }
    }
    return -1;
}

void ToolButtonCombo::SetUpperCase(bool upperCase)
{
    mUpperCase = upperCase;
    // Setting the same index again redraws the text under the new rule without a signal; at -1
    // this refreshes the default text.
    SetCurrentIndex(mCurrentIndex);
}

void ToolButtonCombo::SetDefaultText(const QString& text)
{
    mDefaultText = text;
    SetCurrentIndex(mCurrentIndex);
}

void ToolButtonCombo::SetShowItemToolTips(bool show)
{
    mShowItemToolTips = show;
}

void ToolButtonCombo::SlotMenuActionTriggered()
{
    // A removed action is still connected here but no longer listed, so its trigger ends at the
    // check below without a signal.
    const int index = mItems.indexOf(qobject_cast<QAction*>(sender()));
    if (index < 0)
    {
        return;
    }
    SetCurrentIndex(index);
    // Sent after the index has changed, so listeners can read GetCurrentIndex. Picking the entry
    // that is already current signals as well.
    emit SigCurrentIndexChanged();
}

void ToolButtonCombo::SlotActionHovered(QAction* pAction)
{
    if (mShowItemToolTips && pAction)
    {
        // An action without a tip of its own answers its text, so that is what appears for it.
        QToolTip::showText(QCursor::pos(), pAction->toolTip());
    }
}

} // namespace VyxGui
