/*
 * Fills a ServiceList with "machine:service" entries, reports statuses to it and reads back what
 * each row shows and stores. The status kept in a row's Qt::UserRole data decides which commands
 * its context menu offers. Menu tests create a PopupAnswer before the right click, because it acts
 * on the menu while that is open, and a signal spy or counter records the commands sent. The last
 * test deletes the list while its menu is still open.
 */
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxgui/ServiceList.h"
#include "vyxgui/tests/Deletion.h"
#include "vyxgui/tests/PopupAnswer.h"

using VyxGui::ServiceList;
using VyxGuiTest::PopupAnswer;

namespace
{

const char* const kUnknown = ":/GuiIcons/service_unknown.png";
const char* const kStopped = ":/GuiIcons/service_stopped.png";
const char* const kUnlocked = ":/GuiIcons/service_unlocked.png";
const char* const kLocked = ":/GuiIcons/service_locked.png";

QImage IconImage(const QIcon& icon)
{
    // QIcon has no comparison operator, so icons are rendered at one common size and compared as
    // images.
    return icon.pixmap(QSize(24, 24)).toImage();
}

// The row shows the icon of that resource and the colour, and carries the status.
void ExpectRow(const QTreeWidgetItem* row, const char* icon, const QColor& colour, int status)
{
    // A fatal failure returns from this helper alone: it prevents the null dereferences below, but
    // the calling test goes on.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(IconImage(row->icon(0)), IconImage(QIcon(QString::fromLatin1(icon)))) << icon;
    EXPECT_EQ(row->foreground(0).color(), colour);
    EXPECT_EQ(row->foreground(0).style(), Qt::SolidPattern);
    EXPECT_EQ(row->data(0, Qt::UserRole), QVariant(status));
}

struct Shown
{
    explicit Shown(const QStringList& entries)
    {
        list.resize(300, 400);
        list.SetServiceList(entries);
        list.show();
        // The ASSERT macros return from the function, which a constructor does not allow, so a
        // window that is not exposed is reported without stopping the test.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    // visualItemRect gives viewport coordinates, the same ones that RightClick takes.
    QPoint RowPoint(int row) const { return list.visualItemRect(list.topLevelItem(row)).center(); }
    void RightClick(const QPoint& pos)
    {
        // The event is sent to the viewport, whose coordinates pos uses. The global position is
        // derived from the same point so that both agree.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(list.viewport(), &event);
    }
    ServiceList list;
};

TEST(ServiceList, StatusImagesAreEmbedded)
{
    // ExpectRow compares two rendered icons, and two missing resources would give equal empty
    // images. Loading each path here rules that out.
    for (const char* path : {kUnknown, kStopped, kUnlocked, kLocked})
    {
        EXPECT_FALSE(QImage(QString::fromLatin1(path)).isNull()) << path;
    }
    // Locked and unlocked rows share one text colour, so the picture is what tells them apart on
    // screen.
    EXPECT_NE(IconImage(QIcon(QString::fromLatin1(kLocked))),
              IconImage(QIcon(QString::fromLatin1(kUnlocked))));
}

TEST(ServiceList, NewRowsAreUnknownAndGrey)
{
    ServiceList list;
    list.SetServiceList({QStringLiteral("studio1:render"), QStringLiteral("studio2:ingest")});
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.columnCount(), 1);
    EXPECT_EQ(list.topLevelItem(1)->text(0), QStringLiteral("studio2:ingest"));
    for (int row = 0; row < 2; ++row)
    {
        EXPECT_EQ(list.topLevelItem(row)->sizeHint(0), QSize(100, 36));
        ExpectRow(list.topLevelItem(row), kUnknown, QColor(111, 111, 111), 0);
    }

    // A new list replaces the rows.
    list.SetServiceList({QStringLiteral("studio3:proxy")});
    // One row and not three: the second call does not append to the earlier rows.
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("studio3:proxy"));
}

