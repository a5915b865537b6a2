/*
 * Checks the proxy that filters and orders the server list, and the delegate that paints its rows.
 * ListModel puts the proxy over four servers; a test calls SetFilter first, then reads the visible
 * rows back as digits through Shown, or fetches one by address through Row and hands it to the
 * delegate. Painting goes to a RecordingPaintDevice, so texts are compared by wording, colour,
 * font and baseline instead of by pixels. Two tests use a QStandardItemModel instead, to check
 * that rows of a foreign model are neither listed nor painted.
 */
#include <QFontInfo>
#include <QPainter>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxstyle/BaseStyle.h"
#include "vyxwsdd/libclientmodel/tests/ModelTestSupport.h"
#include "vyxwsdd/libclientview/WsddConnectionItemDelegate.h"
#include "vyxwsdd/libclientview/WsddConnectionProxyModel.h"
#include "vyxwsdd/libclientview/tests/RecordingPaintDevice.h"

using ModelTest::Service;
using VyxViewTest::RecordingPaintDevice;
using VyxWsdd::ConnectionModel;
using VyxWsdd::WebServiceInfo;
using VyxWsdd::WsddConnectionItemDelegate;
using VyxWsdd::WsddConnectionProxyModel;
using VyxWsdd::WsddConnectionView;

namespace
{

// Two members of one AB group, the first being the master; the colours are those of the members.
const std::string kGroupMembers = "group_members__http://10.0.0.4:80;FF0000_http://10.0.0.3:80;00FF00";

// A model restricted to maintenance services as the program sets it up, under the list's proxy:
// a plain maintenance server, a Dornik server, and a group's slave and master.
struct ListModel
{
    ListModel() : proxy(nullptr)
    {
        model.SetSupportedServiceTypes({WebServiceInfo::MAINTENANCE});
        model.SetShownServiceTypes({WebServiceInfo::MAINTENANCE});
        model.AddSorted(Service("urn:a", "http://10.0.0.1:80", "MAINTENANCE", {"description_name__Delta"}));
        model.AddSorted(Service("urn:b", "http://10.0.0.2:80", "DORNIK", {"description_name__Alpha"}));
        model.AddSorted(
            Service("urn:c", "http://10.0.0.3:80", "MAINTENANCE",
                    {"description_name__Charlie", "group_type__ab", "group_master__0", kGroupMembers}));
        model.AddSorted(
            Service("urn:d", "http://10.0.0.4:80", "MAINTENANCE",
                    {"description_name__Bravo", "group_type__ab", "group_master__0", kGroupMembers}));
        proxy.setSourceModel(&model);
    }

    // The last address digit of every shown row, in order.
    QString Shown() const
    {
        QString shown;
        for (int row = 0; row < proxy.rowCount(); ++row)
        {
            shown +=
                proxy.index(row, 0).data(ConnectionModel::RoleUrl).toString().section(':', 1, 1).right(1);
        }
        return shown;
    }

    // Searches the rows the proxy currently lets through, so a server that is filtered out gives
    // an invalid index. Set a filter that shows the wanted row before calling this.
    QModelIndex Row(const char* url) const
    {
        for (int row = 0; row < proxy.rowCount(); ++row)
        {
            if (proxy.index(row, 0).data(ConnectionModel::RoleUrl).toString() == QLatin1String(url))
            {
                return proxy.index(row, 0);
            }
        }
        return QModelIndex();
    }

    // Declared before the proxy, so it is destroyed after it and the proxy never outlives its
    // source.
    ConnectionModel model;
    WsddConnectionProxyModel proxy;
};

} // namespace

TEST(ConnectionProxy, ShowsTheShownTypesAndHidesGroupSlavesWhileGrouping)
{
    struct Case
    {
        bool showAll;
        bool grouping;
        const char* shown;
    };
    // Address 2 is the Dornik server and appears only with showAll; address 3 is the group's slave
    // and disappears with grouping. With both flags set, 2 is in and 3 is out, which leaves "124".
    const Case cases[] = {
        {false, false, "134"},
        {false, true, "14"},
        {true, false, "1234"},
        {true, true, "124"},
    };
    // Shared by all cases, so each SetFilter call must also undo what the previous one set.
    ListModel list;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.showAll) + std::to_string(c.grouping));
        list.proxy.SetFilter(WsddConnectionView::SortByUrl, false, c.showAll, c.grouping);
        EXPECT_EQ(list.Shown(), c.shown);
    }
}

