/*
 * Renders one window of sample controls in MorvantoStyle and saves it as a picture. Live widgets
 * come from Controls, Tree and Edits, while StateStrip fills style options by hand and calls the
 * style directly, which shows states that a resting widget would not be in. RunPixmapGallery
 * installs the style, shows the window, opens a menu and a tool tip, and then grabs the result.
 * Events are processed between these steps so that layout and popups are in place before the next
 * step relies on them. Popups are windows of their own, so Compose paints them into the grabbed
 * picture afterwards.
 */
#include "vyxstyle/gallery/PixmapGallery.h"

#include "vyxstyle/MorvantoStyle.h"
#include "vyxstyle/VYXToolButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <cstdio>

namespace
{

// Items that carry a check state but cannot be toggled show it as read-only.
class ReadOnlyCheckDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base delegate calls this when it paints or measures an item, so a flag added here
    // reaches the style with the rest of the option.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call has to come first: it fills in the features and state that the test below
        // reads and extends.
        QStyledItemDelegate::initStyleOption(option, index);
        // The check indicator feature is present only for items that hold check data, so plain
        // rows such as the group items are left alone.
        if ((option->features & QStyleOptionViewItem::HasCheckIndicator) &&
            !(index.flags() & Qt::ItemIsUserCheckable))
        {
            option->state |= QStyle::State_ReadOnly;
        }
    }
};

// The square covers pixels 3 to 12 in both directions, which leaves a transparent margin of three
// pixels around it in the 16 by 16 icon.
QIcon SquareIcon(const QColor& color)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so the margin must be cleared explicitly.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(3, 3, 10, 10), color);
    // Painting ends before the icon takes the pixmap, so that the icon copies a finished picture
    // and no painter is still active on it.
    painter.end();
    return QIcon(pixmap);
}

// Panels, arrows, check indicators and the controls painted from them in each of the six button
// states; then splitter lines, turned tab labels and a title bar, which no live widget shows.
class StateStrip : public QWidget
{
public:
    // The slider and splitters are never shown; they serve as widget arguments for style calls
    // that take the widget besides the option.
    StateStrip()
        : mHandleSlider(Qt::Horizontal), mSplitterAcross(Qt::Horizontal), mSplitterAlong(Qt::Vertical)
    {
        // Six columns of 150 plus 330 for the extras make 1230 pixels; the lowest row, the
        // captions, ends at y 207.
        setMinimumSize(6 * kColumn + 330, 235);
        // The splitter lines are painted with an option that holds the strip's own rectangle, so
        // these sizes can reach the style only through the widget pointer.
        mSplitterAcross.resize(9, 60);
        mSplitterAlong.resize(60, 9);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using S = QStyle;
        // A missing State_Enabled is what makes a state disabled. The pressed entries set Sunken,
        // On and Selected together, because buttons, check indicators and tabs look at different
        // flags and one entry has to serve them all.
        static const struct
        {
            const char* name;
            QStyle::State state;
        } states[] = {
            {"normal", S::State_Enabled},
            {"hovered", S::State_Enabled | S::State_MouseOver},
            {"disabled", S::State_None},
            {"pressed", S::State_Enabled | S::State_Sunken | S::State_On | S::State_Selected},
            {"pressed, hovered",
             S::State_Enabled | S::State_Sunken | S::State_On | S::State_Selected | S::State_MouseOver},
            {"pressed, disabled", S::State_Sunken | S::State_On | S::State_Selected},
        };
        static const QStyle::PrimitiveElement arrows[] = {
            S::PE_IndicatorArrowUp,    S::PE_IndicatorArrowDown, S::PE_IndicatorArrowLeft,
            S::PE_IndicatorArrowRight, S::PE_IndicatorSpinUp,    S::PE_IndicatorSpinDown,
        };
        QPainter painter(this);
        // The count has to match the table of states, and the constructor, PaintExtras and the
        // tool tip position also assume six columns.
        for (int i = 0; i < 6; ++i)
        {
            const int x = i * kColumn;
            const QStyle::State state = states[i].state;
            QStyleOptionButton button;
            button.initFrom(this);
            // initFrom copies the strip's own state and rectangle, so both are replaced after it;
            // setting them earlier would have no effect.
            button.state = state;
            button.rect = QRect(x, 0, kColumn - 10, 15);
            style()->drawPrimitive(S::PE_PanelButtonCommand, &button, &painter, this);

            for (int a = 0; a < 6; ++a)
            {
                QStyleOption arrow;
                arrow.initFrom(this);
                arrow.state = state;
                // Six arrows of 15 pixels take up 90 of the column's 150.
                arrow.rect = QRect(x + a * 15, 22, 15, 15);
                style()->drawPrimitive(arrows[a], &arrow, &painter, this);
            }

            button.rect = QRect(x, 44, 15, 15);
            style()->drawPrimitive(S::PE_IndicatorCheckBox, &button, &painter, this);
            button.rect = QRect(x + 20, 44, 15, 15);
            // The second box shows the partial mark in the same state. State_On has to go, since
            // the pressed states carry it and the box would otherwise claim to be checked and
            // partial at once. The option is rebuilt for the next column, so the change does not
            // carry over.
            button.state |= S::State_NoChange;
            button.state &= ~S::State_On;
            style()->drawPrimitive(S::PE_IndicatorCheckBox, &button, &painter, this);

            QStyleOptionViewItem item;
            item.initFrom(this);
            item.features = QStyleOptionViewItem::HasCheckIndicator;
            item.state = state;
            item.rect = QRect(x + 40, 44, 19, 15);
            style()->drawPrimitive(S::PE_IndicatorItemViewItemCheck, &item, &painter, this);

            PaintControls(&painter, x, state);

            // Set again for each column, because the style draws with the same painter and the
            // caption should not depend on the pen it leaves behind.
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(x, 192, kColumn - 4, 15), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromLatin1(states[i].name));
        }
        PaintExtras(&painter, 6 * kColumn);
    }

