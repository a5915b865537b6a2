#pragma once

#include <QFileDialog>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace VyxGui
{
namespace CustomWidgets
{

// A path edit with a "..." button that opens a file or directory dialog. Its choice is the
// edit's text.
class FileDirChooser : public QWidget
{
    Q_OBJECT

public:
    // The edit and the button together take width (free when below 1).
    FileDirChooser(QWidget* parent, QFileDialog::FileMode fileMode, const QString& caption, int width);

    // Puts the text into the edit, keeping the cursor position; an equal text changes nothing.
    void SetChoice(const QString& text);
    // The path edit; null when it could not be created.
    QLineEdit* GetLineEdit() const { return mpEdit; }

signals:
    // The path text changed (typing, SetChoice), or the dialog button was used.
    void ChoiceChanged(const QString& rFileOrDirName);
    // The path text changed, or its editing ended, while the edit lacks the focus.
    void ChoiceFinished(const QString& rFileOrDirName);

private slots:
    void DialogButtonClicked();
    void TextChanged();

private:
    QFileDialog::FileMode mFileMode;
    QString mCaption;
    QLineEdit* mpEdit;
    QPushButton* mpButton;
};

} // namespace CustomWidgets
} // namespace VyxGui
