// The "Transfer Failed" box of the workspace, in the program's look, for downloads of a server
// that fail while another server is shown (a loopback test server holds them until their folder
// has gone): it stays on the screen whatever it tells, no failure is lost when OK is pressed as
// they arrive, and it shows names as they are typed.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "vyxmaintenance/client/app/WorkspaceWidget.h"
#include "vyxmaintenance/client/app/tests/AppTestSupport.h"
#include "vyxmaintenance/client/commands/MaintenanceController.h"
#include "vyxmaintenance/testserver/MaintenanceTestServer.h"

namespace
{

typedef VyxTest::MaintenanceTestServer BoxServer;

const QString kFailureTitle = QStringLiteral("Transfer Failed");

// What a box shows, as the user reads it: its labels as they render their text, and its text
// views; also while the box closes.
QString ShownText(const QWidget& box)
{
    QStringList parts;
    for (const QLabel* label : box.findChildren<QLabel*>())
    {
        if (!label->isVisibleTo(&box) || label->text().isEmpty())
        {
            continue;
        }
        const Qt::TextFormat format = label->textFormat();
        if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(label->text())))
        {
            QTextDocument rendered;
            rendered.setHtml(label->text());
            parts << rendered.toPlainText();
        }
        else
        {
            parts << label->text();
        }
    }
    for (const QTextEdit* view : box.findChildren<QTextEdit*>())
    {
        if (view->isVisibleTo(&box))
        {
            parts << view->document()->toPlainText();
        }
    }
    for (const QPlainTextEdit* view : box.findChildren<QPlainTextEdit*>())
    {
        if (view->isVisibleTo(&box))
        {
            parts << view->document()->toPlainText();
        }
    }
    return parts.join(QLatin1Char('\n'));
}

// Keeps what each failure box showed when it closed.
class ClosedBoxes : public QObject
{
public:
    ClosedBoxes() { qApp->installEventFilter(this); }
    ~ClosedBoxes() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const VyxGui::Messagebox* box = qobject_cast<VyxGui::Messagebox*>(watched);
        if (event->type() == QEvent::Hide && box && box->windowTitle() == kFailureTitle)
        {
            shown << ShownText(*box);
        }
        return false;
    }

    QStringList shown;
};

QPushButton* OkButton(const QWidget& box)
{
    return box.findChild<QPushButton*>(QStringLiteral("&OK"));
}

// How often the download of the name is told in the texts.
int Told(const QStringList& texts, const QString& name)
{
    int told = 0;
    for (const QString& text : texts)
    {
        told += text.count(QStringLiteral("The download of %1 from").arg(name));
    }
    return told;
}

QStringList CollectionNames(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
    {
        names << QStringLiteral("collection-%1.zip").arg(i, 2, 10, QLatin1Char('0'));
    }
    return names;
}

class TransferFailureBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
        for (BoxServer* server : {&shown, &away})
        {
            ASSERT_TRUE(server->Start());
            server->SetSources(std::vector<BoxServer::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 7200}});
        }
        shown.SetCollections({"here.zip"});
        const std::string served = folder.Path() + "/served.zip";
        std::ofstream(served, std::ios::binary) << std::string(3u << 20, 's');
        BoxServer::Attachment held;
        held.form = BoxServer::Attachment::Form::Dime;
        held.filePath = served;
        held.holdAfterBytes = 1u << 20;
        away.SetAttachment(held);
        previousChooser = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
            [this](QWidget*, const QString&, const QString&) { return QString::fromStdString(target); });
        counter = QObject::connect(vyxmaintenance::TransferOutcomes::Instance(),
                                   &vyxmaintenance::TransferOutcomes::SignalTransferFinished,
                                   [this] { ++transfersEnded; });

        workspace = std::make_unique<vyxmaintenance::WorkspaceWidget>();
        workspace->resize(900, 600);
        workspace->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
    }

    void TearDown() override
    {
        QObject::disconnect(counter);
        workspace.reset();
        for (QWidget* widget : QApplication::topLevelWidgets())
        {
            if (qobject_cast<VyxGui::Messagebox*>(widget))
            {
                widget->close();
            }
        }
        shown.Stop();
        away.Stop();
        vyxmaintenance::WorkspaceWidget::SetFolderChooser(previousChooser);
        QTest::qWait(200);
        while (QApplication::overrideCursor())
        {
            QApplication::restoreOverrideCursor();
        }
    }

    void Select(BoxServer& server, const std::string& name)
    {
        workspace->SlotActiveUrlChanged({VyxTest::ServerRecord(name, server.Url())});
    }

    // Downloads the collections of the away server into the target folder, then shows the other
    // server, or none: the folder goes while they are held, and the server then sends the rest.
    enum class Leave
    {
        ToTheOtherServer,
        ToNone
    };
    void StartFailingWhileAway(const QStringList& names, Leave leave = Leave::ToTheOtherServer)
    {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(target)));
        std::vector<std::string> collections;
        for (const QString& name : names)
        {
            collections.push_back(name.toStdString());
        }
        away.SetCollections(collections);
        Select(away, "away");
        workspace->SlotFetch(names);
        ASSERT_TRUE(VyxTest::WaitForHeldTransfers(away, collections.size(), 60000)) << log.Dump();
        if (leave == Leave::ToTheOtherServer)
        {
            Select(shown, "shown");
        }
        else
        {
            workspace->SlotActiveUrlChanged({});
        }
        const QString path = QString::fromStdString(target);
        for (const QString& entry : QDir(path).entryList(QDir::Files | QDir::Hidden))
        {
            QFile::remove(path + "/" + entry);
        }
        ASSERT_TRUE(QDir().rmdir(path));
        away.ReleaseHeld();
    }

    // The one open failure box, once it tells every download of the names.
    VyxGui::Messagebox* BoxTellingAll(const QStringList& names)
    {
        VyxGui::Messagebox* box = nullptr;
        const bool told = QTest::qWaitFor(
            [&]
            {
                const QList<VyxGui::Messagebox*> open = VyxTest::OpenBoxes(kFailureTitle);
                box = open.size() == 1 ? open.first() : nullptr;
                if (!box)
                {
                    return false;
                }
                const QString text = ShownText(*box);
                for (const QString& name : names)
                {
                    if (Told({text}, name) != 1)
                    {
                        return false;
                    }
                }
                return true;
            },
            60000);
        return told ? box : nullptr;
    }

    VyxTest::LogCapture log;
    VyxTest::ProgramStyle style;
    VyxTest::ScopedDataHome dataHome;
    VyxTest::BoxRecorder boxes;
    VyxTest::TemporaryFolder folder;
    std::string target = folder.Path() + "/downloads";
    BoxServer shown;
    BoxServer away;
    vyxmaintenance::WorkspaceWidget::FolderChooser previousChooser;
    QMetaObject::Connection counter;
    int transfersEnded = 0;
    std::unique_ptr<vyxmaintenance::WorkspaceWidget> workspace;
};

