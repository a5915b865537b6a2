#pragma once

class QMenu;

namespace VyxGui
{
namespace Detail
{

// Deletes the standard edit menu's "Insert Unicode control character" submenu together with the
// separator in front of it.
void RemoveUnicodeControlMenu(QMenu* menu);

} // namespace Detail
} // namespace VyxGui
