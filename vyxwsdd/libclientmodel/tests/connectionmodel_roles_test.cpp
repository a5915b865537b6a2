/*
 * Checks what a connection model gives a view: texts, icons, colours, flags, group data and drag
 * data. The tests that run through a table of cases build a fresh model per case with ModelWith(),
 * which inserts one record as it is, and read it back through Data(). Tests that need the model's
 * own ordering and the channel rows it adds call AddSorted() instead. Icons are compared by their
 * pixels, with Image() and Resource() turning the actual and the expected icon into the same kind
 * of image.
 */
#include <memory>
#include <set>

#include <QColor>
#include <QDomDocument>
#include <QImage>
#include <QMimeData>
#include <QPixmap>

#include <gtest/gtest.h>

#include "vyxwsdd/libclientmodel/tests/ModelTestSupport.h"
#include "vyxwsdd/vyxwsdd/tests/RecordTestSupport.h"

using namespace ModelTest;
using VyxWsdd::VyxTypesMaster;

namespace
{
// Start of a file name and not just a directory: Resource() appends the icon name and ".png", so
// "dornik" becomes ":/data/OstrelStyle/icon_discovery_dornik.png".
const char* const IconDir = ":/data/OstrelStyle/icon_discovery_";

// Four channels in an AB group, the first one master.
Types Group(const char* name)
{
    Types types = {"group_type__ab", "group_master__0",
                   "group_members__http://10.0.0.1:8011;FF0000_http://10.0.0.2:8011;00FF00_"
                   "http://10.0.0.3:8011;0000FF_http://10.0.0.4:8011"};
    // Null leaves the group_name entry out altogether, which the case expecting the fallback "AB
    // Group" depends on.
    if (name != nullptr)
    {
        types.push_back(std::string("group_name__") + name);
    }
    return types;
}

// Takes the first list by value and appends the second, so the entries of a come before those of b
// and the caller's lists stay as they were.
Types Join(Types a, const Types& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A model holding just the record, with the given flag and type lists.
std::unique_ptr<CheckedModel> ModelWith(const WebServiceInfoPtr& record, bool grouping = true,
                                        QList<WebServiceInfo::ServiceType> supported = {
                                            WebServiceInfo::MAINTENANCE})
{
    std::unique_ptr<CheckedModel> checked(new CheckedModel());
    checked->model.SetGrouping(grouping);
    checked->model.SetSupportedServiceTypes(supported);
    // Fixed for all callers, so RoleTypeShown can be true for MAINTENANCE records alone.
    checked->model.SetShownServiceTypes({WebServiceInfo::MAINTENANCE});
    // Insert() keeps the record as the only row, so row 0 is the record itself. AddSorted() would
    // put a channel entry beside a MOS service, as the two rows in the drag test show.
    checked->model.Insert(0, record);
    return checked;
}

// Column comes before row here, the reverse of model.index(), so that the row can default to 0.
QVariant Data(const ConnectionModel& model, int column, int role, int row = 0)
{
    return model.data(model.index(row, column), role);
}

// QPixmap has no comparison by content, but QImage does. A variant without a pixmap ends up as a
// null image.
QImage Image(const QVariant& value)
{
    return value.value<QPixmap>().toImage();
}

// Loads through QPixmap as well, so the expected image goes through the same conversion as the
// model's icon and a differing pixel format can't make equal pictures compare unequal.
QImage Resource(const std::string& name)
{
    return QPixmap(QString::fromStdString(IconDir + name + ".png")).toImage();
}
} // namespace

TEST(ConnectionModelRoles, SecondColumnShowsTheChannelOrTheGroupPlace)
{
    struct Case
    {
        const char* what;
        WebServiceInfoPtr record;
        bool grouping;
        const char* expected;
    } cases[] = {
        {"no channel", Service("a", "http://10.0.0.9:8080", "MAINTENANCE"), true, " - "},
        {"numbered", Service("b", "http://10.0.0.9:8080", "MOS", {"description_number__3"}), true, "CH 3"},
        {"from the port", Service("c", "http://10.0.0.9:8013", "MOS"), true, "CH 3"},
        {"group, grouped", Service("d", "http://10.0.0.2:8011", "MOS", Group(nullptr)), true, "( 4 )"},
        {"group, one by one", Service("e", "http://10.0.0.2:8011", "MOS", Group(nullptr)), false, "2 / 4"},
        {"group, not a member", Service("f", "http://10.0.0.7:8011", "MOS", Group(nullptr)), false, "0 / 4"},
    };
    for (const Case& c : cases)
    {
        const auto checked = ModelWith(c.record, c.grouping);
        EXPECT_EQ(c.expected, Data(checked->model, 1, Qt::DisplayRole).toString()) << c.what;
        // The first column has no display text; its name is served under RoleName instead.
        EXPECT_FALSE(Data(checked->model, 0, Qt::DisplayRole).isValid()) << c.what;
    }
}

TEST(ConnectionModelRoles, IconFollowsKindAndState)
{
    // the sixteen images tell the cases apart
    const char* const names[] = {"unknown",
                                 "dornik",
                                 "maintenance",
                                 "ostrel_blocked",
                                 "ostrel_playout",
                                 "ostrel_playout_active",
                                 "ostrel_playout_group",
                                 "ostrel_capture",
                                 "ostrel_capture_active",
                                 "ostrel_capture_group",
                                 "ostrel_transfer",
                                 "ostrel_transfer_active",
                                 "ostrel_transfer_group",
                                 "ostrel_transform",
                                 "ostrel_transform_active",
                                 "ostrel_transform_group"};
    std::set<QByteArray> distinct;
    for (const char* name : names)
    {
        const QImage image = Resource(name);
        // A missing file loads as a null image, and two null images compare equal, so without this
        // check a model that returned no icon could still pass below.
        ASSERT_FALSE(image.isNull()) << name;
        // This constructor copies the pixels, so the set holds nothing that points into the image,
        // which is destroyed at the end of each turn.
        distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    // If two files had the same pixels, a case could pass with the wrong icon.
    ASSERT_EQ(16u, distinct.size());

    // The two lists differ in whether OSTREL is supported: the same free OSTREL service has the
    // blocked icon with the first list and the playout icon with the second.
    const QList<WebServiceInfo::ServiceType> program = {WebServiceInfo::MAINTENANCE};
    const QList<WebServiceInfo::ServiceType> ostrel = {WebServiceInfo::OSTREL};
    // For MOS the status chooses the icon: free gives the plain one, active the active one, and
    // active or blocked within a group gives the group icon as long as grouping is on. Blocked
    // outside a group, or no status at all, ends at "unknown". The FIMS services keep their plain
    // icon even when active.
    struct Case
    {
        const char* service;
        // For a CHANNEL record the status_blockedby value names the active service and so picks
        // the icon family: FIMS_capture gives "ostrel_capture_active", or "ostrel_capture_group"
        // with group entries and grouping on. No value, or MORVANTO, leaves the plain playout
        // icon.
        Types types;
        bool grouping;
        QList<WebServiceInfo::ServiceType> supported;
        const char* icon;
    } cases[] = {
        {"MOS", {"status_name__free"}, true, program, "ostrel_playout"},
        {"MOS", Join({"status_name__free"}, Group(nullptr)), true, program, "ostrel_playout"},
        {"MOS", {"status_name__active"}, true, program, "ostrel_playout_active"},
        {"MOS", Join({"status_name__active"}, Group(nullptr)), true, program, "ostrel_playout_group"},
        {"MOS", Join({"status_name__active"}, Group(nullptr)), false, program, "ostrel_playout_active"},
        {"MOS", Join({"status_name__blocked"}, Group(nullptr)), true, program, "ostrel_playout_group"},
        {"MOS", {"status_name__blocked"}, true, program, "unknown"},
        {"MOS", {}, true, program, "unknown"},
        {"FIMS_capture", {"status_name__active"}, true, program, "ostrel_capture"},
        {"FIMS_transfer", {}, true, program, "ostrel_transfer"},
        {"FIMS_transform", {}, true, program, "ostrel_transform"},
        {"DORNIK", {}, true, program, "dornik"},
        {"OSTREL", {"status_name__free"}, true, program, "ostrel_blocked"},
        {"OSTREL", {"status_name__free"}, true, ostrel, "ostrel_playout"},
        {"MAINTENANCE", {"status_name__active"}, true, program, "maintenance"},
        {"MORVANTO", {}, true, program, "unknown"},
        {"MACHINE", {}, true, program, "unknown"},
        {"Something", {}, true, program, "unknown"},
        // aggregate entries show what is active on the channel
        {"CHANNEL", {}, true, program, "ostrel_playout"},
        {"CHANNEL", {"status_blockedby__MORVANTO"}, true, program, "ostrel_playout"},
        {"CHANNEL", {"status_blockedby__MOS"}, true, program, "ostrel_playout_active"},
        {"CHANNEL", Join({"status_blockedby__MOS"}, Group(nullptr)), true, program, "ostrel_playout_group"},
        {"CHANNEL", {"status_blockedby__OSTREL"}, true, program, "ostrel_playout_active"},
        {"CHANNEL", {"status_blockedby__FIMS_capture"}, true, program, "ostrel_capture_active"},
        {"CHANNEL", Join({"status_blockedby__FIMS_capture"}, Group(nullptr)), true, program,
         "ostrel_capture_group"},
        {"CHANNEL", {"status_blockedby__FIMS_transfer"}, true, program, "ostrel_transfer_active"},
        {"CHANNEL", Join({"status_blockedby__FIMS_transfer"}, Group(nullptr)), true, program,
         "ostrel_transfer_group"},
        {"CHANNEL", {"status_blockedby__FIMS_transform"}, true, program, "ostrel_transform_active"},
        {"CHANNEL", Join({"status_blockedby__FIMS_transform"}, Group(nullptr)), false, program,
         "ostrel_transform_active"},
    };
    for (const Case& c : cases)
    {
        const auto checked =
            ModelWith(Service("e", "http://10.0.0.1:8011", c.service, c.types), c.grouping, c.supported);
        const QVariant icon = Data(checked->model, 0, Qt::DecorationRole);
        EXPECT_EQ(Resource(c.icon), Image(icon)) << c.service << " " << c.icon;
        // The icon belongs to the first column alone.
        EXPECT_FALSE(Data(checked->model, 1, Qt::DecorationRole).isValid());
    }
}

TEST(ConnectionModelRoles, ToolTipAndDetailsOfAMaintenanceService)
{
    const WebServiceInfoPtr record =
        Service("m", "http://10.0.0.4:8080", "MAINTENANCE",
                {"status_name__free", "host_name__srv4", "description_name__Server4", "software_name__Maint",
                 "software_version__1.0"});
    const auto checked = ModelWith(record);
    const ConnectionModel& model = checked->model;

    // The tool tip has one row per value that is present, in a fixed order. The status is written
    // as a display word here ("Free"), while the details below keep it in lower case, and the IP
    // row drops the port.
    EXPECT_EQ("Host: srv4\nName: Server4\nStatus: Free\nService name: MAINTENANCE\nSW name: Maint\n"
              "SW version: 1.0\nIP: 10.0.0.4\n",
              Data(model, 0, Qt::ToolTipRole).toString());
    // The space after MAINTENANCE is expected: it separates the service name from the service
    // version, and stays when there is no version.
    EXPECT_EQ("Server4\nMaint 1.0, MAINTENANCE \nSTATUS: free",
              Data(model, 0, ConnectionModel::RoleDetails).toString());
    // The casts give the list a single element type. These texts come from the first column only.
    for (int role : {int(Qt::ToolTipRole), int(ConnectionModel::RoleDetails), int(ConnectionModel::RoleName)})
    {
        EXPECT_FALSE(Data(model, 1, role).isValid()) << role;
    }

    // every row present, in order
    const WebServiceInfoPtr full = Service(
        "f", "http://10.0.0.5:8012 http://10.0.1.5:8012", "FIMS_transfer",
        {"status_name__blocked", "status_blockedby__OSTREL", "service_version__2.1", "host_name__h",
         "description_name__D", "description_number__9", "hardware_manufacturer__HM", "hardware_name__HN",
         "hardware_revision__HR", "software_manufacturer__SM", "software_name__SN", "software_version__SV"});
    const auto fullModel = ModelWith(full);
    // A blocked service reads "In use" and gains a "Blocked by" row. Two URLs in one record give
    // two addresses in the IP row, separated by a space.
    EXPECT_EQ("Host: h\nName: D\nStatus: In use\nBlocked by: OSTREL\nService name: FIMS_transfer\n"
              "Service version: 2.1\nChannel number: 9\nHW manufacturer: HM\nHW name: HN\nHW revision: HR\n"
              "SW manufacturer: SM\nSW name: SN\nSW version: SV\nIP: 10.0.0.5 10.0.1.5\n",
              Data(fullModel->model, 0, Qt::ToolTipRole).toString());
    // When a blocking service is known, the last line names it in place of the status.
    EXPECT_EQ("D\nSN SV, FIMS_transfer 2.1\nBLOCKED BY: OSTREL",
              Data(fullModel->model, 0, ConnectionModel::RoleDetails).toString());

    // Types values are UTF-8
    const auto utf8 = ModelWith(Service("u", "http://10.0.0.6:80", "MAINTENANCE",
                                        {"status_name__restricted", "software_name__M\xC3\xBCller"}));
    // Without a description_name the address takes the first line. The missing software version
    // leaves its separating space before the comma.
    EXPECT_EQ(QString::fromUtf8("10.0.0.6\nM\xC3\xBCller , MAINTENANCE \nSTATUS: restricted"),
              Data(utf8->model, 0, ConnectionModel::RoleDetails).toString());

    // Label and value must both be filled; if either is empty the result is empty, without even a
    // line break, so absent values leave no blank rows in the tool tip.
    EXPECT_EQ("a: b\n", ConnectionModel::ConcatToNewLineIfNotEmpty("a: ", "b"));
    EXPECT_EQ("", ConnectionModel::ConcatToNewLineIfNotEmpty("a: ", ""));
    EXPECT_EQ("", ConnectionModel::ConcatToNewLineIfNotEmpty("", "b"));
}

// Two services at the same URL are gathered under one channel entry, which takes its status,
// channel number and software from the active one, here MOS.
TEST(ConnectionModelRoles, AggregateEntryNamesTheActiveService)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    // OSTREL is left out of the list on purpose: the last check needs it to be unsupported.
    model.SetSupportedServiceTypes({WebServiceInfo::MAINTENANCE});
    model.AddSorted(Service("o", "http://10.0.0.1:8011", "OSTREL", {"status_name__free"}));
    model.AddSorted(Service(
        "m", "http://10.0.0.1:8011", "MOS",
        {"status_name__active", "description_number__3", "software_name__Mos", "software_version__2"}));
    // The checks below read row 0 as the aggregate entry, so the test stops here if another row
    // sorts first.
    ASSERT_EQ(WebServiceInfo::CHANNEL, model.GetWebServiceInfo(0)->GetServiceType());

    // without a host_name value the host is the first URL
    EXPECT_EQ("Host: http://10.0.0.1:8011\nName: 10.0.0.1\nStatus: In use\nActive service: MOS\nServices: "
              "Ostrel,MOS\n"
              "Channel number: 3\nSW name: Mos\nSW version: 2\nIP: 10.0.0.1\n",
              Data(model, 0, Qt::ToolTipRole).toString());
    // Unlike a single service, the aggregate has no service name on the second line, and its last
    // line starts with ACTIVE instead of STATUS.
    EXPECT_EQ("10.0.0.1\nMos 2\nACTIVE: MOS", Data(model, 0, ConnectionModel::RoleDetails).toString());
    EXPECT_EQ(Resource("ostrel_playout_active"), Image(Data(model, 0, Qt::DecorationRole)));
    EXPECT_EQ("Channel", Data(model, 0, ConnectionModel::RoleServiceName).toString());
    // the OSTREL service itself is blocked for this program
    EXPECT_EQ(Resource("ostrel_blocked"), Image(Data(model, 0, Qt::DecorationRole, 1)));
}

// White marks a row that is free, active with channels supported, or active within a group while
// grouping is on. An active record without either of these, or one with no status, is gray.
TEST(ConnectionModelRoles, NamesColoursAndFlagsPerRow)
{
    const QColor white(Qt::white);
    const QColor gray(Qt::gray);
    struct Case
    {
        const char* what;
        WebServiceInfoPtr record;
        bool grouping;
        QList<WebServiceInfo::ServiceType> supported;
        // The name is the description_name, or the address without its port if there is none. With
        // grouping on, the group's name replaces it; with grouping off the record named "G" in
        // group "S" shows "G".
        const char* name;
        QColor foreground;
    } cases[] = {
        {"free",
         Service("a", "http://10.0.0.9:80", "MAINTENANCE", {"status_name__free", "description_name__A"}),
         true,
         {WebServiceInfo::MAINTENANCE},
         "A",
         white},
        {"active",
         Service("a", "http://10.0.0.9:80", "MAINTENANCE", {"status_name__active", "description_name__A"}),
         true,
         {WebServiceInfo::MAINTENANCE},
         "A",
         gray},
        {"active, channels supported",
         Service("a", "http://10.0.0.9:80", "MOS", {"status_name__active"}),
         true,
         {WebServiceInfo::CHANNEL},
         "10.0.0.9",
         white},
        {"no status",
         StaticService("10.0.0.9:80", WebServiceInfo::MAINTENANCE),
         true,
         {WebServiceInfo::MAINTENANCE},
         "10.0.0.9",
         gray},
        {"grouped, named",
         Service("g", "http://10.0.0.2:8011", "MOS", Join({"status_name__active"}, Group("Studio"))),
         true,
         {},
         "Studio",
         white},
        {"grouped, unnamed",
         Service("g", "http://10.0.0.2:8011", "MOS", Join({"status_name__active"}, Group(nullptr))),
         true,
         {},
         "AB Group",
         white},
        {"group shown one by one",
         Service("g", "http://10.0.0.2:8011", "MOS",
                 Join({"status_name__active", "description_name__G"}, Group("S"))),
         false,
         {},
         "G",
         gray},
    };
    for (const Case& c : cases)
    {
        const auto checked = ModelWith(c.record, c.grouping, c.supported);
        const ConnectionModel& model = checked->model;
        EXPECT_EQ(c.name, Data(model, 0, ConnectionModel::RoleName).toString()) << c.what;
        // Both columns have to answer these roles alike, so a view can ask whichever cell it is
        // drawing.
        for (int column : {0, 1})
        {
            const QVariant foreground = Data(model, column, Qt::ForegroundRole);
            // value<QColor>() can convert from other types, so the stored type is checked first.
            EXPECT_EQ(QMetaType::QColor, foreground.typeId()) << c.what;
            EXPECT_EQ(c.foreground, foreground.value<QColor>()) << c.what;
            EXPECT_EQ(c.grouping, Data(model, column, ConnectionModel::RoleGrouping).toBool());
            EXPECT_TRUE(Data(model, column, ConnectionModel::RoleAvailable).toBool());
            EXPECT_EQ(c.record->GetUrl(), Data(model, column, ConnectionModel::RoleUrl).toString());
            EXPECT_EQ(QString::fromStdString(c.record->GetServiceName()),
                      Data(model, column, ConnectionModel::RoleServiceName).toString());
            // This looks for the record's own type in the list: with only CHANNEL supported, the
            // MOS record is white and still counts as not supported.
            EXPECT_EQ(c.supported.contains(c.record->GetServiceType()),
                      Data(model, column, ConnectionModel::RoleTypeSupported).toBool());
            EXPECT_EQ(c.record->GetServiceType() == WebServiceInfo::MAINTENANCE,
                      Data(model, column, ConnectionModel::RoleTypeShown).toBool());
            EXPECT_EQ(c.record->GetStatus() == VyxTypesMaster::eStatusActive,
                      Data(model, column, ConnectionModel::RoleActive).toBool());
            EXPECT_EQ(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled,
                      model.flags(model.index(0, column)));
        }
    }
    ConnectionModel empty;
    // An invalid index has no flags, so nothing can be selected or dragged where there is no row.
    EXPECT_EQ(Qt::NoItemFlags, empty.flags(QModelIndex()));
    EXPECT_EQ(QStringList({"text/uri-list"}), empty.mimeTypes());
}

TEST(ConnectionModelRoles, GroupRolesOfMasterSlaveAndStranger)
{
    struct Case
    {
        const char* url;
        int index;
        bool master;
        bool slave;
        QColor color;
        QStringList urls;
    } cases[] = {
        {"http://10.0.0.1:8011",
         0,
         true,
         false,
         QColor(255, 0, 0),
         {"http://10.0.0.1:8011", "http://10.0.0.2:8011", "http://10.0.0.3:8011", "http://10.0.0.4:8011"}},
        {"http://10.0.0.3:8011", 2, false, true, QColor(0, 0, 255), {}},
        {"http://10.0.0.7:8011", -1, false, true, QColor(0, 0, 0), {}},
    };
    for (const Case& c : cases)
    {
        const auto checked = ModelWith(Service("g", c.url, "MOS", Group("S")));
        const ConnectionModel& model = checked->model;
        for (int column : {0, 1})
        {
            EXPECT_EQ(c.index, Data(model, column, ConnectionModel::RoleGroupIndex).toInt()) << c.url;
            EXPECT_EQ(c.master, Data(model, column, ConnectionModel::RoleGroupMaster).toBool()) << c.url;
            EXPECT_EQ(c.slave, Data(model, column, ConnectionModel::RoleGroupSlave).toBool()) << c.url;
            EXPECT_EQ(c.color, Data(model, column, ConnectionModel::RoleGroupColor).value<QColor>()) << c.url;
            EXPECT_EQ(4, Data(model, column, ConnectionModel::RoleGroupMemberCount).toInt()) << c.url;
            EXPECT_EQ(c.urls, Data(model, column, ConnectionModel::RoleGroupUrls).toStringList()) << c.url;
        }
    }

    // outside a group
    const auto single = ModelWith(Service("s", "http://10.0.0.1:8011", "MOS"));
    // A record without group entries gets the same -1 and black as the stranger above, but a
    // member count of 0, and it is neither master nor slave.
    const ConnectionModel& model = single->model;
    EXPECT_EQ(-1, Data(model, 0, ConnectionModel::RoleGroupIndex).toInt());
    EXPECT_FALSE(Data(model, 0, ConnectionModel::RoleGroupMaster).toBool());
    EXPECT_FALSE(Data(model, 0, ConnectionModel::RoleGroupSlave).toBool());
    EXPECT_EQ(QColor(0, 0, 0), Data(model, 0, ConnectionModel::RoleGroupColor).value<QColor>());
    EXPECT_EQ(0, Data(model, 0, ConnectionModel::RoleGroupMemberCount).toInt());
    EXPECT_TRUE(Data(model, 0, ConnectionModel::RoleGroupUrls).toStringList().isEmpty());
    // Both helpers accept a null record and treat it as one outside any group.
    EXPECT_EQ(0, model.GetGroupMemberCount(WebServiceInfoPtr()));
    EXPECT_FALSE(model.IsGroupSlave(WebServiceInfoPtr()));
}

TEST(ConnectionModelRoles, UnservedRolesAndRowsGiveNothing)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    model.AddSorted(Service("a", "http://10.0.0.8:80", "MAINTENANCE", {"status_name__free"}));
    // The second row is the one removed below, so the model isn't empty when the old indexes are
    // used.
    model.AddSorted(Service("b", "http://10.0.0.9:80", "MAINTENANCE", {"status_name__free"}));
    for (int role : {2, 4, 5, 6, 7, 8, 10, 13, 31, 35, 48, 256})
    {
        EXPECT_FALSE(Data(model, 0, role).isValid()) << role;
        EXPECT_FALSE(Data(model, 1, role).isValid()) << role;
    }

