#pragma once

#include <QString>

class QAction;
class QObject;

namespace VyxGui
{

// An action owned by parent whose triggered() calls parent's slot (given with SLOT()); the
// shortcut is parsed from its text and left out when the text is empty. A null parent throws
// Exception::pointer_invalid_error.
QAction* CreateAction(QObject* parent, const QString& text, const char* slot, const QString& statusTip,
                      const QString& shortcut);

} // namespace VyxGui
