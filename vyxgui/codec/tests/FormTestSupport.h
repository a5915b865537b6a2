#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace VyxGuiTest
{

// The widget in the given column of the row that the label (or button) with this text heads, in
// whatever grid holds it; null when there is none.
template <typename T = QWidget> T* RowControl(const QWidget* pForm, const QString& rLabel, int column = 1)
{
    for (QWidget* label : pForm->findChildren<QWidget*>())
    {
        const QLabel* text = qobject_cast<const QLabel*>(label);
        const QAbstractButton* button = qobject_cast<const QAbstractButton*>(label);
        if ((text == nullptr || text->text() != rLabel) && (button == nullptr || button->text() != rLabel))
        {
            continue;
        }
        if (label->parentWidget() == nullptr)
        {
            continue;
        }
        QGridLayout* grid = qobject_cast<QGridLayout*>(label->parentWidget()->layout());
        const int index = grid != nullptr ? grid->indexOf(label) : -1;
        if (index < 0)
        {
            continue;
        }
        int row = 0, labelColumn = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &labelColumn, &rowSpan, &columnSpan);
        QLayoutItem* item = grid->itemAtPosition(row, column);
        return item != nullptr ? qobject_cast<T*>(item->widget()) : nullptr;
    }
    return nullptr;
}

// Selects the item with this value as the user would, so the box reports the change.
inline bool ChooseValue(QComboBox* pBox, int value)
{
    const int index = pBox->findData(value);
    if (index < 0)
    {
        return false;
    }
    pBox->setCurrentIndex(index);
    return true;
}

inline bool ChooseText(QComboBox* pBox, const QString& rText)
{
    const int index = pBox->findText(rText);
    if (index < 0)
    {
        return false;
    }
    pBox->setCurrentIndex(index);
    return true;
}

inline int CurrentValue(const QComboBox* pBox)
{
    return pBox->currentData().toInt();
}

} // namespace VyxGuiTest
