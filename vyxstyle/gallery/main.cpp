// Renders the standard widgets under the installed style to a PNG, for a person to look at.
//
//     vyxstyle_gallery [--pixmap] [output.png]
//
// --pixmap shows the pixmap-painted style instead of the style-sheet style.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise (for example under
// xvfb-run with QT_QPA_PLATFORM=xcb).

#include "vyxstyle/BaseStyle.h"
#include "vyxstyle/OstrelStyle.h"
#include "vyxstyle/gallery/PixmapGallery.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>

namespace
{

// Sets the object name, by which a style or style sheet can single out one widget, and hands the
// same pointer back so that the call fits inside addWidget. The result is a plain QWidget pointer,
// so a caller that needs the derived type has to cast.
QWidget* Named(QWidget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QWidget* Disabled(QWidget* widget)
{
    widget->setEnabled(false);
    return widget;
}

// Widgets are created without a parent, and adding them to the grid makes box their owner. box
// itself stays unowned until main puts it into a layout. Inputs, Views and Labels follow the same
// pattern.
QWidget* Buttons()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    auto* defaultButton = new QPushButton(QStringLiteral("Default"));
    defaultButton->setDefault(true);
    auto* checked = new QPushButton(QStringLiteral("Checked"));
    checked->setCheckable(true);
    checked->setChecked(true);
    auto* menuButton = new QToolButton;
    menuButton->setText(QStringLiteral("Menu"));
    menuButton->setPopupMode(QToolButton::MenuButtonPopup);
    // setMenu does not take ownership, so the menu gets the button as its parent and is deleted
    // with it.
    menuButton->setMenu(new QMenu(menuButton));
    grid->addWidget(new QPushButton(QStringLiteral("Push")), 0, 0);
    grid->addWidget(defaultButton, 0, 1);
    grid->addWidget(checked, 0, 2);
    grid->addWidget(Disabled(new QPushButton(QStringLiteral("Disabled"))), 0, 3);
    grid->addWidget(menuButton, 1, 0);
    auto* tool = new QToolButton;
    tool->setText(QStringLiteral("Tool"));
    grid->addWidget(tool, 1, 1);
    grid->addWidget(Named(new QPushButton(QStringLiteral("MANAGEMENT")), "ManagementButton"), 1, 2);
    grid->addWidget(Named(new QPushButton(QStringLiteral("About")), "AboutDialogButton"), 1, 3);
    auto* refresh = Named(new QPushButton, "ButtonRefresh");
    refresh->setFixedSize(BaseStyle::Metric(BaseStyle::MetricElementWidth),
                          BaseStyle::Metric(BaseStyle::MetricElementHeight));
    grid->addWidget(refresh, 2, 0);
    for (const char* name : {"ButtonHeaderFold", "ButtonHeaderPin"})
    {
        auto* header = Named(new QPushButton, name);
        header->setFixedSize(40, 40);
        // Index 12 is the first letter after "ButtonHeader": 'F' of Fold goes to column 1, 'P' of
        // Pin to column 2. A further name in the list needs its own column here.
        grid->addWidget(header, 2, name[12] == 'F' ? 1 : 2);
    }
    auto* fold = Named(new QToolButton, "ToolButtonFold");
    // The cast is valid because Named returned the very QToolButton it was given.
    static_cast<QToolButton*>(fold)->setIcon(QIcon(QStringLiteral(":/data/OstrelStyle/icon_fold_down.png")));
    grid->addWidget(fold, 2, 3);
    return box;
}

QWidget* Inputs()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("Combo box"), QStringLiteral("Second")});
    auto* editable = new QComboBox;
    editable->setEditable(true);
    editable->addItem(QStringLiteral("Editable"));
    auto* spin = new QSpinBox;
    spin->setValue(42);
    auto* slider = new QSlider(Qt::Horizontal);
    // Spin box and slider keep their default range of 0 to 99, so 42 and 60 are taken as they are.
    // A larger value would be cut to 99.
    slider->setValue(60);
    auto* checkOn = new QCheckBox(QStringLiteral("Checked"));
    checkOn->setChecked(true);
    auto* radioOn = new QRadioButton(QStringLiteral("Chosen"));
    // Radio buttons with the same parent exclude each other, so this one and "Other" form a group
    // once both are in the grid. Checking this one leaves the other to show the unchecked look.
    radioOn->setChecked(true);
    auto* progress = new QProgressBar;
    progress->setValue(64);
    grid->addWidget(combo, 0, 0);
    grid->addWidget(editable, 0, 1);
    grid->addWidget(new QLineEdit(QStringLiteral("Line edit")), 1, 0);
    grid->addWidget(Disabled(new QLineEdit(QStringLiteral("Disabled"))), 1, 1);
    grid->addWidget(spin, 2, 0);
    grid->addWidget(slider, 2, 1);
    grid->addWidget(checkOn, 3, 0);
    grid->addWidget(new QCheckBox(QStringLiteral("Unchecked")), 3, 1);
    grid->addWidget(radioOn, 4, 0);
    grid->addWidget(new QRadioButton(QStringLiteral("Other")), 4, 1);
    grid->addWidget(progress, 5, 0, 1, 2);
    return box;
}

