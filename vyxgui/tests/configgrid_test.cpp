/*
 * Checks how ConfigGridLayout places and sizes form rows, how SettingsWidget ties a list of titles
 * to a stack of pages, and how CreateAction builds an action. The grid tests add rows and then
 * read back cell positions and fixed sizes through the small helpers defined first. Most of the
 * settings tests start from a fixture struct that registers two pages under keys unlike their
 * indexes. Tests that expect the 260, 84 and 22 pixel metrics need the installed style alive while
 * the layout is being constructed.
 */
#include <memory>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include "vyxcore/runtime/Exception.h"
#include "vyxgui/ConfigGridLayout.h"
#include "vyxgui/CreateAction.h"
#include "vyxgui/SettingsWidget.h"
#include "vyxgui/tests/InstalledMetricsStyle.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxGui::ConfigGridLayout;
using VyxGui::SettingsWidget;

namespace
{
// A grid position as one comparable and printable value, so a single assertion covers row, column
// and both spans, and a failure shows all four.
struct Cell
{
    int row, column, rowSpan, columnSpan;
    bool operator==(const Cell& o) const
    {
        return row == o.row && column == o.column && rowSpan == o.rowSpan && columnSpan == o.columnSpan;
    }
};

std::ostream& operator<<(std::ostream& out, const Cell& c)
{
    return out << c.row << "," << c.column << " span " << c.rowSpan << "x" << c.columnSpan;
}

Cell CellOf(const QGridLayout& grid, QWidget* widget)
{
    // A widget that is not in the grid keeps -1 in every field, so it can never pass for one
    // placed at 0,0.
    Cell c{-1, -1, -1, -1};
    const int index = grid.indexOf(widget);
    if (index >= 0)
    {
        const_cast<QGridLayout&>(grid).getItemPosition(index, &c.row, &c.column, &c.rowSpan, &c.columnSpan);
    }
    return c;
}

bool FixedSize(const QWidget* widget, QSize size)
{
    return widget->minimumSize() == size && widget->maximumSize() == size;
}

bool FixedHeight(const QWidget* widget, int height)
{
    // The width must still have Qt's default upper limit: these widgets are fixed in height but
    // free to grow sideways with their columns.
    return widget->minimumHeight() == height && widget->maximumHeight() == height &&
           widget->maximumWidth() == QWIDGETSIZE_MAX;
}
} // namespace

// Each call takes the next free rows, and the expected numbers follow that running count: header
// 0, its gap 1, rows 2 and 3, space 4, stretch 5, wide row 6, second header 7, its gap 8, last row
// 9. Adding a call in the middle shifts every later number.
TEST(ConfigGridLayout, HeaderGapAndRowsFollowTheColumnRules)
{
    VyxGuiTest::InstalledMetricsStyle style;
    QWidget form;
    // Passing the form installs the layout on it, so the form owns the layout and nothing here
    // deletes it.
    ConfigGridLayout* grid = new ConfigGridLayout(&form);
    EXPECT_EQ(grid, form.layout());
    EXPECT_EQ(QMargins(4, 4, 4, 4), grid->contentsMargins());
    EXPECT_EQ(4, grid->horizontalSpacing());
    EXPECT_EQ(4, grid->verticalSpacing());
    EXPECT_EQ(0, grid->columnStretch(0));
    EXPECT_EQ(1, grid->columnStretch(1));

    QLabel* header = new QLabel(QStringLiteral("Video"));
    QLabel* label = new QLabel(QStringLiteral("Profile"));
    QLineEdit* value = new QLineEdit;
    grid->AddHeader(header);
    grid->AddRow(label, value);
    EXPECT_EQ((Cell{0, 0, 1, 3}), CellOf(*grid, header));
    EXPECT_EQ(QStringLiteral("ConfigHeaderLabel"), header->objectName());
    EXPECT_TRUE(FixedHeight(header, 22));
    EXPECT_EQ(4, grid->rowMinimumHeight(1));
    for (int column = 0; column < 3; ++column)
    {
        // The gap under a header is an empty row that has only a minimum height; no item is placed
        // in it.
        EXPECT_EQ(nullptr, grid->itemAtPosition(1, column));
    }
    EXPECT_EQ((Cell{2, 0, 1, 1}), CellOf(*grid, label));
    EXPECT_TRUE(FixedSize(label, QSize(260, 22)));
    // With no third widget the value spans columns 1 and 2. The next row has an extra widget, so
    // there the value keeps to column 1.
    EXPECT_EQ((Cell{2, 1, 1, 2}), CellOf(*grid, value));
    EXPECT_TRUE(FixedHeight(value, 22));
    EXPECT_EQ(0, grid->columnStretch(2)); // only now that the grid has a third column

    QLineEdit* middle = new QLineEdit;
    QCheckBox* extra = new QCheckBox;
    grid->AddRow(QStringLiteral("Bit rate"), middle, extra);
    // The text overload creates the label itself, so the test has to fetch it from the grid. It
    // gets the same fixed size as a label handed in by the caller.
    QWidget* created = grid->itemAtPosition(3, 0)->widget();
    EXPECT_EQ(QStringLiteral("Bit rate"), qobject_cast<QLabel*>(created)->text());
    EXPECT_EQ(&form, created->parentWidget());
    EXPECT_TRUE(FixedSize(created, QSize(260, 22)));
    EXPECT_EQ((Cell{3, 1, 1, 1}), CellOf(*grid, middle));
    EXPECT_EQ((Cell{3, 2, 1, 1}), CellOf(*grid, extra));
    EXPECT_TRUE(FixedSize(extra, QSize(84, 22)));

    grid->AddSpace();
    EXPECT_EQ(22, grid->rowMinimumHeight(4));
    grid->AddStretch();
    EXPECT_EQ(1, grid->rowStretch(5));
    QLabel* wide = new QLabel(QStringLiteral("Note"));
    grid->AddRow(wide);
    EXPECT_EQ((Cell{6, 0, 1, 3}), CellOf(*grid, wide));
    EXPECT_TRUE(FixedHeight(wide, 22));
    grid->AddHeader(QStringLiteral("Audio"));
    EXPECT_EQ(QStringLiteral("ConfigHeaderLabel"), grid->itemAtPosition(7, 0)->widget()->objectName());
    grid->AddRow(QStringLiteral("Channels"), new QLineEdit);
    EXPECT_NE(nullptr, grid->itemAtPosition(9, 0));
}

