#include "vyxmaintenance/client/app/TransferFailureBox.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace vyxmaintenance
{

namespace
{
// As narrow as the toolkit's message boxes may be.
const int kFailureBoxLeastWidth = 365;
// The list shows this many lines at most before it scrolls. The box takes at most this part of
// its screen's free width, and no more than lines stay easy to read in.
const int kFailureBoxShownLines = 16;
const int kFailureBoxWidthPercent = 75;
const int kFailureBoxMostWidth = 900;

// The failures' text: read-only plain text that wraps at the list's width, inside words too.
class FailureList : public QTextEdit
{
public:
    explicit FailureList(QWidget* parent) : QTextEdit(parent)
    {
        setReadOnly(true);
        setAcceptRichText(false);
        setUndoRedoEnabled(false);
        setFrameShape(QFrame::NoFrame);
        setLineWrapMode(QTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // OK keeps the focus, so that Return closes the box.
        setFocusPolicy(Qt::ClickFocus);
        // On the band's background, as the text label was.
        viewport()->setAutoFillBackground(false);
    }

    QSize sizeHint() const override { return mHint; }
    void SetHint(const QSize& hint)
    {
        mHint = hint;
        updateGeometry();
    }

private:
    QSize mHint;
};

// The free area of the screen the box is on, or, before it shows, of its parent's screen.
QRect FreeArea(const QWidget& box)
{
    const QScreen* screen =
        box.isVisible() || !box.parentWidget() ? box.screen() : box.parentWidget()->screen();
    if (!screen)
    {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

TransferFailureBox::TransferFailureBox(QWidget* parent)
    : VyxGui::Messagebox(QStringLiteral("Transfer Failed"), QString(), VyxGui::Messagebox::Warning,
                         VyxGui::Messagebox::Ok | VyxGui::Messagebox::Default, VyxGui::Messagebox::NoButton,
                         VyxGui::Messagebox::NoButton, parent, Qt::MSWindowsFixedSizeDialogHint,
                         VyxGui::Messagebox::NoOption),
      mpList(new FailureList(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Paths and causes are shown as they are, never read as markup.
    setTextFormat(Qt::PlainText);
    // The list takes the text label's place; the label, hidden, keeps the whole text as the
    // box's text.
    QLabel* label = findChild<QLabel*>(QStringLiteral("vyx_msgbox_label"));
    QLayout* band = label && label->parentWidget() ? label->parentWidget()->layout() : nullptr;
    if (QLayoutItem* replaced = band ? band->replaceWidget(label, mpList) : nullptr)
    {
        delete replaced;
        label->hide();
    }
    else if (layout())
    {
        layout()->addWidget(mpList);
    }
}

TransferFailureBox* TransferFailureBox::Tell(TransferFailureBox* box, QWidget* parent, const QString& failure)
{
    // A closed box waits hidden for its deletion: what joined it would never be seen.
    if (box && box->isVisible())
    {
        box->Add(failure);
        return box;
    }
    box = new TransferFailureBox(parent);
    box->Add(failure);
    box->show();
    return box;
}

QSize TransferFailureBox::sizeHint() const
{
    return layout() ? layout()->totalSizeHint() : VyxGui::Messagebox::sizeHint();
}

void TransferFailureBox::Add(const QString& failure)
{
    // Measured in the fonts the style gives, also before the box first shows.
    ensurePolished();
    const bool first = mpList->document()->isEmpty();
    setText(first ? failure : text() + QStringLiteral("\n\n") + failure);
    QTextCursor end(mpList->document());
    end.movePosition(QTextCursor::End);
    end.insertText(first ? failure : QStringLiteral("\n\n") + failure);
    if (first)
    {
        // The list starts at the first failure and stays where the user scrolled it to.
        mpList->moveCursor(QTextCursor::Start);
    }
    const QFontMetrics metrics(mpList->font());
    for (const QString& line : failure.split(QLatin1Char('\n')))
    {
        mLongestLine = std::max(mLongestLine, metrics.horizontalAdvance(line));
    }
    Fit();
}

QSize TransferFailureBox::SizeAround(const QSize& list)
{
    static_cast<FailureList*>(mpList)->SetHint(list);
    // The layouts learn of the change from their events: they are told at once.
    for (QWidget* widget = mpList; widget && widget != this; widget = widget->parentWidget())
    {
        widget->updateGeometry();
        if (widget->layout())
        {
            widget->layout()->invalidate();
        }
    }
    layout()->invalidate();
    return layout()->totalSizeHint();
}

void TransferFailureBox::Fit()
{
    const QTextEdit* list = mpList;
    const QRect area = FreeArea(*this);
    // The window frame, once the box has one.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
    const QSize room = area.isValid() ? area.size() - frame : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    // What the box takes beside and above the list.
    const QSize probe(200, 200);
    const QSize around = SizeAround(probe) - probe;

    // As wide as the longest line, as far as the box's part of the screen allows; longer lines
    // wrap. Room for the scroll bar is kept.
    const int scrollBar = list->verticalScrollBar()->sizeHint().width();
    const int margins =
        2 * static_cast<int>(std::ceil(list->document()->documentMargin())) + 2 * list->frameWidth();
    const int share = static_cast<int>(static_cast<qint64>(room.width()) * kFailureBoxWidthPercent / 100);
    const int widest =
        std::min(room.width(), std::max(kFailureBoxLeastWidth, std::min(share, kFailureBoxMostWidth))) -
        around.width();
    const int least = std::min(kFailureBoxLeastWidth - around.width(), widest);
    const int width = std::max(std::min(mLongestLine + margins + scrollBar, widest), std::max(least, 1));

    // Its lines at that width; beyond some lines, and beyond the screen, it scrolls. A list that
    // scrolls already only grows longer.
    const int tallest = std::min(kFailureBoxShownLines * QFontMetrics(list->font()).lineSpacing() + margins,
                                 room.height() - around.height());
    int height = tallest;
    if (!mListFull)
    {
        const std::unique_ptr<QTextDocument> laidOut(list->document()->clone());
        laidOut->setTextWidth(std::max(width - scrollBar - 2 * list->frameWidth(), 1));
        height = static_cast<int>(std::ceil(laidOut->size().height())) + 2 * list->frameWidth();
        mListFull = height >= tallest;
    }
    const QSize fitted = SizeAround(QSize(width, std::max(std::min(height, tallest), 1)));
    resize(fitted);

    // A box that grew keeps its place as far as it stays inside the free area.
    if (isVisible() && area.isValid())
    {
        const QRect outer(frameGeometry().topLeft(), fitted + frame);
        const int x =
            std::max(area.left(), std::min(outer.left(), area.left() + area.width() - outer.width()));
        const int y =
            std::max(area.top(), std::min(outer.top(), area.top() + area.height() - outer.height()));
        if (x != outer.left() || y != outer.top())
        {
            move(x, y);
        }
    }
}

} // namespace vyxmaintenance
