#pragma once

#include <QAbstractButton>
#include <QPointer>

namespace VyxGui
{
namespace CustomWidgets
{

// The small close button on a tab of an ExtendableTabWidget: 10 x 10 pixels, transparent, only
// its icon centred. It remembers the page of its tab (not owned).
class ExtendableTabBarCloseButton : public QAbstractButton
{
public:
    ExtendableTabBarCloseButton(const QIcon& icon, QWidget* page);

    QWidget* GetPage() const { return mpPage; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> mpPage;
};

} // namespace CustomWidgets
} // namespace VyxGui
