#include "vyxgui/ExtendableTabWidget.h"

#include <QPointer>

#include "vyxgui/ExtendableTabBar.h"
#include "vyxgui/ExtendableTabBarCloseButton.h"

namespace VyxGui
{
namespace CustomWidgets
{

ExtendableTabWidget::ExtendableTabWidget(bool plusTab, bool closable, unsigned int minimumTabCount,
                                         QWidget* parent)
    : QTabWidget(parent), mPlusTab(plusTab), mClosable(closable), mMinimumTabCount(minimumTabCount)
{
    ExtendableTabBar* bar = new ExtendableTabBar(mPlusTab);
    setTabBar(bar);
    connect(bar, &ExtendableTabBar::PlusButtonClicked, this, &ExtendableTabWidget::PlusButtonClicked);
}

ExtendableTabWidget::~ExtendableTabWidget()
{
    if (ExtendableTabBar* bar = qobject_cast<ExtendableTabBar*>(tabBar()))
    {
        disconnect(bar, &ExtendableTabBar::PlusButtonClicked, this, &ExtendableTabWidget::PlusButtonClicked);
    }
}

void ExtendableTabWidget::AddTab(QWidget* page, const QString& text)
{
    // Before "+"; the index Qt answers is the same except when "+" has been removed.
    const int index = insertTab(count() - PlusTabCount(), page, text);
    // The owner may answer the change of the current tab by deleting the widget.
    const QPointer<ExtendableTabWidget> self(this);
    setCurrentIndex(index);
    if (!self)
    {
        return;
    }
    QTabBar* bar = tabBar();
    if (!mClosable || !bar || index < 0)
    {
        return;
    }
    ExtendableTabBarCloseButton* button =
        new ExtendableTabBarCloseButton(QIcon(QStringLiteral(":/data/x_tab.png")), page);
    connect(button, &QAbstractButton::clicked, this, qOverload<>(&ExtendableTabWidget::CloseButtonClicked));
    bar->setTabButton(index, QTabBar::RightSide, button);
    UpdateCloseButtons();
}

bool ExtendableTabWidget::RemoveTab(const QString& text)
{
    QTabBar* bar = tabBar();
    for (int index = 0; bar && index < bar->count(); ++index)
    {
        if (bar->tabText(index) != text)
        {
            continue;
        }
        // The "+" tab has no page, and QTabWidget removes only tabs that have one.
        if (widget(index))
        {
            removeTab(index);
        }
        else
        {
            bar->removeTab(index);
        }
        return true;
    }
    return false;
}

QStringList ExtendableTabWidget::GetTabNames() const
{
    QStringList names;
    if (const QTabBar* bar = tabBar())
    {
        for (int index = 0; index < bar->count(); ++index)
        {
            names.append(bar->tabText(index));
        }
    }
    return names;
}

void ExtendableTabWidget::SetTabName(int index, const QString& text)
{
    QTabBar* bar = tabBar();
    if (bar && index >= 0 && index < bar->count())
    {
        bar->setTabText(index, text);
    }
}

void ExtendableTabWidget::CloseButtonClicked()
{
    const ExtendableTabBarCloseButton* button = dynamic_cast<ExtendableTabBarCloseButton*>(sender());
    if (!button)
    {
        return;
    }
    const QPointer<QWidget> page = button->GetPage();
    const int index = indexOf(page);
    if (index < 0)
    {
        return;
    }
    const QPointer<ExtendableTabWidget> self(this);
    emit CloseButtonClicked(static_cast<unsigned int>(index));
    if (!self)
    {
        return; // the receiver closed the whole widget
    }
    // A receiver may have deleted the page, which takes its tab along, or moved it: remove the
    // page's own tab, never whichever tab now sits at the old position.
    const int now = page ? indexOf(page) : -1;
    if (now >= 0)
    {
        removeTab(now);
    }
    UpdateCloseButtons();
}

void ExtendableTabWidget::UpdateCloseButtons()
{
    QTabBar* bar = tabBar();
    if (!mClosable || !bar || mMinimumTabCount == 0)
    {
        return;
    }
    const int pages = bar->count() - PlusTabCount();
    for (int index = 0; index < pages; ++index)
    {
        if (QWidget* button = bar->tabButton(index, QTabBar::RightSide))
        {
            button->setVisible(mMinimumTabCount < static_cast<unsigned int>(pages));
        }
    }
}

} // namespace CustomWidgets
} // namespace VyxGui
