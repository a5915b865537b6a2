// Shows the time code widgets for a person to look at: the in/out panel with its buttons and with
// captions, a scrub bar, a done/to-do bar and a time scale.
//
//     vyxgui_media_timecode_demo [--out file.png]
//
// With --out the window is saved to the file once it is on screen and the program ends.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "vyxcore/timecode/BaseTimecodeConverter.h"
#include "vyxgui/media/DoneTodoProgressBar.h"
#include "vyxgui/media/InOutEditWidget.h"
#include "vyxgui/media/ScrubBar.h"
#include "vyxgui/media/TimeScale.h"
#include "vyxgui/media/demo/DemoWindow.h"
#include "vyxstyle/OstrelStyle.h"

namespace
{

QLabel* Title(const QString& text)
{
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #a7afbe;"));
    return label;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(new OstrelStyle);

    // 25 fps material starting at 10:00:00:00.
    VyxCore::BaseTimecodeConverter converter(25.0, false, 900000);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Time code widgets"));
    auto* layout = new QVBoxLayout(&window);

    layout->addWidget(Title(QStringLiteral("In/out panel with buttons")));
    auto* panel = new VyxGui::InOutEditWidget(&window, &converter);
    panel->SetInFrame(250);
    panel->SetOutFrame(1750);
    panel->SetDurationFrame(1500);
    layout->addWidget(panel, 0, Qt::AlignLeft);

    layout->addWidget(Title(QStringLiteral("In/out panel with captions")));
    auto* captioned = new VyxGui::InOutEditWidget(&window, &converter);
    captioned->ShowButtons(false);
    captioned->SetInFrame(125);
    captioned->SetOutFrame(2000);
    captioned->SetDurationFrame(1875);
    layout->addWidget(captioned, 0, Qt::AlignLeft);

    layout->addWidget(Title(QStringLiteral("Scrub bar")));
    auto* scrub = new VyxGui::ScrubBar(&converter);
    scrub->SetRange(0, 3000);
    scrub->SetInOut(600, 2100);
    scrub->SetPosition(1350);
    layout->addWidget(scrub);

    layout->addWidget(Title(QStringLiteral("Done/to-do bar")));
    auto* progress = new VyxGui::DoneTodoProgressBar(&converter, VyxCore::Progress{1125, 3000});
    progress->setFixedHeight(20);
    layout->addWidget(progress);

    layout->addWidget(Title(QStringLiteral("Time scale")));
    auto* scale = new VyxGui::TimeScale;
    scale->setFixedHeight(20);
    layout->addWidget(scale);
    layout->addStretch();

    window.resize(820, 420);
    window.show();
    // The scale's zoom follows the width it has once laid out.
    scale->SlotSetDate(QDate(2023, 6, 1));

    return VyxMediaDemo::ShowOrSave(app, window, VyxMediaDemo::OutputArgument());
}
