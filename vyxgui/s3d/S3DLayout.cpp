/*
 * Builds the rows, panels and spacers from which the stereo 3D frames and dialogs are put
 * together, keeping no state between calls. Created widgets get a parent at once, while rows and
 * spacers belong to the layout they are added to. Requested sizes are mostly lower bounds, raised
 * where the font or style needs more room.
 */
#include "vyxgui/s3d/S3DLayout_p.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace VyxGui
{
namespace S3DLayout
{

namespace
{
const int kRowHeight = 15;
const int kButtonWidth = 93;
} // namespace

Qt::WindowFlags DialogFlags()
{
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
}

// The row is created without a parent and handed to the column by addLayout, which takes
// ownership. The closing stretch absorbs spare width and keeps the widgets at the left.
void AddRow(QVBoxLayout* pColumn, std::initializer_list<QWidget*> widgets)
{
    QHBoxLayout* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    for (QWidget* widget : widgets)
    {
        row->addWidget(widget);
    }
    row->addStretch();
    pColumn->addLayout(row);
}

// With a width of 93, a size hint of 120 gives 120 and a hint of 70 gives 93. The size is worked
// out once, so text and font must be set before the call.
void SetFixedSizeToFit(QWidget* pWidget, int width, int height)
{
    pWidget->setFixedSize(std::max(width, pWidget->sizeHint().width()),
                          std::max(height, pWidget->fontMetrics().height()));
}

void SetFixedWidthToFit(QWidget* pWidget, int width)
{
    pWidget->setFixedWidth(std::max(width, pWidget->sizeHint().width()));
}

// A widget rather than a spacer, since AddRow accepts only widgets. With the row spacing of 3, an
// indent of 18 makes the next widget start at 21.
QLabel* CreateIndent(QWidget* pParent, int width)
{
    QLabel* indent = new QLabel(pParent);
    indent->setFixedSize(width, kRowHeight);
    return indent;
}

QLabel* CreateTitle(const QString& rText, QWidget* pParent)
{
    QLabel* title = new QLabel(rText, pParent);
    title->setFixedHeight(std::max(kRowHeight, title->fontMetrics().height()));
    title->setForegroundRole(QPalette::HighlightedText);
    return title;
}

// The width is only a minimum and may grow; the height stays fixed.
QSpacerItem* CreateFixedSpacer(int width, int height)
{
    return new QSpacerItem(width, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

QFrame* CreatePanel(QWidget* pParent)
{
    QFrame* panel = new QFrame(pParent);
    panel->setAutoFillBackground(true);
    panel->setFrameShadow(QFrame::Plain);
    panel->setBackgroundRole(QPalette::Base);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

QFrame* CreateContentPanel(QWidget* pParent, QWidget* pContent)
{
    QFrame* panel = CreatePanel(pParent);
    QHBoxLayout* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(5, 0, 5, 0);
    layout->setSpacing(0);
    layout->addWidget(pContent);
    layout->addStretch();
    return panel;
}

// The stretch is added before the buttons and pushes them to the right. The caller's pointers are
// overwritten, but the panel owns the buttons.
QFrame* CreateButtonPanel(QDialog* pDialog, const QString& rOkText, const QString& rCancelText,
                          QPushButton*& rOk, QPushButton*& rCancel)
{
    QFrame* panel = CreatePanel(pDialog);
    QHBoxLayout* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 5, 0);
    layout->setSpacing(3);
    layout->addStretch();
    rOk = new QPushButton(rOkText, panel);
    rCancel = new QPushButton(rCancelText, panel);
    for (QPushButton* button : {rOk, rCancel})
    {
        SetFixedSizeToFit(button, kButtonWidth, kRowHeight);
        layout->addWidget(button);
    }
    QObject::connect(rOk, &QPushButton::clicked, pDialog, &QDialog::accept);
    QObject::connect(rCancel, &QPushButton::clicked, pDialog, &QDialog::reject);
    return panel;
}

} // namespace S3DLayout
} // namespace VyxGui