// Widths are applied to widgets at the moment their row is added. The first row therefore keeps
// 260 and 84 after SetColumnWidths, and only the second gets 100 and 50.
TEST(ConfigGridLayout, ColumnWidthsChangeOnlyLaterRows)
{
    VyxGuiTest::InstalledMetricsStyle style;
    QWidget form;
    ConfigGridLayout* grid = new ConfigGridLayout(&form);
    QLabel* before = new QLabel;
    QLabel* beforeExtra = new QLabel;
    grid->AddRow(before, new QLineEdit, beforeExtra);
    grid->SetColumnWidths(100, 50);
    QLabel* after = new QLabel;
    QLabel* afterExtra = new QLabel;
    grid->AddRow(after, new QLineEdit, afterExtra);
    EXPECT_TRUE(FixedSize(before, QSize(260, 22)));
    EXPECT_TRUE(FixedSize(beforeExtra, QSize(84, 22)));
    EXPECT_TRUE(FixedSize(after, QSize(100, 22)));
    EXPECT_TRUE(FixedSize(afterExtra, QSize(50, 22)));
}

TEST(ConfigGridLayout, ReadsTheMetricsOnceAtConstruction)
{
    QWidget form;
    ConfigGridLayout* grid = nullptr;
    {
        VyxGuiTest::InstalledMetricsStyle style;
        // The style object is gone before any row is added, so the 260 and 84 expected below can
        // only come from values the layout stored in its constructor.
        grid = new ConfigGridLayout(&form);
    }
    QLabel* label = new QLabel;
    QLabel* extra = new QLabel;
    grid->AddRow(label, new QLineEdit, extra);
    EXPECT_TRUE(FixedSize(label, QSize(260, 22)));
    EXPECT_TRUE(FixedSize(extra, QSize(84, 22)));

    // without a style object the built-in table answers
    QWidget plain;
    ConfigGridLayout* builtIn = new ConfigGridLayout(&plain);
    QLabel* plainLabel = new QLabel;
    QLabel* plainExtra = new QLabel;
    builtIn->AddRow(plainLabel, new QLineEdit, plainExtra);
    EXPECT_TRUE(FixedSize(plainLabel, QSize(285, 15)));
    EXPECT_TRUE(FixedSize(plainExtra, QSize(93, 15)));
    EXPECT_EQ(3, builtIn->verticalSpacing());
}

// A null widget leaves its cell empty but the call still uses up a row: the two all-null calls
// take rows 0 and 1, so the label lands in row 2.
TEST(ConfigGridLayout, NullWidgetsAreLeftOutButTheRowCounts)
{
    QWidget form;
    ConfigGridLayout* grid = new ConfigGridLayout(&form);
    grid->AddRow(nullptr);
    grid->AddRow(static_cast<QWidget*>(nullptr), nullptr, nullptr);
    QLabel* label = new QLabel;
    grid->AddRow(label, nullptr);
    EXPECT_EQ((Cell{2, 0, 1, 1}), CellOf(*grid, label));
}

