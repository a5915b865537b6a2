/*
 * Paints a tool button piece by piece through the current style's primitives and makes the whole
 * button open its menu. setMenu does the wiring: it takes the slot off the old menu, chooses the
 * popup mode and routes clicks to showMenu. When the menu is about to appear, SlotAboutToShow
 * first lets listeners fill it and only then fits its width to the button. paintEvent builds one
 * style option and works from it in a fixed order: panels, then the label, then the focus frame,
 * each drawn over the one before.
 */
#include "vyxgui/ToolButton.h"

#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionFocusRect>
#include <QStyleOptionToolButton>

#include "vyxgui/ButtonEvents_p.h"
#include "vyxstyle/BaseStyle.h"
#include "vyxstyle/VYXColors.h"

namespace VyxGui
{
namespace
{
// Stands in for the text-dependent hint while eliding is on, so that a layout can squeeze the
// button below its full text.
const QSize kElidingMinimumSize(93, 15);
// The self-painting style's menus carry a wider frame than their size hint needs.
const int kMenuHintSurplus = 45;
const int kLabelInset = 2;
// Applied only when the alignment of a text-only label contains AlignLeft.
const int kLeftTextIndent = 4;
const int kIconTextGap = 7;
// Kept free both above the icon and below the text.
const int kTextUnderIconMargin = 3;

// Option of the kind the self-painted parts are drawn with: no version, no type.
QStyleOption PlainOption()
{
    // A style that casts this option to a more specific type gets null, so the drawing rests on
    // the rect, state and palette that the caller fills in.
    return QStyleOption(0, QStyleOption::SO_Default);
}

bool RaisedSunkenOrOn(QStyle::State state)
{
    // Any one of the three bits is enough.
    return state & (QStyle::State_Raised | QStyle::State_Sunken | QStyle::State_On);
}
} // namespace

ToolButton::ToolButton(QWidget* parent)
    : QToolButton(parent), mTextAlignment(Qt::AlignCenter), mElideMode(Qt::ElideNone)
{
}

ToolButton::ToolButton(QMenu* menu, QWidget* parent) : ToolButton(parent)
{
    // Goes through this class's setMenu, so the popup mode and the connections are set up here
    // too; a null menu leaves a plain button.
    setMenu(menu);
}

void ToolButton::setMenu(QMenu* menu)
{
    if (QMenu* old = this->menu())
    {
        // Without this, a replaced menu that is still used elsewhere would go on triggering the
        // slot, which would then size the new menu.
        disconnect(old, &QMenu::aboutToShow, this, &ToolButton::SlotAboutToShow);
    }
    // Also when the old menu was deleted behind the button's back, or a click would open the
    // next menu twice.
    disconnect(this, &QToolButton::clicked, this, &QToolButton::showMenu);
    QToolButton::setMenu(menu);
    if (!menu)
    {
        setPopupMode(QToolButton::DelayedPopup);
        return;
    }
    // In this mode only the arrow part opens the menu by itself; the connection from clicked to
    // showMenu below covers the rest of the button.
    setPopupMode(QToolButton::MenuButtonPopup);
    connect(menu, &QMenu::aboutToShow, this, &ToolButton::SlotAboutToShow);
    connect(this, &QToolButton::clicked, this, &QToolButton::showMenu);
}

QSize ToolButton::minimumSizeHint() const
{
    return mElideMode == Qt::ElideNone ? QToolButton::minimumSizeHint() : kElidingMinimumSize;
}

bool ToolButton::event(QEvent* event)
{
    if (Detail::PassToParent(*this, event))
    {
        // False tells Qt that the button did not handle the event, so mouse and wheel input
        // travels on to the parent widget. The test has to come before QToolButton::event, which
        // may consume the event.
        return false;
    }
    return QToolButton::event(event);
}

void ToolButton::SlotAboutToShow()
{
    // the owner may answer by deleting the button
    const QPointer<ToolButton> self(this);
    emit SignalAboutToShowMenu();
    if (!self)
    {
        return;
    }
    // Read again after the signal, because a listener may have replaced or removed the menu.
    QMenu* shown = menu();
    if (!shown)
    {
        return;
    }
    shown->setVisible(true);
    int hintWidth = shown->sizeHint().width();
    if (!BaseStyle::IsQtCssStyle())
    {
        hintWidth -= kMenuHintSurplus;
    }
    shown->setMinimumWidth(width());
    // The lower bound must not exceed the upper one, hence qMax. With a button 120 wide and a hint
    // of 200, the self-painting style gets 200 - 45 = 155, so the menu may be 120 to 155 wide;
    // with a hint of 150 the result is 105, and the menu is held at exactly 120.
    shown->setMaximumWidth(qMax(width(), hintWidth));
}

void ToolButton::paintEvent(QPaintEvent*)
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    QStyle* buttonStyle = style();
    QPainter painter(this);

