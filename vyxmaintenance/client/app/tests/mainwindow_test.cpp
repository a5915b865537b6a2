// The main window's set-up and the information panel, without discovery: no repository exists,
// so building the window reads the settings and sends nothing.
#include <list>
#include <string>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QRegularExpression>
#include <QResource>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QThread>

#include <gtest/gtest.h>

#include "clientcommon/AboutDialog.h"
#include "testsupport/TestEnvironment.h"
#include "vyxgui/tests/PaintRecorder.h"
#include "vyxmaintenance/client/app/InfoWidget.h"
#include "vyxmaintenance/client/app/ListLogStatusWidget.h"
#include "vyxmaintenance/client/app/MainWindow.h"
#include "vyxmaintenance/client/app/WorkspaceWidget.h"
#include "vyxmaintenance/client/app/tests/AppTestSupport.h"
#include "vyxmaintenance/client/app/tests/TableKeyWalk.h"
#include "vyxmaintenance/client/commands/Command.h"
#include "vyxstyle/BaseStyle.h"
#include "vyxwsdd/libclientmodel/ConnectionModel.h"
#include "vyxwsdd/libclientview/ConnectionController.h"
#include "vyxwsdd/libclientview/WsddConnectionView.h"
#include "vyxwsdd/libclientview/WsddConnectionWidget.h"
#include "zanderlin/source/Application.h"

using vyxmaintenance::InfoWidget;
using vyxmaintenance::MainWindow;
using VyxWsdd::WebServiceInfo;

namespace
{
VyxWsdd::WebServiceInfoPtr Service(const std::string& serviceName, const std::string& url)
{
    const std::list<std::string> types = {"service_name__" + serviceName, "description_name__" + serviceName};
    return boost::make_shared<WebServiceInfo>(("urn:uuid:" + serviceName).c_str(), types, url.c_str());
}

QPushButton* Button(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>())
    {
        if (button->text() == text)
        {
            return button;
        }
    }
    return nullptr;
}

class MainWindowTest : public testing::Test
{
protected:
    void TearDown() override { VyxWsdd::ConnectionController::GetInstance()->GetModel()->Clear(); }

    VyxTest::ScopedDataHome dataHome;
    VyxTest::BoxRecorder boxes;
};
} // namespace

TEST_F(MainWindowTest, ThreeColumnsWithTheServerListRestrictedToMaintenanceServices)
{
    MainWindow window({"127.0.0.1"});
    window.show();
    EXPECT_EQ("Maintenance Client", window.windowTitle());
    EXPECT_EQ(QSize(1200, 600), window.minimumSize());

    QHBoxLayout* layout = qobject_cast<QHBoxLayout*>(window.centralWidget()->layout());
    ASSERT_NE(nullptr, layout);
    ASSERT_EQ(3, layout->count());
    EXPECT_EQ(0, layout->spacing());
    const int outer = BaseStyle::Metric(BaseStyle::MetricOuterMargin);
    EXPECT_EQ(QMargins(0, outer, 0, outer), layout->contentsMargins());
    InfoWidget* info = qobject_cast<InfoWidget*>(layout->itemAt(0)->widget());
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(BaseStyle::ElementsWidth(5), info->width());
    EXPECT_NE(nullptr, qobject_cast<vyxmaintenance::WorkspaceWidget*>(layout->itemAt(1)->widget()));
    VyxWsdd::WsddConnectionWidget* panel =
        qobject_cast<VyxWsdd::WsddConnectionWidget*>(layout->itemAt(2)->widget());
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(270, panel->minimumWidth());
    EXPECT_EQ(270, panel->maximumWidth());

    // Whatever is announced, the list shows the maintenance service only.
    VyxWsdd::ConnectionModel* model = VyxWsdd::ConnectionController::GetInstance()->GetModel();
    model->AddSorted(Service("DORNIK", "http://10.0.0.1:8011"));
    model->AddSorted(Service("MAINTENANCE", "http://maintenance.invalid:8070"));
    model->AddSorted(Service("MOS", "http://10.0.0.3:8013"));
    QAbstractItemView* view = panel->findChild<VyxWsdd::WsddConnectionView*>();
    ASSERT_EQ(1, view->model()->rowCount());
    const QModelIndex row = view->model()->index(0, 0);
    EXPECT_EQ("http://maintenance.invalid:8070", row.data(VyxWsdd::ConnectionModel::RoleUrl).toString());
    EXPECT_TRUE(row.data(VyxWsdd::ConnectionModel::RoleTypeSupported).toBool());
    EXPECT_EQ(QAbstractItemView::SingleSelection, view->selectionMode());

    // A selected server reaches the workspace, which refuses a URL without a numeric host
    // before anything is sent.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Connection Error", boxes.Boxes()[0].title);
    EXPECT_EQ("Could not determine server for chosen URL.", boxes.Boxes()[0].text);
}

