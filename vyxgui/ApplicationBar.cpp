/*
 * Keeps a row of tabs whose index is their place in mTabs, that is, the order of adding and not
 * the place on screen. The exclusive mButtonGroup unchecks the old tab when another is checked,
 * while mCurrentIndex follows along for callers. User clicks arrive through SlotTabClicked;
 * changes made by code set the check and emit CurrentIndexChanged themselves. Removing a tab
 * shifts the indices of those after it.
 */
#include "vyxgui/ApplicationBar.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTime>
#include <QTimer>

#include "vyxgui/ApplicationTab.h"
#include "vyxstyle/BaseStyle.h"

namespace VyxGui
{

namespace
{
// Position in the outer layout right after the stretch: right tabs go in there.
const int kRightTabPosition = 2;
const int kClockInterval = 1000;
} // namespace

ApplicationBar::ApplicationBar(QWidget* parent)
    : QWidget(parent), mCurrentIndex(-1), mButtonGroup(this), mOuterLayout(this), mClockLabel(this),
      mpClockTimer(new QTimer(this))
{
    mButtonGroup.setExclusive(true);
    // idClicked comes from clicks and not from setChecked, so the methods that check a tab in code
    // do not also run the slot and emit twice.
    connect(&mButtonGroup, &QButtonGroup::idClicked, this, &ApplicationBar::SlotTabClicked);

    mClockLabel.setFixedWidth(BaseStyle::ElementsWidth(3));
    mClockLabel.setObjectName(QStringLiteral("ApplicationBarClockLabel"));
    mClockLabel.hide();

    mOuterLayout.setContentsMargins(0, 1, 0, 1);
    mOuterLayout.setSpacing(0);
    // The order fixes the positions: left layout 0, stretch 1, clock 2. kRightTabPosition depends
    // on it.
    mOuterLayout.addLayout(&mLeftLayout, 0);
    mOuterLayout.addStretch(0);
    mOuterLayout.addWidget(&mClockLabel);

    connect(mpClockTimer, &QTimer::timeout, this, &ApplicationBar::UpdateClockLabel);
}

int ApplicationBar::AddTab(eTabType type, const QIcon& icon, const QString& text, int minimumWidth,
                           int maximumWidth)
{
    auto* tab = new ApplicationTab(icon, text, this);
    tab->setElideMode(Qt::ElideRight);
    tab->setCheckable(true);
    tab->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    tab->setMinimumWidth(minimumWidth);
    tab->setMaximumWidth(maximumWidth);

    switch (type)
    {
    case TabTypeRight:
        tab->setObjectName(QStringLiteral("ApplicationBarRightControl"));
        // Inserting at a fixed position pushes earlier right tabs outwards: after R1 and then R2
        // the row reads stretch, R2, R1, clock.
        mOuterLayout.insertWidget(kRightTabPosition, tab);
        break;
    case TabTypeLeft:
        tab->setObjectName(QStringLiteral("ApplicationBarLeftControl"));
        mLeftLayout.addWidget(tab);
        break;
    case TabTypeFirst:
    default:
        tab->setObjectName(QStringLiteral("ApplicationBarFirstControl"));
        mLeftLayout.addWidget(tab);
        break;
    }

    mButtonGroup.addButton(tab);
    mTabs.append(tab);

    // The tab must be in the group by now, or the previously checked tab would stay checked.
    tab->setChecked(true);
    mCurrentIndex = mTabs.size() - 1;
    // a copy: the owner may answer the signal by deleting the bar
    const int added = mCurrentIndex;
    emit CurrentIndexChanged(added);
    return added;
}

bool ApplicationBar::RemoveTab(int index)
{
    if (!IsValidIndex(index) || !mTabs.at(index))
    {
        return false;
    }
    // The tab leaves the list and the group before it is deleted, so neither holds a dangling
    // pointer when the signal goes out.
    ApplicationTab* tab = mTabs.takeAt(index);
    mButtonGroup.removeButton(tab);
    delete tab;
    if (!mTabs.isEmpty())
    {
        // The last tab is chosen whichever was current: with A, B, C and A current, removing B
        // makes C current at index 1.
        mTabs.last()->setChecked(true);
        mCurrentIndex = mTabs.size() - 1;
        emit CurrentIndexChanged(mCurrentIndex);
    }
    return true;
}

void ApplicationBar::SetCurrentIndex(int index)
{
    if (!IsValidIndex(index))
    {
        return;
    }
    mTabs.at(index)->setChecked(true);
    mCurrentIndex = index;
    emit CurrentIndexChanged(mCurrentIndex);
}

ApplicationTab* ApplicationBar::GetButtonForIndex(int index) const
{
    // The bar still owns the tab, so the pointer is good only until that tab is removed.
    return IsValidIndex(index) ? mTabs.at(index) : nullptr;
}

void ApplicationBar::SetTabText(int index, const QString& text)
{
    if (IsValidIndex(index))
    {
        mTabs.at(index)->setText(text);
    }
}

void ApplicationBar::SetTabIcon(int index, const QIcon& icon)
{
    if (IsValidIndex(index))
    {
        mTabs.at(index)->setIcon(icon);
    }
}

void ApplicationBar::SetTabWidth(int index, int minimumWidth, int maximumWidth)
{
    if (IsValidIndex(index))
    {
        mTabs.at(index)->setMinimumWidth(minimumWidth);
        mTabs.at(index)->setMaximumWidth(maximumWidth);
    }
}

void ApplicationBar::SetTabTextColor(int index, const QColor& color)
{
    if (IsValidIndex(index))
    {
        mTabs.at(index)->SetTextColor(color);
        ApplyStylesheet(index);
    }
}

void ApplicationBar::SetTabBorderColor(int index, const QColor& color)
{
    if (IsValidIndex(index))
    {
        mTabs.at(index)->SetBorderColor(color);
        ApplyStylesheet(index);
    }
}

void ApplicationBar::ApplyStylesheet(int index)
{
    // Needs a valid index, which the callers check. Both colours are written anew each time
    // because setStyleSheet replaces the whole sheet; red text with a blue border gives "color:
    // #ff0000;border: 2px solid #0000ff;". An invalid colour drops its part.
    ApplicationTab* tab = mTabs.at(index);
    QString sheet;
    if (tab->GetTextColor().isValid())
    {
        sheet += QStringLiteral("color: %1;").arg(tab->GetTextColor().name());
    }
    if (tab->GetBorderColor().isValid())
    {
        sheet += QStringLiteral("border: 2px solid %1;").arg(tab->GetBorderColor().name());
    }
    tab->setStyleSheet(sheet);
}

void ApplicationBar::SetShowClock(bool show)
{
    mClockLabel.setVisible(show);
    if (show)
    {
        mpClockTimer->start(kClockInterval);
    }
    else
    {
        mpClockTimer->stop();
    }
}

void ApplicationBar::SlotTabClicked(int buttonGroupIndex)
{
    // The group assigned the id itself, as addButton was given none, so it is no tab index; the
    // button is looked up and then found in mTabs.
    auto* tab = qobject_cast<ApplicationTab*>(mButtonGroup.button(buttonGroupIndex));
    if (!tab)
    {
        return;
    }
    mCurrentIndex = mTabs.indexOf(tab);
    emit CurrentIndexChanged(mCurrentIndex);
}

void ApplicationBar::UpdateClockLabel()
{
    mClockLabel.setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void ApplicationBar::paintEvent(QPaintEvent*)
{
    // Lets style-sheet backgrounds apply to the bar.
    QStyleOption option;
    option.initFrom(this);
    option.rect = contentsRect();
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void ApplicationBar::contextMenuEvent(QContextMenuEvent* event)
{
    for (int i = 0; i < mTabs.size(); ++i)
    {
        // Tabs are direct children of the bar, so geometry() and pos() share its coordinates. A
        // request beside the tabs emits nothing.
        if (mTabs.at(i)->geometry().contains(event->pos()))
        {
            emit ContextMenu(i, event->globalPos());
            return;
        }
    }
}

} // namespace VyxGui
