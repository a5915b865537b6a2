/*
 * Forwards icon, text and parent to PushButton without further set-up.
 */
#include "vyxgui/ApplicationTab.h"

namespace VyxGui
{

ApplicationTab::ApplicationTab(const QIcon& icon, const QString& text, QWidget* parent)
    : PushButton(icon, text, parent)
{
}

} // namespace VyxGui
