/*
 * Keeps a capped table of messages with the newest in row 0, and the counts and last message that
 * the owner polls. AddMessage updates the counters first, drops the bottom row when the cap is
 * passed, then inserts the new row. The message count is kept by hand and must match the number of
 * rows, so adding and clearing change both together. Showing the dialog refits the columns, and
 * the close event resets the unread count.
 */
#include "vyxgui/MessageLogDialog.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "vyxstyle/BaseStyle.h"

namespace VyxGui
{
namespace
{
const int kMaximumMessages = 1000;
const int kIconColumnWidth = 22;

// The order must match the header labels set in the constructor; ColumnCount sizes the table.
enum Column
{
    IconColumn = 0,
    TimeColumn = 1,
    TitleColumn = 2,
    TextColumn = 3,
    ColumnCount = 4
};

// The caller passes the item to setItem, which makes the table its owner.
QTableWidgetItem* NewTextItem(const std::string& text)
{
    return new QTableWidgetItem(QString::fromUtf8(text.c_str()));
}
} // namespace

MessageLogDialog::MessageLogDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint), mpTable(nullptr),
      mMessageCount(0), mUnreadMessageCount(0)
{
    setWindowTitle(tr("MESSAGES"));
    const int elementHeight = BaseStyle::Metric(BaseStyle::MetricElementHeight);
    const int outerMargin = BaseStyle::Metric(BaseStyle::MetricOuterMargin);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(outerMargin, outerMargin, outerMargin, outerMargin);
    layout->setSpacing(elementHeight);

    mpTable = new QTableWidget(0, ColumnCount, this);
    mpTable->setObjectName(QStringLiteral("MessageBar"));
    mpTable->setHorizontalHeaderLabels({tr(""), tr("Time"), tr("Title"), tr("Message")});
    mpTable->horizontalHeader()->setStretchLastSection(true);
    mpTable->setAlternatingRowColors(true);
    mpTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // AddMessage fills row 0 cell by cell; with sorting on, the row could move after the first
    // cell and the rest would land in another message.
    mpTable->setSortingEnabled(false);
    mpTable->setSelectionMode(QAbstractItemView::NoSelection);
    mpTable->verticalHeader()->hide();
    // the header's own minimum would widen the icon column
    mpTable->horizontalHeader()->setMinimumSectionSize(kIconColumnWidth);
    mpTable->setColumnWidth(IconColumn, kIconColumnWidth);
    layout->addWidget(mpTable);

    QHBoxLayout* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(BaseStyle::Metric(BaseStyle::MetricElementSpacing));
    const QSize buttonSize(BaseStyle::ElementsWidth(3), elementHeight);
    QPushButton* clearButton = new QPushButton(tr("Clear"), this);
    clearButton->setFixedSize(buttonSize);
    // Keeps Enter from clearing the log; Close stays the button that Enter presses.
    clearButton->setAutoDefault(false);
    QPushButton* closeButton = new QPushButton(tr("Close"), this);
    closeButton->setFixedSize(buttonSize);
    buttonRow->addWidget(clearButton);
    buttonRow->addStretch();
    buttonRow->addWidget(closeButton);
    layout->addLayout(buttonRow);

    connect(clearButton, &QPushButton::clicked, this, &MessageLogDialog::SlotClearMessages);
    // close() sends the close event in which the unread count is reset.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void MessageLogDialog::AddMessage(const VyxCore::Message& message)
{
    mLastMessage = VyxCore::Message(message.Type(), message.Title(), message.Text());
    ++mMessageCount;
    ++mUnreadMessageCount;
    // For message 1001 the count reaches 1001, the bottom row goes and leaves 999, the count is
    // set back to 1000, and the insert below makes it true again. New rows enter at the top, so
    // the bottom one is the oldest.
    if (mMessageCount > kMaximumMessages)
    {
        if (mUnreadMessageCount > kMaximumMessages)
        {
            mUnreadMessageCount = kMaximumMessages;
        }
        mpTable->removeRow(mpTable->rowCount() - 1);
        mMessageCount = kMaximumMessages;
    }

    mpTable->insertRow(0);
    QTableWidgetItem* iconItem = new QTableWidgetItem;
    iconItem->setData(Qt::DecorationRole, MessageTypeIcon(message.Type()));
    iconItem->setToolTip(QString::fromUtf8(message.TypeString().c_str()));
    mpTable->setItem(0, IconColumn, iconItem);
    // This is the time of logging; it is not taken from the message.
    mpTable->setItem(
        0, TimeColumn,
        new QTableWidgetItem(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    mpTable->setItem(0, TitleColumn, NewTextItem(message.Title()));
    mpTable->setItem(0, TextColumn, NewTextItem(message.Text()));

    // A hidden table needs no scrolling here, since showEvent does it on opening.
    if (mpTable->isVisible())
    {
        mpTable->scrollToTop();
    }
    // Only the first message after a start or a clear fits the columns, so later ones do not shift
    // them while the log is being read.
    if (mMessageCount == 1)
    {
        mpTable->resizeColumnToContents(TimeColumn);
        mpTable->resizeColumnToContents(TitleColumn);
    }
}

int MessageLogDialog::MessageCount() const
{
    return mMessageCount;
}

int MessageLogDialog::UnreadMessageCount() const
{
    return mUnreadMessageCount;
}

VyxCore::Message MessageLogDialog::LastMessage() const
{
    return mLastMessage;
}

QIcon MessageLogDialog::MessageTypeIcon(VyxCore::Message::MessageType type) const
{
    switch (type)
    {
    case VyxCore::Message::Info:
        return QIcon(QStringLiteral(":/data/OstrelStyle/icon_message_info.png"));
    case VyxCore::Message::Warning:
        return QIcon(QStringLiteral(":/data/OstrelStyle/icon_message_warning.png"));
    case VyxCore::Message::Error:
        return QIcon(QStringLiteral(":/data/OstrelStyle/icon_message_error.png"));
    case VyxCore::Message::Question:
        break;
    }
    // Question ends here, as would a value outside the enum.
    return QIcon(QStringLiteral(":/data/OstrelStyle/icon_message_message.png"));
}

void MessageLogDialog::SlotClearMessages()
{
    mpTable->clearContents();
    // Rows and count go to zero together; AddMessage relies on the count to decide when to remove
    // a row.
    mpTable->setRowCount(0);
    mLastMessage = VyxCore::Message();
    mMessageCount = 0;
}

void MessageLogDialog::closeEvent(QCloseEvent* event)
{
    // Not the dialog's own handling: closing marks the messages read and does not reject.
    mUnreadMessageCount = 0;
    // Accepting lets the close go on; the dialog is then hidden, which ends a running exec.
    event->accept();
}

void MessageLogDialog::showEvent(QShowEvent*)
{
    // Fits the columns to rows that arrived while the dialog was hidden.
    mpTable->resizeColumnToContents(TimeColumn);
    mpTable->resizeColumnToContents(TitleColumn);
    mpTable->scrollToTop();
}

} // namespace VyxGui
