#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

#include "vyxcore/base/EnumStrings.h"

class QPushButton;

namespace VyxGui
{

// Reports the items for which an operation failed, under a warning icon, and answers with the
// type of the clicked button.
class FailedItemsDialog : public QDialog
{
    Q_OBJECT

public:
    // Distinct bits. Fixed to int so that any type a caller passes is a valid value.
    enum ButtonType : int
    {
        None = 0,
        OK = 1,
        Cancel = 2,
        Yes = 4,
        No = 8
    };

    // Button captions, untranslated; a type without an entry gets an empty caption.
    class ButtonTypesText : public VyxCore::EnumStrings<ButtonType>
    {
    public:
        ButtonTypesText();
        static ButtonTypesText mInstance;
    };

    // A single "OK" button.
    FailedItemsDialog(const QString& title, const QString& text, const QStringList& items, QWidget* parent,
                      Qt::WindowFlags flags);
    FailedItemsDialog(const QString& title, const QString& text, const QString& extraText,
                      const QStringList& items, const QList<ButtonType>& buttonTypes,
                      const ButtonType& defaultButton, QWidget* parent, Qt::WindowFlags flags);
    ~FailedItemsDialog() override;

    // Runs the single-button form modally: the clicked button's type, or 0 when rejected.
    static int ShowItems(const QString& title, const QString& text, const QStringList& items,
                         QWidget* parent);

private slots:
    void ButtonClicked();

private:
    void Init(const QString& title, const QString& text, const QString& extraText, const QStringList& items,
              const QList<ButtonType>& buttonTypes, const ButtonType& defaultButton);

    QList<QPair<ButtonType, QPushButton*>> mButtons;
};

} // namespace VyxGui
