/*
 * Builds a QAction, sets its shortcut and status tip, and wires it to a slot named by string.
 */
#include "vyxgui/CreateAction.h"

#include <QAction>
#include <QKeySequence>

#include "vyxcore/runtime/Exception.h"

namespace VyxGui
{

QAction* CreateAction(QObject* parent, const QString& text, const char* slot, const QString& statusTip,
                      const QString& shortcut)
{
    if (!parent)
    {
        throw Exception::pointer_invalid_error();
    }
    QAction* action = new QAction(text, parent);
    if (!shortcut.isEmpty())
    {
        action->setShortcut(QKeySequence(shortcut));
    }
    action->setShortcutContext(Qt::WindowShortcut);
    action->setStatusTip(statusTip);
    // The string form is resolved at run time: a slot that parent lacks still compiles and yields
    // only a warning.
    QObject::connect(action, SIGNAL(triggered()), parent, slot);
    return action;
}

} // namespace VyxGui
