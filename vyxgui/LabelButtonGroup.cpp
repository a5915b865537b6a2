/*
 * Keeps a row of exclusive, checkable buttons and two icon paths for each button id. A click is
 * passed on as SigCurrentIndexChanged and leaves the icons as they are; they change when
 * SetSilentIndex is called with the chosen id.
 */
#include "vyxgui/LabelButtonGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

#include <new>

#include "vyxstyle/BaseStyle.h"

namespace VyxGui
{

LabelButtonGroup::LabelButtonGroup(QWidget* parent)
    : QWidget(parent), mpLayout(nullptr), mpButtonGroup(nullptr)
{
    setContentsMargins(0, 0, 0, 0);
    setFixedHeight(BaseStyle::Metric(BaseStyle::MetricElementHeight));
    mpLayout = new QHBoxLayout(this);
    mpLayout->setContentsMargins(0, 0, 0, 0);
    mpLayout->setSpacing(BaseStyle::Metric(BaseStyle::MetricElementSpacing));
    mpButtonGroup = new QButtonGroup(this);
    mpButtonGroup->setExclusive(true);
    // idClicked comes from clicks, not from setChecked, and also when the button was already
    // checked.
    connect(mpButtonGroup, &QButtonGroup::idClicked, this, &LabelButtonGroup::SigCurrentIndexChanged);
}

void LabelButtonGroup::AddLabelButton(int id, const QString& text, const QString& toolTip,
                                      const QString& iconPath, const QString& selectedIconPath,
                                      const QString& objectName)
{
    auto* button = new (std::nothrow) QPushButton(this);
    if (!button)
    {
        return;
    }
    button->setText(text.toUpper());
    button->setToolTip(toolTip);
    button->setIcon(QIcon(iconPath));
    button->setObjectName(objectName);
    button->setCheckable(true);
    mpLayout->addWidget(button, 0);
    mpButtonGroup->addButton(button, id);
    mSelectedIcons.insert(id, selectedIconPath);
    mNormalIcons.insert(id, iconPath);
}

void LabelButtonGroup::SetSilentIndex(int id)
{
    const QList<QAbstractButton*> buttons = mpButtonGroup->buttons();
    // All icons go back to normal first, so the previous choice need not be remembered.
    for (QAbstractButton* button : buttons)
    {
        button->setIcon(QIcon(mNormalIcons.value(mpButtonGroup->id(button))));
    }
    QAbstractButton* chosen = mpButtonGroup->button(id);
    // An unknown id ends here: every icon is normal, and the checked button stays checked.
    if (!chosen)
    {
        return;
    }
    {
        const QSignalBlocker blocker(this);
        chosen->setChecked(true);
    }
    chosen->setIcon(QIcon(mSelectedIcons.value(id)));
}

} // namespace VyxGui
