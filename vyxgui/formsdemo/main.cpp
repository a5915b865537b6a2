// Renders a settings form of the toolkit's input widgets under the installed style to a PNG, for
// a person to look at: one unfolded and one folded group.
//
//     vyxgui_formsdemo [output.png]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise (for example under
// xvfb-run with QT_QPA_PLATFORM=xcb).

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

#include "vyxgui/CheckBoxLabel.h"
#include "vyxgui/ColorSelectWidget.h"
#include "vyxgui/ComboBox.h"
#include "vyxgui/ConfigGridLayout.h"
#include "vyxgui/DoubleSpinBox.h"
#include "vyxgui/FileDirChooser.h"
#include "vyxgui/FoldWidget.h"
#include "vyxgui/LineEdit.h"
#include "vyxgui/PopupLineEdit.h"
#include "vyxgui/SpinBox.h"
#include "vyxgui/WidgetFactory.h"
#include "vyxstyle/BaseStyle.h"
#include "vyxstyle/OstrelStyle.h"

namespace
{

// A group whose summary names what it holds.
class DemoGroup : public VyxGui::FoldWidget
{
public:
    // The label belongs to the base class, so it can be set only in the constructor body, once
    // FoldWidget has been built.
    DemoGroup(const QString& name, const QString& summary, QWidget* parent)
        : FoldWidget(parent), mSummary(summary)
    {
        GroupLabel()->setText(name);
    }
    QString GetFoldedText() override { return mSummary; }

private:
    QString mSummary;
};

// Runs once for each group in main and builds a new set of widgets on every call, so the two
// groups share nothing.
void FillInputs(QWidget* content)
{
    auto* grid = new VyxGui::ConfigGridLayout(content);
    grid->AddHeader(QStringLiteral("Encoder"));

    auto* combo = new VyxGui::ComboBox;
    combo->addItems({QStringLiteral("Main profile"), QStringLiteral("High profile")});
    grid->AddRow(QStringLiteral("Profile"), combo);

    auto* spin = new VyxGui::SpinBox;
    // The range comes before the value: a QSpinBox starts at 0 to 99 and clamps, so 200 set first
    // would end up as 99.
    spin->setRange(1, 400);
    spin->setValue(200);
    spin->setSuffix(QStringLiteral(" Mbps"));
    grid->AddRow(QStringLiteral("Bit rate"), spin, new QLabel(QStringLiteral("1 to 400")));

    auto* doubleSpin = new VyxGui::DoubleSpinBox;
    // A QDoubleSpinBox rounds a value to the decimals in force when it is set, hence decimals
    // first.
    doubleSpin->setDecimals(2);
    doubleSpin->setValue(23.98);
    grid->AddRow(QStringLiteral("Frame rate"), doubleSpin);

    grid->AddSpace();
    grid->AddHeader(QStringLiteral("Output"));
    grid->AddRow(QStringLiteral("Clip name"), new VyxGui::LineEdit(QStringLiteral("Take 12")));

    auto* comment = new VyxGui::PopupLineEdit(QStringLiteral("Comment"));
    comment->SetText(QStringLiteral("Click to edit"));
    grid->AddRow(QStringLiteral("Comment"), comment);

    auto* chooser = new VyxGui::CustomWidgets::FileDirChooser(nullptr, QFileDialog::Directory,
                                                              QStringLiteral("Choose the target folder"), 0);
    chooser->SetChoice(QStringLiteral("/srv/media/exports"));
    grid->AddRow(QStringLiteral("Target folder"), chooser);

    grid->AddRow(QStringLiteral("Marker colour"), new VyxGui::ColorSelectWidget(QColor(236, 117, 0)));

    // The style's indicator is 22 pixels: a plain box, not the factory's 15-pixel one.
    auto* check = new QCheckBox;
    check->setChecked(true);
    // A grid row is given one widget here, so the box and its label are wrapped in a common
    // parent.
    auto* checkRow = new QWidget;
    auto* checkLayout = VyxGui::WidgetFactory::CreateHorizontalLayout(checkRow);
    checkLayout->addWidget(check);
    // Stretch 1 gives the label all the spare width and keeps the box at the left edge.
    checkLayout->addWidget(
        new VyxGui::CustomWidgets::CheckBoxLabel(QStringLiteral("Overwrite existing files"), check), 1);
    grid->AddRow(QStringLiteral("Files"), checkRow);
    grid->AddStretch();
}

} // namespace

int main(int argc, char* argv[])
{
    // The last argument 0 keeps a value already in the environment. This has to run before
    // QApplication is constructed, because the platform plugin is chosen there.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    // QApplication takes ownership of the style. It is installed before the first widget exists,
    // so every widget is built under it.
    QApplication::setStyle(new OstrelStyle);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Forms demo"));
    window.setObjectName(QStringLiteral("InnerWorkspaceWidget"));
    window.setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(&window);
    const int margin = BaseStyle::Metric(BaseStyle::MetricOuterMargin);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(BaseStyle::Metric(BaseStyle::MetricLayoutSpacing));

    // The groups are children of the window on the stack. They are deleted with it, and the window
    // goes before the application object because it was declared later.
    auto* open =
        new DemoGroup(QStringLiteral("Recording"), QStringLiteral("High profile, 200 Mbps"), &window);
    FillInputs(open->FoldedWidget());
    // Unfolds the first group; the second is left in the state it was constructed in.
    open->Fold(false);
    auto* folded =
        new DemoGroup(QStringLiteral("Audio"),
                      QStringLiteral("8 channels, 48 kHz, 24 bit, routed to outputs 1 to 8"), &window);
    FillInputs(folded->FoldedWidget());
    layout->addWidget(open);
    layout->addWidget(folded);
    // Takes up the spare height so that the groups stay at the top.
    layout->addStretch();

    // Two of the four margins are used up by the layout's left and right contents margins set
    // above.
    window.resize(BaseStyle::ElementsWidth(14) + 4 * margin, 560);
    window.show();
    // There is no exec() call, so pending show, layout and paint events are delivered here before
    // the window is grabbed.
    QApplication::processEvents();

    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VYXGUI_FORMSDEMO_PNG);
    // QPixmap::save picks the format from the file suffix and returns false on failure, which
    // becomes exit code 1.
    if (!window.grab().save(output))
    {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}
