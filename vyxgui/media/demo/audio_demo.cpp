// Shows the routing matrix beside two level meters and their scale, for a person to look at.
//
//     vyxgui_media_audio_demo [--out file.png]
//
// With --out the window is saved to the file once it is on screen and the program ends.

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "vyxcore/audio/AudioRoutingConfig.h"
#include "vyxgui/media/demo/DemoWindow.h"
#include "vyxgui/media/AudioRoutingWidget.h"
#include "vyxgui/media/PeakmeterLabel.h"
#include "vyxgui/media/PeakmeterWidget.h"
#include "vyxstyle/OstrelStyle.h"

namespace
{

// Builds a meter with its level written below. The column has no parent yet; adding it to the
// window's layout gives it one, and the window then deletes it with its contents.
QWidget* Meter(double decibel, int height)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* meter = new VyxGui::PeakmeterWidget;
    meter->setFixedSize(12, height);
    meter->SetDecibel(decibel);
    layout->addWidget(meter, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("%1 dB").arg(decibel)), 0, Qt::AlignHCenter);
    return column;
}

} // namespace

int main(int argc, char* argv[])
{
    // Must exist before the first widget. Declared ahead of the window, it is also destroyed after
    // it.
    QApplication app(argc, argv);
    QApplication::setStyle(new OstrelStyle);

    const QString output = VyxMediaDemo::OutputArgument();

    VyxCore::AudioRoutingConfig config(4, 4);
    config.ResetConfig();
    config.AddRouting(0, 0, 0);
    config.AddRouting(1, 1, -6);
    config.AddRouting(2, 2, 3.5);
    // Output 2 now takes two inputs, 0 and 2, so one column of the matrix holds a mix.
    config.AddRouting(0, 2, -12);
    config.AddRouting(3, 3, -20);
    config.GetInputChannel(0)->SetName("Left");
    config.GetInputChannel(1)->SetName("Right");
    config.SetInputMute(3, true);
    config.SetOutputMute(3, true);
    config.SetOutputSolo(2);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Audio routing"));
    auto* layout = new QHBoxLayout(&window);
    auto* routing = new VyxGui::AudioRoutingWidget(config);
    // Input 1 is already routed to output 1, so this selects that routing. The cell to its right,
    // output 2, is free and can show the gain.
    routing->WorkflowAddSelectRouting(VyxGui::AudioRoutingWidget::WidgetSelection{
        VyxGui::AudioRoutingWidget::WidgetRouting, 1, 1, QRect()});
    layout->addWidget(routing, 0, Qt::AlignTop);
    layout->addSpacing(24);
    // Meters and scale share this height and are aligned to the top, so that their rows line up.
    const int meterHeight = 240;
    layout->addWidget(Meter(-6, meterHeight), 0, Qt::AlignTop);
    auto* scale = new VyxGui::PeakmeterLabel;
    scale->setFixedSize(26, meterHeight);
    layout->addWidget(scale, 0, Qt::AlignTop);
    layout->addWidget(Meter(-30, meterHeight), 0, Qt::AlignTop);
    return VyxMediaDemo::ShowOrSave(app, window, output);
}