TEST(ServiceList, AMalformedEntryEndsTheList)
{
    // A well-formed entry has exactly one colon. The first of these has two, the others none.
    const QString malformed[] = {QStringLiteral("a:b:c"), QStringLiteral("nocolon"), QStringLiteral("")};
    for (const QString& entry : malformed)
    {
        ServiceList list;
        list.SetServiceList({QStringLiteral("studio1:render"), entry, QStringLiteral("studio2:ingest")});
        // Of three entries two rows remain: the malformed one still gets a row with its text, and
        // the entry behind it is dropped.
        ASSERT_EQ(list.topLevelItemCount(), 2) << entry.toStdString();
        const QTreeWidgetItem* row = list.topLevelItem(1);
        EXPECT_EQ(row->text(0), entry);
        EXPECT_TRUE(row->icon(0).isNull());
        // An invalid variant differs from status 0, so a malformed row can be told from one whose
        // status is unknown.
        EXPECT_FALSE(row->data(0, Qt::UserRole).isValid());
    }
    // Empty parts are kept: ":x" is machine "" and service "x".
    ServiceList list;
    list.SetServiceList({QStringLiteral(":x"), QStringLiteral("y:")});
    // Two rows alone would not prove that "y:" was accepted, since a malformed entry also gets a
    // row. Its stored status 0 does.
    EXPECT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(1)->data(0, Qt::UserRole), QVariant(0));
}

TEST(ServiceList, StatusSetsIconColourAndValue)
{
    struct Case
    {
        int status;
        const char* icon;
        QColor colour;
    };
    // Statuses 7 and -1 fall back to the unknown icon and grey, yet ExpectRow still expects the
    // original number in the row's data.
    const Case cases[] = {
        {0, kUnknown, QColor(111, 111, 111)}, {1, kStopped, QColor(111, 111, 111)},
        {2, kUnlocked, QColor(0, 147, 221)},  {3, kLocked, QColor(0, 147, 221)},
        {7, kUnknown, QColor(111, 111, 111)}, {-1, kUnknown, QColor(111, 111, 111)},
    };
    for (const Case& c : cases)
    {
        ServiceList list;
        // The first and third entries are equal, so one status report has to reach rows 0 and 2
        // and pass over row 1.
        list.SetServiceList({QStringLiteral("studio1:render"), QStringLiteral("studio2:ingest"),
                             QStringLiteral("studio1:render")});
        list.SlotServiceStatus(QStringLiteral("studio1"), QStringLiteral("render"),
                               static_cast<ServiceList::ServiceStatus>(c.status));
        // Every equal row changes, the others stay.
        ExpectRow(list.topLevelItem(0), c.icon, c.colour, c.status);
        ExpectRow(list.topLevelItem(2), c.icon, c.colour, c.status);
        ExpectRow(list.topLevelItem(1), kUnknown, QColor(111, 111, 111), 0);
    }
}

TEST(ServiceList, AnUnknownKeyChangesNothing)
{
    ServiceList list;
    list.SetServiceList({QStringLiteral("studio1:render")});
    // The keys differ from the row in case, in where the text is split, and in the machine. A
    // match would turn the row blue with the locked icon.
    for (const auto& key : {std::pair<const char*, const char*>{"studio1", "Render"},
                            {"studio1:render", ""},
                            {"studio2", "render"}})
    {
        list.SlotServiceStatus(QString::fromLatin1(key.first), QString::fromLatin1(key.second),
                               ServiceList::StatusLocked);
    }
    ExpectRow(list.topLevelItem(0), kUnknown, QColor(111, 111, 111), 0);
}

// The (text, command) pairs of a menu.
QStringList Offered(const QMenu& menu)
{
    QStringList offered;
    for (const QAction* action : menu.actions())
    {
        // An action "Start" carrying 0 becomes "Start=0". The list keeps the menu's order, so the
        // order of the commands is checked too.
        offered << QStringLiteral("%1=%2").arg(action->text()).arg(action->data().toInt());
    }
    return offered;
}

TEST(ServiceList, MenusOfferTheCommandsOfTheStatus)
{
    struct Case
    {
        int status;
        QStringList offered;
    };
    const Case cases[] = {
        {0, {"Start=0", "Clear=4"}},
        {1, {"Start=0", "Clear=4"}},
        {2, {"Stop=1", "Lock=2"}},
        {3, {"Unlock=3"}},
        {7, {}},
    };
    for (const Case& c : cases)
    {
        Shown shown({QStringLiteral("studio1:render")});
        shown.list.SlotServiceStatus(QStringLiteral("studio1"), QStringLiteral("render"),
                                     static_cast<ServiceList::ServiceStatus>(c.status));
        QSignalSpy commands(&shown.list, &ServiceList::SignalServiceCommand);
        QStringList offered;
        QString styleSheet;
        PopupAnswer answer(
            [&](QMenu& menu)
            {
                // Text and style are copied out while the menu is open, because the checks run
                // after the click has returned.
                offered = Offered(menu);
                styleSheet = menu.styleSheet();
            });
        shown.RightClick(shown.RowPoint(0));
        // A status without commands still opens its (empty) menu.
        EXPECT_TRUE(answer.Seen()) << c.status;
        EXPECT_EQ(styleSheet, QStringLiteral("QMenu::item:selected { background-color: #0093DD; }"));
        EXPECT_EQ(offered, c.offered) << c.status;
        // The handler looks at the menu without picking anything, so no command may be sent.
        EXPECT_EQ(commands.count(), 0) << c.status;
    }
}