namespace
{
// Two pages whose keys, 7 and 3, differ from their indexes, 0 and 1, and run in the opposite
// order, so code that mixed up key and index would fail.
struct Pages
{
    Pages()
    {
        // The member initialisers have all run by the time this body starts, so both page widgets
        // exist although they are declared after the settings widget.
        settings.AddTabWidget(7, QStringLiteral("Video"), first);
        settings.AddTabWidget(3, QStringLiteral("Audio"), second);
    }
    QStackedWidget* Stack() const { return settings.findChild<QStackedWidget*>(); }
    QListWidget* List() const { return settings.findChild<QListWidget*>(); }
    SettingsWidget settings;
    QWidget* first = new QWidget;
    QWidget* second = new QWidget;
};
} // namespace

TEST(SettingsWidget, PagesAreChosenByTheirKeys)
{
    Pages pages;
    ASSERT_EQ(2, pages.List()->count());
    EXPECT_EQ(QStringLiteral("Audio"), pages.List()->item(1)->text());
    pages.settings.SetCurrentTab(3);
    EXPECT_EQ(pages.second, pages.Stack()->currentWidget());
    EXPECT_EQ(1, pages.List()->currentRow());
    EXPECT_TRUE(pages.List()->item(1)->isSelected());
    EXPECT_EQ(3, pages.settings.GetCurrentTab());

    // No page has key 5, so the request changes neither the visible page nor the current key.
    pages.settings.SetCurrentTab(5);
    EXPECT_EQ(pages.second, pages.Stack()->currentWidget());
    EXPECT_EQ(3, pages.settings.GetCurrentTab());

    // choosing a title shows its page
    pages.List()->setCurrentRow(0);
    EXPECT_EQ(pages.first, pages.Stack()->currentWidget());
    EXPECT_EQ(7, pages.settings.GetCurrentTab());

    // A null page is refused as a whole: no title appears for it either.
    pages.settings.AddTabWidget(9, QStringLiteral("Null"), nullptr);
    EXPECT_EQ(2, pages.List()->count());
}

TEST(SettingsWidget, WithoutPagesThereIsNoCurrentKey)
{
    SettingsWidget settings;
    EXPECT_EQ(-1, settings.GetCurrentTab());
    // Key 0 is not taken as index 0; with no pages the answer stays -1.
    settings.SetCurrentTab(0);
    EXPECT_EQ(-1, settings.GetCurrentTab());
}

TEST(SettingsWidget, ColumnWidthsComeFromTheMetricsAndCanBeSet)
{
    // The style must come before the pages, so that its metrics are in place when the settings
    // widget is constructed.
    VyxGuiTest::InstalledMetricsStyle style;
    Pages pages;
    EXPECT_EQ(216, pages.List()->maximumWidth());
    EXPECT_EQ(524, pages.Stack()->maximumWidth());
    EXPECT_EQ(QFrame::StyledPanel, pages.Stack()->frameShape());
    EXPECT_EQ(4, pages.settings.layout()->spacing());
    pages.settings.SetColumnsWidth(100, 300);
    EXPECT_EQ(100, pages.List()->minimumWidth());
    EXPECT_EQ(300, pages.Stack()->maximumWidth());
}

TEST(CreateAction, ANullParentThrowsInvalidPointer)
{
    try
    {
        VyxGui::CreateAction(nullptr, QStringLiteral("Save"), SLOT(close()), QString(), QString());
        // FAIL returns from the test, so a call that does not throw is reported here and never
        // reaches the handler.
        FAIL() << "nothing thrown";
    }
    catch (const Exception::pointer_invalid_error& error)
    {
        EXPECT_STREQ("Invalid pointer", error.what());
    }
}

TEST(CreateAction, ConnectsTheSlotAndParsesTheShortcut)
{
    QCheckBox box;
    // SLOT produces a string that Qt resolves at run time, so a misspelt slot would still compile.
    // Only triggering the action below shows that the connection to the box was made.
    QAction* plain = VyxGui::CreateAction(&box, QStringLiteral("Toggle"), SLOT(toggle()),
                                          QStringLiteral("Tip"), QString());
    EXPECT_EQ(&box, plain->parent());
    EXPECT_EQ(QStringLiteral("Toggle"), plain->text());
    EXPECT_EQ(QStringLiteral("Tip"), plain->statusTip());
    EXPECT_TRUE(plain->shortcut().isEmpty());
    EXPECT_EQ(Qt::WindowShortcut, plain->shortcutContext());
    plain->trigger();
    EXPECT_TRUE(box.isChecked());

    QAction* withKey = VyxGui::CreateAction(&box, QStringLiteral("Save"), SLOT(toggle()), QString(),
                                            QStringLiteral("Ctrl+S"));
    // The shortcut text is parsed into a key sequence, so it is compared with one built from key
    // codes.
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_S), withKey->shortcut());
}