struct ScreenCase
{
    const char* name;
    int downloads;
    // A folder of this many characters without a blank in the path; none for 0.
    int longFolder;
};

class FailureBoxOnScreen : public TransferFailureBoxTest, public testing::WithParamInterface<ScreenCase>
{
};

// However many failures and however long their paths, the box stays within the free area of its
// screen with OK in view, and its list tells every failure, scrolling where it must.
TEST_P(FailureBoxOnScreen, TheBoxStaysOnTheScreenWithOkInView)
{
    if (GetParam().longFolder > 0)
    {
        target = folder.Path() + "/" + std::string(GetParam().longFolder, 'p') +
                 "/night-shift_studio-b_playout-02_2024-06-01T22-00-00_logs";
    }
    // Over a window in the screen's far corner the box opens at the screen's edge, and grows from
    // there as failures join it.
    const QRect screen = workspace->screen()->availableGeometry();
    workspace->move(screen.right() - 100, screen.bottom() - 100);
    const QStringList names = CollectionNames(GetParam().downloads);
    ASSERT_NO_FATAL_FAILURE(StartFailingWhileAway(names));

    VyxGui::Messagebox* box = BoxTellingAll(names);
    ASSERT_NE(nullptr, box) << transfersEnded << " transfers ended";
    ASSERT_TRUE(box->screen());
    const QRect area = box->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(box->frameGeometry()))
        << "box " << box->frameGeometry().width() << "x" << box->frameGeometry().height() << "+"
        << box->frameGeometry().x() << "+" << box->frameGeometry().y() << ", screen " << area.width() << "x"
        << area.height();
    QPushButton* ok = OkButton(*box);
    ASSERT_NE(nullptr, ok);
    ASSERT_TRUE(ok->isVisible());
    const QRect okArea(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    EXPECT_TRUE(box->geometry().contains(okArea));
    EXPECT_TRUE(area.contains(okArea));
    EXPECT_TRUE(ShownText(*box).contains(QString::fromStdString(target)));
    // The list shows a few lines at least and scrolls for the rest; no line runs past its right
    // edge.
    const QAbstractScrollArea* list = box->findChild<QAbstractScrollArea*>();
    ASSERT_NE(nullptr, list);
    EXPECT_GE(list->viewport()->height(), 4 * list->fontMetrics().lineSpacing());
    if (GetParam().downloads > 10)
    {
        EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    }
    EXPECT_EQ(0, list->horizontalScrollBar()->maximum());

    ok->click();
    EXPECT_TRUE(QTest::qWaitFor([] { return VyxTest::OpenBoxes(kFailureTitle).isEmpty(); }, 5000));
    EXPECT_TRUE(boxes.Boxes().empty()) << "a blocking box";
}

INSTANTIATE_TEST_SUITE_P(Failures, FailureBoxOnScreen,
                         testing::Values(ScreenCase{"Forty", 40, 0}, ScreenCase{"VeryLongPath", 2, 200}),
                         [](const testing::TestParamInfo<ScreenCase>& info)
                         { return std::string(info.param.name); });

