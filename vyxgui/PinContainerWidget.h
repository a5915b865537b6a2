#pragma once

#include <QTimer>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace VyxGui
{

// Titled side panel: a header row with a fold button, the title and a pin button above a column
// of content widgets. Pinned, it keeps its width; unpinned, it shrinks to a strip as thin as the
// layout spacing, widens while the mouse is over it and shrinks again 500 ms after the mouse
// has left.
//
// Derived panels add their content with AddWidget and decide what folding means: the fold
// button does nothing by itself, its clicks are only relayed as SignalFold. A derived panel may
// set mpFoldButton's checked state directly (that emits nothing) or emit SignalFold itself.
class PinContainerWidget : public QWidget
{
    Q_OBJECT

public:
    // Starts pinned, with zero margins and no size limits of its own; the first limits come with
    // a click on the pin button or a fold direction.
    PinContainerWidget(const QString& title, QWidget* parent);
    ~PinContainerWidget() override;

    // Runs the hover expansion while unpinned; watches only the panel itself.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Appends a widget to the content column; a null widget is ignored.
    virtual void AddWidget(QWidget* widget);
    // Vertical (the default): unpinned, the panel collapses to a strip of fixed width; horizontal:
    // to a strip of fixed height. Both apply the pin button's current state at once.
    virtual void SetFoldDirectionVertical();
    virtual void SetFoldDirectionHorizontal();

    // Whether the pin button is shown within the panel.
    bool IsPinButtonVisible() const;
    void ShowPinButton(bool show);

    // Spacing of the main layout, between the header row and the content column.
    int GetSpacing() const;
    void SetSpacing(int spacing);

signals:
    // The fold button's new checked state after a click.
    void SignalFold(bool value);
    // The pin button's new checked state (true: pinned) after a click, once the panel has taken
    // its new shape.
    void SignalPin(bool value);

private slots:
    void SlotPinned();

private:
    void Expand();

    QTimer mCollapseTimer;
    QPushButton* mpPinButton;

protected:
    QPushButton* mpFoldButton;

private:
    QVBoxLayout* mpMainLayout;
    QVBoxLayout* mpContentLayout;
    bool mFoldDirectionVertical;
};

} // namespace VyxGui