    // an index kept from before its row went now names the row behind the last
    const QModelIndex stale = model.index(1, 0);
    // Plain indexes, unlike QPersistentModelIndex, aren't adjusted when rows go, so both still say
    // row 1 after the removal.
    const QModelIndex staleSecond = model.index(1, 1);
    model.Remove(1);
    // data() has to compare the row with the current number of rows before it reads a record;
    // otherwise these indexes would reach past the end of the list.
    for (int role = 0; role < 64; ++role)
    {
        EXPECT_FALSE(model.data(stale, role).isValid()) << role;
        EXPECT_FALSE(model.data(staleSecond, role).isValid()) << role;
        EXPECT_FALSE(model.data(QModelIndex(), role).isValid()) << role;
    }
    // One row and two columns are left, so row 1, column 2 and row -1 are all out of range.
    EXPECT_FALSE(model.index(1, 0).isValid());
    EXPECT_FALSE(model.index(0, 2).isValid());
    EXPECT_FALSE(model.index(-1, 0).isValid());
    // The model is a flat list: a cell has no parent and no children, and an index asked for below
    // a cell is invalid.
    EXPECT_FALSE(model.index(0, 0, model.index(0, 0)).isValid());
    EXPECT_FALSE(model.parent(model.index(0, 0)).isValid());
    EXPECT_EQ(0, model.rowCount(model.index(0, 0)));
    EXPECT_EQ(0, model.columnCount(model.index(0, 0)));
}