TEST(ServiceList, PickingACommandSendsMachineServiceAndCommand)
{
    // The service under test is in the second row, so a command built from the first row would
    // carry the wrong names.
    Shown shown({QStringLiteral("studio2:ingest"), QStringLiteral("studio1:render")});
    // "Lock" is offered for the unlocked status, so this must be set before the menu opens.
    shown.list.SlotServiceStatus(QStringLiteral("studio1"), QStringLiteral("render"),
                                 ServiceList::StatusUnlocked);
    QSignalSpy commands(&shown.list, &ServiceList::SignalServiceCommand);
    PopupAnswer answer([](QMenu& menu) { PopupAnswer::Pick(menu, QStringLiteral("Lock")); });
    shown.RightClick(shown.RowPoint(1));
    ASSERT_TRUE(answer.Seen());
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toString(), QStringLiteral("studio1"));
    EXPECT_EQ(commands.at(0).at(1).toString(), QStringLiteral("render"));
    EXPECT_EQ(commands.at(0).at(2).value<ServiceList::ServiceCommand>(), ServiceList::CommandLock);
    // The row keeps its status until the owner reports another.
    EXPECT_EQ(shown.list.topLevelItem(1)->data(0, Qt::UserRole), QVariant(2));
}

TEST(ServiceList, NoMenuBelowTheLastRow)
{
    Shown shown({QStringLiteral("studio1:render")});
    QSignalSpy commands(&shown.list, &ServiceList::SignalServiceCommand);
    // Picks nothing, but Seen() would still reveal a menu that opened by mistake.
    PopupAnswer answer([](QMenu&) {});
    const QRect last = shown.list.visualItemRect(shown.list.topLevelItem(0));
    // With a single row in a list 400 pixels high, this point lies in the empty part of the
    // viewport.
    shown.RightClick(QPoint(last.center().x(), last.bottom() + 40));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(answer.Seen());
    EXPECT_EQ(commands.count(), 0);
}

// The menu's loop while the list goes: deleted, deleted later, or with its parent. The command
// the user still picks is not sent from the gone list.
TEST(ServiceList, AListGoneWhileItsMenuRunsSendsNothing)
{
    for (const VyxGuiTest::Gone gone : VyxGuiTest::kEveryDeletion)
    {
        // QPointers become null when their widget is destroyed, which lets the test check the
        // deletion and clean up whichever way it happened.
        QPointer<QWidget> parent(new QWidget);
        QPointer<ServiceList> list(new ServiceList(parent));
        list->resize(300, 400);
        list->SetServiceList({QStringLiteral("studio1:render")});
        parent->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(parent));
        int sent = 0;
        QObject::connect(list, &ServiceList::SignalServiceCommand, [&sent] { ++sent; });
        PopupAnswer answer(
            [&](QMenu& menu)
            {
                VyxGuiTest::Remove(gone, list);
                // what the menu's own loop does next
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                // The pick comes after the list is gone, so the menu itself has to outlive the
                // list.
                PopupAnswer::Pick(menu, QStringLiteral("Start"));
            });
        // The request is emitted directly, so no mouse event is being delivered through the list's
        // viewport when the list is deleted.
        emit list->customContextMenuRequested(list->visualItemRect(list->topLevelItem(0)).center());
        EXPECT_TRUE(answer.Seen()) << DeletionName(gone);
        EXPECT_TRUE(list.isNull()) << DeletionName(gone);
        EXPECT_EQ(0, sent) << DeletionName(gone);
        // Deletes the window if it still exists. If it went together with the list, the pointer is
        // null and this does nothing.
        delete parent;
    }
}

} // namespace
