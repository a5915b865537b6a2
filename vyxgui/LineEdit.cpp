#include "vyxgui/LineEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

#include "vyxgui/LineEdit_p.h"

namespace VyxGui
{

namespace Detail
{
void RemoveUnicodeControlMenu(QMenu* menu)
{
    if (!menu)
    {
        return;
    }
    // Qt's own untranslated title, so the test holds in every language.
    static const QString kTitle = QStringLiteral("Insert Unicode control character");
    QObject* previous = nullptr;
    const QObjectList children = menu->children();
    for (QObject* child : children)
    {
        QMenu* submenu = qobject_cast<QMenu*>(child);
        if (submenu && submenu->title() == kTitle)
        {
            delete submenu;
            delete previous;
            return;
        }
        previous = child;
    }
}
} // namespace Detail

LineEdit::LineEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

void LineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QPointer<QMenu> menu = createStandardContextMenu();
    Detail::RemoveUnicodeControlMenu(menu);
    menu->exec(event->globalPos());
    // The edit owns the menu; it may have gone while the menu ran.
    delete menu;
}

void LineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
    {
        setText(mFocusInText);
    }
    QLineEdit::keyPressEvent(event);
}

void LineEdit::focusInEvent(QFocusEvent* event)
{
    mFocusInText = text();
    QLineEdit::focusInEvent(event);
}

} // namespace VyxGui
