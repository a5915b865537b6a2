#pragma once

#include <QMap>
#include <QTabBar>

namespace VyxGui
{

// Tab bar whose tab widths the program chooses instead of the tab texts: one fixed width for
// every tab, or a width per tab position; 100 pixels otherwise. Right-clicks name the tab hit.
class StylableTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit StylableTabBar(QWidget* parent = nullptr);

    // A width above 0 becomes every tab's width and wins over per-tab widths; other values are
    // ignored, so a fixed width cannot be cleared.
    void SetFixedTabWidth(int width);
    // Width of the tab at index, for a valid index and a width of at least 1. The widths are
    // kept by position: inserting, removing or moving tabs does not carry them along.
    void SetTabWidth(int index, int width);

signals:
    void ContextMenu(int index, const QPoint& rGlobalPos);

protected:
    // Never passed on, also when no tab is hit.
    void contextMenuEvent(QContextMenuEvent* event) override;
    QSize tabSizeHint(int index) const override;

private:
    void Relayout();

    int mFixedTabWidth;
    QMap<int, int> mTabWidths;
};

} // namespace VyxGui
