// The server list sizes its rows one by one: the heights must stay what the header's sizing to
// contents gives, and a change must not make the list read every row again.
#include <set>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxwsdd/libclientmodel/tests/ModelTestSupport.h"
#include "vyxwsdd/libclientview/WsddConnectionItemDelegate.h"
#include "vyxwsdd/libclientview/WsddConnectionProxyModel.h"
#include "vyxwsdd/libclientview/WsddConnectionView.h"

using ModelTest::Service;
using VyxWsdd::ConnectionModel;
using VyxWsdd::WebServiceInfo;
using VyxWsdd::WebServiceInfoPtr;
using VyxWsdd::WsddConnectionView;

namespace
{

QString ProgramStyleSheet()
{
    QFile file(QStringLiteral(":/data/OstrelStyle/OstrelStyle.css"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// Members of a twelve-member group: its rows read "( 12 )", or "1 / 12" and "11 / 12" ungrouped.
std::string TwelveMembers()
{
    std::string members = "group_members__";
    for (int i = 1; i <= 12; ++i)
    {
        members += (i > 1 ? "_" : "") + std::string("http://10.0.1.") + std::to_string(i) + ":80;FF0000";
    }
    return members;
}

void FillRepresentativeRows(ConnectionModel& model)
{
    const ModelTest::Types group = {"group_type__ab", "group_master__0", TwelveMembers()};
    model.AddSorted(Service("urn:m", "http://10.0.0.1:80", "MAINTENANCE", {"description_name__Plain"}));
    model.AddSorted(Service("urn:d", "http://10.0.0.2:80", "DORNIK"));
    model.AddSorted(Service("urn:c1", "http://10.0.0.3:8011", "OSTREL", {"status_name__active"}));
    model.AddSorted(Service("urn:c16", "http://10.0.0.4:8026", "MOS", {"status_name__free"}));
    model.AddSorted(Service("urn:g1", "http://10.0.1.1:80", "MAINTENANCE", group));
    model.AddSorted(Service("urn:g11", "http://10.0.1.11:80", "MAINTENANCE", group));
}

// The list's view beside a table set up as the list was before, sizing rows to contents, both
// over one proxy.
struct TwoViews
{
    TwoViews() : proxy(nullptr), view(nullptr), delegate(nullptr)
    {
        model.SetSupportedServiceTypes({WebServiceInfo::MAINTENANCE});
        model.SetShownServiceTypes({WebServiceInfo::MAINTENANCE});
        FillRepresentativeRows(model);
        proxy.setSourceModel(&model);
        view.setModel(&proxy);
        view.SetupView(QAbstractItemView::SingleSelection, true);
        Filter(false, true);

        reference.setModel(&proxy);
        reference.verticalHeader()->hide();
        reference.verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        reference.horizontalHeader()->hide();
        reference.horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        reference.setColumnWidth(1, 40);
        reference.horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
        reference.setItemDelegateForColumn(0, &delegate);
        for (QTableView* table : {static_cast<QTableView*>(&view), &reference})
        {
            table->resize(270, 400);
            table->show();
        }
    }

    // As the panel applies its controls.
    void Filter(bool descending, bool grouping)
    {
        proxy.SetFilter(WsddConnectionView::SortByUrl, descending, true, grouping);
        model.SetGrouping(grouping);
        model.ResetGeometry();
    }
    void Detail(bool on)
    {
        view.SetShowDetail(on);
        delegate.SetDetailMode(on);
    }

    // The heights of both tables, row by row, as "row: list / contents".
    QStringList Differences()
    {
        QCoreApplication::processEvents();
        reference.resizeRowsToContents();
        QStringList differences;
        if (view.model()->rowCount() != reference.model()->rowCount())
        {
            differences << "row counts differ";
        }
        for (int row = 0; row < reference.model()->rowCount(); ++row)
        {
            heights.insert(reference.rowHeight(row));
            if (view.rowHeight(row) != reference.rowHeight(row))
            {
                differences << QStringLiteral("%1: %2 / %3")
                                   .arg(row)
                                   .arg(view.rowHeight(row))
                                   .arg(reference.rowHeight(row));
            }
        }
        return differences;
    }

    ConnectionModel model;
    VyxWsdd::WsddConnectionProxyModel proxy;
    WsddConnectionView view;
    QTableView reference;
    VyxWsdd::WsddConnectionItemDelegate delegate;
    std::set<int> heights;
};

class RowHeights : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override { qApp->setStyleSheet(GetParam() ? ProgramStyleSheet() : QString()); }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

// Every road that changes a row's contents or the measures, with and without the program's style
// sheet: one-line, wrapped, icon and detail rows keep the heights sizing to contents gives.
TEST_P(RowHeights, EveryRowAsSizedToContents)
{
    if (GetParam())
    {
        ASSERT_FALSE(ProgramStyleSheet().isEmpty());
    }
    TwoViews views;
    EXPECT_EQ(QStringList(), views.Differences()) << "filled";
    views.Detail(true);
    EXPECT_EQ(QStringList(), views.Differences()) << "details";
    views.Detail(false);
    views.Filter(false, false);
    EXPECT_EQ(QStringList(), views.Differences()) << "grouping off";
    views.Filter(true, false);
    EXPECT_EQ(QStringList(), views.Differences()) << "descending";

    // one channel moves to the last channel: another text in column 1 and another place
    views.model.Changed(Service("urn:c1", "http://10.0.0.3:8011", "OSTREL"),
                        Service("urn:c1", "http://10.0.0.9:8026", "OSTREL", {"status_name__active"}));
    EXPECT_EQ(QStringList(), views.Differences()) << "changed";
    views.model.AddSorted(Service("urn:n", "http://10.0.0.0:8016", "MOS"));
    views.model.Remove(Service("urn:m", "http://10.0.0.1:80", "MAINTENANCE"));
    EXPECT_EQ(QStringList(), views.Differences()) << "added and removed";

    QFont large = views.view.font();
    large.setPixelSize(22);
    views.view.setFont(large);
    views.reference.setFont(large);
    EXPECT_EQ(QStringList(), views.Differences()) << "larger font";
    // the program's sheet comes or goes while the list is shown
    qApp->setStyleSheet(GetParam() ? QString() : ProgramStyleSheet());
    EXPECT_EQ(QStringList(), views.Differences()) << "other style";

    views.model.Clear();
    FillRepresentativeRows(views.model);
    EXPECT_EQ(QStringList(), views.Differences()) << "refilled";
    // rows of more than one height were compared
    EXPECT_GT(views.heights.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(StyleSheet, RowHeights, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return std::string(info.param ? "ProgramSheet" : "NoSheet"); });

// Counts the reads of its rows.
class CountingModel : public ConnectionModel
{
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        ++reads;
        return ConnectionModel::data(index, role);
    }
    mutable int reads = 0;
};

// One change, addition or removal reads a few rows besides its own, not the whole list.
TEST(ServerListReads, OneChangeReadsNotEveryRow)
{
    const int count = 600;
    CountingModel model;
    model.SetShownServiceTypes({WebServiceInfo::MAINTENANCE});
    const auto server = [](int i, const char* version)
    {
        return Service("urn:" + std::to_string(i),
                       "http://10.0." + std::to_string(i / 200) + "." + std::to_string(i % 200) + ":80",
                       "MAINTENANCE", {std::string("software_version__") + version});
    };
    for (int i = 0; i < count; ++i)
    {
        model.AddSorted(server(i, "1"));
    }
    VyxWsdd::WsddConnectionProxyModel proxy(nullptr);
    proxy.setSourceModel(&model);
    proxy.SetFilter(WsddConnectionView::SortByUrl, false, false, true);
    WsddConnectionView view(nullptr);
    view.setModel(&proxy);
    view.SetupView(QAbstractItemView::SingleSelection, true);
    view.resize(270, 120);
    view.show();
    QTest::qWait(5);

    const auto readsBy = [&](auto step)
    {
        model.reads = 0;
        step();
        QTest::qWait(5);
        return model.reads;
    };
    EXPECT_LT(readsBy([&] { model.Changed(server(150, "1"), server(150, "2")); }), count / 2);
    EXPECT_LT(readsBy([&] { model.AddSorted(server(count, "1")); }), count / 2);
    EXPECT_LT(readsBy([&] { model.Remove(server(7, "1")); }), count / 2);
}

} // namespace
