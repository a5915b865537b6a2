/*
 * Small operations on existing widgets: placing one beside another, recolouring text, and loading
 * values into inputs without triggering their change handlers. The value setters share
 * SetSilently, which blocks the widget's signals around the change. They keep no state of their
 * own.
 */
#include "vyxgui/WidgetHelpers.h"

#include <QFrame>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "vyxstyle/BaseStyle.h"

namespace VyxGui
{
namespace
{
// Runs set on the widget with its signals blocked, then restores the blocking it had.
template <class W, class Set> void SetSilently(W* widget, Set set)
{
    if (!widget)
    {
        return;
    }
    // blockSignals answers the previous state; restoring that instead of false keeps a widget
    // blocked when the caller had blocked it already.
    const bool wasBlocked = widget->blockSignals(true);
    set(widget);
    widget->blockSignals(wasBlocked);
}
} // namespace

void AdjustPosition(const QWidget* reference, const QWidget* anchor, QWidget* widget, int dx, int dy)
{
    if (!reference || !anchor || !widget)
    {
        return;
    }
    // With reference at global (100, 200), anchor at (10, 20) and a shift of (5, 0), widget moves
    // to (115, 220). This suits a top-level widget, since a child's move() counts from its parent.
    widget->move(reference->mapToGlobal(anchor->pos()) + QPoint(dx, dy));
}

void OverrideTextColor(QWidget& widget, const QColor& colour)
{
    if (BaseStyle::IsQtCssStyle())
    {
        // Replaces the widget's whole style sheet, not just its colour.
        widget.setStyleSheet(colour.isValid() ? QStringLiteral("color : %1;").arg(colour.name()) : QString());
        return;
    }
    const QColor text = colour.isValid() ? colour : QApplication::palette().color(QPalette::Text);
    QPalette palette = widget.palette();
    // Sets the role for the disabled and inactive states as well.
    palette.setBrush(QPalette::Text, QBrush(text));
    widget.setPalette(palette);
}

QFileDialog::Options FileDialogOptions()
{
    return QFileDialog::Options();
}

void SetSpinBoxValue(QSpinBox* spinBox, int value)
{
    SetSilently(spinBox, [value](QSpinBox* w) { w->setValue(value); });
}

void SetLineEditValue(QLineEdit* lineEdit, const QString& value)
{
    SetSilently(lineEdit, [&value](QLineEdit* w) { w->setText(value); });
}

void SetCheckBoxValue(QCheckBox* checkBox, bool value)
{
    SetSilently(checkBox, [value](QCheckBox* w) { w->setChecked(value); });
}

bool SetComboBoxValue(QComboBox* comboBox, QVariant value)
{
    if (!comboBox)
    {
        return false;
    }
    int found = -1;
    for (int i = 0; i < comboBox->count() && found < 0; ++i)
    {
        if (comboBox->itemData(i, Qt::UserRole) == value)
        {
            found = i;
        }
    }
    // Without a match, index -1 clears the selection.
    SetSilently(comboBox, [found](QComboBox* w) { w->setCurrentIndex(found); });
    return found >= 0;
}

void SetClickFocusForChildren(QWidget* widget)
{
    if (!widget)
    {
        return;
    }
    // Covers nested descendants present now; widgets added later keep their own policy.
    for (QWidget* child : widget->findChildren<QWidget*>())
    {
        if (child->focusPolicy() != Qt::NoFocus)
        {
            child->setFocusPolicy(Qt::ClickFocus);
        }
    }
}

QFrame* CreateHorizontalLine(QWidget* parent)
{
    QFrame* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("HorizontalLine"));
    line->setFixedHeight(2);
    return line;
}

} // namespace VyxGui
