/*
 * Loads value lists into a combo box and reads the chosen integer back. Both directions go through
 * Qt::UserRole, so an item's stored value, not its row or text, links them.
 */
#include "vyxgui/codec/FillCombo.h"

#include <QComboBox>
#include <QIcon>
#include <QVariant>

namespace VyxGui
{

template <typename T>
void FillCombo(QComboBox* pComboBox, const QList<VyxCore::CodecConfig::ValueItemTemplate<T>>& rList,
               const T& rCurrent)
{
    if (pComboBox == nullptr)
    {
        return;
    }
    pComboBox->blockSignals(true);
    pComboBox->clear();
    for (const VyxCore::CodecConfig::ValueItemTemplate<T>& item : rList)
    {
        pComboBox->addItem(QIcon(), item.text, QVariant::fromValue(item.value));
    }
    const int index = pComboBox->findData(QVariant::fromValue(rCurrent), Qt::UserRole, Qt::MatchExactly);
    // findData answers -1 for a value not in the list, which becomes row 0; an empty list still
    // leaves no current item.
    pComboBox->setCurrentIndex(index >= 0 ? index : 0);
    pComboBox->blockSignals(false);
}

// The template body is visible only in this file, so another T needs its own line here to link.
template void FillCombo<int>(QComboBox*, const QList<VyxCore::CodecConfig::ValueItemTemplate<int>>&,
                             const int&);

int ComboBoxValue(const QComboBox* pComboBox)
{
    if (pComboBox == nullptr || pComboBox->currentIndex() < 0)
    {
        return 0;
    }
    bool ok = false;
    const int value = pComboBox->currentData(Qt::UserRole).toInt(&ok);
    return ok ? value : 0;
}

} // namespace VyxGui
