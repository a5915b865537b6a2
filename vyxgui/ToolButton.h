#pragma once

#include <QToolButton>

class QMenu;

namespace VyxGui
{

// Tool button that paints itself, never takes the mouse wheel (nor presses and releases while
// disabled: those go on to the parent widget), and whose menu opens from a click anywhere on
// the button, at least as wide as the button.
class ToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ToolButton(QWidget* parent = nullptr);
    ToolButton(QMenu* menu, QWidget* parent = nullptr);

    // Hides QToolButton::setMenu. With a menu the popup mode is MenuButtonPopup and a click
    // anywhere opens the menu; a null menu restores DelayedPopup and plain clicks.
    void setMenu(QMenu* menu);

    // 93 x 15 once the text may be elided, as the toolkit's standard element.
    QSize minimumSizeHint() const override;

signals:
    // Each time the menu is about to appear, before it is sized, so a listener can fill it.
    void SignalAboutToShowMenu();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Derived buttons may choose other values; nothing here changes them.
    // Alignment of the text of a text-only button.
    Qt::Alignment mTextAlignment;
    // How painted texts are shortened; any mode but Qt::ElideNone also fixes minimumSizeHint.
    Qt::TextElideMode mElideMode;

private slots:
    void SlotAboutToShow();
};

} // namespace VyxGui
