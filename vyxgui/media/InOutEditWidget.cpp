/*
 * Lays out buttons above their time code editors and turns clicks, keys and edits into signals for
 * the owner. The owner writes frames back through the setters, which block the editors' signals so
 * that a written value is not reported as an edit. The checked state of the markers decides
 * whether a button asks to set or to delete its point, while the keys emit their signals without
 * looking at the markers. The shortcuts hang on the surrounding window instead of the panel, so
 * the panel tracks them and deletes them itself.
 */
#include "vyxgui/media/InOutEditWidget.h"

#include <QGridLayout>
#include <QShortcut>
#include <QSpacerItem>

#include "vyxgui/ToolButton.h"
#include "vyxgui/media/TimecodeEdit.h"
#include "vyxstyle/BaseStyle.h"

namespace VyxGui
{

namespace
{
int Metric(BaseStyle::eMetricType type)
{
    return BaseStyle::Metric(type);
}

TimecodeEdit* MakeEditor(VyxCore::TimecodeConverter* converter, TimecodeEdit::Type type, int elements,
                         QWidget* parent)
{
    auto* editor = new TimecodeEdit(converter, type, TimecodeEdit::FormatConverter, parent);
    editor->setObjectName(QStringLiteral("TimecodeEditTrim"));
    // The height of two element rows is the one ShowButtons(true) sets again later.
    editor->setFixedSize(BaseStyle::ElementsWidth(elements), 2 * Metric(BaseStyle::MetricElementHeight));
    return editor;
}

ToolButton* MakeButton(const char* objectName, const QString& text, int width, QWidget* parent)
{
    auto* button = new ToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setText(text);
    button->setFixedSize(width, Metric(BaseStyle::MetricElementHeight));
    return button;
}
} // namespace

InOutEditWidget::InOutEditWidget(QWidget* parent, VyxCore::TimecodeConverter* converter) : QWidget(parent)
{
    mInEdit = MakeEditor(converter, TimecodeEdit::TypePosition, 4, this);
    mOutEdit = MakeEditor(converter, TimecodeEdit::TypePosition, 4, this);
    mDurationEdit = MakeEditor(converter, TimecodeEdit::TypeOffset, 6, this);

    const int textWidth = Metric(BaseStyle::MetricElementWidth) + Metric(BaseStyle::MetricExtraWidth);
    const int goWidth = BaseStyle::ElementsWidth(2) + Metric(BaseStyle::MetricExtraWidth);
    const int markerWidth = Metric(BaseStyle::MetricElementWidth) + Metric(BaseStyle::MetricElementSpacing);
    mInButton = MakeButton("ButtonTimecodeLeft", tr("IN"), textWidth, this);
    mOutButton = MakeButton("ButtonTimecodeLeft", tr("OUT"), textWidth, this);
    mDurationButton = MakeButton("ButtonTimecodeLeft", tr("DUR"), textWidth, this);
    // Starts disabled because the duration marker starts unchecked, and the button has nothing to
    // delete until it is checked.
    mDurationButton->setEnabled(false);
    mGoInButton = MakeButton("ButtonTimecodeRight", tr("GO"), goWidth, this);
    mGoOutButton = MakeButton("ButtonTimecodeRight", tr("GO"), goWidth, this);
    mInMarker = MakeButton("ButtonTimecodeCenter", QString(), markerWidth, this);
    mOutMarker = MakeButton("ButtonTimecodeCenter", QString(), markerWidth, this);
    mDurationMarker = MakeButton("ButtonTimecodeCenter", QString(), markerWidth, this);
    // A checkable button flips its own state on a click; SetOrDelete and SlotButtonDurationClicked
    // read that state later.
    for (ToolButton* marker : {mInMarker, mOutMarker, mDurationMarker})
    {
        marker->setCheckable(true);
    }
    mDurationEndButton = MakeButton("ButtonTimecodeRight", QString(),
                                    BaseStyle::ElementsWidth(4) + Metric(BaseStyle::MetricExtraWidth), this);

    auto* layout = new QGridLayout(this);
    const int side = Metric(BaseStyle::MetricLayoutSpacing) - 1;
    const int spacing = Metric(BaseStyle::MetricElementSpacing);
    layout->setContentsMargins(side, spacing, side, spacing);
    layout->setSpacing(0);
    layout->addWidget(mInButton, 0, 0);
    layout->addWidget(mInMarker, 0, 1);
    layout->addWidget(mGoInButton, 0, 2);
    layout->addWidget(mDurationButton, 0, 4);
    layout->addWidget(mDurationMarker, 0, 5);
    layout->addWidget(mDurationEndButton, 0, 6);
    layout->addWidget(mOutButton, 0, 8);
    layout->addWidget(mOutMarker, 0, 9);
    layout->addWidget(mGoOutButton, 0, 10);
    // Each editor spans the three columns of its own buttons; columns 3 and 7 stay free as gaps
    // between the groups.
    layout->addWidget(mInEdit, 1, 0, 1, 3);
    layout->addWidget(mDurationEdit, 1, 4, 1, 3);
    layout->addWidget(mOutEdit, 1, 8, 1, 3);
    // Row 2 holds nothing but spacers of zero height. They keep the columns at their width when a
    // group is hidden, so the other groups do not move.
    layout->addItem(new QSpacerItem(BaseStyle::ElementsWidth(4), 0), 2, 0, 1, 3);
    layout->addItem(new QSpacerItem(spacing, 0), 2, 3);
    layout->addItem(new QSpacerItem(BaseStyle::ElementsWidth(6), 0), 2, 4, 1, 3);
    layout->addItem(new QSpacerItem(spacing, 0), 2, 7);
    layout->addItem(new QSpacerItem(BaseStyle::ElementsWidth(4), 0), 2, 8, 1, 3);

    // Without a parent there is no window to take the keys. The shortcut list then stays empty,
    // CheckPointers fails, and SetGuiState and ShowButtons return false without changing anything.
    if (parent)
    {
        // Qt 6 leaves a shortcut without a window parent inert, so a panel placed straight on a
        // window hangs them on that window.
        CreateShortcuts(parent->isWindow() ? parent : parent->parentWidget());
    }

    // Signals are connected straight to signals, so an edited frame passes through the panel
    // unchanged.
    connect(mInEdit, &TimecodeEdit::FrameChanged, this, &InOutEditWidget::SignalFrameInChanged);
    connect(mOutEdit, &TimecodeEdit::FrameChanged, this, &InOutEditWidget::SignalFrameOutChanged);
    connect(mDurationEdit, &TimecodeEdit::FrameChanged, this, &InOutEditWidget::SignalFrameDurationChanged);
    connect(mInButton, &QToolButton::clicked, this, &InOutEditWidget::SlotButtonInClicked);
    connect(mOutButton, &QToolButton::clicked, this, &InOutEditWidget::SlotButtonOutClicked);
    connect(mDurationButton, &QToolButton::clicked, this, &InOutEditWidget::SlotButtonDurationClicked);
    connect(mGoInButton, &QToolButton::clicked, this, &InOutEditWidget::SignalGoIn);
    connect(mGoOutButton, &QToolButton::clicked, this, &InOutEditWidget::SignalGoOut);
    // clicked carries the state after the flip, so checking the marker enables the duration button
    // and unchecking it disables it.
    connect(mDurationMarker, &QToolButton::clicked, this, &InOutEditWidget::SlotButtonDeleteDurationClicked);
}

InOutEditWidget::~InOutEditWidget()
{
    // The window outlives the panel; its keys must not stay behind.
    for (const QPointer<QShortcut>& shortcut : mShortcuts)
    {
        // The window may have destroyed a shortcut first. The QPointer is null then, and deleting
        // null does nothing, so either order of destruction works.
        delete shortcut.data();
    }
}

void InOutEditWidget::CreateShortcuts(QWidget* owner)
{
    if (!owner)
    {
        return;
    }
    const struct
    {
        const char* key;
        void (InOutEditWidget::*signal)();
    } table[] = {
        {"E", &InOutEditWidget::SignalSetIn},          {"I", &InOutEditWidget::SignalSetIn},
        {"Q", &InOutEditWidget::SignalGoIn},           {"D", &InOutEditWidget::SignalDeleteIn},
        {"R", &InOutEditWidget::SignalSetOut},         {"O", &InOutEditWidget::SignalSetOut},
        {"W", &InOutEditWidget::SignalGoOut},          {"F", &InOutEditWidget::SignalDeleteOut},
        {"G", &InOutEditWidget::SignalDeleteDuration},
    };
    for (const auto& entry : table)
    {
        // A QShortcut acts in its parent's whole window by default, so the key works wherever the
        // focus is inside it.
        auto* shortcut = new QShortcut(QKeySequence(QLatin1String(entry.key)), owner);
        connect(shortcut, &QShortcut::activated, this, entry.signal);
        mShortcuts.append(shortcut);
    }
}

void InOutEditWidget::SetFrameSilently(TimecodeEdit* editor, VORN_QUAD frame)
{
    if (!editor)
    {
        return;
    }
    // blockSignals returns the earlier state. Restoring that instead of false keeps an editor
    // blocked if the caller had already blocked it.
    const bool blocked = editor->blockSignals(true);
    editor->SetFrame(frame);
    editor->blockSignals(blocked);
}

void InOutEditWidget::SetInFrame(VORN_QUAD frame)
{
    SetFrameSilently(mInEdit, frame);
}

void InOutEditWidget::SetOutFrame(VORN_QUAD frame)
{
    SetFrameSilently(mOutEdit, frame);
}

void InOutEditWidget::SetDurationFrame(VORN_QUAD frame)
{
    SetFrameSilently(mDurationEdit, frame);
}

// The 0 returned for a missing editor cannot be told from a real frame 0; the same holds for the
// two getters below.
VORN_QUAD InOutEditWidget::GetInFrame()
{
    return mInEdit ? mInEdit->GetFrame(true) : 0;
}

VORN_QUAD InOutEditWidget::GetOutFrame()
{
    return mOutEdit ? mOutEdit->GetFrame(true) : 0;
}

VORN_QUAD InOutEditWidget::GetDurationFrame()
{
    return mDurationEdit ? mDurationEdit->GetFrame(true) : 0;
}

// SetGuiState and ShowButtons call this first and then use the pointers without further tests.
bool InOutEditWidget::CheckPointers() const
{
    const QWidget* widgets[] = {mInEdit,    mOutEdit,        mDurationEdit,   mInButton,
                                mOutButton, mDurationButton, mGoInButton,     mGoOutButton,
                                mInMarker,  mOutMarker,      mDurationMarker, mDurationEndButton};
    for (const QWidget* widget : widgets)
    {
        if (!widget)
        {
            return false;
        }
    }
    // The loop below would accept an empty list, so the count is what detects a panel that never
    // created its shortcuts.
    if (mShortcuts.size() != 9)
    {
        return false;
    }
    for (const QPointer<QShortcut>& shortcut : mShortcuts)
    {
        // An entry turns null when the window has deleted the shortcut.
        if (!shortcut)
        {
            return false;
        }
    }
    return true;
}

// Works on everything or nothing: if a part is missing it returns false before the first widget is
// touched.
bool InOutEditWidget::SetGuiState(bool enabled, bool durationEnabled)
{
    if (!CheckPointers())
    {
        return false;
    }
    for (QWidget* widget :
         {static_cast<QWidget*>(mInEdit), static_cast<QWidget*>(mOutEdit), static_cast<QWidget*>(mInButton),
          static_cast<QWidget*>(mOutButton), static_cast<QWidget*>(mGoInButton),
          static_cast<QWidget*>(mGoOutButton), static_cast<QWidget*>(mInMarker),
          static_cast<QWidget*>(mOutMarker), static_cast<QWidget*>(mDurationEndButton)})
    {
        widget->setEnabled(enabled);
    }
    // The button follows the marker here just as it does after a click on the marker, so enabling
    // the panel does not offer to delete a duration that is not set.
    mDurationButton->setEnabled(enabled && mDurationMarker->isChecked());
    const bool duration = enabled && durationEnabled;
    mDurationMarker->setEnabled(duration);
    mDurationEdit->setEnabled(duration);
    for (const QPointer<QShortcut>& shortcut : mShortcuts)
    {
        // All nine keys follow the combined flag, those for the in and out points included. After
        // SetGuiState(true, false) the IN and OUT buttons still work by mouse, but no key does.
        shortcut->setEnabled(duration);
    }
    return true;
}

// The four widgets change together; if one is missing, none of them changes.
void InOutEditWidget::ShowGroup(bool visible, QWidget* a, QWidget* b, QWidget* c, QWidget* d)
{
    if (!a || !b || !c || !d)
    {
        return;
    }
    for (QWidget* widget : {a, b, c, d})
    {
        widget->setVisible(visible);
    }
}

void InOutEditWidget::ShowInControls(bool visible)
{
    ShowGroup(visible, mInButton, mInEdit, mGoInButton, mInMarker);
}

void InOutEditWidget::ShowOutControls(bool visible)
{
    ShowGroup(visible, mOutButton, mOutEdit, mGoOutButton, mOutMarker);
}

void InOutEditWidget::ShowDurationControls(bool visible)
{
    ShowGroup(visible, mDurationButton, mDurationEdit, mDurationEndButton, mDurationMarker);
}

// Switches between editors with a button row above them and taller editors that carry a caption
// instead.
bool InOutEditWidget::ShowButtons(bool visible)
{
    if (!CheckPointers())
    {
        return false;
    }
    // Sets the buttons of all three groups, even of a group hidden by ShowInControls or its
    // siblings. The later call wins, so hide single groups after this one.
    for (QWidget* button : {mInButton, mOutButton, mDurationButton, mGoInButton, mGoOutButton,
                            mDurationEndButton, mInMarker, mOutMarker, mDurationMarker})
    {
        button->setVisible(visible);
    }
    // The editor takes over the height of the hidden button row, which keeps the panel's height:
    // with an element height of 20, a button of 20 plus an editor of 40 equals one editor of 60.
    const int height = (visible ? 2 : 3) * Metric(BaseStyle::MetricElementHeight);
    const struct
    {
        TimecodeEdit* editor;
        QString caption;
    } editors[] = {{mInEdit, tr("IN")}, {mOutEdit, tr("OUT")}, {mDurationEdit, tr("DURATION")}};
    for (const auto& entry : editors)
    {
        entry.editor->setFixedHeight(height);
        // The caption is prepared just before it is shown; with visible buttons it is merely
        // switched off below.
        if (!visible)
        {
            entry.editor->SetCaptionText(entry.caption);
            entry.editor->SetCaptionPosition(TimecodeEdit::CaptionTop);
            entry.editor->SetCaptionAlignment(Qt::AlignHCenter);
            entry.editor->SetCaptionColor(QColor(Qt::lightGray));
        }
        entry.editor->SetCaptionVisible(!visible);
    }
    return true;
}

// With the marker checked, a click on IN unchecks it and emits SignalDeleteIn; the next click
// finds it unchecked and emits SignalSetIn. A missing marker counts as unchecked.
void InOutEditWidget::SetOrDelete(ToolButton* marker, void (InOutEditWidget::*setSignal)(),
                                  void (InOutEditWidget::*deleteSignal)())
{
    // A set point is asked to be deleted instead of set again.
    if (marker && marker->isChecked())
    {
        marker->setChecked(false);
        emit(this->*deleteSignal)();
        return;
    }
    emit(this->*setSignal)();
}

void InOutEditWidget::SlotButtonInClicked()
{
    SetOrDelete(mInMarker, &InOutEditWidget::SignalSetIn, &InOutEditWidget::SignalDeleteIn);
}

void InOutEditWidget::SlotButtonOutClicked()
{
    SetOrDelete(mOutMarker, &InOutEditWidget::SignalSetOut, &InOutEditWidget::SignalDeleteOut);
}

// Unlike the in and out points, the duration has no request to set it, so a click with an
// unchecked marker does nothing.
void InOutEditWidget::SlotButtonDurationClicked()
{
    if (!mDurationMarker || !mDurationMarker->isChecked())
    {
        return;
    }
    mDurationMarker->setChecked(false);
    // setChecked emits toggled but not clicked, so SlotButtonDeleteDurationClicked does not run
    // and the button has to be disabled here.
    mDurationButton->setEnabled(false);
    emit SignalDeleteDuration();
}

// Deletes nothing and emits nothing; it just lets the duration button follow the marker.
void InOutEditWidget::SlotButtonDeleteDurationClicked(bool checked)
{
    if (mDurationButton)
    {
        mDurationButton->setEnabled(checked);
    }
}

} // namespace VyxGui
