#pragma once

#include <QTabBar>

namespace VyxGui
{
namespace CustomWidgets
{

// Tab bar that can end with a narrow "+" tab; pressing it (with any mouse button) asks for a
// new tab. The bar uses no close buttons of Qt's own.
class ExtendableTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit ExtendableTabBar(bool plusTab);

signals:
    void PlusButtonClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    QSize tabSizeHint(int index) const override;

private:
    bool mPlusTab;
};

} // namespace CustomWidgets
} // namespace VyxGui
