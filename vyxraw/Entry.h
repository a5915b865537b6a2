#pragma once

#include <QString>
#include <QVariant>

namespace VyxRaw
{

// One selectable value of an entry selection.
struct Entry
{
    QVariant value;
    // The text that FromString and ValueToString use.
    QString key;
    // The text that ValueToDisplayString and the combo editor show.
    QString displayText;
    // Carried with the entry; nothing reads it.
    QString extraText;
};

} // namespace VyxRaw
