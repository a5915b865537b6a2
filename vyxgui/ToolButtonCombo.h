#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QAction;
class QMenu;

namespace VyxGui
{

class ToolButton;

// A combo box over a list of actions, shown as a tool button whose menu lists them. Every
// added or inserted entry becomes the current one; only a pick from the menu signals.
class ToolButtonCombo : public QWidget
{
    Q_OBJECT

public:
    explicit ToolButtonCombo(QWidget* parent = nullptr);

    // Appends the action; a null action is refused (null is returned).
    QAction* AddItem(QAction* action);
    // Appends a new action with the text and data, owned by the combo.
    QAction* AddItem(const QString& text, const QVariant& data = QVariant());
    // An index at or past the end appends; a negative index or null action inserts nothing.
    QAction* InsertItem(int index, QAction* action);
    QAction* InsertItem(int index, const QString& text, const QVariant& data = QVariant());
    // Takes the entry out of the list; its action is not deleted.
    void RemoveItem(int index);
    // Deletes every listed action, also those handed in from outside.
    void Clear();

    // An index outside the list shows the default text and selects nothing (-1).
    void SetCurrentIndex(int index);
    int GetCurrentIndex() const { return mCurrentIndex; }
    int GetCount() const { return mItems.size(); }

    QVariant GetItemData(int index) const;
    int FindItemData(const QVariant& data) const;
    // Exact, case-sensitive matches of the action text.
    QAction* FindItem(const QString& text) const;
    int FindIndex(const QString& text) const;

    // Each setter refreshes the shown text at once.
    void SetUpperCase(bool upperCase);
    void SetDefaultText(const QString& text);
    void SetShowItemToolTips(bool show);

signals:
    // The user picked an entry from the menu.
    void SigCurrentIndexChanged();
    void SignalAboutToShowMenu();

private slots:
    void SlotMenuActionTriggered();
    void SlotActionHovered(QAction* pAction);

private:
    void Init();
    void ItemAdded(QAction* action);
    void RebuildMenu();
    QMenu* Menu() const;

    ToolButton* mpButton;
    QList<QAction*> mItems;
    int mCurrentIndex;
    bool mUpperCase;
    QString mDefaultText;
    bool mShowItemToolTips;
};

} // namespace VyxGui