TEST_F(MainWindowTest, F6SwitchesFullScreenAndKeepsTheOtherStates)
{
    MainWindow window({"127.0.0.1"});
    window.showMaximized();
    QTest::keyClick(&window, Qt::Key_F6);
    EXPECT_EQ(Qt::WindowMaximized | Qt::WindowFullScreen, window.windowState());
    QTest::keyClick(&window, Qt::Key_F6);
    EXPECT_EQ(Qt::WindowMaximized, window.windowState());
}

TEST_F(MainWindowTest, InfoPanelFoldsItsButtonsAndReportsAMissingManual)
{
    InfoWidget info;
    info.show();
    QPushButton* documentation = Button(&info, "DOCUMENTATION");
    QPushButton* about = Button(&info, "ABOUT");
    ASSERT_NE(nullptr, documentation);
    ASSERT_NE(nullptr, about);
    for (QPushButton* button : {documentation, about})
    {
        EXPECT_EQ("ManagementButton", button->objectName());
        EXPECT_EQ(30, button->height());
        EXPECT_EQ(Qt::ClickFocus, button->focusPolicy());
    }

    // The content starts shown while the fold button starts unchecked: the first click keeps it.
    QPushButton* fold = info.findChild<QPushButton*>("ButtonHeaderFold");
    ASSERT_NE(nullptr, fold);
    EXPECT_FALSE(fold->isChecked());
    fold->click();
    EXPECT_TRUE(documentation->isVisible());
    fold->click();
    EXPECT_FALSE(documentation->isVisible());
    fold->click();
    EXPECT_TRUE(documentation->isVisible());

    // The test program's folder holds no manual.
    documentation->click();
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Manual", boxes.Boxes()[0].title);
    EXPECT_EQ("Could not open " + QString::fromStdWString(zanderlin::Application::executablePath()) +
                  "docs/html/index.html",
              boxes.Boxes()[0].text);
}

TEST_F(MainWindowTest, AboutBoxShowsTheProgramsImagesAndVersion)
{
    // The images sit uncompressed at the root of the program's resources.
    for (const auto& image :
         {std::make_pair(":VYX_Logo.png", QSize(400, 67)), std::make_pair(":About.png", QSize(574, 574))})
    {
        EXPECT_EQ(image.second, QImage(image.first).size()) << image.first;
        EXPECT_EQ(QResource::NoCompression, QResource(image.first).compressionAlgorithm()) << image.first;
    }

    InfoWidget info;
    info.show();
    QString title;
    QStringList labels;
    QList<QSize> pictures;
    // Showing a splash-screen window runs the event loop once, before the dialog's own loop
    // exists: the box is closed only from inside that loop.
    const int level = QThread::currentThread()->loopLevel();
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout,
                     [&]
                     {
                         clientcommon::AboutDialog* box = nullptr;
                         for (QWidget* widget : QApplication::topLevelWidgets())
                             if (widget->isVisible() && qobject_cast<clientcommon::AboutDialog*>(widget))
                                 box = qobject_cast<clientcommon::AboutDialog*>(widget);
                         if (box == nullptr || QThread::currentThread()->loopLevel() <= level)
                         {
                             // Never hang: after two seconds whatever runs modally is closed.
                             if (++tries == 200 && box != nullptr)
                                 box->close();
                             return;
                         }
                         poll.stop();
                         title = box->windowTitle();
                         for (QLabel* label : box->findChildren<QLabel*>())
                         {
                             labels << label->text();
                             if (!label->pixmap().isNull())
                                 pictures << label->pixmap().size();
                         }
                         box->close();
                     });
    poll.start(10);
    Button(&info, "ABOUT")->click();
    EXPECT_EQ("About Maintenance Tool", title);
    EXPECT_TRUE(labels.contains("1.0.1.16"));
    EXPECT_TRUE(labels.contains("Maintenance Tool version"));
    EXPECT_TRUE(pictures.contains(QSize(400, 67)));
    EXPECT_TRUE(pictures.contains(QSize(574, 574)));
    EXPECT_EQ(nullptr, info.findChild<clientcommon::AboutDialog*>()); // destroyed when closed
}

