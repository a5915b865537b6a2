// The server list's nested loops (the settings dialogs, the warning box of a filter dialog, a drag)
// while the window, the panel, the list or the dialog is deleted inside them, at once or by
// deleteLater. Nothing may be used or freed twice (the sanitized suite reports it), and a deleted
// dialog counts as cancelled.
#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "vyxconfig/libvyxconfig/ConfigPath.h"
#include "vyxwsdd/libclientmodel/tests/ModelTestSupport.h"
#include "vyxwsdd/libclientview/tests/DialogTestSupport.h"
#include "vyxwsdd/libclientview/tests/ListTestSupport.h"

using VyxWsdd::WsddConnectionView;
using VyxWsdd::WsddConnectionWidget;

namespace
{

enum class Victim
{
    Window,
    Panel,
    View,
    Dialog
};

struct Deletion
{
    Victim victim;
    bool later; // deleteLater instead of delete
};

const char* Name(const Deletion& d)
{
    static const char* const names[][2] = {{"window deleted", "window deleteLater"},
                                           {"panel deleted", "panel deleteLater"},
                                           {"list deleted", "list deleteLater"},
                                           {"dialog deleted", "dialog deleteLater"}};
    return names[static_cast<int>(d.victim)][d.later ? 1 : 0];
}

// A window holding the server list panel, as the main window holds it.
struct PanelInWindow
{
    PanelInWindow()
    {
        window = new QWidget;
        panel = new WsddConnectionWidget({QStringLiteral("10.0.0.1")}, QStringLiteral("Servers"), window,
                                         QStringLiteral("MACHINE"), QStringLiteral("MaintenanceClient"));
        view = panel->findChild<WsddConnectionView*>();
        window->resize(300, 400);
        window->show();
    }
    ~PanelInWindow()
    {
        delete window.data();
        // what deleteLater left, and drags that ended without their list
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QObject* Target(Victim victim) const
    {
        switch (victim)
        {
        case Victim::Window:
            return window;
        case Victim::Panel:
            return panel;
        case Victim::View:
            return view;
        case Victim::Dialog:
            return QApplication::activeModalWidget();
        }
        return nullptr;
    }
    void Delete(const Deletion& deletion) const
    {
        QObject* target = Target(deletion.victim);
        ASSERT_NE(target, nullptr);
        if (deletion.later)
        {
            target->deleteLater();
        }
        else
        {
            delete target;
        }
    }

    QPointer<QWidget> window;
    QPointer<WsddConnectionWidget> panel;
    QPointer<WsddConnectionView> view;
};

bool SettingsWritten()
{
    return QFileInfo::exists(VyxConfig::ConfigPath::GetPath(VyxConfig::ConfigPath::WsddClientConf,
                                                            VyxConfig::ConfigPath::ProductBase));
}

const Deletion kDialogDeletions[] = {{Victim::Window, false}, {Victim::Window, true},
                                     {Victim::Panel, false},  {Victim::Panel, true},
                                     {Victim::Dialog, false}, {Victim::Dialog, true}};

// Each settings dialog of the panel, with each deletion inside its loop. With the panel gone the
// dialog (a child of the window) stays and is accepted: it saves.
TEST(ServerListLifetime, SettingsDialogLoops)
{
    for (const char* button : {"Filter", "Configuration"})
    {
        for (const Deletion& deletion : kDialogDeletions)
        {
            SCOPED_TRACE(std::string(button) + ", " + Name(deletion));
            VyxTest::ScopedDataHome home;
            PanelInWindow list;
            QObject context;
            QPointer<QDialog> dialog;
            QTimer::singleShot(0, &context,
                               [&]
                               {
                                   VyxViewTest::EndStrayDialogs(context);
                                   dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                                   ASSERT_TRUE(dialog);
                                   if (deletion.victim == Victim::Panel)
                                   {
                                       QObject::connect(list.panel, &QObject::destroyed, dialog,
                                                        [&dialog] { dialog->accept(); });
                                   }
                                   list.Delete(deletion);
                               });
            VyxViewTest::Button(*list.panel, QString::fromLatin1(button))->click();
            if (deletion.victim != Victim::Dialog)
            {
                EXPECT_FALSE(list.Target(deletion.victim));
            }
            EXPECT_TRUE(dialog.isNull()); // gone with its window, by itself or with its owner
            EXPECT_EQ(SettingsWritten(), deletion.victim == Victim::Panel);
        }
    }
}

// The warning box of a filter dialog's "OK" with the dialog or the window deleted inside its loop.
TEST(ServerListLifetime, FilterWarningBoxLoop)
{
    const Deletion deletions[] = {
        {Victim::Window, false}, {Victim::Window, true}, {Victim::Dialog, false}, {Victim::Dialog, true}};
    for (const Deletion& deletion : deletions)
    {
        SCOPED_TRACE(Name(deletion));
        VyxTest::ScopedDataHome home;
        PanelInWindow list;
        QObject context;
        QPointer<QDialog> filter;
        bool warned = false;
        QTimer::singleShot(0, &context,
                           [&]
                           {
                               VyxViewTest::EndStrayDialogs(context);
                               filter = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                               ASSERT_TRUE(filter);
                               VyxViewTest::Button(*VyxViewTest::Page(*filter, 0), "Add IP")->click();
                               QTimer::singleShot(0, &context,
                                                  [&]
                                                  {
                                                      warned =
                                                          qobject_cast<QMessageBox*>(
                                                              QApplication::activeModalWidget()) != nullptr;
                                                      if (deletion.victim == Victim::Dialog && deletion.later)
                                                      {
                                                          filter->deleteLater();
                                                      }
                                                      else if (deletion.victim == Victim::Dialog)
                                                      {
                                                          delete filter;
                                                      }
                                                      else
                                                      {
                                                          list.Delete(deletion);
                                                      }
                                                  });
                               // "0.0.0.0" is refused: the warning box runs
                               VyxViewTest::Button(*filter, "OK")->click();
                           });
        VyxViewTest::Button(*list.panel, "Filter")->click();
        EXPECT_TRUE(warned);
        EXPECT_FALSE(filter);
        EXPECT_FALSE(SettingsWritten());
    }
}

// A drag of the list with the list, the panel or the window deleted by a receiver of the drag's
// start or inside the drag's loop, which the hook stands for.
TEST(ServerListLifetime, DragLoop)
{
    const Deletion deletions[] = {{Victim::View, false}, {Victim::View, true},    {Victim::Panel, false},
                                  {Victim::Panel, true}, {Victim::Window, false}, {Victim::Window, true}};
    VyxWsdd::ConnectionModel* model = VyxWsdd::ConnectionController::GetInstance()->GetModel();
    model->SetSupportedServiceTypes({VyxWsdd::WebServiceInfo::MAINTENANCE});
    model->SetShownServiceTypes({VyxWsdd::WebServiceInfo::MAINTENANCE});
    const auto noRunner = qScopeGuard([] { WsddConnectionView::SetDragRunner(nullptr); });
    for (bool onStart : {true, false})
    {
        for (const Deletion& deletion : deletions)
        {
            if (onStart && deletion.later)
            {
                continue; // no loop runs between the start and the drag's own loop
            }
            SCOPED_TRACE(std::string(onStart ? "on start, " : "in the drag, ") + Name(deletion));
            VyxTest::ScopedDataHome home;
            PanelInWindow list;
            list.panel->SetModel(model, QAbstractItemView::SingleSelection, true);
            model->AddSorted(ModelTest::Service("urn:a", "http://10.0.0.1:80", "MAINTENANCE"));
            list.view->selectRow(0);
            QSignalSpy ended(list.view.data(), &WsddConnectionView::SignalEndConnectionDrag);
            QObject context;
            if (onStart)
            {
                QObject::connect(list.view, &WsddConnectionView::SignalStartConnectionDrag, &context,
                                 [&] { list.Delete(deletion); });
            }
            int dragsRun = 0;
            WsddConnectionView::SetDragRunner(
                [&](QDrag& drag)
                {
                    ++dragsRun;
                    QEventLoop loop;
                    QTimer::singleShot(0, &loop,
                                       [&]
                                       {
                                           QObject::connect(list.Target(deletion.victim), &QObject::destroyed,
                                                            &loop, &QEventLoop::quit);
                                           list.Delete(deletion);
                                           // Only a hang reaches it.
                                           QTimer::singleShot(VyxViewTest::kStrayDialogBoundMs, &loop,
                                                              &QEventLoop::quit);
                                       });
                    loop.exec();
                    return drag.exec(Qt::MoveAction);
                });
            list.view->ConnectionDrag();
            EXPECT_EQ(dragsRun, onStart ? 0 : 1);
            EXPECT_FALSE(list.Target(deletion.victim));
            EXPECT_EQ(ended.count(), 0);
            model->Clear();
        }
    }
}

} // namespace
