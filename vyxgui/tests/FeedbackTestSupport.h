#pragma once

#include <QPushButton>
#include <QString>

#include <gtest/gtest.h>

#include "vyxgui/tests/InstalledMetricsStyle.h"

namespace VyxGuiTest
{

// Widgets built while a test runs are sized as under the installed style.
class InstalledMetricsTest : public testing::Test
{
protected:
    InstalledMetricsStyle mStyle;
};

// The push button among the widget's descendants that shows the text, or null.
inline QPushButton* ButtonWithText(const QWidget& widget, const QString& text)
{
    for (QPushButton* button : widget.findChildren<QPushButton*>())
    {
        if (button->text() == text)
        {
            return button;
        }
    }
    return nullptr;
}

} // namespace VyxGuiTest