TEST_F(MainWindowTest, InfoPanelDeletedWhileTheAboutBoxIsOpen)
{
    QPointer<InfoWidget> info(new InfoWidget);
    info->show();
    const int level = QThread::currentThread()->loopLevel();
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout,
                     [&]
                     {
                         clientcommon::AboutDialog* box = info->findChild<clientcommon::AboutDialog*>();
                         if (box == nullptr || !box->isVisible() ||
                             QThread::currentThread()->loopLevel() <= level)
                         {
                             if (++tries == 200 && box != nullptr) // never hang
                                 box->close();
                             return;
                         }
                         poll.stop();
                         delete info.data();
                     });
    poll.start(10);
    Button(info, "ABOUT")->click();
    EXPECT_TRUE(info.isNull());
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
}

namespace
{
// The texts the view draws inside the cell, top to bottom, as one text with a blank between the
// pieces.
QString DrawnCellText(QTableView* view, const QModelIndex& cell)
{
    VyxGuiTest::PaintRecorder recorder(view->viewport()->size());
    view->viewport()->render(&recorder);
    const QRect area = view->visualRect(cell);
    std::vector<VyxGuiTest::PaintRecorder::Text> inside;
    for (const VyxGuiTest::PaintRecorder::Text& item : recorder.Texts())
    {
        if (area.contains(item.at.toPoint()))
        {
            inside.push_back(item);
        }
    }
    std::stable_sort(inside.begin(), inside.end(),
                     [](const VyxGuiTest::PaintRecorder::Text& a, const VyxGuiTest::PaintRecorder::Text& b)
                     { return a.at.y() < b.at.y() || (a.at.y() == b.at.y() && a.at.x() < b.at.x()); });
    QStringList pieces;
    for (const VyxGuiTest::PaintRecorder::Text& item : inside)
    {
        pieces << item.text;
    }
    return pieces.join(' ').simplified();
}

// The text without its blanks: lines wrap at blanks, which the pieces drawn then lack.
QString WithoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}
} // namespace

