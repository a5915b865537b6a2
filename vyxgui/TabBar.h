#pragma once

#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QList>
#include <QPointer>

namespace VyxGui
{

// A tab bar that paints every tab itself as a bevelled plate. It holds only a current index; the
// owner switches its pages on CurrentIndexChanged. Removing the last remaining tab leaves the
// current index at 0 on the empty bar (and emits 0), so owners check the count.
class TabBar : public QFrame
{
    Q_OBJECT

public:
    // One tab: either a fixed width, or a width range within which it follows its text.
    class Item
    {
    public:
        // A range is kept only when 0 < minimum < maximum; otherwise the tab is 45 wide.
        Item(const QIcon& icon, const QString& text, Qt::ItemFlags flags, QWidget* metricsWidget, int minimum,
             int maximum);

        const QString& GetText() const { return mText; }
        void SetText(const QString& text) { mText = text; }
        const QIcon& GetIcon() const { return mIcon; }
        void SetIcon(const QIcon& icon) { mIcon = icon; }
        Qt::ItemFlags GetFlags() const { return mFlags; }
        void SetFlags(Qt::ItemFlags flags) { mFlags = flags; }

        int GetWidth() const;
        // The text shortened at the right to the room the tab leaves for it.
        QString GetElidedText() const;
        // A value of 1 or more becomes the fixed width and clears the range.
        void SetWidth(int width);
        void SetWidthRange(int minimum, int maximum);
        void ClearWidthRange();

    private:
        int TextWidth() const;

        QIcon mIcon;
        Qt::ItemFlags mFlags;
        // Measures the text in its font; the bar passes itself. Guarded: a caller's widget may go.
        QPointer<QWidget> mpMetricsWidget;
        QString mText;
        int mWidth;
        int mMinimumWidth;
        int mMaximumWidth;
    };

    // The colours of one plate, named by their place on it; the pairs are vertical gradients.
    class TabColors
    {
    public:
        TabColors(const QColor& topLeft, const QColor& top, const QColor& topRight, const QColor& rightTop,
                  const QColor& rightBottom, const QColor& bottomRight, const QColor& bottom,
                  const QColor& bottomLeft, const QColor& leftTop, const QColor& leftBottom,
                  const QColor& interiorTop, const QColor& interiorBottom);

        QColor mTopLeft;        // 1
        QColor mTop;            // 2
        QColor mTopRight;       // 3
        QColor mRightTop;       // 4a
        QColor mRightBottom;    // 4b
        QColor mBottomRight;    // 5
        QColor mBottom;         // 6
        QColor mBottomLeft;     // 7
        QColor mLeftTop;        // 8a
        QColor mLeftBottom;     // 8b
        QColor mInteriorTop;    // 9a
        QColor mInteriorBottom; // 9b
    };

    explicit TabBar(QWidget* parent = nullptr);

    // Each answers the new tab's position. While the bar has a fixed tab width (it has 45 from
    // the start), the new tab takes that width whatever its own rule.
    int AddTab(const Item& item);
    int AddTab(const QIcon& icon, const QString& text, int minimumWidth, int maximumWidth);
    int AddTab(const QIcon& icon);
    int AddTab(const QString& text);
    bool RemoveTab(int index);

    int GetCount() const { return mItems.size(); }
    int GetCurrentIndex() const { return mCurrentIndex; }

    void SetTabEnabled(int index, bool enabled);
    bool IsTabEnabled(int index) const;
    // -1 for an invalid index.
    int GetTabWidth(int index) const;
    // Ends the bar's fixed tab width (for later tabs too) and fixes this tab's width.
    void SetTabWidth(int index, int width);
    void SetFixedTabWidth(int width);
    int GetTabSpacing() const { return mTabSpacing; }
    void SetTabSpacing(int spacing);
    Qt::Alignment GetTextAlignment() const { return mTextAlignment; }
    void SetTextAlignment(Qt::Alignment alignment);
    void SetIcon(int index, const QIcon& icon);
    void SetText(int index, const QString& text);
    QString Text(int index) const;

    QSize sizeHint() const override;

public slots:
    void SetCurrentIndex(int index);

signals:
    void CurrentIndexChanged(int index);
    void ContextMenu(int index, const QPoint& rGlobalPos);

protected:
    void CheckCurrentIndex();
    // The enabled tab under the point's x, or -1.
    int IndexFromPos(const QPoint& pos) const;
    void DrawTab(QPainter& painter, const QRect& rect, const TabColors& colors) const;
    // Rows top to bottom from c1 to c2; a single row gets c1.
    void DrawGradient(QPainter& painter, const QRect& rect, const QColor& c1, const QColor& c2) const;
    void DrawText(QPainter& painter, const QRect& rect, const QString& text) const;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool IsValidIndex(int index) const { return index >= 0 && index < mItems.size(); }
    void SetHoverIndex(int index);

    int mFixedTabWidth;
    int mTabSpacing;
    int mCurrentIndex;
    int mHoverIndex;
    Qt::Alignment mTextAlignment;
    QList<Item> mItems;
    TabColors mActiveColors;
    TabColors mActiveDisabledColors;
    TabColors mHighlightColors;
    TabColors mInactiveColors;
    TabColors mInactiveDisabledColors;
};

} // namespace VyxGui