private:
    // Push button, tab, check box, radio button, scroll-bar slider, slider handle, combo box and
    // tool button in one state.
    void PaintControls(QPainter* painter, int x, QStyle::State state)
    {
        using S = QStyle;
        QStyleOptionButton push;
        push.initFrom(this);
        push.state = state;
        push.rect = QRect(x, 66, 75, 15);
        push.text = QStringLiteral("Button");
        style()->drawControl(S::CE_PushButton, &push, painter, this);

        QStyleOptionTab tab;
        tab.initFrom(this);
        tab.state = state;
        tab.rect = QRect(x + 80, 66, 64, 15);
        tab.text = QStringLiteral("Tab");
        tab.icon = SquareIcon(QColor(0, 147, 221));
        style()->drawControl(S::CE_TabBarTab, &tab, painter, this);

        // One option serves both check box and radio button, as both controls take a
        // QStyleOptionButton; just the rectangle and the text change between the calls.
        QStyleOptionButton check;
        check.initFrom(this);
        check.state = state;
        check.rect = QRect(x, 88, 70, 21);
        check.text = QStringLiteral("Check");
        style()->drawControl(S::CE_CheckBox, &check, painter, this);
        check.rect = QRect(x + 72, 88, 70, 21);
        check.text = QStringLiteral("Radio");
        style()->drawControl(S::CE_RadioButton, &check, painter, this);

        QStyleOptionSlider grip;
        grip.initFrom(this);
        // The states in the table carry no orientation, so the horizontal flag is added here, and
        // again for the header below.
        grip.state = state | S::State_Horizontal;
        grip.rect = QRect(x, 116, 21, 15);
        style()->drawControl(S::CE_ScrollBarSlider, &grip, painter, this);
        // DrawMorvantoSlider is not part of QStyle, so the concrete class is needed. Under another
        // style the cast gives null and the handle is simply left out.
        if (const auto* morvanto = qobject_cast<const MorvantoStyle*>(style()))
        {
            morvanto->DrawMorvantoSlider(painter, &mHandleSlider, QRect(x + 28, 114, 21, 17), state);
        }

        QStyleOptionComboBox combo;
        combo.initFrom(this);
        combo.state = state;
        combo.rect = QRect(0, 0, 80, 15);
        combo.frame = true;
        combo.subControls = S::SC_All;
        // Sunken states mark the arrow as the active part. The other three columns mark none, the
        // hovered one included, so hovering there is conveyed by the state alone.
        combo.activeSubControls = (state & S::State_Sunken) ? S::SC_ComboBoxArrow : S::SC_None;
        combo.currentText = QStringLiteral("Combo");
        {
            // Combo-box parts are laid out from (0, 0).
            painter->save();
            painter->translate(x + 56, 116);
            style()->drawComplexControl(S::CC_ComboBox, &combo, painter, this);
            // The complex control leaves out the current text, which is a separate control
            // element; QComboBox paints itself with the same two calls.
            style()->drawControl(S::CE_ComboBoxLabel, &combo, painter, this);
            // Without this the tool buttons and header below would be shifted by the combo box's
            // offset.
            painter->restore();
        }

        QStyleOptionToolButton tool;
        tool.initFrom(this);
        tool.state = state;
        tool.rect = QRect(x, 140, 70, 20);
        tool.text = QStringLiteral("Tool");
        tool.toolButtonStyle = Qt::ToolButtonTextOnly;
        tool.features = QStyleOptionToolButton::Menu;
        tool.subControls = S::SC_ToolButton | S::SC_ToolButtonMenu;
        style()->drawComplexControl(S::CC_ToolButton, &tool, painter, this);
        // The option is reused for a small arrow button. Leaving SC_ToolButtonMenu out of the
        // sub-controls drops the separate menu part that the first button asks for.
        tool.rect = QRect(x + 76, 140, 20, 20);
        tool.features = QStyleOptionToolButton::Arrow;
        tool.arrowType = Qt::DownArrow;
        tool.subControls = S::SC_ToolButton;
        style()->drawComplexControl(S::CC_ToolButton, &tool, painter, this);

        QStyleOptionHeader header;
        header.initFrom(this);
        header.state = state | S::State_Horizontal;
        header.rect = QRect(x, 167, 100, 15);
        header.text = QStringLiteral("Header");
        header.textAlignment = Qt::AlignCenter;
        header.sortIndicator = QStyleOptionHeader::SortDown;
        if (const auto* morvanto = qobject_cast<const MorvantoStyle*>(style()))
        {
            morvanto->DrawControlHeader(painter, this, &header);
        }
    }

    // Runs once per paint, to the right of the six columns. The direct calls below need
    // MorvantoStyle itself, so under another style this whole area stays empty.
    void PaintExtras(QPainter* painter, int x)
    {
        const auto* morvanto = qobject_cast<const MorvantoStyle*>(style());
        if (morvanto == nullptr)
        {
            return;
        }
        using S = QStyle;
        QStyleOption plain;
        plain.initFrom(this);
        // Splitter lines, across and along.
        painter->save();
        painter->translate(x + 10, 0);
        style()->drawControl(S::CE_Splitter, &plain, painter, &mSplitterAcross);
        // Translations add up: the first splitter line has its origin at (x + 10, 0), this one at
        // (x + 30, 25).
        painter->translate(20, 25);
        style()->drawControl(S::CE_Splitter, &plain, painter, &mSplitterAlong);
        painter->restore();

        // Tab labels turned for tab bars at the west and east sides, on their panels.
        const struct
        {
            QTabBar::Shape shape;
            const char* text;
            int left;
        } turned[] = {
            {QTabBar::RoundedWest, "West", x + 100},
            {QTabBar::RoundedEast, "East", x + 125},
        };
        // The panel goes first, at its real place, because DrawControlTabBarLabel is called for
        // the label alone and would otherwise have no tab behind it.
        for (const auto& t : turned)
        {
            QStyleOptionButton panel;
            panel.initFrom(this);
            panel.state = S::State_Enabled | S::State_Selected;
            panel.rect = QRect(t.left, 0, 15, 64);
            style()->drawPrimitive(S::PE_PanelButtonCommand, &panel, painter, this);
            QStyleOptionTab tab;
            tab.initFrom(this);
            tab.state = S::State_Enabled | S::State_Selected;
            tab.shape = t.shape;
            tab.text = QString::fromLatin1(t.text);
            // Turned labels are laid out from (0, 0).
            tab.rect = QRect(0, 0, 15, 64);
            // Saved and restored within each pass, so that the second label is not moved by the
            // first one's offset.
            painter->save();
            painter->translate(t.left, 0);
            morvanto->DrawControlTabBarLabel(painter, &tab);
            painter->restore();
        }

        QStyleOptionTitleBar title;
        title.initFrom(this);
        title.state = S::State_Enabled | S::State_Active;
        title.rect = QRect(x + 10, 90, 300, 20);
        title.text = QStringLiteral("Title bar");
        title.icon = SquareIcon(QColor(0, 147, 221));
        title.subControls = S::SC_All;
        // The sub-controls ask for every part of the title bar, while these flags describe which
        // buttons such a window would have.
        title.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
        morvanto->DrawComplexTitleBar(painter, this, &title);

        painter->setPen(palette().color(QPalette::WindowText));
        painter->drawText(QRect(x + 10, 192, 320, 15), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("splitter lines, west and east tab labels, title bar"));
    }

    // RunPixmapGallery writes this 150 out again to place the tool tip, so both have to change
    // together.
    static const int kColumn = 150;
    QSlider mHandleSlider;
    QSplitter mSplitterAcross;
    QSplitter mSplitterAlong;
};