// In the program's look at the window's start size, beside a download row and a row of the
// longest kind, a collection stored under another name shows its whole numbered name, its whole
// sentence indeed, and so after the window has widened; rows whose texts fit keep their height.
// Every cell's tool tip is its whole text.
TEST_F(MainWindowTest, AStoredTaskRowShowsTheNewNameAtTheStartSize)
{
    VyxTest::ProgramStyle style;
    MainWindow window({"127.0.0.1"});
    window.resize(1200, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(QSize(1200, 600), window.size());
    auto* page = window.findChild<vyxmaintenance::ListLogStatusWidget*>();
    ASSERT_NE(nullptr, page);
    auto* tabs = window.findChild<QTabWidget*>();
    ASSERT_NE(nullptr, tabs);
    tabs->setCurrentWidget(page);

    using vyxmaintenance::CommandStatus;
    using vyxmaintenance::CommandStatusPtr;
    const CommandStatusPtr download(new CommandStatus("{download}", "", vyxmaintenance::ct_fetchlog,
                                                      vyxmaintenance::cs_running, 1, 42.0));
    download->SetProgressDetails("Streaming of file maintenance_logs_demo.tar");
    const CommandStatusPtr listing(new CommandStatus("{list}", "", vyxmaintenance::ct_listcollections,
                                                     vyxmaintenance::cs_finished, 1, 100.0));
    listing->SetProgressDetails("Finished");
    const QString folder = "/home/maintenance-operator/Documents/server logs/studio-b-playout-02/2024-06";
    const QString details = vyxmaintenance::StoredTaskDetails(folder + "/maintenance_logs_demo (2).tar",
                                                              "maintenance_logs_demo.tar");
    const CommandStatusPtr stored(new CommandStatus("{stored}", "", vyxmaintenance::ct_loggather,
                                                    vyxmaintenance::cs_finished, 2, 100.0));
    stored->SetProgressDetails(details);
    page->UpdateWidgetFromCommandList("http://127.0.0.1:8070", {download, listing});
    page->AddCommandOutcome("http://127.0.0.1:8070", stored);

    auto* view = page->findChild<QTableView*>();
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() == 3; }, 5000));
    const QModelIndex cell = view->model()->index(2, 3);
    ASSERT_EQ(details, cell.data().toString());
    const QModelIndex fitting = view->model()->index(1, 3);
    ASSERT_EQ("Finished", fitting.data().toString());

    int grown = 0;
    for (const int width : {1200, 1600})
    {
        SCOPED_TRACE(width);
        window.resize(width, 600);
        // The wider column takes fewer lines: the row shrinks again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return grown == 0 || view->rowHeight(cell.row()) < grown; }, 5000));
        // Once the columns have taken their widths and the rows their heights.
        QString shown;
        const bool whole = QTest::qWaitFor(
            [&]
            {
                shown = DrawnCellText(view, cell);
                return WithoutBlanks(shown) == WithoutBlanks(details);
            },
            5000);
        EXPECT_TRUE(whole) << shown.toStdString();
        // And still once the layout has settled.
        for (int pass = 0; pass < 3; ++pass)
        {
            QApplication::processEvents();
        }
        shown = DrawnCellText(view, cell);
        EXPECT_EQ(WithoutBlanks(details), WithoutBlanks(shown));
        EXPECT_TRUE(shown.contains("Stored as \"maintenance_logs_demo (2).tar\"")) << shown.toStdString();
        EXPECT_EQ(view->verticalHeader()->defaultSectionSize(), view->rowHeight(fitting.row()));
        grown = view->rowHeight(cell.row());
    }

    // Hovering a cell shows its whole text.
    for (const QModelIndex& hovered : {cell, view->model()->index(0, 0), view->model()->index(0, 1)})
    {
        const QPoint at = view->visualRect(hovered).center();
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
        EXPECT_EQ(hovered.column() == 1 ? QString("42.0 %") : hovered.data().toString(), QToolTip::text());
        QToolTip::hideText();
    }
}

namespace
{
using vyxmaintenance::CommandStatus;
using vyxmaintenance::CommandStatusPtr;

const QString kTaskServer = QStringLiteral("http://127.0.0.1:8070");

CommandStatusPtr TaskStatus(const QString& id, vyxmaintenance::eCommandType kind,
                            vyxmaintenance::eCommandState state, double percent, const QString& details)
{
    const CommandStatusPtr status(new CommandStatus(id, "", kind, state, 1, percent));
    status->SetProgressDetails(details);
    return status;
}

QString StoredInFolder(const QString& folder)
{
    return vyxmaintenance::StoredTaskDetails("/home/maintenance-operator/Documents/" + folder +
                                                 "/maintenance_logs_demo (2).tar",
                                             "maintenance_logs_demo.tar");
}

// The main window in the program's look at its start size, showing its task page.
class TaskPageTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        window.resize(1200, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        page = window.findChild<vyxmaintenance::ListLogStatusWidget*>();
        ASSERT_NE(nullptr, page);
        auto* tabs = window.findChild<QTabWidget*>();
        ASSERT_NE(nullptr, tabs);
        tabs->setCurrentWidget(page);
        view = page->findChild<QTableView*>();
        ASSERT_NE(nullptr, view);
    }

