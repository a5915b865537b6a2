/*
 * Hands certain input events on to the parent and can paint a shortened copy of the text. With
 * eliding on, paintEvent works out the width left for text and refreshes the kept copy if needed.
 * That copy goes into the style option alone, so text() stays whole.
 */
#include "vyxgui/PushButton.h"

#include <QPainter>
#include <QStyleOptionButton>

#include "vyxgui/ButtonEvents_p.h"

namespace VyxGui
{

PushButton::PushButton(QWidget* parent) : QPushButton(parent), mElideMode(Qt::ElideNone), mElideWidth(0) {}

PushButton::PushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent), mElideMode(Qt::ElideNone), mElideWidth(0)
{
}

PushButton::PushButton(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent), mElideMode(Qt::ElideNone), mElideWidth(0)
{
}

void PushButton::setElideMode(Qt::TextElideMode mode)
{
    mElideMode = mode;
    repaint();
}

bool PushButton::event(QEvent* event)
{
    // Asked before QPushButton can accept the event; after false, Qt offers mouse and wheel events
    // to the parent.
    if (Detail::PassToParent(*this, event))
    {
        return false;
    }
    return QPushButton::event(event);
}

void PushButton::paintEvent(QPaintEvent* event)
{
    if (mElideMode == Qt::ElideNone)
    {
        QPushButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);

    // Contents 100 wide with a 12 pixel menu indicator and a 16 pixel icon leave 72 for the text.
    int available = 0;
    if (const QStyle* buttonStyle = style())
    {
        available = buttonStyle->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
        if (menu())
        {
            available -= buttonStyle->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
        }
        if (!icon().isNull())
        {
            available -= buttonStyle->pixelMetric(QStyle::PM_ButtonIconSize, &option, this);
        }
    }
    // A text that fits equals its elided form, so repaints at the same width skip the work; a
    // shortened one differs from text() and is elided anew, which also applies a changed mode.
    if (available != mElideWidth || text() != mElidedText)
    {
        mElideWidth = available;
        mElidedText = QFontMetrics(font()).elidedText(text(), mElideMode, available, Qt::TextShowMnemonic);
    }

    option.text = mElidedText;
    QPainter painter(this);
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

} // namespace VyxGui
