#pragma once

#include <QTabWidget>

namespace VyxGui
{

class StylableTabBar;

// Tab widget on a StylableTabBar (without its base line), so that the program chooses the tab
// widths; relays the bar's right-clicks.
class StylableTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit StylableTabWidget(QWidget* parent = nullptr);

    // See StylableTabBar.
    void SetFixedTabWidth(int width);
    void SetTabWidth(int index, int width);

signals:
    void ContextMenu(int index, const QPoint& rGlobalPos);

private:
    StylableTabBar* mpTabBar;
};

} // namespace VyxGui
