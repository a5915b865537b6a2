#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QPointer>

class QHBoxLayout;
class QLabel;

namespace VyxGui
{
class ToolButton;

// A foldable group frame. The header row shows the group name, a summary (while folded), header
// widgets and the fold button; below a line lies the content area that derived classes fill.
// Folded, only the header row remains. The fold button's context menu shows or hides all
// optional settings of the group.
class FoldWidget : public QFrame
{
    Q_OBJECT

public:
    // Starts folded; the folded shape is applied when first shown.
    explicit FoldWidget(QWidget* parent = nullptr);

    bool IsFolded() const { return mFolded; }
    // Asks GetFoldedText anew and shows the answer.
    void UpdateFoldedText();

    QWidget* FoldedWidget() const { return mpFoldedWidget; }
    QLabel* GroupLabel() const { return mpGroupLabel; }
    QLabel* TextLabel() const { return mpTextLabel; }

    // The header row takes the widget, and the fold widget its ownership; null is ignored.
    void AddHeaderWidget(QWidget* widget);
    void DeleteHeaderWidgets();
    void SetFoldButtonVisible(bool visible);

    // The summary shown while folded.
    virtual QString GetFoldedText() = 0;
    // Shows (fold false) or hides the group's optional settings; nothing here.
    virtual void FoldAllWidgets(bool fold) const;

signals:
    void Folded(bool folded);
    // The height changed by delta, so that an enclosing container can follow.
    void Resize(int delta);

public slots:
    void Fold(bool folded);
    void Toggle();
    void SlotShowAllWidgets();
    void SlotHideAllWidgets();
    void SlotButtonContextMenu(const QPoint& rPos);

protected:
    void SetFoldedText();
    void StateChanged();

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool mFolded;
    ToolButton* mpFoldButton;
    QLabel* mpGroupLabel;
    QLabel* mpTextLabel;
    QFrame* mpHorizontalLine;
    QHBoxLayout* mpHeaderLayout;
    QWidget* mpFoldedWidget;
    QIcon mFoldDownIcon;
    QIcon mFoldUpIcon;
    QString mFoldedText;
    // Guarded: the owner may delete a header widget itself before DeleteHeaderWidgets.
    QList<QPointer<QWidget>> mHeaderWidgets;
};

} // namespace VyxGui
