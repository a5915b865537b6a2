/*
 * Checks a table header that sorts by several columns at once: the rule that changes its list of
 * sorted sections, the mouse input that drives this rule, and the painting of arrows and priority
 * numbers. The rule is tried on a bare header, while clicks and painting use SortTable, whose
 * fixed geometry lets a test name a column by its x position. Table-driven cases first build a
 * starting list, then attach a signal spy, so that only the step under test is counted. One test
 * lets the signal's receiver delete the header while it is still handling the event.
 */
#include <memory>

#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxgui/MultiSortHeaderView.h"
#include "vyxgui/TableView.h"
#include "vyxgui/tests/Deletion.h"
#include "vyxgui/tests/DoubleClick.h"

using VyxCore::MultiSortHeaderData::SortedSection;
using VyxCore::MultiSortHeaderData::SortedSectionsList;
using VyxGui::MultiSortHeaderView;

namespace
{

const Qt::SortOrder A = Qt::AscendingOrder;
const Qt::SortOrder D = Qt::DescendingOrder;
const int kSectionWidth = 100;

// The arguments of one SetSortedSection call. With add set, the other entries of the list stay;
// without it, they go.
struct Call
{
    int section;
    Qt::SortOrder order;
    bool add;
};

// Four columns of 100 pixels in a 600-pixel header inside a table view.
struct SortTable
{
    SortTable() : model(2, 4), view(false), header(new MultiSortHeaderView(&view))
    {
        model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"),
                                         QStringLiteral("Date"), QStringLiteral("A rather long label")});
        view.setHorizontalHeader(header);
        view.setModel(&model);
        header->setSectionsClickable(true);
        // Leaves the space right of x = 400 empty, which the clicks at x = 500 rely on.
        header->setStretchLastSection(false);
        // ArrowPoint measures from a section's left edge, so the labels must start there.
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Sections exist only once the model is set, so the widths come after setModel.
        for (int section = 0; section < 4; ++section)
        {
            header->resizeSection(section, kSectionWidth);
        }
        view.resize(640, 200);
        view.show();
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void Apply(std::initializer_list<Call> calls)
    {
        for (const Call& call : calls)
        {
            header->SetSortedSection(call.section, call.order, call.add);
        }
    }
    void Click(int x, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The events go to the viewport, the child widget that receives the mouse input of a
        // scroll area such as a header.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, QPoint(x, header->height() / 2));
    }

    // Members are destroyed in reverse order, so the view goes before the model it shows. The view
    // owns the header, hence the plain pointer.
    QStandardItemModel model;
    VyxGui::TableView view;
    MultiSortHeaderView* header;
};

SortedSectionsList Emitted(const QSignalSpy& spy, int index)
{
    // The outer index picks the emission, the inner one its first argument, which is the whole
    // list.
    return spy.at(index).at(0).value<SortedSectionsList>();
}

TEST(MultiSortHeaderView, SortListRule)
{
    struct Case
    {
        const char* name;
        int maximum;
        std::initializer_list<Call> before;
        Call call;
        SortedSectionsList after;
        bool emitted;
    };
    // For a listed section the order passed in has no effect: the third case passes D for section
    // 1, which was D, and gets A. The last case expects a signal although the list is empty both
    // before and after.
    const Case cases[] = {
        {"listed, add: flips in place",
         100,
         {{0, A, true}, {1, D, true}},
         {1, A, true},
         {{0, A}, {1, A}},
         true},
        {"listed, plain: alone with the former order flipped",
         100,
         {{0, A, true}, {1, D, true}},
         {1, D, false},
         {{1, A}},
         true},
        {"new, add: appended", 100, {{0, A, true}}, {2, D, true}, {{0, A}, {2, D}}, true},
        {"new, add, negative section", 100, {{0, A, true}}, {-1, A, true}, {{0, A}}, false},
        {"new, add, list full", 1, {{0, A, true}}, {2, A, true}, {{0, A}}, false},
        {"new, plain: replaces the list", 100, {{0, A, true}, {1, D, true}}, {2, D, false}, {{2, D}}, true},
        {"new, plain, negative section: cleared", 100, {{0, A, true}}, {-1, A, false}, {}, true},
        {"new, plain, maximum 0: cleared", 0, {}, {2, A, false}, {}, true},
    };
    for (const Case& c : cases)
    {
        // This header has no model, so the rule does not check a section against the number of
        // columns, only for being negative.
        MultiSortHeaderView header;
        // The limit has to stand before the first calls: with a maximum of 1, the single starting
        // entry already fills the list.
        header.SetMaximumSortedSections(c.maximum);
        for (const Call& call : c.before)
        {
            header.SetSortedSection(call.section, call.order, call.add);
        }
        QSignalSpy spy(&header, &MultiSortHeaderView::SortedSectionsChanged);
        header.SetSortedSection(c.call.section, c.call.order, c.call.add);
        EXPECT_EQ(header.SortedSections(), c.after) << c.name;
        // Fatal, since Emitted would read past the end of an empty spy.
        ASSERT_EQ(spy.count(), c.emitted ? 1 : 0) << c.name;
        if (c.emitted)
        {
            EXPECT_EQ(Emitted(spy, 0), c.after) << c.name;
        }
    }
}

