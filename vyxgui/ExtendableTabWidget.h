#pragma once

#include <QStringList>
#include <QTabWidget>

namespace VyxGui
{
namespace CustomWidgets
{

// Tab widget whose user asks for new tabs through a trailing "+" tab and closes tabs through
// small close buttons. It only reports a click on "+"; the owner makes the page and adds it with
// AddTab. Close buttons show only while there are more tabs (besides "+") than the minimum tab
// count; a count of 0 switches that rule off.
//
// The signal CloseButtonClicked shares its name with a private slot: connect to it with
// qOverload<unsigned int>(&ExtendableTabWidget::CloseButtonClicked).
class ExtendableTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    ExtendableTabWidget(bool plusTab, bool closable, unsigned int minimumTabCount, QWidget* parent);
    ~ExtendableTabWidget() override;

    // Inserts the page before "+" (or at the end), makes it current and, when closable, gives it
    // a close button.
    void AddTab(QWidget* page, const QString& text);
    // Removes the first tab, from the left, with exactly this text ("+" included); the page stays
    // alive. False when no tab has the text.
    bool RemoveTab(const QString& text);
    // All tab texts from left to right, "+" included.
    QStringList GetTabNames() const;
    // Ignored for an index outside the bar's tabs.
    void SetTabName(int index, const QString& text);

signals:
    void PlusButtonClicked();
    // A close button was clicked on the tab at tabPos, before the tab is removed. The page is
    // not deleted: its owner may delete it now.
    void CloseButtonClicked(unsigned int tabPos);

private slots:
    void CloseButtonClicked();

private:
    int PlusTabCount() const { return mPlusTab ? 1 : 0; }
    void UpdateCloseButtons();

    bool mPlusTab;
    bool mClosable;
    unsigned int mMinimumTabCount;
};

} // namespace CustomWidgets
} // namespace VyxGui
