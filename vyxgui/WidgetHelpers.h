#pragma once

#include <QFileDialog>
#include <QVariant>

class QCheckBox;
class QColor;
class QComboBox;
class QFrame;
class QLineEdit;
class QSpinBox;
class QString;
class QWidget;

// GUI-thread helpers shared by the toolkit's widgets.
namespace VyxGui
{

// Moves widget to the anchor's position, mapped to global coordinates through reference (normally
// the anchor's parent), shifted right by dx and down by dy. Does nothing for a null pointer.
void AdjustPosition(const QWidget* reference, const QWidget* anchor, QWidget* widget, int dx, int dy);

// Works under both styles: the style-sheet style ignores palettes, the painted one style sheets.
// An invalid colour removes the override.
void OverrideTextColor(QWidget& widget, const QColor& colour);

QFileDialog::Options FileDialogOptions();

// Set a value without emitting change signals; a null widget is ignored.
void SetSpinBoxValue(QSpinBox* spinBox, int value);
void SetLineEditValue(QLineEdit* lineEdit, const QString& value);
void SetCheckBoxValue(QCheckBox* checkBox, bool value);
// Selects the first item whose user data equals value, or none; true when one was found.
bool SetComboBoxValue(QComboBox* comboBox, QVariant value);

// Every focusable descendant takes the focus only when clicked.
void SetClickFocusForChildren(QWidget* widget);

// The separator line that the style sheet draws: a frame of fixed height 2 named "HorizontalLine".
QFrame* CreateHorizontalLine(QWidget* parent);

} // namespace VyxGui