    bool RowInView(int row) const
    {
        return view->viewport()->rect().contains(view->visualRect(view->model()->index(row, 3)));
    }

    // What is wrong with the drawn texts of the cells of every row in view but the bars: a cell
    // whose pieces, put together, are not its text, a piece that reaches out of its cell, a grown
    // row with room to spare below its details. Empty when every cell is drawn whole.
    QStringList CutCells()
    {
        VyxGuiTest::PaintRecorder recorder(view->viewport()->size());
        view->viewport()->render(&recorder);
        const QFontMetricsF metrics(view->font());
        QStringList cut;
        for (int row = 0; row < view->model()->rowCount(); ++row)
        {
            // Only what is in view is drawn.
            if (!RowInView(row))
            {
                continue;
            }
            for (const int column : {0, 2, 3})
            {
                const QModelIndex cell = view->model()->index(row, column);
                const QRect area = view->visualRect(cell);
                std::vector<VyxGuiTest::PaintRecorder::Text> inside;
                for (const VyxGuiTest::PaintRecorder::Text& item : recorder.Texts())
                {
                    if (item.at.x() >= area.left() && item.at.x() < area.left() + area.width() &&
                        item.at.y() > area.top() && item.at.y() <= area.top() + area.height())
                    {
                        inside.push_back(item);
                    }
                }
                std::stable_sort(
                    inside.begin(), inside.end(),
                    [](const VyxGuiTest::PaintRecorder::Text& a, const VyxGuiTest::PaintRecorder::Text& b)
                    { return a.at.y() < b.at.y() || (a.at.y() == b.at.y() && a.at.x() < b.at.x()); });
                QStringList pieces;
                qreal lowest = area.top();
                for (const VyxGuiTest::PaintRecorder::Text& item : inside)
                {
                    pieces << item.text;
                    lowest = std::max(lowest, item.at.y() + metrics.descent());
                    // A line's box, from its ascent above the baseline to its descent below.
                    const QRectF box(item.at.x(), item.at.y() - metrics.ascent(),
                                     metrics.horizontalAdvance(item.text),
                                     metrics.ascent() + metrics.descent());
                    if (!QRectF(area).adjusted(-0.01, -0.01, 0.01, 0.01).contains(box))
                    {
                        cut << QStringLiteral("row %1 column %2: \"%3\" reaches out of its cell")
                                   .arg(row)
                                   .arg(column)
                                   .arg(item.text);
                    }
                }
                // A grown row is as tall as its details' lines and no taller.
                if (column == 3 && view->rowHeight(row) > view->verticalHeader()->defaultSectionSize() &&
                    area.top() + area.height() - lowest >= 2)
                {
                    cut << QStringLiteral("row %1 is %2 px taller than its text")
                               .arg(row)
                               .arg(area.top() + area.height() - lowest);
                }
                const QString text = cell.data().toString();
                if (WithoutBlanks(pieces.join(QString())) != WithoutBlanks(text))
                {
                    cut << QStringLiteral("row %1 column %2 shows \"%3\" of \"%4\"")
                               .arg(row)
                               .arg(column)
                               .arg(pieces.join(QLatin1Char('|')), text);
                }
            }
        }
        return cut;
    }

    // CutCells once the rows have taken their heights: waited for, then again after the events
    // that follow. Events are taken as they come, with no pause between the looks.
    QStringList CutCellsWhenSettled()
    {
        QStringList cut;
        const QDeadlineTimer deadline(5000);
        do
        {
            QApplication::processEvents();
            cut = CutCells();
        } while (!cut.isEmpty() && !deadline.hasExpired());
        if (cut.isEmpty())
        {
            for (int pass = 0; pass < 3; ++pass)
            {
                QApplication::processEvents();
            }
            cut = CutCells();
        }
        return cut;
    }

