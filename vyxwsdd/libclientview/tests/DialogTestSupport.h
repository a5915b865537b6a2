#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QStringList>
#include <QTimer>

namespace VyxViewTest
{

// One standard message box as it was shown.
struct ShownBox
{
    QString title;
    QString text;
    QWidget* parent = nullptr;
    QMessageBox::StandardButtons buttons;
};

// While it lives, answers every standard message box that becomes the active modal window with
// OK, after noting what it showed.
class MessageBoxAnswerer
{
public:
    MessageBoxAnswerer()
    {
        QObject::connect(
            &mTimer, &QTimer::timeout,
            [this]
            {
                QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible())
                {
                    return;
                }
                mShown.append({box->windowTitle(), box->text(), box->parentWidget(), box->standardButtons()});
                box->done(QMessageBox::Ok);
            });
        mTimer.start(5);
    }

    const QList<ShownBox>& Shown() const { return mShown; }
    QStringList Texts() const
    {
        QStringList texts;
        for (const ShownBox& box : mShown)
        {
            texts << box.text;
        }
        return texts;
    }

private:
    QTimer mTimer;
    QList<ShownBox> mShown;
};

// A bound that only a hang reaches, however loaded the machine.
constexpr int kStrayDialogBoundMs = 30000;

// Ends whatever modal dialog is still open kStrayDialogBoundMs after the call, so that a failing
// test cannot hang. Armed where the step that should end the dialog has been taken, never before,
// so that it cannot overtake that step.
inline void EndStrayDialogs(QObject& context)
{
    QTimer::singleShot(kStrayDialogBoundMs, &context,
                       []
                       {
                           while (QDialog* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                           {
                               dialog->done(-99);
                           }
                       });
}

// Runs an action on the dialog once its modal loop runs; a dialog still open long after is ended
// with -99.
template <class Action> void WhenModal(QObject& context, Action action)
{
    QTimer::singleShot(0, &context,
                       [&context, action]
                       {
                           EndStrayDialogs(context);
                           if (QDialog* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                           {
                               action(*dialog);
                           }
                       });
}

// The tab pages of a filter dialog in order: static, black list, white list.
inline QWidget* Page(const QWidget& dialog, int tab)
{
    return dialog.findChild<QTabWidget*>()->widget(tab);
}

inline QList<QTableWidget*> Tables(const QWidget& dialog)
{
    QList<QTableWidget*> tables;
    for (int tab = 0; tab < 3; ++tab)
    {
        tables << Page(dialog, tab)->findChild<QTableWidget*>();
    }
    return tables;
}

// The first push button of the widget with that text.
inline QPushButton* Button(const QWidget& widget, const QString& text)
{
    for (QPushButton* button : widget.findChildren<QPushButton*>())
    {
        if (button->text() == text)
        {
            return button;
        }
    }
    return nullptr;
}

} // namespace VyxViewTest
