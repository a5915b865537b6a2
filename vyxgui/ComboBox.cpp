#include "vyxgui/ComboBox.h"

#include <QStyledItemDelegate>
#include <QWheelEvent>

#include "vyxstyle/BaseStyle.h"

namespace VyxGui
{

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The style sheet styles the popup's items only through a styled delegate. The combo does not
    // take ownership of it, hence the parent.
    if (BaseStyle::IsQtCssStyle())
    {
        setItemDelegate(new QStyledItemDelegate(this));
    }
}

void ComboBox::SetCurrentText(QComboBox* comboBox, const QString& text)
{
    if (!comboBox)
    {
        return;
    }
    const int index = comboBox->findData(text, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
    {
        comboBox->setCurrentIndex(index);
    }
    else if (comboBox->isEditable())
    {
        comboBox->setEditText(text);
    }
    else
    {
        comboBox->setItemText(comboBox->currentIndex(), text);
    }
}

void ComboBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

} // namespace VyxGui
