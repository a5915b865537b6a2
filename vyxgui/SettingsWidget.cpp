/*
 * Pairs a list of titles with a stack of pages, so that choosing a title shows its page. A tab has
 * the same position in mKeys, the list and the stack, which is how keys become indexes and back.
 * AddTabWidget therefore appends to all three together.
 */
#include "vyxgui/SettingsWidget.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>

#include "vyxstyle/BaseStyle.h"

namespace VyxGui
{

SettingsWidget::SettingsWidget(QWidget* parent) : QFrame(parent), mpStack(nullptr), mpList(nullptr)
{
    mpStack = new QStackedWidget(this);
    mpStack->setFixedWidth(BaseStyle::ElementsWidth(12));
    mpStack->setFrameShape(QFrame::StyledPanel);
    mpList = new QListWidget(this);
    mpList->setFixedWidth(BaseStyle::ElementsWidth(5));

    QHBoxLayout* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(BaseStyle::Metric(BaseStyle::MetricElementSpacing));
    layout->addWidget(mpList);
    layout->addWidget(mpStack);

    connect(mpList, &QListWidget::currentRowChanged, mpStack, &QStackedWidget::setCurrentIndex);
}

void SettingsWidget::AddTabWidget(int key, const QString& title, QWidget* page)
{
    // A null page would leave the keys out of step with the stack.
    if (!mpStack || !mpList || !page)
    {
        return;
    }
    mKeys.append(key);
    mpStack->addWidget(page);
    mpList->addItem(title);
}

void SettingsWidget::SetCurrentTab(int key)
{
    // With keys 10, 20 and 30, key 20 gives index 1; of duplicate keys the first wins.
    const int index = mKeys.indexOf(key);
    if (index < 0 || !mpStack || !mpList)
    {
        return;
    }
    // Set directly as well, since the list signals only when its current row changes.
    mpStack->setCurrentIndex(index);
    mpList->setCurrentRow(index);
}

int SettingsWidget::GetCurrentTab() const
{
    if (!mpStack)
    {
        return -1;
    }
    const int index = mpStack->currentIndex();
    // An empty stack has index -1 and so gives -1.
    return index >= 0 && index < mKeys.size() ? mKeys.at(index) : -1;
}

void SettingsWidget::SetColumnsWidth(int listWidth, int stackWidth)
{
    mpList->setFixedWidth(listWidth);
    mpStack->setFixedWidth(stackWidth);
}

} // namespace VyxGui
