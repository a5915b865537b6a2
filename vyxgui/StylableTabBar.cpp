#include "vyxgui/StylableTabBar.h"

#include <QContextMenuEvent>

namespace VyxGui
{
namespace
{
const int kDefaultTabWidth = 100;
}

StylableTabBar::StylableTabBar(QWidget* parent) : QTabBar(parent), mFixedTabWidth(-1)
{
    setExpanding(false);
}

void StylableTabBar::SetFixedTabWidth(int width)
{
    if (width > 0)
    {
        mFixedTabWidth = width;
        Relayout();
    }
}

void StylableTabBar::SetTabWidth(int index, int width)
{
    if (index >= 0 && index < count() && width >= 1)
    {
        mTabWidths.insert(index, width);
        Relayout();
    }
}

void StylableTabBar::contextMenuEvent(QContextMenuEvent* event)
{
    const int index = tabAt(event->pos());
    if (index >= 0 && index < count())
    {
        emit ContextMenu(index, event->globalPos());
    }
}

QSize StylableTabBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    if (mFixedTabWidth > 0)
    {
        size.setWidth(mFixedTabWidth);
    }
    else
    {
        size.setWidth(mTabWidths.value(index, kDefaultTabWidth));
    }
    return size;
}

// QTabBar lays its tabs out again only on changes of its own; a font change is the public way
// to have it ask tabSizeHint anew.
void StylableTabBar::Relayout()
{
    QEvent fontChange(QEvent::FontChange);
    changeEvent(&fontChange);
    adjustSize();
}

} // namespace VyxGui