// Sends a record through the drag XML and back, with two URLs, group entries and a non-ASCII name,
// so a value lost or wrongly encoded on the way shows up.
TEST(ConnectionModelRoles, DragDataParsesBackIntoAnEqualRecord)
{
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    model.AddSorted(
        Service("urn:uuid:7", "http://10.0.0.2:8011 http://10.0.1.2:8011", "MOS",
                Join({"status_name__active", "service_version__3.0", "description_name__Play \xC3\xA9",
                      "hardware_name__Box", "software_version__9"},
                     Group("Studio"))));
    // One MOS service makes two rows, the service and its channel entry, and the loop drags both.
    ASSERT_EQ(2, model.rowCount());

    for (int row : {0, 1})
    {
        // mimeData() hands ownership to its caller, hence the unique_ptr. The other row is passed
        // as the second index, so a result built from the wrong index would differ from the record
        // at row.
        std::unique_ptr<QMimeData> mime(model.mimeData({model.index(row, 0), model.index(1 - row, 0)}));
        ASSERT_EQ(QStringList({"text/xml"}), mime->formats());
        QDomDocument document;
        ASSERT_TRUE(document.setContent(mime->data("text/xml")));
        const QDomElement root = document.documentElement();
        EXPECT_EQ("webserviceinfo", root.tagName());
        WebServiceInfo read;
        read.FromXml(root, nullptr);
        // only the first index counts
        VyxTest::ExpectSameRecord(*model.GetWebServiceInfo(row), read);
    }

    // A drag starting from the second column still offers the XML format but carries no data.
    std::unique_ptr<QMimeData> secondColumn(model.mimeData({model.index(0, 1)}));
    EXPECT_EQ(QStringList({"text/xml"}), secondColumn->formats());
    EXPECT_TRUE(secondColumn->data("text/xml").isEmpty());
    // With no indexes there is still an object to delete, only without formats.
    std::unique_ptr<QMimeData> none(model.mimeData({}));
    EXPECT_TRUE(none->formats().isEmpty());
}