TEST(MultiSortHeaderView, ClicksOnTheHeader)
{
    struct Case
    {
        // Sections are 100 pixels wide, so x = 50 is section 0, 150 is section 1 and 350 is
        // section 3.
        const char* name;
        std::initializer_list<Call> before;
        int x;
        Qt::KeyboardModifiers modifiers;
        SortedSectionsList after;
        bool emitted;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Copying an initializer_list does not copy its elements. The cases refer to the array behind
    // this variable, so it has to live as long as they do.
    const std::initializer_list<Call> three = {{0, A, true}, {1, A, true}, {2, D, true}};
    // The edge cases lie 2 pixels from the borders at 100 and 200. A press there belongs to
    // resizing and must leave the sorting alone, with or without Ctrl.
    const Case cases[] = {
        {"plain on the second of three", three, 150, none, {{1, D}}, true},
        {"plain on an unsorted column", three, 350, none, {{3, A}}, true},
        {"ctrl on a sorted column flips in place", three, 50, ctrl, {{0, D}, {1, A}, {2, D}}, true},
        {"ctrl on a new column appends it ascending",
         three,
         350,
         ctrl,
         {{0, A}, {1, A}, {2, D}, {3, A}},
         true},
        {"2 px inside the left edge", three, 102, none, {{0, A}, {1, A}, {2, D}}, false},
        {"2 px inside the right edge", three, 198, ctrl, {{0, A}, {1, A}, {2, D}}, false},
        {"plain right of the last section", three, 500, none, {}, true},
        {"ctrl right of the last section", three, 500, ctrl, {{0, A}, {1, A}, {2, D}}, false},
    };
    for (const Case& c : cases)
    {
        SortTable table;
        table.Apply(c.before);
        QSignalSpy spy(table.header, &MultiSortHeaderView::SortedSectionsChanged);
        table.Click(c.x, c.modifiers);
        EXPECT_EQ(table.header->SortedSections(), c.after) << c.name;
        ASSERT_EQ(spy.count(), c.emitted ? 1 : 0) << c.name;
        if (c.emitted)
        {
            EXPECT_EQ(Emitted(spy, 0), c.after) << c.name;
        }
    }
}

TEST(MultiSortHeaderView, DoubleClickClearsTheList)
{
    SortTable table;
    table.Apply({{0, A, true}, {2, D, true}});
    QSignalSpy spy(table.header, &MultiSortHeaderView::SortedSectionsChanged);
    VyxGuiTest::DoubleClick(table.header->viewport(), QPoint(150, table.header->height() / 2));
    // The first click sorts by the column, the double click clears.
    ASSERT_EQ(spy.count(), 2);
    // Column 1 was not in the list, so the plain click replaces both entries and starts ascending.
    EXPECT_EQ(Emitted(spy, 0), SortedSectionsList({{1, A}}));
    EXPECT_TRUE(Emitted(spy, 1).isEmpty());
    EXPECT_TRUE(table.header->SortedSections().isEmpty());
}

// The owner answers a click or a double click on the header by deleting the header (as a
// table that takes a new one does), or the table: the header touches nothing afterwards.
TEST(MultiSortHeaderView, AHeaderDeletedOnItsSignalIsNotTouched)
{
    for (const bool doubleClick : {false, true})
    {
        for (const VyxGuiTest::Gone gone : {VyxGuiTest::Gone::Deleted, VyxGuiTest::Gone::ParentDeleted})
        {
            // A QPointer turns null when its object dies. That shows below whether the header is
            // gone, and it makes the final delete do nothing when the table was already deleted.
            QPointer<VyxGui::TableView> view(new VyxGui::TableView(false));
            QPointer<MultiSortHeaderView> header(new MultiSortHeaderView(view));
            view->setHorizontalHeader(header);
            QStandardItemModel model(2, 4);
            view->setModel(&model);
            view->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
            const QPoint at(50, header->height() / 2);
            QWidget* viewport = header->viewport();
            if (doubleClick)
            {
                // The first click of the pair comes before the connection is made, so its signal
                // cannot delete the header too early.
                QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
            }
            QObject::connect(header, &MultiSortHeaderView::SortedSectionsChanged,
                             [&header, gone] { VyxGuiTest::Remove(gone, header); });
            // A single event is sent by hand, because QTest::mouseClick would follow the press
            // with a release to a viewport that no longer exists. The plain case shows that the
            // signal comes with the press.
            QMouseEvent event(doubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at,
                              viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
            EXPECT_TRUE(header.isNull()) << doubleClick << " " << DeletionName(gone);
            delete view;
        }
    }
}

// Where a section's arrow lies, from the label's width in the header's font.
QPoint ArrowPoint(const SortTable& table, int section)
{
    const QString label = table.model.headerData(section, Qt::Horizontal).toString();
    const int width = QFontMetrics(table.header->font()).boundingRect(label).width();
    // For a label 30 pixels wide in section 2 and a header 24 high, this gives x = 200 + 30 + 16 =
    // 246 and y = 1 + 22 / 2 = 12.
    return QPoint(table.header->sectionViewportPosition(section) + width + 16,
                  1 + (table.header->height() - 2) / 2);
}

QImage Grab(const SortTable& table)
{
    return table.header->viewport()->grab().toImage();
}

// The area in which a section's priority number is drawn.
QImage NumberArea(const QImage& image, const QPoint& arrow)
{
    return image.copy(arrow.x() + 6, 1, 10, image.height() - 2);
}

TEST(MultiSortHeaderView, PaintsArrowsAndPriorityNumbers)
{
    const QColor grey(125, 125, 125);
    SortTable table;
    // Taken before anything is sorted, as the reference for places that must stay unpainted.
    const QImage unsorted = Grab(table);
    const QPoint name = ArrowPoint(table, 0);
    const QPoint date = ArrowPoint(table, 2);
    const QPoint longLabel = ArrowPoint(table, 3);

    // One column: an upward arrow, no number.
    table.Apply({{0, A, false}});
    QImage image = Grab(table);
    // An upward arrow is wide below its middle and has its tip above: two pixels down, both the
    // centre and the point 2 to the left are filled, while two pixels up, the centre is already
    // clear. A downward arrow is the mirror image.
    EXPECT_EQ(image.pixelColor(name.x(), name.y() + 2), grey);
    EXPECT_EQ(image.pixelColor(name.x() - 2, name.y() + 2), grey);
    EXPECT_NE(image.pixelColor(name.x(), name.y() - 2), grey);
    EXPECT_EQ(NumberArea(image, name), NumberArea(unsorted, name));

    // Two columns: arrows pointing their way, each with a number.
    table.Apply({{2, D, true}});
    image = Grab(table);
    EXPECT_EQ(image.pixelColor(name.x(), name.y() + 2), grey);
    EXPECT_EQ(image.pixelColor(date.x(), date.y() - 2), grey);
    EXPECT_NE(image.pixelColor(date.x(), date.y() + 2), grey);
    EXPECT_NE(NumberArea(image, name), NumberArea(unsorted, name));
    EXPECT_NE(NumberArea(image, date), NumberArea(unsorted, date));

    // An arrow that falls outside its narrow section is clipped away.
    ASSERT_GT(longLabel.x(), table.header->sectionViewportPosition(3) + kSectionWidth);
    table.Apply({{3, A, true}});
    image = Grab(table);
    // The strip starts at the section's last pixel column, x = 399, and must look as it did before
    // sorting.
    EXPECT_EQ(
        image.copy(table.header->sectionViewportPosition(3) + kSectionWidth - 1, 0, 200, image.height()),
        unsorted.copy(table.header->sectionViewportPosition(3) + kSectionWidth - 1, 0, 200, image.height()));
}

} // namespace
