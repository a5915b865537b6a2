// Shows the toolkit's tables, lists and choosers under the installed style, for a person to
// look at: a table sorted by two columns with a drop-indicator line, a selection frame, a
// service list in every status, a tool-button combo and a label button group.
//
//     vyxgui_choosersdemo [--out file.png]
//
// With --out the window is grabbed from the screen once it is shown, saved, and the program
// ends; run it under xvfb-run for a screenshot.

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>

#include "vyxgui/LabelButtonGroup.h"
#include "vyxgui/ListSelectionFrame.h"
#include "vyxgui/MultiSortHeaderView.h"
#include "vyxgui/ServiceList.h"
#include "vyxgui/TableView.h"
#include "vyxgui/ToolButtonCombo.h"
#include "vyxstyle/OstrelStyle.h"

using VyxCore::MultiSortHeaderData::SortedSection;
using VyxCore::MultiSortHeaderData::SortedSectionsList;

namespace
{

// Sorts the model's rows by every listed column, the first entry deciding first.
void SortRows(QStandardItemModel* model, const SortedSectionsList& sections)
{
    // takeRow removes the row from the model and hands its items to the caller, so the items
    // themselves move through this list and none is copied. Taking row 0 each time keeps the
    // current order.
    QList<QList<QStandardItem*>> rows;
    while (model->rowCount() > 0)
    {
        rows.append(model->takeRow(0));
    }
    // Being stable, the sort leaves rows that match in every listed column in their present order;
    // with an empty list nothing moves. Channel ascending and then clip descending, for example,
    // gives Trailer, Opener, Goal replay, Weather, Interview, Headlines.
    std::stable_sort(rows.begin(), rows.end(),
                     [&sections](const QList<QStandardItem*>& a, const QList<QStandardItem*>& b)
                     {
                         for (const SortedSection& entry : sections)
                         {
                             // Each section must be a column of the model with an item in every
                             // row, since the pointer is used without a test. The comparison is by
                             // text, which also orders the lengths correctly because they are
                             // zero-padded to one width.
                             const QString left = a.at(entry.section)->text();
                             const QString right = b.at(entry.section)->text();
                             if (left != right)
                             {
                                 // Descending swaps the operands instead of negating the result.
                                 // The first column that differs decides, and later ones are not
                                 // looked at.
                                 return entry.order == Qt::AscendingOrder ? left < right : right < left;
                             }
                         }
                         // Equal rows must compare as false both ways, or the ordering would not
                         // be valid for std::stable_sort.
                         return false;
                     });
    for (const QList<QStandardItem*>& row : rows)
    {
        // Gives the items back to the model, which owns them again.
        model->appendRow(row);
    }
}

// Stacks a title above content. The layout makes content a child of the new box, whatever its
// parent was before; the box itself has no parent until the caller adds it to a layout.
QWidget* Titled(const QString& title, QWidget* content)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title));
    layout->addWidget(content);
    return box;
}