TEST(ConnectionProxy, SortsByUrlOrNameEitherWayAndKeepsSortingAsRowsArrive)
{
    ListModel list;
    // The flags after the sort key are descending, show all and grouping.
    list.proxy.SetFilter(WsddConnectionView::SortByUrl, true, true, false);
    EXPECT_EQ(list.Shown(), "4321");
    // names: 1 Delta, 2 Alpha, 3 Charlie, 4 Bravo (both "AB Group" while the model groups)
    list.model.SetGrouping(false);
    // Ascending names run Alpha, Bravo, Charlie, Delta, which are addresses 2, 4, 3, 1.
    list.proxy.SetFilter(WsddConnectionView::SortByName, false, true, false);
    EXPECT_EQ(list.Shown(), "2431");
    list.proxy.SetFilter(WsddConnectionView::SortByName, true, true, false);
    EXPECT_EQ(list.Shown(), "1342");

    // Without show all, the Dornik servers 2 and 5 stay hidden, while 0 must move to the front
    // without another SetFilter call.
    list.proxy.SetFilter(WsddConnectionView::SortByUrl, false, false, false);
    list.model.AddSorted(Service("urn:e", "http://10.0.0.0:80", "MAINTENANCE"));
    list.model.AddSorted(Service("urn:f", "http://10.0.0.5:80", "DORNIK"));
    EXPECT_EQ(list.Shown(), "0134");
    // The row number is the source model's, not the proxy's. Address 0 now holds row 0, so row 1
    // is address 1.
    list.model.Remove(list.model.GetWebServiceInfo(1));
    EXPECT_EQ(list.Shown(), "034");
}

TEST(ConnectionProxy, OtherSourceModelsShowNothingAndAreLogged)
{
    // Must exist before the proxy is given the foreign model, or the message would be missed.
    VyxTest::LogCapture log;
    QStandardItemModel other(2, 2);
    WsddConnectionProxyModel proxy(nullptr);
    proxy.setSourceModel(&other);
    EXPECT_EQ(proxy.rowCount(), 0);
    EXPECT_TRUE(log.Contains(2, "OstrelPlay", "! p_connection_model")) << log.Dump();
    proxy.SetFilter(WsddConnectionView::SortByName, true, true, true);
    // DisplayRole is Qt's default sort role, so finding it here shows that SetFilter did not
    // switch to sorting by name.
    EXPECT_EQ(proxy.sortRole(), Qt::DisplayRole); // untouched
}

TEST(ConnectionDelegate, RowHeightFollowsTheDetailMode)
{
    WsddConnectionItemDelegate delegate(nullptr);
    // An invalid index and an empty option suffice, since the height depends on the detail mode
    // alone.
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(20, 24));
    delegate.SetDetailMode(true);
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(20, 50));
}

