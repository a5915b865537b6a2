#pragma once

#include <QTest>

namespace VyxGuiTest
{

// The events of a real double click: QTest's own sends the double-click event alone, without
// the press that item views need first, and leaves the button held.
inline void DoubleClick(QWidget* widget, const QPoint& pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, modifiers, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, pos);
}

} // namespace VyxGuiTest
