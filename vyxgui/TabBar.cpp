#include "vyxgui/TabBar.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionFocusRect>

#include "vyxstyle/VYXColors.h"

namespace VyxGui
{

namespace
{

const int kDefaultTabWidth = 45;
// Room that a tab keeps beside its text.
const int kTextPadding = 24;
const int kBarHeight = 20;
const int kIconSize = 15;

TabBar::TabColors Colors(const QColor (&c)[12])
{
    return TabBar::TabColors(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
}

} // namespace

// --- Item -----------------------------------------------------------------------------------------

TabBar::Item::Item(const QIcon& icon, const QString& text, Qt::ItemFlags flags, QWidget* metricsWidget,
                   int minimum, int maximum)
    : mIcon(icon), mFlags(flags), mpMetricsWidget(metricsWidget), mText(text), mWidth(kDefaultTabWidth),
      mMinimumWidth(-1), mMaximumWidth(-1)
{
    if (0 < minimum && minimum < maximum)
    {
        mWidth = -1;
        mMinimumWidth = minimum;
        mMaximumWidth = maximum;
    }
}

int TabBar::Item::TextWidth() const
{
    return mpMetricsWidget->fontMetrics().horizontalAdvance(mText);
}

int TabBar::Item::GetWidth() const
{
    if (mMinimumWidth == -1 && mMaximumWidth == -1 && mWidth > 0)
    {
        return mWidth;
    }
    if (mpMetricsWidget)
    {
        const int width = TextWidth() + kTextPadding;
        return width < mMinimumWidth ? mMinimumWidth : qMin(width, mMaximumWidth);
    }
    return mWidth;
}

QString TabBar::Item::GetElidedText() const
{
    if (!mpMetricsWidget)
    {
        return mText;
    }
    const QFontMetrics metrics = mpMetricsWidget->fontMetrics();
    const int textWidth = metrics.horizontalAdvance(mText);
    if (mMaximumWidth != -1 && mMaximumWidth - kTextPadding < textWidth)
    {
        return metrics.elidedText(mText, Qt::ElideRight, mMaximumWidth - kTextPadding);
    }
    if (mWidth != -1 && mWidth - kTextPadding < textWidth)
    {
        return metrics.elidedText(mText, Qt::ElideRight, mWidth - kTextPadding);
    }
    return mText;
}

void TabBar::Item::SetWidth(int width)
{
    if (width > 0)
    {
        mWidth = width;
        ClearWidthRange();
    }
}

void TabBar::Item::SetWidthRange(int minimum, int maximum)
{
    if (0 < minimum && minimum < maximum)
    {
        mMinimumWidth = minimum;
        mMaximumWidth = maximum;
    }
}

void TabBar::Item::ClearWidthRange()
{
    mMinimumWidth = -1;
    mMaximumWidth = -1;
}

// --- TabColors ------------------------------------------------------------------------------------

TabBar::TabColors::TabColors(const QColor& topLeft, const QColor& top, const QColor& topRight,
                             const QColor& rightTop, const QColor& rightBottom, const QColor& bottomRight,
                             const QColor& bottom, const QColor& bottomLeft, const QColor& leftTop,
                             const QColor& leftBottom, const QColor& interiorTop,
                             const QColor& interiorBottom)
    : mTopLeft(topLeft), mTop(top), mTopRight(topRight), mRightTop(rightTop), mRightBottom(rightBottom),
      mBottomRight(bottomRight), mBottom(bottom), mBottomLeft(bottomLeft), mLeftTop(leftTop),
      mLeftBottom(leftBottom), mInteriorTop(interiorTop), mInteriorBottom(interiorBottom)
{
}

// --- TabBar ---------------------------------------------------------------------------------------

TabBar::TabBar(QWidget* parent)
    : QFrame(parent), mFixedTabWidth(kDefaultTabWidth), mTabSpacing(3), mCurrentIndex(-1), mHoverIndex(-1),
      mTextAlignment(Qt::AlignCenter),
      mActiveColors(
          Colors({VYXColors::TabBar::Active1, VYXColors::TabBar::Active2, VYXColors::TabBar::Active3,
                  VYXColors::TabBar::Active4a, VYXColors::TabBar::Active4b, VYXColors::TabBar::Active5,
                  VYXColors::TabBar::Active6, VYXColors::TabBar::Active7, VYXColors::TabBar::Active8a,
                  VYXColors::TabBar::Active8b, VYXColors::TabBar::Active9a, VYXColors::TabBar::Active9b})),
      mActiveDisabledColors(
          Colors({VYXColors::TabBar::ActiveDisabled1, VYXColors::TabBar::ActiveDisabled2,
                  VYXColors::TabBar::ActiveDisabled3, VYXColors::TabBar::ActiveDisabled4a,
                  VYXColors::TabBar::ActiveDisabled4b, VYXColors::TabBar::ActiveDisabled5,
                  VYXColors::TabBar::ActiveDisabled6, VYXColors::TabBar::ActiveDisabled7,
                  VYXColors::TabBar::ActiveDisabled8a, VYXColors::TabBar::ActiveDisabled8b,
                  VYXColors::TabBar::ActiveDisabled9a, VYXColors::TabBar::ActiveDisabled9b})),
      mHighlightColors(Colors(
          {VYXColors::TabBar::Highlight1, VYXColors::TabBar::Highlight2, VYXColors::TabBar::Highlight3,
           VYXColors::TabBar::Highlight4a, VYXColors::TabBar::Highlight4b, VYXColors::TabBar::Highlight5,
           VYXColors::TabBar::Highlight6, VYXColors::TabBar::Highlight7, VYXColors::TabBar::Highlight8a,
           VYXColors::TabBar::Highlight8b, VYXColors::TabBar::Highlight9a, VYXColors::TabBar::Highlight9b})),
      mInactiveColors(Colors(
          {VYXColors::TabBar::Inactive1, VYXColors::TabBar::Inactive2, VYXColors::TabBar::Inactive3,
           VYXColors::TabBar::Inactive4a, VYXColors::TabBar::Inactive4b, VYXColors::TabBar::Inactive5,
           VYXColors::TabBar::Inactive6, VYXColors::TabBar::Inactive7, VYXColors::TabBar::Inactive8a,
           VYXColors::TabBar::Inactive8b, VYXColors::TabBar::Inactive9a, VYXColors::TabBar::Inactive9b})),
      mInactiveDisabledColors(
          Colors({VYXColors::TabBar::InactiveDisabled1, VYXColors::TabBar::InactiveDisabled2,
                  VYXColors::TabBar::InactiveDisabled3, VYXColors::TabBar::InactiveDisabled4a,
                  VYXColors::TabBar::InactiveDisabled4b, VYXColors::TabBar::InactiveDisabled5,
                  VYXColors::TabBar::InactiveDisabled6, VYXColors::TabBar::InactiveDisabled7,
                  VYXColors::TabBar::InactiveDisabled8a, VYXColors::TabBar::InactiveDisabled8b,
                  VYXColors::TabBar::InactiveDisabled9a, VYXColors::TabBar::InactiveDisabled9b}))
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
}

int TabBar::AddTab(const Item& item)
{
    mItems.append(item);
    if (mFixedTabWidth > 0)
    {
        mItems.last().SetWidth(mFixedTabWidth);
    }
    update();
    const int added = mItems.size() - 1;
    CheckCurrentIndex(); // last: the owner may answer its signal by deleting the bar
    return added;
}

int TabBar::AddTab(const QIcon& icon, const QString& text, int minimumWidth, int maximumWidth)
{
    return AddTab(Item(icon, text, Qt::ItemIsEnabled, this, minimumWidth, maximumWidth));
}

int TabBar::AddTab(const QIcon& icon)
{
    return AddTab(Item(icon, QString(), Qt::ItemIsEnabled, this, -1, -1));
}

int TabBar::AddTab(const QString& text)
{
    return AddTab(Item(QIcon(), text, Qt::ItemIsEnabled, this, -1, -1));
}

bool TabBar::RemoveTab(int index)
{
    if (!IsValidIndex(index))
    {
        return false;
    }
    const bool removedCurrent = index == mCurrentIndex;
    mItems.removeAt(index);
    if (mCurrentIndex > index)
    {
        // The same tab stays current at its new position.
        --mCurrentIndex;
    }
    update();
    // The owner may answer the signal by deleting the bar.
    const QPointer<TabBar> self(this);
    CheckCurrentIndex();
    if (!self)
    {
        return true;
    }
    // Another tab now stands where the current one was: tell the owner even though the index
    // is the same.
    if (removedCurrent && mCurrentIndex == index)
    {
        emit CurrentIndexChanged(index);
    }
    return true;
}

void TabBar::SetCurrentIndex(int index)
{
    const int clamped = mItems.isEmpty() ? 0 : qBound(0, index, mItems.size() - 1);
    if (clamped != mCurrentIndex)
    {
        mCurrentIndex = clamped;
        update();
        emit CurrentIndexChanged(mCurrentIndex);
    }
}

void TabBar::CheckCurrentIndex()
{
    const int count = mItems.size();
    int index = count == 0 ? -1 : qBound(0, mCurrentIndex, count - 1);
    // An empty bar ends at 0, not -1.
    index = qMax(qMin(index, count - 1), 0);
    if (index != mCurrentIndex)
    {
        mCurrentIndex = index;
        update();
        emit CurrentIndexChanged(mCurrentIndex);
    }
}

void TabBar::SetTabEnabled(int index, bool enabled)
{
    if (!IsValidIndex(index))
    {
        return;
    }
    Item& item = mItems[index];
    item.SetFlags(enabled ? item.GetFlags() | Qt::ItemIsEnabled : item.GetFlags() & ~Qt::ItemIsEnabled);
    update();
}

bool TabBar::IsTabEnabled(int index) const
{
    return IsValidIndex(index) && mItems.at(index).GetFlags().testFlag(Qt::ItemIsEnabled);
}

int TabBar::GetTabWidth(int index) const
{
    return IsValidIndex(index) ? mItems.at(index).GetWidth() : -1;
}

void TabBar::SetTabWidth(int index, int width)
{
    if (width < 1)
    {
        return;
    }
    mFixedTabWidth = -1;
    if (IsValidIndex(index))
    {
        mItems[index].SetWidth(width);
        update();
    }
}

void TabBar::SetFixedTabWidth(int width)
{
    if (width <= 0)
    {
        return;
    }
    mFixedTabWidth = width;
    for (Item& item : mItems)
    {
        item.SetWidth(width);
    }
    update();
}

void TabBar::SetTabSpacing(int spacing)
{
    mTabSpacing = spacing;
    update();
}

void TabBar::SetTextAlignment(Qt::Alignment alignment)
{
    mTextAlignment = alignment;
    update();
}

void TabBar::SetIcon(int index, const QIcon& icon)
{
    if (IsValidIndex(index))
    {
        mItems[index].SetIcon(icon);
        update();
    }
}

void TabBar::SetText(int index, const QString& text)
{
    if (IsValidIndex(index) && mItems.at(index).GetText() != text)
    {
        mItems[index].SetText(text);
        update();
    }
}

QString TabBar::Text(int index) const
{
    return IsValidIndex(index) ? mItems.at(index).GetText() : QString();
}

QSize TabBar::sizeHint() const
{
    int width = 0;
    for (const Item& item : mItems)
    {
        width += item.GetWidth() + mTabSpacing;
    }
    return QSize(width, kBarHeight);
}

int TabBar::IndexFromPos(const QPoint& pos) const
{
    const int x = pos.x() - contentsRect().left();
    int start = 0;
    for (int i = 0; i < mItems.size(); ++i)
    {
        const int width = mItems.at(i).GetWidth();
        if (start <= x && x < start + width)
        {
            return mItems.at(i).GetFlags().testFlag(Qt::ItemIsEnabled) ? i : -1;
        }
        start += width + mTabSpacing;
    }
    return -1;
}

void TabBar::DrawGradient(QPainter& painter, const QRect& rect, const QColor& c1, const QColor& c2) const
{
    const int rows = rect.bottom() - rect.top();
    if (rows < 0 || rect.width() < 1)
    {
        return;
    }
    for (int k = 0; k <= rows; ++k)
    {
        // A single row would divide by zero: it takes the first colour.
        const double f = rows == 0 ? 0.0 : double(k) / rows;
        const QColor color(int(c1.red() * (1 - f) + c2.red() * f + 0.5),
                           int(c1.green() * (1 - f) + c2.green() * f + 0.5),
                           int(c1.blue() * (1 - f) + c2.blue() * f + 0.5));
        painter.fillRect(QRect(rect.left(), rect.top() + k, rect.width(), 1), color);
    }
}

void TabBar::DrawTab(QPainter& painter, const QRect& rect, const TabColors& colors) const
{
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.right();
    const int bottom = rect.bottom();
    const auto line = [&painter](int x1, int x2, int y, const QColor& color)
    {
        if (x1 <= x2)
        {
            painter.fillRect(QRect(QPoint(x1, y), QPoint(x2, y)), color);
        }
    };

    line(left, left, top, colors.mTopLeft);
    line(left + 1, right - 1, top, colors.mTop);
    line(right, right, top, colors.mTopRight);
    DrawGradient(painter, QRect(QPoint(right, top + 1), QPoint(right, bottom - 1)), colors.mRightTop,
                 colors.mRightBottom);
    DrawGradient(painter, QRect(QPoint(left, top + 1), QPoint(left, bottom - 1)), colors.mLeftTop,
                 colors.mLeftBottom);
    DrawGradient(painter, QRect(QPoint(left + 1, top + 1), QPoint(right - 1, bottom - 1)),
                 colors.mInteriorTop, colors.mInteriorBottom);
    line(right, right, bottom, colors.mBottomRight);
    line(left + 1, right - 1, bottom, colors.mBottom);
    line(left, left, bottom, colors.mBottomLeft);
}

void TabBar::DrawText(QPainter& painter, const QRect& rect, const QString& text) const
{
    painter.drawText(rect, int(mTextAlignment), text);
}

void TabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), VYXColors::BrushVYXGrey23);

    const bool barEnabled = isEnabled();
    int x = contentsRect().left();
    for (int i = 0; i < mItems.size(); ++i)
    {
        const Item& item = mItems.at(i);
        const int width = item.GetWidth();
        const bool current = i == mCurrentIndex;
        const QRect fullRect(QPoint(x, 0), QPoint(x + width - 1, 18));
        const QRect shortRect(QPoint(x, 3), QPoint(x + width - 1, 17));

        QRect plate = shortRect;
        QColor textColor;
        const TabColors* colors = nullptr;
        if (i == mHoverIndex)
        {
            textColor = VYXColors::StyleHighlightedText;
            plate = current ? fullRect : shortRect;
            colors = &mHighlightColors;
        }
        else if (current)
        {
            plate = fullRect;
            textColor = barEnabled ? VYXColors::StyleHighlightedText : VYXColors::TextActiveDisabled;
            colors = barEnabled ? &mActiveColors : &mActiveDisabledColors;
        }
        else
        {
            textColor = barEnabled ? VYXColors::StyleButtonTextDis : VYXColors::TextInactiveDisabled;
            colors = barEnabled ? &mInactiveColors : &mInactiveDisabledColors;
        }
        DrawTab(painter, plate, *colors);

        if (current && hasFocus())
        {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = plate;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }

        const int offset = current ? 3 : 1;
        const QPixmap pixmap = item.GetIcon().pixmap(
            kIconSize, kIconSize, barEnabled ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
        const bool hasIcon = !pixmap.isNull();
        const bool hasText = !item.GetText().isEmpty();
        painter.setPen(textColor);
        if (hasIcon && !hasText)
        {
            painter.drawPixmap(
                QRect((plate.left() + plate.right()) / 2 - 7, plate.top() + offset, kIconSize, kIconSize),
                pixmap);
        }
        else if (hasText && !hasIcon)
        {
            DrawText(painter, QRect(QPoint(plate.left(), plate.top() + offset), plate.bottomRight()),
                     item.GetElidedText());
        }
        else if (hasIcon && hasText)
        {
            painter.drawPixmap(QRect(plate.left() + 3, plate.top() + offset, kIconSize, kIconSize), pixmap);
            DrawText(painter, QRect(QPoint(plate.left() + 20, plate.top() + offset + 1), plate.bottomRight()),
                     item.GetElidedText());
        }
        x += width + mTabSpacing;
    }

    // The bar's base lines, over the bottom of the current plate.
    painter.setPen(VYXColors::Detail::MakePen(QColor(71, 79, 95)));
    painter.drawLine(1, 18, width() - 2, 18);
    painter.setPen(VYXColors::Detail::MakePen(QColor(46, 52, 62)));
    painter.drawLine(1, 19, width() - 2, 19);
}

void TabBar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Right:
        SetCurrentIndex(mCurrentIndex + 1);
        break;
    case Qt::Key_Left:
        SetCurrentIndex(mCurrentIndex - 1);
        break;
    default:
        QFrame::keyPressEvent(event);
        break;
    }
}

void TabBar::SetHoverIndex(int index)
{
    mHoverIndex = index;
    update();
}

void TabBar::mouseMoveEvent(QMouseEvent* event)
{
    SetHoverIndex(IndexFromPos(event->position().toPoint()));
}

void TabBar::leaveEvent(QEvent*)
{
    SetHoverIndex(-1);
}

void TabBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        return;
    }
    const int index = IndexFromPos(event->position().toPoint());
    if (index >= 0)
    {
        SetCurrentIndex(index);
    }
}

void TabBar::contextMenuEvent(QContextMenuEvent* event)
{
    const int index = IndexFromPos(event->pos());
    if (index >= 0)
    {
        emit ContextMenu(index, event->globalPos());
    }
}

} // namespace VyxGui