TEST(ConnectionDelegate, PaintsTheNameOrTheDetailLinesBesideTheIcon)
{
    ListModel list;
    list.proxy.SetFilter(WsddConnectionView::SortByUrl, false, true, false);
    const QModelIndex plain = list.Row("http://10.0.0.1:80");
    ASSERT_TRUE(plain.isValid());
    const int m = BaseStyle::Metric(BaseStyle::MetricElementSpacing);
    const int iconWidth = qvariant_cast<QPixmap>(plain.data(Qt::DecorationRole)).width();
    ASSERT_GT(iconWidth, 0);

    WsddConnectionItemDelegate delegate(nullptr);
    QStyleOptionViewItem option;
    // The row starts at y 100, so a delegate that ignored the rectangle's top would fail. Its
    // middle is 100 + 24 / 2 = 112.
    option.rect = QRect(0, 100, 400, 24);
    {
        RecordingPaintDevice device(400, 200);
        QPainter painter(&device);
        const QFont font = painter.font();
        delegate.paint(&painter, option, plain);
        painter.end();
        ASSERT_EQ(device.Texts().size(), 1);
        const RecordingPaintDevice::Text& name = device.Texts().at(0);
        EXPECT_EQ(name.text, "Delta");
        EXPECT_EQ(name.colour, QColor(Qt::gray)); // not free: no status
        // The text starts after three spacings and the icon: with a spacing of 4 and an icon 16
        // wide, at 3 * 4 + 16 = 28.
        EXPECT_EQ(name.baseline.x(), 2 * m + iconWidth + m);
        // vertically centred in the row
        const QFontMetrics metrics(font);
        // Baseline less ascent is the top of the text, and half the height further down is its
        // middle; one pixel is allowed for rounding.
        EXPECT_NEAR(name.baseline.y() - metrics.ascent() + metrics.height() / 2.0, 112, 1);
    }

    delegate.SetDetailMode(true);
    option.rect = QRect(0, 100, 400, 50);
    RecordingPaintDevice device(400, 200);
    QPainter painter(&device);
    const QFont font = painter.font();
    delegate.paint(&painter, option, plain);
    EXPECT_EQ(painter.font(), font); // the painter is left as it was
    painter.end();
    const QStringList lines = plain.data(ConnectionModel::RoleDetails).toString().split('\n');
    ASSERT_EQ(lines.size(), 3);
    ASSERT_EQ(device.Texts().size(), 3);
    // top-aligned; the lines after the first in a font of three quarters of the pixel size
    const QFontMetrics big(font);
    QFont smallFont = font;
    // QFontInfo gives the size really used, as QFont::pixelSize is -1 for a font set in points.
    // The integer division rounds down: 13 becomes 39 / 4 = 9.
    smallFont.setPixelSize(QFontInfo(font).pixelSize() * 3 / 4);
    const QFontMetrics small(smallFont);
    // Each top adds the spacing of the line above it: the large font's once, then the small
    // font's.
    const qreal tops[] = {qreal(100 + m), qreal(100 + m + big.lineSpacing()),
                          qreal(100 + m + big.lineSpacing() + small.lineSpacing())};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const RecordingPaintDevice::Text& line = device.Texts().at(i);
        EXPECT_EQ(line.text, lines.at(i));
        EXPECT_EQ(line.font.pixelSize(), i == 0 ? font.pixelSize() : smallFont.pixelSize());
        EXPECT_NEAR(line.baseline.y(), tops[i] + (i == 0 ? big : small).ascent(), 1);
    }
}

TEST(ConnectionDelegate, GroupMembersAreWrittenInTheirColour)
{
    ListModel list;
    // Grouping stays off here, since it would hide the slave at address 3 and Row would find
    // nothing.
    list.proxy.SetFilter(WsddConnectionView::SortByUrl, false, true, false);
    WsddConnectionItemDelegate delegate(nullptr);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 400, 24);
    // The member list names address 4 first, so taking the first colour for every row would fail
    // on address 3.
    const std::pair<const char*, QColor> rows[] = {{"http://10.0.0.3:80", QColor(0, 255, 0)},
                                                   {"http://10.0.0.4:80", QColor(255, 0, 0)}};
    for (const auto& row : rows)
    {
        RecordingPaintDevice device(400, 24);
        QPainter painter(&device);
        delegate.paint(&painter, option, list.Row(row.first));
        painter.end();
        ASSERT_EQ(device.Texts().size(), 1);
        EXPECT_EQ(device.Texts().at(0).colour, row.second);
    }
}

TEST(ConnectionDelegate, PaintsNothingOutsideTheListsModels)
{
    QStandardItemModel other(1, 1);
    // The row does have a name under the role the list uses, so an empty result comes from the
    // model's type and not from missing text.
    other.setData(other.index(0, 0), "text", ConnectionModel::RoleName);
    WsddConnectionItemDelegate delegate(nullptr);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 400, 24);
    RecordingPaintDevice device(400, 24);
    QPainter painter(&device);
    delegate.paint(&painter, option, other.index(0, 0));
    painter.end();
    EXPECT_TRUE(device.Texts().isEmpty());
}