// Every control kind of the style, live; the panel's group box is checkable.
QGroupBox* Controls(const QString& title, bool enabled)
{
    auto* box = new QGroupBox(title);
    // Unchecking a checkable group box disables its contents, so it must stay checked for the
    // enabled panel to look enabled.
    box->setCheckable(true);
    box->setChecked(true);
    // The layout belongs to the box, so widgets added to it become the box's children and are
    // deleted with it. The last widget added to a finished row usually advances the row counter.
    auto* grid = new QGridLayout(box);
    int row = 0;

    auto* defaultButton = new QPushButton(QStringLiteral("Default"));
    defaultButton->setDefault(true);
    auto* checked = new QPushButton(QStringLiteral("Checked"));
    checked->setCheckable(true);
    checked->setChecked(true);
    auto* iconOnly = new QPushButton;
    iconOnly->setIcon(SquareIcon(QColor(0, 147, 221)));
    grid->addWidget(new QPushButton(QStringLiteral("Push")), row, 0);
    grid->addWidget(defaultButton, row, 1);
    grid->addWidget(checked, row, 2);
    grid->addWidget(iconOnly, row++, 3);

    auto* tabs = new QTabWidget;
    tabs->addTab(new QWidget, SquareIcon(QColor(0, 147, 221)), QStringLiteral("Icon"));
    tabs->addTab(new QWidget, QStringLiteral("Plain"));
    tabs->addTab(new QWidget, SquareIcon(QColor(236, 117, 0)), QStringLiteral("Other"));
    // The pages are empty, so a small fixed height keeps little more than the tab bar in view.
    tabs->setFixedHeight(44);
    grid->addWidget(tabs, row++, 0, 1, 4);

    auto* on = new QCheckBox(QStringLiteral("On"));
    on->setChecked(true);
    auto* partial = new QCheckBox(QStringLiteral("Partial"));
    partial->setTristate(true);
    partial->setCheckState(Qt::PartiallyChecked);
    grid->addWidget(on, row, 0);
    grid->addWidget(new QCheckBox(QStringLiteral("Off")), row, 1);
    grid->addWidget(partial, row++, 2);
    auto* chosen = new QRadioButton(QStringLiteral("Chosen"));
    // Radio buttons with the same parent exclude one another, so exactly one of this pair can be
    // on.
    chosen->setChecked(true);
    grid->addWidget(chosen, row, 0);
    grid->addWidget(new QRadioButton(QStringLiteral("Other")), row++, 1);

    auto* bar = new QScrollBar(Qt::Horizontal);
    bar->setRange(0, 100);
    bar->setPageStep(10);
    bar->setValue(50);
    auto* empty = new QScrollBar(Qt::Horizontal);
    // With minimum equal to maximum there is nothing to scroll, a case the style has to draw as
    // well.
    empty->setRange(0, 0);
    auto* upright = new QScrollBar(Qt::Vertical);
    upright->setRange(0, 100);
    upright->setValue(20);
    upright->setFixedHeight(100);
    grid->addWidget(bar, row, 0, 1, 2);
    grid->addWidget(empty, row, 2, 1, 1);
    // Spans four rows, beside the scroll bars, progress bars, combo boxes and spin boxes, which
    // leave column 3 free.
    grid->addWidget(upright, row, 3, 4, 1);
    ++row;

    auto* percent = new QProgressBar;
    percent->setRange(0, 100);
    percent->setValue(37);
    auto* tenths = new QProgressBar;
    // The range has to come before the value: a progress bar ignores a value outside its range,
    // and 370 lies beyond the default maximum of 100. 370 of 1000 is the same 37 percent as in the
    // first bar.
    tenths->setRange(0, 1000);
    tenths->setValue(370);
    grid->addWidget(percent, row, 0, 1, 1);
    grid->addWidget(tenths, row++, 1, 1, 2);

    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("Combo box"), QStringLiteral("Second")});
    auto* editable = new QComboBox;
    editable->setEditable(true);
    editable->addItem(SquareIcon(QColor(236, 117, 0)), QStringLiteral("Editable"));
    grid->addWidget(combo, row, 0);
    grid->addWidget(editable, row++, 1, 1, 2);

    auto* atMaximum = new QSpinBox;
    // The value equals the maximum, so stepping up is unavailable while stepping down still works;
    // the frameless box stands at 7, where both directions are open.
    atMaximum->setRange(0, 50);
    atMaximum->setValue(50);
    auto* frameless = new QSpinBox;
    frameless->setFrame(false);
    frameless->setValue(7);
    grid->addWidget(atMaximum, row, 0);
    grid->addWidget(frameless, row++, 1);

    auto* ticks = new QSlider(Qt::Horizontal);
    ticks->setTickPosition(QSlider::TicksBelow);
    ticks->setValue(60);
    ticks->setFixedHeight(21);
    auto* vertical = new QSlider(Qt::Vertical);
    vertical->setValue(30);
    vertical->setFixedSize(21, 70);
    grid->addWidget(ticks, row, 0, 1, 2);
    // Two rows high, so the 70-pixel slider also runs beside the tool buttons, which go into
    // columns 0 and 1 of the next row.
    grid->addWidget(vertical, row++, 2, 2, 1);

    auto* tools = new QWidget;
    auto* toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(0, 0, 0, 0);
    auto* arrow = new QToolButton;
    arrow->setArrowType(Qt::LeftArrow);
    auto* textOnly = new VYXToolButton;
    textOnly->SetText(QStringLiteral("Left text"));
    textOnly->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Wider than the text needs, so that the left alignment can be told from a centred label.
    textOnly->setFixedWidth(80);
    auto* under = new QToolButton;
    under->setText(QStringLiteral("Under"));
    under->setIcon(SquareIcon(QColor(0, 147, 221)));
    under->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    under->setFixedSize(50, 40);
    auto* menu = new QToolButton;
    menu->setText(QStringLiteral("Menu"));
    menu->setPopupMode(QToolButton::MenuButtonPopup);
    // setMenu does not take ownership, so the button is made the menu's parent and deletes it.
    menu->setMenu(new QMenu(menu));
    menu->setFixedWidth(60);
    for (QWidget* w : std::initializer_list<QWidget*>{arrow, textOnly, under, menu})
        toolRow->addWidget(w);
    toolRow->addStretch();
    grid->addWidget(tools, row++, 0, 1, 2);
    // Rows keep their own height; the rest of the box stays empty below them.
    grid->setRowStretch(row, 1);

    if (!enabled)
    {
        // Disabling the box disables its children too, so both panels are built by the same code
        // and differ in state alone.
        box->setEnabled(false);
    }
    return box;
}