    VyxTest::ProgramStyle style;
    MainWindow window{{"127.0.0.1"}};
    vyxmaintenance::ListLogStatusWidget* page = nullptr;
    QTableView* view = nullptr;
};
} // namespace

// In the program's look, at every window width from the least up, every task cell's text is drawn
// whole inside its cell: long sentences wrap at blanks, folder names without any inside, and a
// row whose text grows in place grows with it.
TEST_F(TaskPageTest, EveryCellIsDrawnWholeAtEveryWidth)
{
    const QString joined42 = "studio_b_playout_server_02_logs_2024_06_01";
    ASSERT_EQ(42, joined42.size());
    QString joined163;
    while (joined163.size() < 163)
    {
        joined163 += "night_shift.studio_b_playout_02.logs_2024-06-01T22-00-00.";
    }
    joined163.truncate(163);
    page->UpdateWidgetFromCommandList(
        kTaskServer, {TaskStatus("{download}", vyxmaintenance::ct_fetchlog, vyxmaintenance::cs_running, 42.0,
                                 "Streaming of file maintenance_logs_demo.tar"),
                      TaskStatus("{list}", vyxmaintenance::ct_listcollections, vyxmaintenance::cs_finished,
                                 100.0, "Finished"),
                      TaskStatus("{fetched}", vyxmaintenance::ct_fetchlog, vyxmaintenance::cs_finished, 100.0,
                                 "Finished streaming of file maintenance_logs_demo.tar")});
    const QStringList stored = {StoredInFolder("server logs/studio-b-playout-02/2024-06"),
                                StoredInFolder(joined42), StoredInFolder(joined163)};
    page->AddCommandOutcome(kTaskServer, TaskStatus("{stored}", vyxmaintenance::ct_loggather,
                                                    vyxmaintenance::cs_finished, 100.0, stored[0]));
    page->AddCommandOutcome(kTaskServer, TaskStatus("{joined}", vyxmaintenance::ct_loggather,
                                                    vyxmaintenance::cs_finished, 100.0, stored[1]));
    page->AddCommandOutcome(kTaskServer, TaskStatus("{long}", vyxmaintenance::ct_loggather,
                                                    vyxmaintenance::cs_finished, 100.0, stored[2]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() == 6; }, 5000));
    EXPECT_EQ(QStringList(), CutCellsWhenSettled());
    ASSERT_TRUE(RowInView(5)) << "the rows do not fit in the table";

    // The finished download turns into the name it was stored under, in its place.
    const QModelIndex changed = view->model()->index(2, 3);
    const int usual = view->rowHeight(changed.row());
    page->AddCommandOutcome(kTaskServer, TaskStatus("{fetched}", vyxmaintenance::ct_fetchlog,
                                                    vyxmaintenance::cs_finished, 100.0, stored[1]));
    ASSERT_EQ(6, view->model()->rowCount());
    ASSERT_EQ(stored[1], changed.data().toString());
    EXPECT_EQ(QStringList(), CutCellsWhenSettled());
    EXPECT_GT(view->rowHeight(changed.row()), usual);

    // Every width, each pixel: where a line breaks and how tall a row is change at single
    // pixels. The window is tall enough for every row to be in view. A few cut widths tell
    // enough. Painting the whole window at each width took most of the time and is nothing this
    // reads: the window paints nothing meanwhile; it lays itself out as ever, and CutCells draws
    // the table's rows, which fits them as a paint does.
    window.setUpdatesEnabled(false);
    QStringList failures;
    for (int width = 1200; width <= 1700 && failures.size() < 3; ++width)
    {
        window.resize(width, 800);
        QStringList cut = CutCellsWhenSettled();
        if (!RowInView(5))
        {
            cut << QStringLiteral("the last row is out of view");
        }
        if (!cut.isEmpty())
        {
            failures << QStringLiteral("at %1 px: %2").arg(width).arg(cut.join("; "));
        }
    }
    window.setUpdatesEnabled(true);
    EXPECT_EQ(QStringList(), failures);
    // Rows whose texts fit keep the usual height.
    EXPECT_EQ(view->verticalHeader()->defaultSectionSize(), view->rowHeight(1));
}

