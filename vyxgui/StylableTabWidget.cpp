#include "vyxgui/StylableTabWidget.h"

#include "vyxgui/StylableTabBar.h"

namespace VyxGui
{

StylableTabWidget::StylableTabWidget(QWidget* parent) : QTabWidget(parent), mpTabBar(nullptr)
{
    mpTabBar = new StylableTabBar(this);
    mpTabBar->setDrawBase(false);
    setTabBar(mpTabBar);
    connect(mpTabBar, &StylableTabBar::ContextMenu, this, &StylableTabWidget::ContextMenu);
}

void StylableTabWidget::SetFixedTabWidth(int width)
{
    if (mpTabBar)
    {
        mpTabBar->SetFixedTabWidth(width);
    }
}

void StylableTabWidget::SetTabWidth(int index, int width)
{
    if (mpTabBar)
    {
        mpTabBar->SetTabWidth(index, width);
    }
}

} // namespace VyxGui
