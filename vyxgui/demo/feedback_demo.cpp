// The toolkit's feedback dialogs for a person to look at: a window with a message bar that has
// received three messages, its message log, a failed-items dialog and a three-page wizard.
//
//     vyxgui_feedback_demo                 interactive
//     vyxgui_feedback_demo --out PREFIX    saves PREFIX-messages.png, PREFIX-faileditems.png and
//                                          PREFIX-wizard.png, then quits
//
// The saved pictures are grabs of the screen, so run it on a real display or under xvfb-run.

#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizardPage>

#include "vyxgui/FailedItemsDialog.h"
#include "vyxgui/MessageBar.h"
#include "vyxgui/WizardDialog.h"
#include "vyxstyle/OstrelStyle.h"

namespace
{
// Milliseconds given to the event loop before a window is driven or grabbed. Because these are
// screen grabs, a window that has not been painted yet would leave a blank or half-drawn picture.
const int kSettleMs = 400;

// The layout is installed on the page, so the page becomes parent and owner of content. The
// trailing stretch takes the spare height and keeps content at the top.
QWizardPage* NewPage(const QString& title, QWidget* content)
{
    QWizardPage* page = new QWizardPage;
    page->setTitle(title);
    QVBoxLayout* layout = new QVBoxLayout(page);
    layout->addWidget(content);
    layout->addStretch();
    return page;
}

// Page indexes follow the order in which InitWizardPages adds them: 0 is Servers, 1 is Time span,
// 2 is Summary. Reordering the pages changes what GoToPage(1) shows.
class DemoWizard : public VyxGui::WizardDialog
{
public:
    DemoWizard() : WizardDialog(nullptr, Qt::WindowFlags())
    {
        setWindowTitle(QStringLiteral("Create log package"));
    }

    void GoToPage(int index)
    {
        mpPageStack->setCurrentIndex(index);
        // Runs after the stack has switched, so it works with the new current page.
        Update();
    }

protected:
    bool InitWizardPages() override
    {
        QWidget* servers = new QWidget;
        QVBoxLayout* serverList = new QVBoxLayout(servers);
        serverList->addWidget(new QCheckBox(QStringLiteral("ingest-01 (10.0.0.21)")));
        serverList->addWidget(new QCheckBox(QStringLiteral("playout-02 (10.0.0.22)")));
        mpPageStack->addWidget(NewPage(QStringLiteral("Servers"), servers));

        QWidget* span = new QWidget;
        QVBoxLayout* spanLayout = new QVBoxLayout(span);
        spanLayout->addWidget(new QLabel(QStringLiteral("Gather the logs written between")));
        spanLayout->addWidget(new QDateTimeEdit(QDateTime(QDate(2024, 3, 1), QTime(8, 0))));
        spanLayout->addWidget(new QDateTimeEdit(QDateTime(QDate(2024, 3, 1), QTime(18, 0))));
        mpPageStack->addWidget(NewPage(QStringLiteral("Time span"), span));

        // Fixed text that matches the sample values by hand: two check boxes, and 08:00 to 18:00
        // gives ten hours. It does not follow edits made on the earlier pages, so change it
        // together with them.
        mpPageStack->addWidget(NewPage(QStringLiteral("Summary"),
                                       new QLabel(QStringLiteral("Two servers, ten hours of logs."))));
        return true;
    }
};

// Hosts the message bar and launches the dialogs. The static Run functions serve both the buttons,
// which pass no callback, and the scripted run, which passes one that grabs and closes the dialog.
class DemoWindow : public QWidget
{
public:
    DemoWindow()
    {
        setWindowTitle(QStringLiteral("Feedback dialogs"));
        QVBoxLayout* layout = new QVBoxLayout(this);
        QHBoxLayout* actions = new QHBoxLayout;
        QPushButton* addMessage = new QPushButton(QStringLiteral("Add message"));
        QPushButton* failed = new QPushButton(QStringLiteral("Failed items..."));
        QPushButton* wizard = new QPushButton(QStringLiteral("Wizard..."));
        actions->addWidget(addMessage);
        actions->addWidget(failed);
        actions->addWidget(wizard);
        actions->addStretch();
        layout->addLayout(actions);
        layout->addStretch();
        mpBar = new VyxGui::MessageBar(this);
        mpBar->SetStatusText(QStringLiteral("Connected to 3 servers"));
        layout->addWidget(mpBar);

        connect(addMessage, &QPushButton::clicked, this,
                [this] { mpBar->Info(QStringLiteral("Demo"), QStringLiteral("Another message")); });
        connect(failed, &QPushButton::clicked, this, [] { RunFailedItems(nullptr); });
        connect(wizard, &QPushButton::clicked, this, [] { RunWizard(nullptr); });

        // The messages are posted during construction, so the log already has entries when the
        // scripted run opens it. The warning contains a line break to show a message of two lines.
        mpBar->Info(QStringLiteral("Download"),
                    QStringLiteral("Log package saved to /srv/logs/ingest-01.zip"));
        mpBar->Warning(QStringLiteral("Server version"),
                       QStringLiteral("playout-02 runs maintenance service 0.9\nSome commands may fail"));
        mpBar->Error(QStringLiteral("Connection error"),
                     QStringLiteral("ingest-03 did not answer within 10 s"));
    }

