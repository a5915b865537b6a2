// Shows the multi-mode slider in its seven groove looks and in the modes Style, Normal, Softness
// and VtrControl, the fader beside its scale and a stylable slider, for a person to look at.
//
//     vyxgui_media_slider_demo [--out file.png]
//
// With --out the window is saved to the file once it is on screen and the program ends.

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaEnum>
#include <QVBoxLayout>

#include "vyxgui/media/demo/DemoWindow.h"
#include "vyxgui/media/SliderWidget.h"
#include "vyxgui/media/StylableSlider.h"
#include "vyxgui/media/VolumeLabel.h"
#include "vyxgui/media/VolumeSlider.h"
#include "vyxstyle/MorvantoStyle.h"

using VyxGui::SliderWidget;

namespace
{

// As the parameter editors make it: a fixed strip, look and mode set through the properties.
SliderWidget* Strip(const char* view, const char* mode, int value)
{
    auto* slider = new SliderWidget;
    slider->setFixedSize(199, 15);
    slider->setProperty("sliderViewType", QString::fromLatin1(view));
    slider->setProperty("sliderMode", QString::fromLatin1(mode));
    slider->SetValue(value);
    return slider;
}

QGroupBox* Rows(const QString& title, const QList<QPair<QString, QWidget*>>& rows)
{
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    int row = 0;
    for (const auto& entry : rows)
    {
        grid->addWidget(new QLabel(entry.first), row, 0, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(entry.second, row, 1, Qt::AlignLeft | Qt::AlignTop);
        ++row;
    }
    grid->setRowStretch(row, 1);
    return box;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // the self-painting style: no style sheet, so the fader draws its own scale
    QApplication::setStyle(new MorvantoStyle);

    const QString output = VyxMediaDemo::OutputArgument();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Sliders"));
    auto* layout = new QHBoxLayout(&window);

    const QMetaEnum views = QMetaEnum::fromType<SliderWidget::SliderViewType>();
    QList<QPair<QString, QWidget*>> viewRows;
    for (int i = 0; i < views.keyCount(); ++i)
    {
        SliderWidget* slider = Strip(views.key(i), "Style", 2000 + 1000 * i);
        if (views.value(i) == SliderWidget::Gradient)
        {
            slider->setProperty("sliderGradientStartColor", QStringLiteral("Blue"));
        }
        viewRows.append({QString::fromLatin1(views.key(i)), slider});
    }
    layout->addWidget(Rows(QStringLiteral("Views (mode Style)"), viewRows));

    auto* softness = Strip("GradientRainbow", "Softness", 5000);
    softness->setOrientation(Qt::Vertical);
    softness->setFixedSize(199, 100);
    softness->setProperty("sliderBackgroundMoveable", true);
    softness->SetCenterPosition(1500);
    layout->addWidget(
        Rows(QStringLiteral("Modes"), {{QStringLiteral("Style"), Strip("UniChrome", "Style", 3000)},
                                       {QStringLiteral("Normal"), Strip("UniChrome", "Normal", 6500)},
                                       {QStringLiteral("VtrControl"), Strip("UniChrome", "VtrControl", 7500)},
                                       {QStringLiteral("Softness"), softness}}));

    auto* faderBox = new QGroupBox(QStringLiteral("Fader and stylable slider"));
    auto* faderLayout = new QVBoxLayout(faderBox);
    auto* faderRow = new QHBoxLayout;
    auto* fader = new VyxGui::VolumeSlider(6);
    fader->setFixedSize(36, 240);
    fader->SetDecibel(-6);
    auto* scale = new VyxGui::VolumeLabel(6);
    scale->setFixedSize(28, 240);
    faderRow->addWidget(fader);
    faderRow->addWidget(scale);
    faderRow->addStretch(1);
    faderLayout->addLayout(faderRow);
    faderLayout->addWidget(new QLabel(QStringLiteral("-6 dB")));
    auto* stylable = new VyxGui::StylableSlider;
    stylable->setOrientation(Qt::Horizontal);
    stylable->setRange(0, 100);
    stylable->setValue(40);
    stylable->setFixedWidth(160);
    faderLayout->addWidget(stylable);
    faderLayout->addStretch(1);
    layout->addWidget(faderBox);

    return VyxMediaDemo::ShowOrSave(app, window, output);
}