// Builds the model, the view and its header, and connects sorting before any sort is asked for.
// The model stays a child of parent, while Titled later moves the view into its own box.
QWidget* Table(QWidget* parent)
{
    auto* model = new QStandardItemModel(0, 3, parent);
    model->setHorizontalHeaderLabels(
        {QStringLiteral("Clip"), QStringLiteral("Channel"), QStringLiteral("Length")});
    const char* rows[][3] = {{"Interview", "B", "00:04:10"}, {"Opener", "A", "00:00:30"},
                             {"Weather", "B", "00:02:00"},   {"Goal replay", "A", "00:00:45"},
                             {"Trailer", "A", "00:01:30"},   {"Headlines", "C", "00:03:15"}};
    for (const auto& row : rows)
    {
        // appendRow takes ownership of the three items.
        model->appendRow({new QStandardItem(QString::fromLatin1(row[0])),
                          new QStandardItem(QString::fromLatin1(row[1])),
                          new QStandardItem(QString::fromLatin1(row[2]))});
    }
    auto* view = new VyxGui::TableView(false, parent);
    auto* header = new VyxGui::MultiSortHeaderView(view);
    // The header goes in before the model, so that setModel below passes the model to this header
    // too.
    view->setHorizontalHeader(header);
    view->setModel(model);
    header->setSectionsClickable(true);
    header->setStretchLastSection(true);
    // The arrows sit right of the label's start: left-aligned labels keep them clear of the text.
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Column widths can be set only now: the header has no sections until the model is there.
    view->setColumnWidth(0, 120);
    view->setColumnWidth(1, 100);
    // The view is the context object, so the connection ends with it and the lambda does not run
    // afterwards. The lambda holds the model as a plain pointer.
    QObject::connect(header, &VyxGui::MultiSortHeaderView::SortedSectionsChanged, view,
                     [model](const SortedSectionsList& sections) { SortRows(model, sections); });
    // These calls must follow the connection above, as a SortedSectionsChanged sent earlier would
    // not reach SortRows. Section 1 is the channel and section 0 the clip.
    header->SetSortedSection(1, Qt::AscendingOrder, false);
    header->SetSortedSection(0, Qt::AscendingOrder, true);
    header->SetSortedSection(0, Qt::AscendingOrder, true); // channel up, clip down
    view->SetRowMovingEnabled(true);
    // Selected after the sorting, because SortRows takes every row out of the model and a row
    // loses its selection when it is removed.
    view->selectRow(1);
    // Rows count from 0, so index 4 is the fifth row, the "row 5" of the caption in main.
    view->SetDropIndicatorRow(4);
    return view;
}

QWidget* Selection(QWidget* parent)
{
    auto* frame = new VyxGui::ListSelectionFrame(parent, QStringLiteral("Columns"),
                                                 VyxGui::ListSelectionFrame::SpecVersionDisplayed);
    VyxGui::ListSelectionFrame::ItemList all;
    const char* names[] = {"Clip", "Channel", "Length", "Start", "End", "Format", "Owner"};
    // The bound must equal the number of names. Each item pairs a name with its position in the
    // array.
    for (int i = 0; i < 7; ++i)
    {
        all.append({QString::fromLatin1(names[i]), i});
    }
    frame->SetAllItems(all);
    // The included columns are deliberately out of their order in the full list: Clip, Length,
    // Channel.
    frame->FillListWidgetIncluded({all.at(0), all.at(2), all.at(1)});
    return frame;
}

QWidget* Services(QWidget* parent)
{
    auto* list = new VyxGui::ServiceList(parent);
    list->SetHeaderLabel(QStringLiteral("Services"));
    // Each entry is written as two parts with a colon between them; the status calls below pass
    // the same two parts separately, so the spellings must agree. "studio1:render" gets no status
    // here and is the "unknown" entry in the caption.
    list->SetServiceList({QStringLiteral("studio1:render"), QStringLiteral("studio1:ingest"),
                          QStringLiteral("studio2:playout"), QStringLiteral("studio2:archive"),
                          QStringLiteral("studio3:proxy")});
    list->SlotServiceStatus(QStringLiteral("studio1"), QStringLiteral("ingest"),
                            VyxGui::ServiceList::StatusStopped);
    list->SlotServiceStatus(QStringLiteral("studio2"), QStringLiteral("playout"),
                            VyxGui::ServiceList::StatusUnlocked);
    list->SlotServiceStatus(QStringLiteral("studio2"), QStringLiteral("archive"),
                            VyxGui::ServiceList::StatusLocked);
    // The cast passes the bare number 7 as a status, to show how the list draws the entry that the
    // caption calls "status 7".
    list->SlotServiceStatus(QStringLiteral("studio3"), QStringLiteral("proxy"),
                            static_cast<VyxGui::ServiceList::ServiceStatus>(7));
    return list;
}

