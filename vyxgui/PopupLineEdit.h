#pragma once

#include <QWidget>

class QDialog;
class QLineEdit;

namespace VyxGui
{

// A small line edit that, as soon as the user edits it, opens a modal dialog with a larger edit,
// the caption and OK/Cancel above itself. Only an accepted dialog changes the value.
class PopupLineEdit : public QWidget
{
    Q_OBJECT

public:
    explicit PopupLineEdit(const QString& caption, QWidget* parent = nullptr);

    QString GetText() const;
    // The committed value; the popup takes it when it next opens.
    void SetText(const QString& text);
    void SetMaxLength(int length);

signals:
    // The popup was accepted.
    void EditingFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void SlotTextChanged(const QString& rText);

private:
    QLineEdit* mpEdit;
    QDialog* mpDialog;
    QLineEdit* mpPopupEdit;
    QString mText;
};

} // namespace VyxGui