QTreeWidget* Tree()
{
    auto* tree = new QTreeWidget;
    tree->setColumnCount(2);
    tree->setHeaderLabels({QStringLiteral("Server"), QStringLiteral("State")});
    // A view does not own its delegate, so the tree is given as the parent to have it deleted
    // along with the tree.
    tree->setItemDelegate(new ReadOnlyCheckDelegate(tree));
    auto* group = new QTreeWidgetItem(tree, {QStringLiteral("Studio group"), QStringLiteral("3 servers")});
    const struct
    {
        const char* name;
        const char* state;
        Qt::CheckState check;
        bool userCheckable;
    } rows[] = {
        {"Checked server", "active", Qt::Checked, true},
        {"Partly checked", "mixed", Qt::PartiallyChecked, true},
        {"Unchecked server", "free", Qt::Unchecked, true},
        {"Read-only entry", "blocked", Qt::Unchecked, false},
    };
    for (const auto& r : rows)
    {
        auto* item = new QTreeWidgetItem(group, {QString::fromLatin1(r.name), QString::fromLatin1(r.state)});
        // Storing a check state, even an unchecked one, is what gives the item an indicator.
        item->setCheckState(0, r.check);
        // Tree items are user-checkable by default. Taking the flag away keeps the indicator, and
        // ReadOnlyCheckDelegate then marks it as read-only.
        if (!r.userCheckable)
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    }
    auto* closed = new QTreeWidgetItem(tree, {QStringLiteral("Archive group"), QStringLiteral("1 server")});
    // The child stays hidden because its group is never expanded; it is there so that the group
    // shows a closed branch.
    new QTreeWidgetItem(closed, {QStringLiteral("Hidden child"), QString()});
    new QTreeWidgetItem(tree, {QStringLiteral("Single server"), QStringLiteral("none")});
    group->setExpanded(true);
    tree->setSortingEnabled(true);
    // Descending by the first column puts Studio group first, then Single server, then Archive
    // group, and within the open group Unchecked server comes first and Checked server last,
    // whatever the order of insertion.
    tree->sortByColumn(0, Qt::DescendingOrder);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->setMinimumSize(360, 200);
    return tree;
}