    option.text = text();
    if (popupMode() == QToolButton::MenuButtonPopup)
    {
        // An assignment, not an added flag: the other feature bits, Arrow among them, are dropped,
        // so in this mode the label is drawn as text or icon.
        option.features = QStyleOptionToolButton::MenuButtonPopup;
    }

    // Panels: the button, its pressed look and the menu part.
    const QRect buttonArea =
        buttonStyle->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
    buttonStyle->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);

    QStyle::State buttonState = option.state;
    if ((buttonState & QStyle::State_AutoRaise) && !(buttonState & QStyle::State_MouseOver))
    {
        // Only the local copy changes. A flat button without the pointer over it thus does not
        // count as raised in the tests below, while option.state stays complete for the label and
        // the focus frame.
        buttonState &= ~QStyle::State_Raised;
    }
    QStyleOption menuOption = PlainOption();
    menuOption.palette = option.palette;

    if ((option.subControls & QStyle::SC_ToolButton) &&
        ((option.activeSubControls & QStyle::SC_ToolButton) || RaisedSunkenOrOn(buttonState)))
    {
        buttonStyle->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    }
    if (option.subControls & QStyle::SC_ToolButtonMenu)
    {
        menuOption.rect =
            buttonStyle->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
        menuOption.state = buttonState;
        if (option.activeSubControls & QStyle::SC_ToolButtonMenu)
        {
            // The arrow part looks pressed only while it is the active part itself.
            menuOption.state |= QStyle::State_Sunken;
        }
        if (RaisedSunkenOrOn(menuOption.state))
        {
            buttonStyle->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
        }
        buttonStyle->drawPrimitive(QStyle::PE_IndicatorArrowDown, &menuOption, &painter, this);
    }

    // Label: an arrow, a text or an icon (with or without text).
    QStyleOptionToolButton label = option;
    // An area of 100 x 24 at the origin leaves a label of 96 x 20 at (2, 2).
    label.rect = buttonArea.adjusted(kLabelInset, kLabelInset, -kLabelInset, -kLabelInset);
    // A pressed or checked button moves its label one pixel right and down.
    const int shift = (label.state & (QStyle::State_Sunken | QStyle::State_On)) ? 1 : 0;
    const bool enabled = label.state & QStyle::State_Enabled;

    if (label.features & QStyleOptionToolButton::Arrow)
    {
        QStyleOption arrow = PlainOption();
        arrow.rect = label.rect.translated(shift, shift);
        arrow.palette = label.palette;
        arrow.state = label.state;
        QStyle::PrimitiveElement element;
        switch (label.arrowType)
        {
        case Qt::UpArrow:
            element = QStyle::PE_IndicatorArrowUp;
            break;
        case Qt::DownArrow:
            element = QStyle::PE_IndicatorArrowDown;
            break;
        case Qt::LeftArrow:
            element = QStyle::PE_IndicatorArrowLeft;
            break;
        case Qt::RightArrow:
            element = QStyle::PE_IndicatorArrowRight;
            break;
        default:
            // Leaves the whole paint event, focus frame included, so element is never read without
            // a value.
            return;
        }
        buttonStyle->drawPrimitive(element, &arrow, &painter, this);
    }
    else if ((label.icon.isNull() && !label.text.isEmpty()) ||
             label.toolButtonStyle == Qt::ToolButtonTextOnly)
    {
        // A button with neither icon nor text does not come here unless its style is text-only; it
        // takes the icon branch with an empty pixmap.
        const int indent = (mTextAlignment & Qt::AlignLeft) ? kLeftTextIndent : 0;
        const QRect textRect = label.rect.translated(shift + indent, shift);
        QPalette palette = label.palette;
        if (label.state & QStyle::State_On)
        {
            // Checked text takes this brush in the active and inactive groups; the disabled group
            // keeps its own colour. The palette is a copy, so the widget's palette is untouched.
            palette.setBrush(QPalette::Active, QPalette::ButtonText, VYXColors::BrushVYX);
            palette.setBrush(QPalette::Inactive, QPalette::ButtonText, VYXColors::BrushVYX);
        }
        const QString text = painter.fontMetrics().elidedText(label.text, mElideMode, label.rect.width());
        // The flags hold the alignment alone; TextShowMnemonic is set only for text that
        // accompanies an icon.
        buttonStyle->drawItemText(&painter, textRect, static_cast<int>(mTextAlignment), palette, enabled,
                                  text, QPalette::ButtonText);
    }
    else
    {
        // Disabled wins over hover, and the Active look is reserved for auto-raise buttons under
        // the pointer.
        QIcon::Mode mode = QIcon::Normal;
        if (!enabled)
        {
            mode = QIcon::Disabled;
        }
        else if ((label.state & QStyle::State_AutoRaise) && (label.state & QStyle::State_MouseOver))
        {
            mode = QIcon::Active;
        }
        const QIcon::State iconState = (label.state & QStyle::State_On) ? QIcon::On : QIcon::Off;
        // The request is bounded in each direction: a label of 96 x 20 with an icon size of 24 x
        // 24 asks for 24 x 20.
        const QPixmap pixmap =
            label.icon.pixmap(label.rect.size().boundedTo(label.iconSize), mode, iconState);

        if (label.toolButtonStyle == Qt::ToolButtonIconOnly)
        {
            buttonStyle->drawItemPixmap(&painter, label.rect.translated(shift, shift), Qt::AlignCenter,
                                        pixmap);
        }
        else
        {
            // Must precede the measuring below, since the text height and the eliding depend on
            // the painter's font.
            painter.setFont(label.font);
            QRect pixmapRect = label.rect;
            QRect textRect = label.rect;
            const int left = label.rect.left();
            const int top = label.rect.top();
            const int bottom = label.rect.bottom();
            int flags = Qt::TextShowMnemonic;
            // The text edges count the label's top or left edge twice: that is where the look has
            // always placed these texts.
            if (label.toolButtonStyle == Qt::ToolButtonTextUnderIcon)
            {
                const int fontHeight = painter.fontMetrics().height();
                pixmapRect.setTop(top + kTextUnderIconMargin);
                pixmapRect.setBottom(bottom - kTextUnderIconMargin - fontHeight);
                // With top 2, bottom 41 and a font height of 13, the icon gets rows 5 to 25, and
                // the text starts at 2 + 25 = 27 and ends at 38.
                textRect.setTop(top + (bottom - kTextUnderIconMargin - fontHeight));
                textRect.setBottom(bottom - kTextUnderIconMargin);
                flags |= Qt::AlignCenter;
            }
            else
            {
                // Measured in layout units, not pixels: a pixmap 32 pixels wide with a device
                // pixel ratio of 2 counts as 16. With left 2 the icon area then ends at 2 + 16 + 7
                // = 25 and the text starts at 2 + 25 = 27.
                const int pixmapWidth = qRound(pixmap.deviceIndependentSize().width());
                pixmapRect.setRight(left + pixmapWidth + kIconTextGap);
                textRect.setLeft(left + (left + pixmapWidth + kIconTextGap));
                flags |= Qt::AlignLeft | Qt::AlignVCenter;
            }
            pixmapRect.translate(shift, shift);
            textRect.translate(shift, shift);
            buttonStyle->drawItemPixmap(&painter, pixmapRect, Qt::AlignCenter, pixmap);
            const QString text = painter.fontMetrics().elidedText(label.text, mElideMode, label.rect.width());
            buttonStyle->drawItemText(&painter, textRect, flags, label.palette, enabled, text,
                                      QPalette::ButtonText);
        }
    }

    if (option.state & QStyle::State_HasFocus)
    {
        QStyleOptionFocusRect focus;
        // Copies just the common base part, such as state, rect and palette, so the frame is laid
        // out from the whole button and not from the inset label.
        focus.QStyleOption::operator=(option);
        buttonStyle->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

} // namespace VyxGui
