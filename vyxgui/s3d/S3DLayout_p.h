#pragma once

#include <qnamespace.h>

#include <initializer_list>

class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QSpacerItem;
class QString;
class QVBoxLayout;
class QWidget;

// Building blocks shared by the stereo 3D frames and dialogs.
namespace VyxGui
{
namespace S3DLayout
{

// A fixed size of at least the given one, grown to what the widget's font and style need for its
// text to show whole: the width of the size hint, the height of a line.
void SetFixedSizeToFit(QWidget* pWidget, int width, int height);
// The same for the width alone.
void SetFixedWidthToFit(QWidget* pWidget, int width);

// Dialog, fixed-size hint, title hint and system menu hint: 0x3103.
Qt::WindowFlags DialogFlags();

// A row of margins 0 and spacing 3 holding the widgets and ending in a stretch.
void AddRow(QVBoxLayout* pColumn, std::initializer_list<QWidget*> widgets);
// An empty label of the given width and the row height, to indent a row.
QLabel* CreateIndent(QWidget* pParent, int width);
// A title label of the row height (or a line of its font) in the highlighted text colour.
QLabel* CreateTitle(const QString& rText, QWidget* pParent);
// A gap of fixed height.
QSpacerItem* CreateFixedSpacer(int width, int height);
// A borderless frame on the base colour.
QFrame* CreatePanel(QWidget* pParent);
// A panel holding the content at the left, inset by 5 pixels on both sides.
QFrame* CreateContentPanel(QWidget* pParent, QWidget* pContent);
// A panel with OK and Cancel at the right, accepting and rejecting the dialog.
QFrame* CreateButtonPanel(QDialog* pDialog, const QString& rOkText, const QString& rCancelText,
                          QPushButton*& rOk, QPushButton*& rCancel);

} // namespace S3DLayout
} // namespace VyxGui