// At every window size the task table takes its page's height, with "Filter finished" below it.
TEST_F(TaskPageTest, TheTaskTableFillsItsPage)
{
    QPushButton* filter = Button(page, "Filter finished");
    ASSERT_NE(nullptr, filter);
    // What the window keeps above and below the page.
    int besidePage = -1;
    for (const QSize size :
         {QSize(1200, 600), QSize(1600, 900), QSize(1200, 1000), QSize(1700, 650), QSize(1200, 600)})
    {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        window.resize(size);
        const auto filled = [&]
        {
            const QRect room = page->layout()->contentsRect();
            return (besidePage < 0 || window.height() - page->height() == besidePage) &&
                   view->geometry().top() == room.top() && filter->geometry().bottom() == room.bottom() &&
                   view->geometry().bottom() + 1 + page->layout()->spacing() == filter->geometry().top();
        };
        // Once the layouts have placed the page's parts in the window's new size, and still after.
        EXPECT_TRUE(QTest::qWaitFor(filled, 5000));
        QApplication::processEvents();
        EXPECT_TRUE(filled()) << "page " << page->height() << ", table " << view->geometry().top() << "-"
                              << view->geometry().bottom() << ", button " << filter->geometry().top() << "-"
                              << filter->geometry().bottom();
        if (besidePage < 0)
        {
            besidePage = window.height() - page->height();
        }
        EXPECT_GT(view->height(), page->height() / 2);
    }
}

// With 40 stored tasks at the window's start size, paging down the task table and back up keeps the
// selected row whole on the screen and shows every row on the way.
TEST_F(TaskPageTest, PagingThroughStoredTasksKeepsTheSelectedRowInView)
{
    for (int task = 0; task < 40; ++task)
    {
        page->AddCommandOutcome(
            kTaskServer,
            TaskStatus(QStringLiteral("{stored %1}").arg(task), vyxmaintenance::ct_loggather,
                       vyxmaintenance::cs_finished, 100.0,
                       StoredInFolder(QStringLiteral("server logs/studio-b-playout-%1/2024-06").arg(task))));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() == 40; }, 5000));
    view->setFocus();
    for (const auto& [start, key, end] :
         {std::tuple(Qt::Key_Home, Qt::Key_PageDown, 39), std::tuple(Qt::Key_End, Qt::Key_PageUp, 0)})
    {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        VyxTest::TableKeyWalk walk(*view);
        EXPECT_EQ(QString(), walk.Press(start, Qt::ControlModifier));
        const QStringList wrong = walk.PressUntil(key, end);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.mid(0, 6).join("\n").toStdString();
        EXPECT_EQ(QString(), walk.Unshown());
    }
}