// Shows a line edit in its editable, disabled and read-only forms; the caller's layout takes
// ownership of the returned widget through its parent.
QWidget* Edits()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    auto* disabled = new QLineEdit(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    auto* readOnly = new QLineEdit(QStringLiteral("Read only"));
    readOnly->setReadOnly(true);
    grid->addWidget(new QLabel(QStringLiteral("Line edits")), 0, 0);
    grid->addWidget(new QLineEdit(QStringLiteral("Editable text")), 0, 1);
    grid->addWidget(disabled, 1, 1);
    grid->addWidget(readOnly, 2, 1);
    return box;
}

// Fills the menu with the kinds of entry that the style has to draw, and hands back the first one
// through selected, which must not be null, so that the caller can highlight it once the menu is
// open.
QMenu* FileMenu(QMenuBar* bar, QAction** selected)
{
    QMenu* menu = bar->addMenu(QStringLiteral("&File"));
    *selected = menu->addAction(SquareIcon(QColor(0, 147, 221)), QStringLiteral("&New server list"));
    (*selected)->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    QAction* open = menu->addAction(QStringLiteral("&Open..."));
    open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    QAction* save = menu->addAction(QStringLiteral("&Save (default)"));
    menu->setDefaultAction(save);
    menu->addSeparator();
    QAction* check = menu->addAction(QStringLiteral("Show &muted servers"));
    check->setCheckable(true);
    check->setChecked(true);
    QAction* checkedIcon =
        menu->addAction(SquareIcon(QColor(236, 117, 0)), QStringLiteral("Checked with icon"));
    // Check mark and icon occur separately above; this entry has both at once.
    checkedIcon->setCheckable(true);
    checkedIcon->setChecked(true);
    QMenu* recent = menu->addMenu(QStringLiteral("&Recent lists"));
    recent->addAction(QStringLiteral("studio.xml"));
    menu->addAction(QStringLiteral("Disabled entry"))->setEnabled(false);
    menu->addSeparator();
    menu->addAction(QStringLiteral("E&xit"));
    return menu;
}

