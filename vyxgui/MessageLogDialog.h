#pragma once

#include <QDialog>
#include <QIcon>

#include "vyxcore/runtime/Message.h"

class QCloseEvent;
class QShowEvent;
class QTableWidget;

namespace VyxGui
{

// The log of a message bar: the last 1000 messages, newest first, with a count of all and of
// unread messages. A message counts as read once the dialog receives a close event ("Close" or
// the window's close control); Escape only hides it.
class MessageLogDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MessageLogDialog(QWidget* parent);

    void AddMessage(const VyxCore::Message& message);
    int MessageCount() const;
    int UnreadMessageCount() const;
    VyxCore::Message LastMessage() const;
    QIcon MessageTypeIcon(VyxCore::Message::MessageType type) const;

private slots:
    // Leaves the unread count as it is.
    void SlotClearMessages();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QTableWidget* mpTable;
    VyxCore::Message mLastMessage;
    int mMessageCount;
    int mUnreadMessageCount;
};

} // namespace VyxGui
