#pragma once

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <string>

#include "testsupport/LocaleTyping.h"
#include "vyxgui/media/SliderWidget.h"
#include "vyxgui/parameters/ParameterSliderGroupWidget.h"
#include "vyxgui/parameters/ParameterWidgetCheck.h"
#include "vyxgui/parameters/ParameterWidgetCombo.h"
#include "vyxgui/parameters/ParameterWidgetPathSelection.h"
#include "vyxgui/parameters/ParameterWidgetReadOnly.h"
#include "vyxgui/parameters/ParameterWidgetSliderSpinMonochrome.h"
#include "vyxgui/parameters/ParameterWidgetSpin.h"
#include "vyxraw/ParameterEntrySelection.h"
#include "vyxraw/ParameterGroup.h"
#include "vyxraw/ParameterPath.h"
#include "vyxraw/ParameterValueSelection.h"

namespace VyxEditorTest
{

using namespace VyxGui;
using namespace VyxRaw;

// The editors' controls, reachable for the tests.
template <class Editor> struct Probe : Editor
{
    using Editor::Editor;
    using Editor::mButtonD;
    using Editor::mButtonM;
    using Editor::mFacade;
    using Editor::mNameLabel;
};

struct ReadOnlyProbe : Probe<ParameterWidgetReadOnly>
{
    using ParameterWidgetReadOnly::mValueLabel;
    using Probe::Probe;
};

struct CheckProbe : Probe<ParameterWidgetCheck>
{
    using ParameterWidgetCheck::mCheckBox;
    using Probe::Probe;
};

struct SpinProbe : Probe<ParameterWidgetSpin>
{
    using ParameterWidgetSpin::mPreviousValue;
    using ParameterWidgetSpin::mSpinBox;
    using Probe::Probe;
};

struct ComboProbe : Probe<ParameterWidgetCombo>
{
    using ParameterWidgetCombo::mComboBox;
    using Probe::Probe;
};

struct PathProbe : Probe<ParameterWidgetPathSelection>
{
    using ParameterWidgetPathSelection::mBrowseButton;
    using ParameterWidgetPathSelection::mPathLabel;
    using Probe::Probe;
};

struct SliderSpinProbe : Probe<ParameterWidgetSliderSpin>
{
    using ParameterWidgetSliderSpin::mSlider;
    using ParameterWidgetSliderSpin::mSpinBox;
    using Probe::Probe;
};

struct MonochromeProbe : Probe<ParameterWidgetSliderSpinMonochrome>
{
    using ParameterWidgetSliderSpinMonochrome::mSlider;
    using Probe::Probe;
};

struct GroupProbe : Probe<ParameterGroupWidget>
{
    using ParameterGroupWidget::mChildWidgets;
    using ParameterGroupWidget::mEnableCheckBox;
    using ParameterGroupWidget::mGridLayout;
    using Probe::Probe;
};

struct SliderGroupProbe : Probe<ParameterSliderGroupWidget>
{
    using ParameterSliderGroupWidget::mChildWidgets;
    using ParameterSliderGroupWidget::mEnableCheckBox;
    using ParameterSliderGroupWidget::mGlobalWidget;
    using ParameterSliderGroupWidget::mGridLayout;
    using ParameterSliderGroupWidget::mPreviousGlobalValue;
    using Probe::Probe;
};

inline ParameterValueRange* Range(Pid pid, double value, double minimum, double maximum, int decimals,
                                  double step = 1.0)
{
    auto* pRange = new ParameterValueRange(pid, QStringLiteral("Range %1").arg(pid), value);
    pRange->mMinimum = minimum;
    pRange->mMaximum = maximum;
    pRange->mDecimals = decimals;
    pRange->mStep = step;
    return pRange;
}

inline ParameterValueSelection* Selection(Pid pid, double value, const QList<QVariant>& rAllowed,
                                          double step = 1.0)
{
    auto* pSelection = new ParameterValueSelection(pid, QStringLiteral("Selection %1").arg(pid), value);
    pSelection->mAllowedValues = rAllowed;
    pSelection->mMinimum = rAllowed.isEmpty() ? 0.0 : rAllowed.first().toDouble();
    pSelection->mMaximum = rAllowed.isEmpty() ? 0.0 : rAllowed.last().toDouble();
    pSelection->mStep = step;
    return pSelection;
}

// The slider's position, read by its property name.
inline int SliderPosition(const SliderWidget* pSlider)
{
    return pSlider->property("sliderValue").toInt();
}

inline int SliderProperty(const SliderWidget* pSlider, const char* pName)
{
    return pSlider->property(pName).toInt();
}

// Hands out editors by a function; counts calls.
class FunctionCreator : public ParameterWidgetCreator
{
public:
    using Make = std::function<ParameterWidget*(Pid, const ParameterFacade&)>;
    explicit FunctionCreator(Make make) : mMake(std::move(make)) {}

    ParameterWidget* CreateParameterWidget(Pid pid, ParameterFacade facade, QWidget* parent,
                                           Qt::WindowFlags flags) override
    {
        Q_UNUSED(parent);
        Q_UNUSED(flags);
        ++mCalls;
        return mMake(pid, facade);
    }