// A failed task whose error is taller than the table is read whole: by the arrows and by the page
// keys, down and up, a view at a time, with its kind, progress and state in view at every step; and
// by the wheel.
TEST_F(TaskPageTest, ARowTallerThanTheTableIsReadWhole)
{
    const QFontMetricsF metrics(view->font());
    // The lines of the row drawn wholly inside the view, by their place in the row, and what of its
    // kind, progress and state is not drawn in view.
    const auto look = [&](const QModelIndex& cell, std::map<int, QString>& read)
    {
        VyxGuiTest::PaintRecorder recorder(view->viewport()->size());
        view->viewport()->render(&recorder);
        const QRect area = view->visualRect(cell);
        const int room = view->viewport()->height();
        std::map<int, QString> shown;
        QStringList unseen = {"Download log collection", "40.0 %", "Failed"};
        for (const VyxGuiTest::PaintRecorder::Text& item : recorder.Texts())
        {
            const bool whole = item.at.y() - metrics.ascent() >= 0 && item.at.y() + metrics.descent() <= room;
            if (item.at.x() >= area.left() && item.at.x() < area.right() && item.at.y() > area.top() &&
                item.at.y() < area.bottom() && whole)
            {
                shown[qRound(item.at.y()) - area.top()] += item.text;
            }
            else if (whole && item.at.x() < area.left() && item.at.y() > area.top() &&
                     item.at.y() < area.bottom())
            {
                unseen.removeAll(item.text);
            }
        }
        for (const auto& line : shown)
        {
            read[line.first] = line.second;
        }
        return unseen;
    };
    const auto text = [](const std::map<int, QString>& read)
    {
        QStringList lines;
        for (const auto& line : read)
        {
            lines << line.second;
        }
        return WithoutBlanks(lines.join(QString()));
    };

    for (const int length : {2000, 3000})
    {
        QString error;
        for (int part = 1; error.size() < length; ++part)
        {
            error +=
                QStringLiteral("Part %1 of maintenance_logs_demo.tar could not be written to "
                               "/home/maintenance-operator/Documents/server logs: no space left on device. ")
                    .arg(part);
        }
        error = error.trimmed();
        CommandStatusPtr failed(new CommandStatus("{failed}", "", vyxmaintenance::ct_fetchlog,
                                                  vyxmaintenance::cs_failed, 1, 40.0));
        failed->SetErrorDetails(error);
        page->UpdateWidgetFromCommandList(
            kTaskServer, {TaskStatus("{list}", vyxmaintenance::ct_listcollections,
                                     vyxmaintenance::cs_finished, 100.0, "Finished"),
                          failed,
                          TaskStatus("{download}", vyxmaintenance::ct_fetchlog, vyxmaintenance::cs_running,
                                     42.0, "Streaming of file maintenance_logs_demo.tar")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() == 3; }, 5000));
        const QModelIndex cell = view->model()->index(1, 3);
        ASSERT_EQ(error, cell.data().toString());
        view->setFocus();
        VyxTest::TableKeyWalk walk(*view);

        for (const auto& [down, up] :
             {std::pair(Qt::Key_Down, Qt::Key_Up), std::pair(Qt::Key_PageDown, Qt::Key_PageUp)})
        {
            SCOPED_TRACE(testing::Message()
                         << length << " characters, " << QKeySequence(down).toString().toStdString()
                         << " and " << QKeySequence(up).toString().toStdString());
            EXPECT_EQ(QString(), walk.Press(Qt::Key_Home, Qt::ControlModifier));
            for (const auto& [key, end] : {std::pair(down, 2), std::pair(up, 0)})
            {
                std::map<int, QString> read;
                QStringList unseen;
                for (int press = 0; press < 100 && walk.CurrentRow() != end; ++press)
                {
                    EXPECT_EQ(QString(), walk.Press(key));
                    if (walk.CurrentRow() == 1)
                    {
                        ASSERT_GT(view->rowHeight(1), view->viewport()->height())
                            << "the row fits into the table";
                        for (const QString& missing : look(cell, read))
                        {
                            unseen << QStringLiteral("press %1: %2").arg(press + 1).arg(missing);
                        }
                    }
                }
                EXPECT_EQ(end, walk.CurrentRow());
                EXPECT_EQ(WithoutBlanks(error), text(read)) << QKeySequence(key).toString().toStdString();
                EXPECT_EQ(QStringList(), unseen) << QKeySequence(key).toString().toStdString();
            }
        }
    }

    // The wheel reads it too.
    const QModelIndex cell = view->model()->index(1, 3);
    EXPECT_EQ(QString(), VyxTest::TableKeyWalk(*view).Press(Qt::Key_Home, Qt::ControlModifier));
    view->verticalScrollBar()->setValue(view->verticalHeader()->sectionPosition(1));
    std::map<int, QString> read;
    look(cell, read);
    for (int notch = 0;
         notch < 100 && view->rowViewportPosition(1) + view->rowHeight(1) > view->viewport()->height();
         ++notch)
    {
        const QPointF at = view->viewport()->rect().center();
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        look(cell, read);
    }
    EXPECT_EQ(WithoutBlanks(cell.data().toString()), text(read));
}