QWidget* Views()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    auto* table = new QTableWidget(4, 3);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Server"), QStringLiteral("State"), QStringLiteral("Version")});
    table->setAlternatingRowColors(true);
    // The cell text counts from 1, so r = 1, c = 2 reads "Row 2 / 3". Filling happens while
    // sorting is still off, because a sorted table may move a row as soon as an item lands in it.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            table->setItem(r, c, new QTableWidgetItem(QStringLiteral("Row %1 / %2").arg(r + 1).arg(c + 1)));
    table->selectRow(1);
    table->setSortingEnabled(true);
    // Sets the order explicitly instead of relying on the header's initial indicator. The first
    // column already ascends from "Row 1 / 1" to "Row 4 / 1", so the selected row stays second.
    table->sortByColumn(0, Qt::AscendingOrder);
    table->setMinimumHeight(170);
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("List item"), QStringLiteral("Selected"), QStringLiteral("Third")});
    list->setCurrentRow(1);
    list->setAlternatingRowColors(true);
    grid->addWidget(table, 0, 0, 1, 2);
    grid->addWidget(list, 1, 0);
    auto* bars = new QWidget;
    auto* barGrid = new QGridLayout(bars);
    barGrid->addWidget(new QScrollBar(Qt::Horizontal), 0, 0);
    barGrid->addWidget(new QScrollBar(Qt::Vertical), 0, 1, 2, 1);
    grid->addWidget(bars, 1, 1);
    return box;
}

QWidget* Labels()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Plain label (engraved)")), 0, 0);
    grid->addWidget(Named(new QLabel(QStringLiteral("Headline")), "LabelHeadline"), 0, 1);
    grid->addWidget(Named(new QLabel(QStringLiteral("Fold label")), "LabelFold"), 1, 0);
    grid->addWidget(Named(new QLabel(QStringLiteral("Error message")), "LabelMessage"), 1, 1);
    auto* line = Named(new QFrame, "HorizontalLine");
    line->setFixedHeight(2);
    grid->addWidget(line, 2, 0, 1, 2);
    grid->addWidget(Named(new QLabel(QStringLiteral("Panel header")), "LabelPlayHeader"), 3, 0);
    grid->addWidget(Disabled(new QLabel(QStringLiteral("Disabled label"))), 3, 1);
    return box;
}

} // namespace

int main(int argc, char* argv[])
{
    // The last argument 0 keeps a value the user has already set. This has to come before
    // QApplication, whose constructor picks the platform plugin.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    // removeAll drops each occurrence and returns how many there were, so the flag may stand
    // before or after the path. What remains first in the list is the output path.
    const bool pixmap = arguments.removeAll(QStringLiteral("--pixmap")) > 0;
    QString output = arguments.value(0, QStringLiteral(VYXSTYLE_GALLERY_PNG));
    if (pixmap)
    {
        // Only the default path gets the suffix, for example gallery.png becomes
        // gallery-pixmap.png, so the two modes do not overwrite each other's default picture. A
        // path given by the user is kept.
        if (arguments.isEmpty())
            output.replace(QStringLiteral(".png"), QStringLiteral("-pixmap.png"));
        return RunPixmapGallery(output);
    }
    // The application takes ownership of the style. It is set before the widgets exist, so they
    // are polished with it from the start.
    QApplication::setStyle(new OstrelStyle);

    // Declared after application, so the window and the widgets it owns are destroyed while the
    // application still exists.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Style gallery"));
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.menuBar()->addMenu(QStringLiteral("View"));
    auto* central = Named(new QWidget, "WorkspaceWidget");
    central->setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(
        BaseStyle::Metric(BaseStyle::MetricOuterMargin), BaseStyle::Metric(BaseStyle::MetricOuterMargin),
        BaseStyle::Metric(BaseStyle::MetricOuterMargin), BaseStyle::Metric(BaseStyle::MetricOuterMargin));
    grid->setSpacing(BaseStyle::Metric(BaseStyle::MetricLayoutSpacing));
    auto* tabs = new QTabWidget;
    tabs->addTab(Inputs(), QStringLiteral("Inputs"));
    // The empty page is there to show an unselected tab beside the current one.
    tabs->addTab(new QWidget, QStringLiteral("Other tab"));
    grid->addWidget(Buttons(), 0, 0);
    grid->addWidget(tabs, 0, 1);
    grid->addWidget(Views(), 1, 0);
    grid->addWidget(Labels(), 1, 1);
    window.setCentralWidget(central);
    window.resize(980, 640);
    window.show();
    // Lets the pending layout and paint events run before the grab. No event loop is started, so
    // the program ends by itself once the picture is written.
    QApplication::processEvents();

    // save chooses the image format from the file suffix, so an unknown suffix fails here just
    // like an unwritable path.
    if (!window.grab().save(output))
    {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}