    int mCalls = 0;

private:
    Make mMake;
};

// Pid and value of every ValueChanged caught.
inline QList<QPair<Pid, double>> Values(QSignalSpy& rSpy)
{
    QList<QPair<Pid, double>> values;
    for (const QList<QVariant>& rArguments : rSpy)
    {
        values.append({rArguments.at(0).value<Pid>(), rArguments.at(1).value<QVariant>().toDouble()});
    }
    rSpy.clear();
    return values;
}

// Ranges typed into key by key: every value of each, both signs, 0 to 3 decimals.
struct TypingRange
{
    double minimum;
    double maximum;
    int decimals;
    double step;
};
inline const TypingRange kTypingRanges[] = {
    {0, 1, 2, 0.01}, {-1, 1, 2, 0.01}, {0, 10, 1, 0.5}, {-2, 2, 3, 0.001}, {0, 255, 0, 1}};

// Names a range and the keyboard tracking in a test's trace.
inline std::string TypingTrace(const TypingRange& rRange, bool tracking)
{
    return QStringLiteral("%1 to %2, %3 decimals, tracking %4")
        .arg(rRange.minimum)
        .arg(rRange.maximum)
        .arg(rRange.decimals)
        .arg(tracking)
        .toStdString();
}

// The value as a user types it into the box, in the box's locale.
inline QString TypedText(const QAbstractSpinBox* pBox, double value, int decimals)
{
    return VyxTest::LocaleDigits(QString::number(value, 'f', decimals), pBox->locale());
}

// The value as the box shows it: in its locale, without group separators.
inline QString ShownText(const QAbstractSpinBox* pBox, double value, int decimals)
{
    return VyxTest::SpinBoxText(pBox->locale(), value, decimals);
}

// Types into a spin box as a user does: click into it, select all, one key at a time. Numbers
// are written as the box's locale writes them (VyxTest::LocaleDigits). True when the box's text
// was rewritten while the keys went in.
inline bool TypeKeysOnly(QAbstractSpinBox* pBox, const QString& rText)
{
    QLineEdit* pEdit = pBox->findChild<QLineEdit*>();
    QTest::mouseClick(pEdit, Qt::LeftButton);
    QTest::keyClick(pBox, Qt::Key_A, Qt::ControlModifier);
    bool rewritten = false;
    VyxTest::TypeCharacters(pBox, rText,
                            [&](const QString& rTyped) { rewritten = rewritten || pEdit->text() != rTyped; });
    return rewritten;
}

// The same, then Return.
inline bool TypeKeyByKey(QAbstractSpinBox* pBox, const QString& rText)
{
    const bool rewritten = TypeKeysOnly(pBox, rText);
    QTest::keyClick(pBox, Qt::Key_Return);
    return rewritten;
}

// How the user ends typing: Return, or a click into another box.
enum class TypingEnd
{
    Return,
    FocusOut
};

// An active window holding an editor and another box to move the focus to.
class EditorWindow
{
public:
    explicit EditorWindow(QWidget* pEditor) : mOther(new QLineEdit(&mWindow))
    {
        auto* pLayout = new QVBoxLayout(&mWindow);
        pLayout->addWidget(pEditor);
        pLayout->addWidget(mOther);
        mWindow.show();
        QApplication::setActiveWindow(&mWindow);
        mActive = QTest::qWaitForWindowActive(&mWindow);
    }

    bool IsActive() const { return mActive; }

    // Types key by key, then Return or a click elsewhere. True when the box's text was rewritten
    // while the keys went in.
    bool Type(QAbstractSpinBox* pBox, const QString& rText, TypingEnd end)
    {
        const bool rewritten = TypeKeysOnly(pBox, rText);
        if (end == TypingEnd::Return)
        {
            QTest::keyClick(pBox, Qt::Key_Return);
        }
        else
        {
            Leave();
        }
        return rewritten;
    }

    // A click into the other box.
    void Leave() { mOther->setFocus(Qt::MouseFocusReason); }

private:
    QWidget mWindow;
    QLineEdit* mOther;
    bool mActive = false;
};

inline const char* TypingEndName(TypingEnd end)
{
    return end == TypingEnd::Return ? "Return" : "focus out";
}

// One notch of the wheel, up or down, sent to a widget.
inline void WheelNotch(QWidget* pWidget, bool up)
{
    const QPointF centre(pWidget->width() / 2.0, pWidget->height() / 2.0);
    QWheelEvent event(centre, pWidget->mapToGlobal(centre), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pWidget, &event);
}

// The value kept when x is typed or stepped to over ascending allowed values, with `before` shown
// until then: an allowed value is itself; between two the next one in the direction of the change.
inline double SnappedExpectation(const QList<QVariant>& rAllowed, double x, double before)
{
    for (const QVariant& rValue : rAllowed)
    {
        if (rValue.toDouble() == x)
        {
            return x;
        }
    }
    if (x > before)
    {
        for (const QVariant& rValue : rAllowed)
        {
            if (rValue.toDouble() > x)
            {
                return rValue.toDouble();
            }
        }
        return rAllowed.last().toDouble();
    }
    for (qsizetype i = rAllowed.size() - 1; i >= 0; --i)
    {
        if (rAllowed.at(i).toDouble() < x)
        {
            return rAllowed.at(i).toDouble();
        }
    }
    return rAllowed.first().toDouble();
}

} // namespace VyxEditorTest
