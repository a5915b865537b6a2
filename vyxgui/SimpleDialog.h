#pragma once

#include <QDialog>

class QFrame;
class QPushButton;

namespace VyxGui
{

// Frames one caller-supplied widget, and any added later, above a right-aligned OK / Cancel
// row. It has no meta-object of its own, so its texts are translated in the QObject context.
class SimpleDialog : public QDialog
{
public:
    // Throws std::invalid_argument for a null inner widget.
    SimpleDialog(QWidget* pInnerWidget, QWidget* parent, Qt::WindowFlags flags);
    // An empty Cancel text hides the Cancel button.
    SimpleDialog(QWidget* pInnerWidget, const QString& okText, const QString& cancelText, QWidget* parent,
                 Qt::WindowFlags flags);

    void SetOkButtonEnabled(bool enabled);
    // Stacks a further framed widget below the earlier ones, above the buttons; null is ignored.
    void AddInnerWidget(QWidget* pWidget);

protected:
    void DoLayout();

private:
    QFrame* NewInnerFrame(QWidget* pWidget);

    QWidget* mpInnerWidget;
    QPushButton* mpOkButton;
    QPushButton* mpCancelButton;
    int mInsertPosition;
};

} // namespace VyxGui