    // Finds the button by its object name inside the bar, and gives null if no such child exists.
    // RunScripted clicks the result directly, so the name must match the one the bar sets.
    QPushButton* MessageButton() const
    {
        return mpBar->findChild<QPushButton*>(QStringLiteral("ButtonMessages"));
    }

    // Runs the dialog; before is called once it shows.
    static int RunFailedItems(const std::function<void(QDialog&)>& before)
    {
        VyxGui::FailedItemsDialog dialog(
            QStringLiteral("Delete log packages"), QStringLiteral("These log packages could not be deleted:"),
            QStringLiteral("Delete the others anyway?"),
            {QStringLiteral("ingest-01_2024-03-01.zip"), QStringLiteral("ingest-01_2024-03-02.zip"),
             QStringLiteral("playout-02_2024-02-28.zip")},
            {VyxGui::FailedItemsDialog::Yes, VyxGui::FailedItemsDialog::No}, VyxGui::FailedItemsDialog::No,
            nullptr, Qt::WindowFlags());
        return RunWith(dialog, before);
    }

    static int RunWizard(const std::function<void(QDialog&)>& before)
    {
        DemoWizard wizard;
        if (!wizard.Init())
        {
            // Differs from QDialog::Rejected (0) and QDialog::Accepted (1), so a failed start can
            // be told from a closed dialog.
            return -1;
        }
        wizard.resize(560, 300);
        wizard.GoToPage(1);
        return RunWith(wizard, before);
    }

private:
    static int RunWith(QDialog& dialog, const std::function<void(QDialog&)>& before)
    {
        if (before)
        {
            // exec() blocks, so the callback has to be queued first; the zero timer fires once
            // events are processed. Capturing dialog by reference works because the caller's
            // dialog outlives exec(), and using it as context drops the timer if it is destroyed.
            QTimer::singleShot(0, &dialog, [&dialog, before] { before(dialog); });
        }
        return dialog.exec();
    }

    VyxGui::MessageBar* mpBar;
};

// Takes area in screen coordinates, since window id 0 means the whole screen. A failed save is
// reported on stderr and the run carries on with the next picture.
void Save(const QRect& area, const QString& path)
{
    const QPixmap grab =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (!grab.save(path))
    {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
    }
}

// Places the dialog below the window, lets it paint, grabs it and closes it.
std::function<void(QDialog&)> GrabAndClose(const QString& path)
{
    // Copies path, so the returned function does not depend on the caller's string.
    return [=](QDialog& dialog)
    {
        dialog.move(20, 230);
        QTimer::singleShot(kSettleMs, &dialog,
                           [&dialog, path]
                           {
                               // geometry() leaves out the window frame, so the title bar is not
                               // in the picture. Grabbing comes before close(), which ends exec()
                               // and lets RunScripted move on.
                               Save(dialog.geometry(), path);
                               dialog.close();
                           });
    };
}

// Takes the pictures one after another, as each step blocks until its dialog closes. The timer for
// the log must be armed before the click, because click() does not return while the modal log is
// open.
void RunScripted(DemoWindow& window, const QString& prefix)
{
    // the log opens from the bar's button and runs modally
    QTimer::singleShot(kSettleMs, &window,
                       [&window, prefix]
                       {
                           QWidget* log = QApplication::activeModalWidget();
                           if (log == nullptr)
                           {
                               return;
                           }
                           log->setGeometry(20, 230, 720, 420);
                           QTimer::singleShot(kSettleMs, log,
                                              [&window, log, prefix]
                                              {
                                                  // One picture holds both windows: 720x160 at (20,
                                                  // 20) and 720x420 at (20, 230) unite to 720x630 at
                                                  // (20, 20), with a 50-pixel strip of desktop between
                                                  // them.
                                                  Save(window.geometry().united(log->geometry()),
                                                       prefix + "-messages.png");
                                                  log->close();
                                              });
                       });
    window.MessageButton()->click();
    DemoWindow::RunFailedItems(GrabAndClose(prefix + "-faileditems.png"));
    DemoWindow::RunWizard(GrabAndClose(prefix + "-wizard.png"));
    QApplication::quit();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new OstrelStyle);

    QString prefix;
    const QStringList arguments = QApplication::arguments();
    const int out = arguments.indexOf(QStringLiteral("--out"));
    if (out >= 0)
    {
        // With --out as the last argument, out + 1 equals the list size and there is no prefix to
        // read.
        if (out + 1 >= arguments.size())
        {
            std::fprintf(stderr, "usage: %s [--out PREFIX]\n", argv[0]);
            return 2;
        }
        prefix = arguments.at(out + 1);
    }

    DemoWindow window;
    window.setGeometry(20, 20, 720, 160);
    window.show();
    if (!prefix.isEmpty())
    {
        // Started from a timer so that it runs inside app.exec(); quit() has no effect before the
        // event loop is running.
        QTimer::singleShot(kSettleMs, &window, [&window, prefix] { RunScripted(window, prefix); });
    }
    return app.exec();
}
