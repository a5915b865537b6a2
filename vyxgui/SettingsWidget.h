#pragma once

#include <QFrame>
#include <QList>

class QListWidget;
class QStackedWidget;

namespace VyxGui
{

// A list of page titles beside a stack of pages; pages are addressed by keys of their owner's.
class SettingsWidget : public QFrame
{
    Q_OBJECT

public:
    explicit SettingsWidget(QWidget* parent = nullptr);

    // Appends the page and its title; a null page is ignored.
    void AddTabWidget(int key, const QString& title, QWidget* page);
    // Shows the first page with the key and selects its title; an unknown key changes nothing.
    void SetCurrentTab(int key);
    // The key of the page shown; -1 when there is none.
    int GetCurrentTab() const;
    void SetColumnsWidth(int listWidth, int stackWidth);

private:
    QStackedWidget* mpStack;
    QListWidget* mpList;
    QList<int> mKeys;
};

} // namespace VyxGui