// Puts the combo above the button group. Both start as children of box, and Titled then moves each
// into its titled widget.
QWidget* Choosers(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* combo = new VyxGui::ToolButtonCombo(box);
    combo->AddItem(QStringLiteral("1080i 50"), 0);
    combo->AddItem(QStringLiteral("720p 50"), 1);
    combo->AddItem(QStringLiteral("2160p 50"), 2);
    combo->SetCurrentIndex(0);
    combo->setFixedSize(160, 22);
    layout->addWidget(Titled(QStringLiteral("Tool-button combo"), combo));

    auto* group = new VyxGui::LabelButtonGroup(box);
    group->AddLabelButton(0, QStringLiteral("Record"), QStringLiteral("Record mode"),
                          QStringLiteral(":/GuiIcons/service_stopped.png"),
                          QStringLiteral(":/GuiIcons/service_unlocked.png"), QStringLiteral("DemoRecord"));
    group->AddLabelButton(1, QStringLiteral("Play"), QStringLiteral("Play mode"),
                          QStringLiteral(":/GuiIcons/service_stopped.png"),
                          QStringLiteral(":/GuiIcons/service_unlocked.png"), QStringLiteral("DemoPlay"));
    group->AddLabelButton(2, QStringLiteral("Edit"), QStringLiteral("Edit mode"),
                          QStringLiteral(":/GuiIcons/service_stopped.png"),
                          QStringLiteral(":/GuiIcons/service_unlocked.png"), QStringLiteral("DemoEdit"));
    // Selects "Play" before the connection below exists, so this first choice does not run through
    // it.
    group->SetSilentIndex(1);
    // Feeds the announced index back into the same group. SetSilentIndex must therefore not
    // announce it again without end.
    QObject::connect(group, &VyxGui::LabelButtonGroup::SigCurrentIndexChanged, group,
                     &VyxGui::LabelButtonGroup::SetSilentIndex);
    layout->addWidget(Titled(QStringLiteral("Label button group"), group));
    // Takes the spare height, so both choosers stay at the top of their grid cell.
    layout->addStretch();
    return box;
}

} // namespace

// Without an output path the window stays open for use. With one, a timer grabs it, saves the
// picture and ends the event loop, and the exit code tells whether saving worked.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(new OstrelStyle);

    QString output;
    const QStringList arguments = QApplication::arguments();
    const int outIndex = arguments.indexOf(QStringLiteral("--out"));
    // The first test rules out both -1, for not found, and 0, the program name. The second needs a
    // value after the option: a trailing "--out" leaves output empty, and the window simply stays
    // open.
    if (outIndex > 0 && outIndex + 1 < arguments.size())
    {
        output = arguments.at(outIndex + 1);
    }

    QWidget window;
    window.setObjectName(QStringLiteral("WorkspaceWidget"));
    window.setAttribute(Qt::WA_StyledBackground);
    window.setWindowTitle(QStringLiteral("Tables, lists and choosers"));
    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(8);
    grid->addWidget(
        Titled(QStringLiteral("Table sorted by channel, then clip (drop line above row 5)"), Table(&window)),
        0, 0);
    grid->addWidget(Titled(QStringLiteral("Selection frame"), Selection(&window)), 0, 1);
    grid->addWidget(Titled(QStringLiteral("Service list: unknown, stopped, unlocked, locked, status 7"),
                           Services(&window)),
                    1, 0);
    grid->addWidget(Choosers(&window), 1, 1);
    window.resize(1000, 600);
    window.show();

    if (output.isEmpty())
    {
        return application.exec();
    }
    // Starts as failure and becomes 0 only after a successful save, so closing the window before
    // the timer fires also ends with 1.
    int result = 1;
    // Grab what the display shows once the window has been exposed and painted.
    QTimer::singleShot(500, &window,
                       [&]()
                       {
                           QScreen* screen =
                               window.screen() ? window.screen() : QGuiApplication::primaryScreen();
                           // Reads the pixels from the display, which some platforms do not allow.
                           // A null pixmap is the sign of that, and the window is then rendered
                           // directly instead.
                           QPixmap shot = screen->grabWindow(window.winId());
                           if (shot.isNull())
                           {
                               shot = window.grab();
                           }
                           if (shot.save(output))
                           {
                               std::printf("%s\n", qPrintable(output));
                               result = 0;
                           }
                           else
                           {
                               std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
                           }
                           // Reached after success and failure alike; otherwise the program would
                           // go on running until someone closed the window.
                           application.quit();
                       });
    application.exec();
    return result;
}