// Paints a visible top-level popup into the window's picture at its place.
void Compose(QPainter* painter, const QWidget& window, QWidget* popup)
{
    // A popup that is absent or failed to open is skipped, so the picture is still written, just
    // without it.
    if (popup != nullptr && popup->isVisible())
    {
        // A top-level widget's geometry is in screen coordinates, so it is mapped into the window
        // first. grab renders the popup itself instead of copying the screen, so other windows
        // lying over it do not matter.
        painter->drawPixmap(window.mapFromGlobal(popup->geometry().topLeft()), popup->grab());
    }
}

} // namespace

// Needs an existing QApplication, which takes ownership of the style. Returns 0 once the picture
// is written and 1 if saving fails. An application style sheet would wrap the style in Qt's own
// style-sheet style, and the casts to MorvantoStyle in StateStrip would then give null.
int RunPixmapGallery(const QString& output)
{
    // The pixmap style alone, without the application style sheet.
    QApplication::setStyle(new MorvantoStyle);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pixmap style gallery"));
    QMenuBar* bar = window.menuBar();
    QAction* selected = nullptr;
    QMenu* file = FileMenu(bar, &selected);
    bar->addMenu(QStringLiteral("&Edit"));
    bar->addMenu(QStringLiteral("&View"));

    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    auto* tabs = new QTabWidget;
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(Edits());
    pageLayout->addStretch();
    tabs->addTab(page, QStringLiteral("Edits"));
    tabs->addTab(new QWidget, QStringLiteral("Second tab"));
    tabs->setMinimumHeight(150);
    // Room for the open menu, which drops over this corner.
    auto* menuRoom = new QWidget;
    menuRoom->setMinimumSize(300, 170);
    grid->addWidget(menuRoom, 0, 0);
    grid->addWidget(tabs, 1, 0);
    grid->addWidget(Tree(), 2, 0);
    // Both panels span the three rows that hold the menu space, the tabs and the tree in column 0;
    // the strip then runs below across all three columns.
    grid->addWidget(Controls(QStringLiteral("Enabled"), true), 0, 1, 3, 1);
    grid->addWidget(Controls(QStringLiteral("Disabled"), false), 0, 2, 3, 1);
    auto* strip = new StateStrip;
    grid->addWidget(strip, 3, 0, 1, 3);
    grid->setRowStretch(2, 1);
    window.setCentralWidget(central);
    window.resize(1420, 900);
    window.show();
    // Lets the window be shown and laid out, so that the menu and the tool tip are placed from
    // final positions.
    QApplication::processEvents();

    // The menu open from the bar, one entry under the pointer, a tool tip over the strip.
    bar->setActiveAction(file->menuAction());
    QApplication::processEvents();
    // Highlights the entry as if the pointer were on it. The menu is already open by now, since
    // activating its title in the bar pops it up.
    file->setActiveAction(selected);
    QApplication::processEvents();
    // 6 * 150 + 10 is x 910, right of the state columns, and y 140 lies below the title bar, which
    // ends at y 110.
    QToolTip::showText(strip->mapToGlobal(QPoint(6 * 150 + 10, 140)),
                       QStringLiteral("A tool tip over the state strip"), strip);
    QApplication::processEvents();

    // The grab covers the window and its child widgets but not the open menu or the tool tip,
    // which are separate top-level windows.
    QImage picture = window.grab().toImage();
    {
        // The inner block ends this painter before the image is saved.
        QPainter painter(&picture);
        Compose(&painter, window, file);
        for (QWidget* top : QApplication::topLevelWidgets())
        {
            // The tool tip's class is private to Qt, so it is found by class name among the
            // top-level widgets.
            if (top->inherits("QTipLabel"))
                Compose(&painter, window, top);
        }
    }
    // The image format follows from the output name's extension, so an unknown extension fails
    // here just as an unwritable path does.
    if (!picture.save(output))
    {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}
