#pragma once

#include <QLineEdit>

namespace VyxGui
{

// Line edit whose Escape key restores the text it had when it got the focus, and whose context
// menu lacks Qt's submenu for inserting Unicode control characters.
class LineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineEdit(const QString& text = QString(), QWidget* parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QString mFocusInText;
};

} // namespace VyxGui
