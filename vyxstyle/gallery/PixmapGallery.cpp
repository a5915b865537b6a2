#include "vyxstyle/gallery/PixmapGallery.h"

#include "vyxstyle/MorvantoStyle.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabWidget>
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
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if ((option->features & QStyleOptionViewItem::HasCheckIndicator) &&
            !(index.flags() & Qt::ItemIsUserCheckable))
        {
            option->state |= QStyle::State_ReadOnly;
        }
    }
};

// Panels, arrows and check indicators in each of the six button states.
class StateStrip : public QWidget
{
public:
    StateStrip() { setMinimumSize(6 * kColumn, 120); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        static const struct
        {
            const char* name;
            QStyle::State state;
        } states[] = {
            {"normal", QStyle::State_Enabled},
            {"hovered", QStyle::State_Enabled | QStyle::State_MouseOver},
            {"disabled", QStyle::State_None},
            {"pressed", QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_On},
            {"pressed, hovered",
             QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_On | QStyle::State_MouseOver},
            {"pressed, disabled", QStyle::State_Sunken | QStyle::State_On},
        };
        static const QStyle::PrimitiveElement arrows[] = {
            QStyle::PE_IndicatorArrowUp,    QStyle::PE_IndicatorArrowDown, QStyle::PE_IndicatorArrowLeft,
            QStyle::PE_IndicatorArrowRight, QStyle::PE_IndicatorSpinUp,    QStyle::PE_IndicatorSpinDown,
        };
        QPainter painter(this);
        for (int i = 0; i < 6; ++i)
        {
            const int x = i * kColumn;
            QStyleOptionButton button;
            button.initFrom(this);
            button.state = states[i].state;
            button.rect = QRect(x, 0, kColumn - 10, 15);
            style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter, this);

            for (int a = 0; a < 6; ++a)
            {
                QStyleOption arrow;
                arrow.initFrom(this);
                arrow.state = states[i].state;
                arrow.rect = QRect(x + a * 15, 22, 15, 15);
                style()->drawPrimitive(arrows[a], &arrow, &painter, this);
            }

            button.rect = QRect(x, 44, 15, 15);
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &button, &painter, this);
            button.rect = QRect(x + 20, 44, 15, 15);
            button.state |= QStyle::State_NoChange;
            button.state &= ~QStyle::State_On;
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &button, &painter, this);

            QStyleOptionViewItem item;
            item.initFrom(this);
            item.features = QStyleOptionViewItem::HasCheckIndicator;
            item.state = states[i].state;
            item.rect = QRect(x + 40, 44, 19, 15);
            style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &item, &painter, this);

            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(x, 64, kColumn - 4, 15), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromLatin1(states[i].name));
        }
    }

private:
    static const int kColumn = 110;
};

QIcon SquareIcon(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(3, 3, 10, 10), color);
    painter.end();
    return QIcon(pixmap);
}

QTreeWidget* Tree()
{
    auto* tree = new QTreeWidget;
    tree->setColumnCount(2);
    tree->setHeaderLabels({QStringLiteral("Server"), QStringLiteral("State")});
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
        item->setCheckState(0, r.check);
        if (!r.userCheckable)
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    }
    auto* closed = new QTreeWidgetItem(tree, {QStringLiteral("Archive group"), QStringLiteral("1 server")});
    new QTreeWidgetItem(closed, {QStringLiteral("Hidden child"), QString()});
    new QTreeWidgetItem(tree, {QStringLiteral("Single server"), QStringLiteral("none")});
    group->setExpanded(true);
    tree->setSortingEnabled(true);
    tree->sortByColumn(0, Qt::DescendingOrder);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->setMinimumSize(360, 200);
    return tree;
}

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
    if (popup != nullptr && popup->isVisible())
    {
        painter->drawPixmap(window.mapFromGlobal(popup->geometry().topLeft()), popup->grab());
    }
}

} // namespace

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
    grid->addWidget(Tree(), 0, 1, 2, 1);
    auto* strip = new StateStrip;
    grid->addWidget(strip, 2, 0, 1, 2);
    window.setCentralWidget(central);
    window.resize(900, 560);
    window.show();
    QApplication::processEvents();

    // The menu open from the bar, one entry under the pointer, a tool tip over the strip.
    bar->setActiveAction(file->menuAction());
    QApplication::processEvents();
    file->setActiveAction(selected);
    QApplication::processEvents();
    QToolTip::showText(strip->mapToGlobal(QPoint(420, 95)), QStringLiteral("A tool tip over the state strip"),
                       strip);
    QApplication::processEvents();

    QImage picture = window.grab().toImage();
    {
        QPainter painter(&picture);
        Compose(&painter, window, file);
        for (QWidget* top : QApplication::topLevelWidgets())
        {
            if (top->inherits("QTipLabel"))
                Compose(&painter, window, top);
        }
    }
    if (!picture.save(output))
    {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}
