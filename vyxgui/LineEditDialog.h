#pragma once

#include <QDialog>

class QFrame;
class QLineEdit;

namespace VyxGui
{

// Asks for one line of text next to a label, with OK / Cancel; its height is fixed.
class LineEditDialog : public QDialog
{
    Q_OBJECT

public:
    LineEditDialog(const QString& title, const QString& label, const QString& text, int cursorPosition,
                   QWidget* parent, Qt::WindowFlags flags, bool selectAll);

    // The entered text; read it after an accepted run.
    QString Text() const;

protected:
    QFrame* GenerateLineEditFrame(const QString& label, const QString& text, int cursorPosition);
    QFrame* GenerateButtonFrame();

private:
    QLineEdit* mpLineEdit;
    bool mSelectAll;
};

} // namespace VyxGui
