/*
 * Shares one strip between a read-only status line and a temporary message label, and keeps a
 * button in step with the message log. Info, Warning and Error build a message for ShowMessage,
 * which logs it, shows the label and starts a timer; the timeout brings the status line back. The
 * log does not report its own changes, so the bar refreshes the button after each step that may
 * alter the counts.
 */
#include "vyxgui/MessageBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTimer>

#include "vyxgui/MessageLogDialog.h"
#include "vyxstyle/BaseStyle.h"

namespace VyxGui
{
namespace
{
const int kMessageDisplayMs = 5000;

// Each cut at its first NUL, as a C string would be.
VyxCore::Message NewMessage(VyxCore::Message::MessageType type, const QString& title, const QString& text)
{
    // The temporary byte arrays live until the end of the full expression, so both pointers hold
    // while the strings copy from them.
    return VyxCore::Message(type, std::string(title.toUtf8().constData()),
                            std::string(text.toUtf8().constData()));
}
} // namespace

MessageBar::MessageBar(QWidget* parent)
    : QWidget(parent), mpMessageDialog(nullptr), mpMessageButton(nullptr), mpStatusLine(nullptr),
      mpMessageLabel(nullptr), mpHideTimer(nullptr)
{
    const int elementHeight = BaseStyle::Metric(BaseStyle::MetricElementHeight);

    mpMessageButton = new QPushButton(this);
    mpMessageButton->setObjectName(QStringLiteral("ButtonMessages"));
    mpMessageButton->setFixedSize(BaseStyle::Metric(BaseStyle::MetricIconButtonWidth), elementHeight);

    mpStatusLine = new QLineEdit(this);
    mpStatusLine->setReadOnly(true);
    mpStatusLine->setFixedHeight(elementHeight);

    mpMessageLabel = new QLabel(this);
    mpMessageLabel->setObjectName(QStringLiteral("LabelMessage"));
    mpMessageLabel->setFixedHeight(elementHeight);
    // Label and status line have the same stretch and trade visibility, so the one that is shown
    // fills the strip.
    mpMessageLabel->hide();

    mpHideTimer = new QTimer(this);
    mpHideTimer->setSingleShot(true);

    QHBoxLayout* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(BaseStyle::Metric(BaseStyle::MetricElementSpacing));
    layout->addWidget(mpMessageButton, 0);
    layout->addWidget(mpStatusLine, 1);
    layout->addWidget(mpMessageLabel, 1);

    mpMessageDialog = new MessageLogDialog(window());
    mpMessageDialog->setMinimumSize(600, 400);

    connect(mpMessageButton, &QPushButton::clicked, this, &MessageBar::SlotShowMessageDialog);
    connect(mpHideTimer, &QTimer::timeout, this, &MessageBar::SlotHideMessage);
    UpdateMessageButton();
}

MessageBar::~MessageBar() = default;

void MessageBar::Info(const QString& title, const QString& text)
{
    ShowMessage(NewMessage(VyxCore::Message::Info, title, text));
}

void MessageBar::Warning(const QString& title, const QString& text)
{
    ShowMessage(NewMessage(VyxCore::Message::Warning, title, text));
}

void MessageBar::Error(const QString& title, const QString& text)
{
    ShowMessage(NewMessage(VyxCore::Message::Error, title, text));
}

void MessageBar::SetStatusText(const QString& text)
{
    // While a message is showing, the new text waits in the hidden line and appears at the
    // timeout.
    mpStatusLine->setText(text);
    mpStatusLine->setToolTip(text);
}

void MessageBar::ShowMessage(const VyxCore::Message& rMessage)
{
    mpMessageDialog->AddMessage(rMessage);
    mpStatusLine->hide();
    QString text = QString::fromUtf8(rMessage.Text().c_str());
    // The label is one line high; the log has already received the text with its line breaks.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    mpMessageLabel->setText(text);
    mpMessageLabel->show();
    // Starting a running timer restarts it: if a second message comes after 3 s, the label stays
    // until 8 s after the first.
    mpHideTimer->start(kMessageDisplayMs);
    UpdateMessageButton();
}

void MessageBar::SlotShowMessageDialog()
{
    // shared by every bar: a log opens where any bar's log was last closed
    static QRect geometry;
    // Null until a log has been closed, so the first one opens at its default place.
    if (!geometry.isNull())
    {
        mpMessageDialog->setGeometry(geometry);
    }
    // The window that owns the log, or the owner of the bar, may delete either while the log runs.
    const QPointer<MessageBar> self(this);
    const QPointer<MessageLogDialog> dialog(mpMessageDialog);
    dialog->exec();
    if (!self || !dialog)
    {
        return;
    }
    geometry = dialog->geometry();
    // Clear and Close may have changed the counts while the log was open.
    UpdateMessageButton();
}

void MessageBar::SlotHideMessage()
{
    mpMessageLabel->hide();
    mpStatusLine->show();
    UpdateMessageButton();
}

void MessageBar::UpdateMessageButton()
{
    // Tests all logged messages, not the unread ones: once they are read, the button keeps the
    // last message's icon and reports 0 unread.
    if (mpMessageDialog->MessageCount() < 1)
    {
        mpMessageButton->setIcon(QIcon(QStringLiteral(":/data/OstrelStyle/icon_message_message.png")));
        mpMessageButton->setToolTip(QStringLiteral("No unread messages"));
        return;
    }
    const VyxCore::Message last = mpMessageDialog->LastMessage();
    mpMessageButton->setIcon(mpMessageDialog->MessageTypeIcon(last.Type()));
    // One arg call fills both places in a single pass, so a %1 within the message text stays as
    // written.
    mpMessageButton->setToolTip(QStringLiteral("Unread messages: %1\nLast Message:\n%2")
                                    .arg(QString::number(mpMessageDialog->UnreadMessageCount()),
                                         QString::fromUtf8(last.Text().c_str())));
}

} // namespace VyxGui
