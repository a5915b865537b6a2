// Shows one parameter editor of each kind and a slider group of three children, for a person to
// look at.
//
//     vyxgui_parameters_demo [--out file.png]
//
// With --out the window is saved to the file once it is on screen and the program ends.

#include <QApplication>
#include <QGroupBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

#include "vyxgui/parameters/ParameterGroupWidget.h"
#include "vyxgui/parameters/ParameterSliderGroupWidget.h"
#include "vyxgui/parameters/ParameterWidgetCheck.h"
#include "vyxgui/parameters/ParameterWidgetCombo.h"
#include "vyxgui/parameters/ParameterWidgetPathSelection.h"
#include "vyxgui/parameters/ParameterWidgetReadOnly.h"
#include "vyxgui/parameters/ParameterWidgetSliderSpinGradient.h"
#include "vyxgui/parameters/ParameterWidgetSliderSpinMonochrome.h"
#include "vyxgui/parameters/ParameterWidgetSpin.h"
#include "vyxraw/ParameterEntrySelection.h"
#include "vyxraw/ParameterGroup.h"
#include "vyxraw/ParameterPath.h"
#include "vyxraw/ParameterValueSelection.h"

using namespace VyxGui;
using namespace VyxRaw;

namespace
{

// Ranges get a slider, selections a combo box, everything else its value as text.
class DemoCreator : public ParameterWidgetCreator
{
public:
    // Called by the group editors for what they contain, and it decides by the kind of parameter
    // behind the facade, not by its pid. The checks run from top to bottom and the first match
    // wins; a facade that matches none ends up read-only, so null is never returned.
    ParameterWidget* CreateParameterWidget(Pid pid, ParameterFacade facade, QWidget* parent,
                                           Qt::WindowFlags flags) override
    {
        // Selections are tested before ranges, so a parameter that answered to both would still
        // get the combo box.
        if (facade.As<ParameterEntrySelection>() || facade.As<ParameterValueSelection>())
        {
            return new ParameterWidgetCombo(pid, facade, parent, flags);
        }
        if (facade.As<ParameterValueRange>())
        {
            return new ParameterWidgetSliderSpin(pid, facade, parent, flags);
        }
        if (facade.As<ParameterGroup>())
        {
            // Passes itself on, so the children of a nested group are chosen by the same rules.
            return new ParameterGroupWidget(pid, facade, this, parent, flags);
        }
        return new ParameterWidgetReadOnly(pid, facade, parent, flags);
    }
};

// Builds a range parameter on the heap; callers hand the pointer to a ParameterFacade. The value
// is not checked against the limits here.
ParameterValueRange* Range(Pid pid, const char* name, double value, double minimum, double maximum,
                           int decimals)
{
    auto* pRange = new ParameterValueRange(pid, QString::fromLatin1(name), value);
    pRange->mMinimum = minimum;
    pRange->mMaximum = maximum;
    pRange->mDecimals = decimals;
    // One step is one unit of the last decimal: 2 decimals give 0.01, 0 decimals give 1.
    pRange->mStep = std::pow(10.0, -decimals);
    // The default is the middle of the range and so usually differs from the starting value: Hue
    // starts at 120 but has 180 as its default.
    pRange->mDefaultValue = (minimum + maximum) / 2;
    return pRange;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    QString output;
    const QStringList arguments = QApplication::arguments();
    const int outIndex = arguments.indexOf(QStringLiteral("--out"));
    // Index 0 is the program name and -1 means not found. A trailing --out without a file name
    // leaves the output empty, so the window simply stays open.
    if (outIndex > 0 && outIndex + 1 < arguments.size())
    {
        output = arguments.at(outIndex + 1);
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Parameter editors"));
    auto* pLayout = new QVBoxLayout(&window);

    // Made without a parent; adding it to the window's layout below gives it one, and the window
    // then deletes it.
    auto* pSingles = new QGroupBox(QStringLiteral("One editor of each kind"));
    auto* pSinglesLayout = new QVBoxLayout(pSingles);
    pSinglesLayout->setSpacing(6);

    pSinglesLayout->addWidget(new ParameterWidgetReadOnly(
        1, ParameterFacade(new ParameterString(1, "Firmware", "4.2.1")), nullptr));
    pSinglesLayout->addWidget(
        new ParameterWidgetCheck(2, ParameterFacade(new ParameterString(2, "Loop playback", true)), nullptr));

    auto* pRate = new ParameterValueSelection(3, QStringLiteral("Frame rate"), 25);
    // The limits are set by hand to the ends of the allowed values, 24 and 60; keep them in step
    // when the list changes.
    pRate->mMinimum = 24;
    pRate->mMaximum = 60;
    pRate->mAllowedValues = {24, 25, 30, 50, 60};
    pSinglesLayout->addWidget(new ParameterWidgetSpin(3, ParameterFacade(pRate), nullptr));

    auto* pMode = new ParameterEntrySelection(4, QStringLiteral("Timecode source"), 2);
    pMode->mEntries = {{1, "ltc", "Linear time code (LTC)", {}},
                       {2, "vitc", "Vertical interval (VITC)", {}},
                       {3, "internal", "Internal clock", {}}};
    pSinglesLayout->addWidget(new ParameterWidgetCombo(4, ParameterFacade(pMode), nullptr));

    auto* pPath =
        new ParameterPath(5, QStringLiteral("Look-up table"), QStringLiteral("/opt/luts/rec709.cube"));
    pPath->mFilters = QStringList{QStringLiteral("Cube files (*.cube)")};
    pSinglesLayout->addWidget(new ParameterWidgetPathSelection(5, ParameterFacade(pPath), nullptr));

    pSinglesLayout->addWidget(
        new ParameterWidgetSliderSpin(6, ParameterFacade(Range(6, "Gain", 0.65, 0, 1, 2)), nullptr));
    pSinglesLayout->addWidget(
        new ParameterWidgetSliderSpinMonochrome(7, ParameterFacade(Range(7, "Red lift", 0.3, 0, 1, 2)),
                                                ParameterWidgetSliderSpinMonochrome::Red, nullptr));
    pSinglesLayout->addWidget(new ParameterWidgetSliderSpinGradient(
        8, ParameterFacade(Range(8, "Hue", 120, 0, 360, 0)), 3 /* rainbow */, nullptr));

    auto* pReadOnly = Range(9, "Locked level", 0.5, 0, 1, 2);
    // Set before the editor is built, so the editor already finds it at construction.
    pReadOnly->mReadOnly = true;
    pSinglesLayout->addWidget(new ParameterWidgetSliderSpin(9, ParameterFacade(pReadOnly), nullptr));
    pLayout->addWidget(pSingles);

    // Both group editors below get a pointer to this one object, so it has to stay alive while the
    // event loop runs.
    DemoCreator creator;

    auto* pGroup = new ParameterGroup(20, QStringLiteral("Audio output"), true);
    // With DemoCreator, Level becomes a slider and Channels, a plain value, becomes text.
    pGroup->mChildren.append(ParameterFacade(Range(21, "Level", 0.8, 0, 1, 2)));
    pGroup->mChildren.append(ParameterFacade(new ParameterString(22, "Channels", 8)));
    pGroup->AddMetadataItem(ParameterFacade(new ParameterString(53, "Show check box", true)));
    auto* pGroupBox = new QGroupBox(QStringLiteral("Group editor"));
    (new QVBoxLayout(pGroupBox))->addWidget(new ParameterGroupWidget(20, ParameterFacade(pGroup), &creator));
    pLayout->addWidget(pGroupBox);

    auto* pSliders = new ParameterGroup(30, QStringLiteral("Colour balance"), true);
    pSliders->mChildren.append(ParameterFacade(Range(31, "Red", 1.0, 0, 1, 2)));
    pSliders->mChildren.append(ParameterFacade(Range(32, "Green", 0.4, 0, 1, 2)));
    pSliders->mChildren.append(ParameterFacade(Range(33, "Blue", 0.1, 0, 1, 2)));
    // Added as metadata and not to mChildren, so the group still has three children.
    pSliders->AddMetadataItem(ParameterFacade(Range(52, "All", 0.5, 0, 1, 2)));
    pSliders->AddMetadataItem(ParameterFacade(new ParameterString(53, "Show check box", true)));
    auto* pSliderBox = new QGroupBox(QStringLiteral("Slider group of three"));
    (new QVBoxLayout(pSliderBox))
        ->addWidget(new ParameterSliderGroupWidget(30, ParameterFacade(pSliders), &creator));
    pLayout->addWidget(pSliderBox);
    pLayout->addStretch(1);

    window.show();
    if (output.isEmpty())
    {
        return app.exec();
    }
    // Starts as failure: if the window is closed before the timer fires, nothing is saved and the
    // exit code is 1.
    int result = 1;
    // once shown and painted
    QTimer::singleShot(300, &window,
                       [&]()
                       {
                           // No format is given, so Qt picks it from the file name's suffix; an
                           // unknown suffix makes the save fail.
                           result = window.grab().save(output) ? 0 : 1;
                           if (result != 0)
                           {
                               std::fprintf(stderr, "Cannot write %s\n", qPrintable(output));
                           }
                           app.quit();
                       });
    // The loop's own return value is ignored because quit() yields 0 even after a failed save; the
    // result set in the timer is returned instead.
    app.exec();
    return result;
}
