#pragma once

#include <QList>

#include "vyxcore/codec/CodecConfig.h"

class QComboBox;

namespace VyxGui
{

// Fills the box from a value list (display texts, values as user-role data) with its signals
// blocked and selects the item whose value equals current exactly, else the first item.
// Instantiated for int.
template <typename T>
void FillCombo(QComboBox* pComboBox, const QList<VyxCore::CodecConfig::ValueItemTemplate<T>>& rList,
               const T& rCurrent);

// The current item's user-role data as an integer; 0 without a current item or readable data.
int ComboBoxValue(const QComboBox* pComboBox);

} // namespace VyxGui
