/*
 * Checks the helpers that change widgets from code: setters that must not emit change signals,
 * text colour overrides, popup placement and focus policies. Each test builds its own widgets and
 * compares their state after the call, with signal spies attached where silence matters. The
 * setters and the placement helper also get null widgets, which they have to tolerate.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "vyxgui/WidgetHelpers.h"
#include "vyxgui/tests/InstalledMetricsStyle.h"

TEST(WidgetHelpers, SetComboBoxValueSelectsByUserDataWithoutSignals)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("one"), QStringLiteral("a"));
    combo.addItem(QStringLiteral("two"), QStringLiteral("b"));
    combo.addItem(QStringLiteral("three"), QStringLiteral("b"));
    // Attached after the items, because adding the first one already moves the index from -1 to 0
    // and would be counted.
    QSignalSpy spy(&combo, &QComboBox::currentIndexChanged);

    EXPECT_TRUE(VyxGui::SetComboBoxValue(&combo, QStringLiteral("b")));
    // Items 1 and 2 both carry b; the first match wins.
    EXPECT_EQ(1, combo.currentIndex());
    EXPECT_FALSE(VyxGui::SetComboBoxValue(&combo, QStringLiteral("B")));
    // The match is case-sensitive, and a miss clears the selection rather than keeping item 1.
    EXPECT_EQ(-1, combo.currentIndex());
    EXPECT_EQ(0, spy.count());
    EXPECT_FALSE(combo.signalsBlocked());
    EXPECT_FALSE(VyxGui::SetComboBoxValue(nullptr, QStringLiteral("a")));
}

TEST(WidgetHelpers, SettersEmitNothingAndRestoreTheBlockingState)
{
    QSpinBox spin;
    QLineEdit edit;
    QCheckBox check;
    QSignalSpy spinSpy(&spin, &QSpinBox::valueChanged);
    QSignalSpy editSpy(&edit, &QLineEdit::textChanged);
    QSignalSpy checkSpy(&check, &QCheckBox::toggled);

    VyxGui::SetSpinBoxValue(&spin, 42);
    VyxGui::SetLineEditValue(&edit, QStringLiteral("text"));
    VyxGui::SetCheckBoxValue(&check, true);
    EXPECT_EQ(42, spin.value());
    EXPECT_EQ(QStringLiteral("text"), edit.text());
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(0, spinSpy.count() + editSpy.count() + checkSpy.count());
    EXPECT_FALSE(spin.signalsBlocked() || edit.signalsBlocked() || check.signalsBlocked());

    // A caller may have blocked signals already; unblocking at the end regardless would undo that.
    spin.blockSignals(true);
    VyxGui::SetSpinBoxValue(&spin, 7);
    EXPECT_TRUE(spin.signalsBlocked());
    EXPECT_EQ(7, spin.value());

    VyxGui::SetSpinBoxValue(nullptr, 1);
    VyxGui::SetLineEditValue(nullptr, QString());
    VyxGui::SetCheckBoxValue(nullptr, true);
}

TEST(WidgetHelpers, OverrideTextColorUsesTheStyleSheetUnderTheStyleSheetStyle)
{
    VyxGuiTest::InstalledMetricsStyle style;
    QLineEdit edit;
    edit.setStyleSheet(QStringLiteral("background : blue;"));
    VyxGui::OverrideTextColor(edit, QColor(255, 0, 0));
    // The whole sheet is replaced, so the blue background is gone too.
    EXPECT_EQ(QStringLiteral("color : #ff0000;"), edit.styleSheet());
    VyxGui::OverrideTextColor(edit, QColor());
    EXPECT_TRUE(edit.styleSheet().isEmpty());
}

TEST(WidgetHelpers, OverrideTextColorUsesThePaletteOtherwise)
{
    QLineEdit edit;
    VyxGui::OverrideTextColor(edit, QColor(1, 2, 3));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    {
        EXPECT_EQ(QColor(1, 2, 3), edit.palette().color(group, QPalette::Text)) << group;
    }
    EXPECT_TRUE(edit.styleSheet().isEmpty());
    VyxGui::OverrideTextColor(edit, QColor());
    // An invalid colour removes the override: the text colour is the application's again.
    EXPECT_EQ(QApplication::palette().color(QPalette::Text), edit.palette().color(QPalette::Text));
}

TEST(WidgetHelpers, AdjustPositionPlacesNextToTheAnchor)
{
    QWidget parent;
    parent.move(100, 50);
    QWidget* anchor = new QWidget(&parent);
    anchor->move(10, 20);
    QWidget popup;
    popup.move(1, 1);

    // Each call lacks one of the three widgets, so the popup must stay at (1, 1).
    VyxGui::AdjustPosition(&parent, anchor, nullptr, 0, 0);
    VyxGui::AdjustPosition(nullptr, anchor, &popup, 0, 0);
    VyxGui::AdjustPosition(&parent, nullptr, &popup, 0, 0);
    EXPECT_EQ(QPoint(1, 1), popup.pos());

    VyxGui::AdjustPosition(&parent, anchor, &popup, 3, 4);
    // For a parent whose client area starts at (100, 50) this is (113, 74).
    EXPECT_EQ(parent.mapToGlobal(QPoint(10, 20)) + QPoint(3, 4), popup.pos());
}

// Only descendants that already accept focus are changed, at whatever depth: edit sits inside
// inner, whose own NoFocus stays, and the panel itself keeps its policy.
TEST(WidgetHelpers, ClickFocusForEveryFocusableDescendant)
{
    QWidget panel;
    panel.setFocusPolicy(Qt::StrongFocus);
    QWidget* inner = new QWidget(&panel);
    QLineEdit* edit = new QLineEdit(inner);
    QPushButton* button = new QPushButton(&panel);
    QWidget* plain = new QWidget(&panel);
    button->setFocusPolicy(Qt::TabFocus);
    ASSERT_EQ(Qt::NoFocus, plain->focusPolicy());

    VyxGui::SetClickFocusForChildren(&panel);
    EXPECT_EQ(Qt::StrongFocus, panel.focusPolicy());
    EXPECT_EQ(Qt::ClickFocus, edit->focusPolicy());
    EXPECT_EQ(Qt::ClickFocus, button->focusPolicy());
    EXPECT_EQ(Qt::NoFocus, plain->focusPolicy());
    EXPECT_EQ(Qt::NoFocus, inner->focusPolicy());
    EXPECT_EQ(QFileDialog::Options(), VyxGui::FileDialogOptions());
}
