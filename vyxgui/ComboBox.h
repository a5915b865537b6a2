#pragma once

#include <QComboBox>

namespace VyxGui
{

// Combo box that never takes the mouse wheel, so that scrolling a settings page cannot change
// it: the wheel goes on to the parent.
class ComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent = nullptr);

    // Selects the entry shown as text (exact, case-sensitive); else puts the text into an
    // editable box's edit, else renames the current entry. Any QComboBox will do.
    static void SetCurrentText(QComboBox* comboBox, const QString& text);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace VyxGui
