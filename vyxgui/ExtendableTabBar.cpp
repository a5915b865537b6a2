/*
 * Adds an optional "+" tab, narrows it to a fixed width and reports presses on it; its last
 * position is what identifies it, so new tabs must be inserted before it.
 */
#include "vyxgui/ExtendableTabBar.h"

#include <QMouseEvent>

namespace VyxGui
{
namespace CustomWidgets
{
namespace
{
const int kPlusTabWidth = 20;
}

ExtendableTabBar::ExtendableTabBar(bool plusTab) : QTabBar(nullptr), mPlusTab(plusTab)
{
    setExpanding(false);
    setMovable(false);
    setTabsClosable(false);
    setSelectionBehaviorOnRemove(QTabBar::SelectLeftTab);
    if (mPlusTab)
    {
        addTab(QStringLiteral("+"));
    }
}

void ExtendableTabBar::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first, so the pressed tab may already be current when PlusButtonClicked
    // goes out.
    QTabBar::mousePressEvent(event);
    if (mPlusTab && tabRect(count() - 1).contains(event->position().toPoint()))
    {
        emit PlusButtonClicked();
    }
}

QSize ExtendableTabBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    if (mPlusTab && index == count() - 1)
    {
        size.setWidth(kPlusTabWidth);
    }
    return size;
}

} // namespace CustomWidgets
} // namespace VyxGui
