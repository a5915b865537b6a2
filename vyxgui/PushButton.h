#pragma once

#include <QPushButton>

namespace VyxGui
{

// Push button that can elide its painted text to the width it has (text() keeps the full
// text), and that never takes the mouse wheel, nor presses and releases while disabled: those
// go on to the parent widget.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PushButton(QWidget* parent = nullptr);
    PushButton(const QString& text, QWidget* parent = nullptr);
    PushButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);

    // Qt::ElideNone (the default) paints as QPushButton does. Repaints at once.
    void setElideMode(Qt::TextElideMode mode);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode mElideMode;
    // The width and result of the last eliding, kept so that painting elides only when one of
    // them changed.
    int mElideWidth;
    QString mElidedText;
};

} // namespace VyxGui