// Many failures with a long path: the list starts at the first failure and shows 16 lines before
// it scrolls; the box takes at most three quarters of its screen's free width, and no more than
// 900 px, all of which the long path fills. (A further run on a wide screen holds the box to
// 900 px.)
TEST_F(TransferFailureBoxTest, TheListStartsAtTheFirstFailureWithinItsBounds)
{
    target = folder.Path() + "/" + std::string(200, 'p') + "/night-shift_studio-b_playout-02_logs";
    const QStringList names = CollectionNames(40);
    ASSERT_NO_FATAL_FAILURE(StartFailingWhileAway(names));
    VyxGui::Messagebox* box = BoxTellingAll(names);
    ASSERT_NE(nullptr, box) << transfersEnded << " transfers ended";
    const QTextEdit* list = box->findChild<QTextEdit*>();
    ASSERT_NE(nullptr, list);
    ASSERT_TRUE(list->isVisible());
    QApplication::processEvents();

    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(0, list->verticalScrollBar()->value());
    const QString first = box->text().section(QStringLiteral("\n\n"), 0, 0);
    ASSERT_TRUE(first.contains(QStringLiteral("The download of"))) << first.toStdString();
    EXPECT_TRUE(list->document()->toPlainText().startsWith(first));
    EXPECT_EQ(0, list->cursorForPosition(QPoint(0, 0)).position());

    const int line = QFontMetrics(list->font()).lineSpacing();
    const int margins = 2 * static_cast<int>(std::ceil(list->document()->documentMargin()));
    EXPECT_LE(list->viewport()->height(), 16 * line + margins);
    EXPECT_GT(list->viewport()->height(), 15 * line);

    ASSERT_TRUE(box->screen());
    const QSize frame = box->frameGeometry().size() - box->size();
    const int room = box->screen()->availableGeometry().width() - frame.width();
    ASSERT_GE(room * 3 / 4, 365) << "a screen too narrow for the bounds";
    EXPECT_EQ(std::min(900, room * 3 / 4), box->width()) << "free width " << room;
}

// OK is pressed as the first failure is shown, while the others have already arrived: each is
// shown in a box, the others in a new one.
TEST_F(TransferFailureBoxTest, FailuresArrivingAsOkIsPressedAreShownInANewBox)
{
    const QStringList names = CollectionNames(20);
    ClosedBoxes closed;
    bool pressed = false;
    QObject context;
    // After the workspace's own handling of the same failure, which showed the box.
    QObject::connect(vyxmaintenance::TransferOutcomes::Instance(),
                     &vyxmaintenance::TransferOutcomes::SignalTransferFinished, &context,
                     [&]
                     {
                         const QList<VyxGui::Messagebox*> open = VyxTest::OpenBoxes(kFailureTitle);
                         if (!pressed && !open.isEmpty())
                         {
                             pressed = true;
                             QTest::mouseClick(OkButton(*open.first()), Qt::LeftButton);
                         }
                     });
    // No server is polled then: the threads that run are the transfers'.
    ASSERT_NO_FATAL_FAILURE(StartFailingWhileAway(names, Leave::ToNone));
    // Every transfer ends before the events that tell of them are handled: they wait together.
    QElapsedTimer waited;
    waited.start();
    while (VyxTest::RunningQThreads() > 0 && !waited.hasExpired(60000))
    {
        QThread::msleep(5);
    }
    ASSERT_EQ(0, VyxTest::RunningQThreads());

    ASSERT_TRUE(QTest::qWaitFor([&] { return transfersEnded == names.size(); }, 30000)) << transfersEnded;
    QApplication::processEvents();
    EXPECT_TRUE(pressed);
    QStringList told = closed.shown;
    for (const VyxGui::Messagebox* box : VyxTest::OpenBoxes(kFailureTitle))
    {
        told << ShownText(*box);
    }
    for (const QString& name : names)
    {
        EXPECT_EQ(1, Told(told, name)) << name.toStdString() << " in " << told.join("\n---\n").toStdString();
    }
    EXPECT_EQ(1, VyxTest::OpenBoxes(kFailureTitle).size());
}

// A name is shown as it is typed, whatever markup it holds.
TEST_F(TransferFailureBoxTest, NamesWithMarkupAreShownAsTyped)
{
    const QStringList names = {"<b>coll.zip", "a&lt;b.zip"};
    ASSERT_NO_FATAL_FAILURE(StartFailingWhileAway(names));
    ASSERT_TRUE(QTest::qWaitFor([&] { return transfersEnded == names.size(); }, 30000)) << transfersEnded;
    const QList<VyxGui::Messagebox*> open = VyxTest::OpenBoxes(kFailureTitle);
    ASSERT_EQ(1, open.size());
    const QString text = ShownText(*open.first());
    for (const QString& name : names)
    {
        EXPECT_EQ(1, Told({text}, name)) << text.toStdString();
    }
}

} // namespace
