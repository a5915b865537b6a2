/*
 * Holds one current colour that SetColor or the dialog behind the button can replace. SetColor
 * stays silent unless told to signal, whereas OpenSelect stores an accepted colour, emits
 * SigColorSelected and then SigClicked. Receivers run inside these calls and already read the new
 * value through GetColor, because mColor is written before the signal goes out.
 */
#include "vyxgui/ColorSelectWidget.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

#include "vyxgui/ScopedDialog.h"

namespace VyxGui
{

// Opaque black until a colour is set.
ColorSelectWidget::ColorSelectWidget(QWidget* parent) : ColorSelectWidget(QColor(0, 0, 0, 255), parent) {}

ColorSelectWidget::ColorSelectWidget(const QColor& color, QWidget* parent)
    : QWidget(parent), mColor(color), mpSwatch(nullptr), mpButton(nullptr)
{
    BuildLayout();
}

void ColorSelectWidget::BuildLayout()
{
    QHBoxLayout* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    mpSwatch = new QLabel(this);
    mpSwatch->setMinimumWidth(64);
    mpSwatch->setAutoFillBackground(true);
    mpButton = new QToolButton(this);
    mpButton->setText(QStringLiteral("..."));
    layout->addWidget(mpSwatch);
    layout->addWidget(mpButton);
    connect(mpButton, &QToolButton::clicked, this, &ColorSelectWidget::OpenSelect);
}

void ColorSelectWidget::SetColor(const QColor& rColor, bool sendSignal)
{
    if (!rColor.isValid())
    {
        return;
    }
    mColor = rColor;
    if (sendSignal)
    {
        emit SigColorSelected(mColor);
    }
}

// Silent form, so a receiver of SigColorSelected can call it without setting off the signal again.
void ColorSelectWidget::SetColor(const QColor& rColor)
{
    SetColor(rColor, false);
}

QColor ColorSelectWidget::GetColor()
{
    return mColor;
}

void ColorSelectWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!mpSwatch)
    {
        return;
    }
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), mpSwatch->size()), QBrush(mColor));
}

void ColorSelectWidget::OpenSelect()
{
    // The dialog runs a loop and the first signal's receivers may answer: either may delete the
    // widget. Not QColorDialog::getColor: its dialog lives on the stack and dies with the widget.
    const QPointer<ColorSelectWidget> self(this);
    // Default-constructed and thus invalid; it stays so when the dialog is cancelled, which the
    // isValid() test below relies on.
    QColor chosen;
    {
        ScopedDialog<QColorDialog> dialog(mColor, this);
        // The handle is tested after exec() because the dialog, a child of this widget, may be
        // gone by then.
        if (dialog->exec() == QDialog::Accepted && dialog)
        {
            chosen = dialog->selectedColor();
        }
    }
    if (!self)
    {
        return;
    }
    if (chosen.isValid())
    {
        mColor = chosen;
        emit SigColorSelected(mColor);
        if (!self)
        {
            return;
        }
    }
    emit SigClicked();
}

} // namespace VyxGui
