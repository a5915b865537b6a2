#pragma once

#include <string>

#include <QCoreApplication>
#include <QString>

#include "vyxcore/base/EnumStrings.h"

// How the setters of the channel state model turn a table text into a display text. Internal to
// the library.
namespace VyxCore
{
namespace EnumText
{

// The table text passed through Qt's translation lookup; empty for an empty text.
inline QString Translated(const std::string& text)
{
    return text.empty() ? QString() : QCoreApplication::translate("QObject", text.c_str());
}

// A given display text wins; otherwise the translated table text of the value, and the option
// text itself when the table has none.
template <typename E>
QString DisplayText(const EnumStrings<E>& displayTable, E value, const std::string& option,
                    const std::string& display)
{
    if (!display.empty())
    {
        return QString::fromStdString(display);
    }
    const QString text = Translated(displayTable.Text(value));
    return text.isEmpty() ? QString::fromStdString(option) : text;
}

} // namespace EnumText
} // namespace VyxCore
