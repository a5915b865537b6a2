#pragma once

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QWidget>

class QTimer;

namespace VyxGui
{

class ApplicationTab;

// A row of checkable tabs, one checked at a time: first and left tabs from the left in the
// order added, right tabs from the right (the newest nearest the middle), and an optional clock
// at the right end.
class ApplicationBar : public QWidget
{
    Q_OBJECT

public:
    enum eTabType
    {
        TabTypeFirst = 0,
        TabTypeLeft = 1,
        TabTypeRight = 2
    };

    explicit ApplicationBar(QWidget* parent = nullptr);

    // Adds a tab, checks it and makes it current; answers its position.
    int AddTab(eTabType type, const QIcon& icon, const QString& text, int minimumWidth, int maximumWidth);
    // Deletes the tab; the last remaining tab becomes checked and current.
    bool RemoveTab(int index);

    int GetCurrentIndex() const { return mCurrentIndex; }
    ApplicationTab* GetButtonForIndex(int index) const;

    void SetTabText(int index, const QString& text);
    void SetTabIcon(int index, const QIcon& icon);
    void SetTabWidth(int index, int minimumWidth, int maximumWidth);
    void SetTabTextColor(int index, const QColor& color);
    void SetTabBorderColor(int index, const QColor& color);
    // Shows the time of day, refreshed every second, or hides it.
    void SetShowClock(bool show);

public slots:
    // Emits also when the tab was current already.
    void SetCurrentIndex(int index);

signals:
    void CurrentIndexChanged(int index);
    void ContextMenu(int index, const QPoint& rGlobalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void SlotTabClicked(int buttonGroupIndex);
    void UpdateClockLabel();

private:
    bool IsValidIndex(int index) const { return index >= 0 && index < mTabs.size(); }
    void ApplyStylesheet(int index);

    int mCurrentIndex;
    QButtonGroup mButtonGroup;
    // Declared before the left layout it holds, so that the left layout goes first.
    QHBoxLayout mOuterLayout;
    QHBoxLayout mLeftLayout;
    QLabel mClockLabel;
    QTimer* mpClockTimer;
    QList<ApplicationTab*> mTabs;
};

} // namespace VyxGui
