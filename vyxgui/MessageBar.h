#pragma once

#include <QString>
#include <QWidget>

#include "vyxcore/runtime/Message.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace VyxGui
{

class MessageLogDialog;

// A one-line status strip: a message button that opens the log, then the status line. A new
// message replaces the status line for five seconds and goes into the log.
class MessageBar : public QWidget
{
    Q_OBJECT

public:
    // The log becomes a child of the bar's window as it is now (the bar itself without a
    // parent) and lives as long as that window.
    explicit MessageBar(QWidget* parent);
    ~MessageBar() override;

    // Title first, unlike MessageList::AddMessage.
    void Info(const QString& title, const QString& text);
    void Warning(const QString& title, const QString& text);
    void Error(const QString& title, const QString& text);
    void SetStatusText(const QString& text);

public slots:
    void ShowMessage(const VyxCore::Message& rMessage);

private slots:
    void SlotShowMessageDialog();
    void SlotHideMessage();

private:
    void UpdateMessageButton();

    MessageLogDialog* mpMessageDialog;
    QPushButton* mpMessageButton;
    QLineEdit* mpStatusLine;
    QLabel* mpMessageLabel;
    QTimer* mpHideTimer;
};

} // namespace VyxGui
