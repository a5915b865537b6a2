/*
 * Shows an audio routing as a matrix with inputs as rows and outputs as columns, and edits it with
 * mouse, wheel and keyboard. Mute and solo buttons fill the left and top headers, and knobs in the
 * cells show gains. Handlers turn a position into a WidgetSelection through the Find methods,
 * change mConfig through the Workflow methods and request a repaint. Painting and hit testing
 * share WidgetRect, so they agree on the geometry. While the configuration holds no routing, a
 * default one is displayed, and it is written into mConfig once an edit needs it.
 */
#include "vyxgui/media/AudioRoutingWidget.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QtMath>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include "vyxgui/media/MediaPainting.h"
#include "vyxgui/media/PeakmeterWidget.h"
#include "vyxstyle/BaseStyle.h"
#include "vyxstyle/VYXColors.h"

namespace VyxGui
{

namespace
{
// The wheel never produces gains between silence and this.
const double kSilentBelow = -96.0;

// One wheel step of a gain in dB: coarser the lower the gain; fine steps are a tenth.
double AdjustedGain(double gain, int direction, bool fine)
{
    // The thresholds are exclusive, so a gain exactly on one takes the coarser step: -6 moves by 2
    // dB to -4 or -8, while -5 moves by 1 dB.
    double step = 16.0;
    if (gain > -6.0)
    {
        step = 1.0;
    }
    else if (gain > -12.0)
    {
        step = 2.0;
    }
    else if (gain > -24.0)
    {
        step = 4.0;
    }
    else if (gain > -48.0)
    {
        step = 8.0;
    }
    if (fine)
    {
        step /= 10.0;
    }
    // Raising a silent gain starts from -96 instead of the configuration's minimum, so the first
    // coarse step up lands on -80.
    double adjusted = direction > 0 ? std::max(gain, kSilentBelow) + step : gain - step;
    // Rounding to tenths stops binary fractions from adding up over many fine steps.
    adjusted = std::round(adjusted * 10.0) / 10.0;
    // From -12 dB downwards gains are whole numbers: -11.5 lowered by 2 gives -13.5, which is
    // rounded up to -13.
    if (adjusted <= -12.0)
    {
        adjusted = std::ceil(adjusted);
    }
    // Lowering to -96 or below jumps straight to the minimum: -80 less 16 is -96 and so becomes
    // silent.
    if (direction <= 0 && adjusted <= kSilentBelow)
    {
        adjusted = VyxCore::AudioRoutingConfig::mMinDecibel;
    }
    return VyxCore::AudioRoutingConfig::CheckDecibel(adjusted);
}

} // namespace

// The metrics are read in the initialiser list because UpdateGui computes the header sizes from
// them. Mouse tracking delivers move events without a pressed button, which hovering needs, and
// the strong focus policy lets a click or Tab give the widget the focus that Ctrl+A needs.
AudioRoutingWidget::AudioRoutingWidget(const VyxCore::AudioRoutingConfig& config, QWidget* parent)
    : QWidget(parent), mButtonWidth(BaseStyle::Metric(BaseStyle::MetricDialogButtonWidth)),
      mSpacing(BaseStyle::Metric(BaseStyle::MetricElementSpacing)),
      mButtonHeight(BaseStyle::Metric(BaseStyle::MetricElementHeight)), mConfig(config)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    UpdateGui();
}

void AudioRoutingWidget::SetConfig(const VyxCore::AudioRoutingConfig& config)
{
    mConfig = config;
    UpdateGui();
}

VyxCore::AudioRoutingConfig AudioRoutingWidget::GetConfig() const
{
    return mConfig;
}

void AudioRoutingWidget::ResetConfig()
{
    mConfig.ResetConfig();
    UpdateGui();
}

// Has to run whenever mConfig is replaced or reset. Selection and hover hold row and column
// numbers, which may not exist in the new configuration, so both are dropped.
void AudioRoutingWidget::UpdateGui()
{
    mSelection.clear();
    mHoverWidget = WidgetSelection();
    // Room for the mute button (mButtonWidth), the solo button (as wide as mButtonHeight) and a
    // gap after each. The header sizes must be set before resize(), since resizeEvent divides what
    // they leave over among the cells.
    mHeaderWidth = mButtonHeight + mButtonWidth + 2 * mSpacing;
    mHeaderHeight = 2 * mSpacing + 2 * mButtonHeight;
    // The size follows from the current cell size, so cells that were stretched by an earlier
    // resize keep their size when the configuration changes.
    const QSize size(mHeaderWidth + mConfig.GetOutputSize() * mCellWidth,
                     mHeaderHeight + mConfig.GetInputSize() * mCellHeight);
    setMinimumSize(size);
    resize(size);
    update();
}

// Single source of the geometry for painting, hit testing and partial updates. Each rectangle
// leaves a gap of mSpacing to its neighbour, and a point in a gap hits nothing. The input buttons
// ignore the output argument and the output buttons ignore the input argument; callers pass 0
// there. WidgetNone gives a null rectangle.
QRect AudioRoutingWidget::WidgetRect(WidgetType type, int input, int output) const
{
    const int rowY = mHeaderHeight + input * mCellHeight;
    const int columnX = mHeaderWidth + output * mCellWidth;
    switch (type)
    {
    case WidgetRouting:
        return QRect(columnX, rowY, mCellWidth - mSpacing, mCellHeight - mSpacing);
    case WidgetInputMute:
        return QRect(0, rowY, mButtonWidth, mCellHeight - mSpacing);
    case WidgetInputSolo:
        return QRect(mSpacing + mButtonWidth, rowY, mButtonHeight, mCellHeight - mSpacing);
    case WidgetOutputMute:
        return QRect(columnX, 0, mCellWidth - mSpacing, mButtonHeight);
    case WidgetOutputSolo:
        return QRect(columnX, mSpacing + mButtonHeight, mCellWidth - mSpacing, mButtonHeight);
    default:
        return QRect();
    }
}

// Tests the rectangles of the left header one by one. The unused column is stored as 0, the same
// value that paintEvent uses for its hover comparison; the two must stay equal or buttons would
// not light up.
AudioRoutingWidget::WidgetSelection AudioRoutingWidget::FindInputWidget(int x, int y) const
{
    if (x < mHeaderWidth)
    {
        for (int input = 0; input < mConfig.GetInputSize(); ++input)
        {
            for (WidgetType type : {WidgetInputMute, WidgetInputSolo})
            {
                const QRect area = WidgetRect(type, input, 0);
                if (area.contains(x, y))
                {
                    return WidgetSelection{type, input, 0, area};
                }
            }
        }
    }
    return WidgetSelection();
}

// Counterpart for the top header: here the row is the unused number and is stored as 0.
AudioRoutingWidget::WidgetSelection AudioRoutingWidget::FindOutputWidget(int x, int y) const
{
    if (y < mHeaderHeight)
    {
        for (int output = 0; output < mConfig.GetOutputSize(); ++output)
        {
            for (WidgetType type : {WidgetOutputMute, WidgetOutputSolo})
            {
                const QRect area = WidgetRect(type, 0, output);
                if (area.contains(x, y))
                {
                    return WidgetSelection{type, 0, output, area};
                }
            }
        }
    }
    return WidgetSelection();
}

// Reports a cell whether or not a routing exists in it, so callers check RoutingExists themselves
// where it matters.
AudioRoutingWidget::WidgetSelection AudioRoutingWidget::FindRoutingWidget(int x, int y) const
{
    if (x >= mHeaderWidth && y >= mHeaderHeight)
    {
        for (int input = 0; input < mConfig.GetInputSize(); ++input)
        {
            for (int output = 0; output < mConfig.GetOutputSize(); ++output)
            {
                const QRect area = WidgetRect(WidgetRouting, input, output);
                if (area.contains(x, y))
                {
                    return WidgetSelection{WidgetRouting, input, output, area};
                }
            }
        }
    }
    return WidgetSelection();
}

// The three searches cover separate regions, so their order does not change the result. The corner
// where the headers meet holds no element and yields WidgetNone.
AudioRoutingWidget::WidgetSelection AudioRoutingWidget::FindWidget(int x, int y) const
{
    WidgetSelection found = FindInputWidget(x, y);
    if (found.widgetType == WidgetNone)
    {
        found = FindOutputWidget(x, y);
    }
    if (found.widgetType == WidgetNone)
    {
        found = FindRoutingWidget(x, y);
    }
    return found;
}

// False also when there are no output channels at all. A false result means that the matrix
// displays the default routing instead of stored ones.
bool AudioRoutingWidget::HasAnyRouting() const
{
    const auto outputs = mConfig.GetOutputChannels();
    return outputs && outputs->AnyRoutingExisting();
}

// Used for repaints after gain or selection changes. A single cell would not be enough, because
// the gain text of a selected knob is drawn in the cell to its right.
QRect AudioRoutingWidget::MatrixArea() const
{
    return QRect(QPoint(mHeaderWidth, mHeaderHeight), rect().bottomRight());
}

// Stores the one-to-one routing at 0 dB, up to the smaller channel count: 8 inputs and 2 outputs
// give the pairs 0-0 and 1-1.
void AudioRoutingWidget::WorkflowAddDefaultRouting()
{
    const int count = std::min(mConfig.GetInputSize(), mConfig.GetOutputSize());
    for (int id = 0; id < count; ++id)
    {
        mConfig.AddRouting(id, id, 0.0);
    }
}

void AudioRoutingWidget::WorkflowSelectAllRoutings()
{
    mSelection.clear();
    // With nothing stored the user still sees default knobs, so they are made real first;
    // otherwise there would be nothing to select.
    if (!HasAnyRouting())
    {
        WorkflowAddDefaultRouting();
    }
    if (const auto outputs = mConfig.GetOutputChannels())
    {
        for (const auto& output : outputs->GetAudioChannels())
        {
            for (const auto& info : output->GetRoutingInfos())
            {
                // A negative input id refers to no row of the matrix.
                if (info.inputChannelId >= 0)
                {
                    mSelection.append(
                        WidgetSelection{WidgetRouting, info.inputChannelId, output->GetId(), QRect()});
                }
            }
        }
    }
    update(MatrixArea());
}

// Handles a left click on a cell: creates the routing if needed, then selects it. mousePressEvent
// has already emptied the selection unless Ctrl is held.
void AudioRoutingWidget::WorkflowAddSelectRouting(const WidgetSelection& selection)
{
    const int input = selection.inputRow;
    const int output = selection.outputColumn;
    if (!mConfig.RoutingExists(input, output))
    {
        // The first edit of an unrouted configuration stores the defaults too, so the knobs on
        // display do not vanish. With 4 by 4 channels, a click on input 1, output 2 leaves five
        // routings: the four defaults and the new one.
        if (!HasAnyRouting())
        {
            WorkflowAddDefaultRouting();
        }
        // An output that gets its first routing is unmuted, which mirrors the muting in
        // WorkflowRemoveRouting.
        if (!mConfig.IsOutputRouted(output, false))
        {
            mConfig.SetOutputMute(output, false);
        }
        // Checked again because the defaults added above may already include this cell.
        if (!mConfig.RoutingExists(input, output))
        {
            mConfig.AddRouting(input, output, 0.0);
        }
    }
    // A cell that is not yet selected is added. Clicking a selected one with Ctrl takes it out
    // again, so Ctrl+click works as a toggle.
    if (!mSelection.contains(selection))
    {
        mSelection.append(selection);
    }
    else if (QApplication::keyboardModifiers() & Qt::ControlModifier)
    {
        mSelection.removeAll(selection);
    }
}

// Handles a right click. The whole selection is dropped, even with Ctrl held, so no entry is left
// for the removed routing.
void AudioRoutingWidget::WorkflowRemoveRouting(const WidgetSelection& selection)
{
    const int input = selection.inputRow;
    const int output = selection.outputColumn;
    mSelection.clear();
    // A default knob exists only on screen. To remove one, all defaults are stored first and the
    // clicked one is then deleted: with 4 by 4 channels, removing 1-1 leaves 0-0, 2-2 and 3-3.
    if (!HasAnyRouting() && input == output)
    {
        WorkflowAddDefaultRouting();
    }
    if (mConfig.RoutingExists(input, output))
    {
        mConfig.RemoveRouting(input, output);
        // An output that has lost its last routing is muted.
        if (!mConfig.IsOutputRouted(output, false))
        {
            mConfig.SetOutputMute(output, true);
        }
    }
}

// Moves every selected routing by one wheel step. The step depends on each routing's own gain, so
// selected knobs at 0 and -20 dB go down to -1 and -24 dB, and the difference between them is not
// kept.
void AudioRoutingWidget::WorkflowAdjustDecibel(int direction)
{
    if (mSelection.isEmpty())
    {
        return;
    }
    const bool fine = QApplication::keyboardModifiers() & Qt::ShiftModifier;
    for (const WidgetSelection& selection : qAsConst(mSelection))
    {
        // Selection entries are not tied to stored routings, so one without a routing is skipped.
        if (!mConfig.RoutingExists(selection.inputRow, selection.outputColumn))
        {
            continue;
        }
        const auto channel = mConfig.GetOutputChannel(selection.outputColumn);
        // The list is edited as a local value and handed back with SetRoutingInfos; without that
        // call the new gains would be lost.
        auto infos = channel->GetRoutingInfos();
        for (auto& info : infos)
        {
            if (info.inputChannelId == selection.inputRow)
            {
                info.gainDecibel = AdjustedGain(info.gainDecibel, direction, fine);
            }
        }
        channel->SetRoutingInfos(infos);
    }
    update(MatrixArea());
}

// Handles tooltips itself because the buttons and knobs are painted areas, not child widgets that
// could carry their own tooltip. All other events go to QWidget.
bool AudioRoutingWidget::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
    {
        return QWidget::event(event);
    }
    auto* help = static_cast<QHelpEvent*>(event);
    const WidgetSelection found = FindWidget(help->pos().x(), help->pos().y());
    QString text;
    switch (found.widgetType)
    {
    case WidgetInputMute:
        text = tr("Mutes input channel");
        break;
    case WidgetInputSolo:
        text = tr("Mutes all but this input channel");
        break;
    case WidgetOutputMute:
        text = tr("Mutes output channel");
        break;
    case WidgetOutputSolo:
        text = tr("Mutes all but this output channel");
        break;
    case WidgetRouting:
        // A default knob gets the hint as well, since it is visible although no routing is stored
        // for it. Empty cells get none.
        if (mConfig.RoutingExists(found.inputRow, found.outputColumn) ||
            (!HasAnyRouting() && found.inputRow == found.outputColumn))
        {
            text = tr(
                "Routing element\n - left-click to add/select\n - right-click to remove\n - double-click to "
                "reset\n - scroll for volume tuning\n - hold [shift] for finer volume tuning");
        }
        break;
    default:
        break;
    }
    if (text.isEmpty())
    {
        // Moving from an element to a gap or an empty cell hides a tooltip that is still open.
        QToolTip::hideText();
        event->ignore();
    }
    else
    {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

// A press without Ctrl clears the selection wherever it lands, also on a header button. The
// element that was hit then decides what changes in mConfig.
void AudioRoutingWidget::mousePressEvent(QMouseEvent* event)
{
    const bool hadSelection = !mSelection.isEmpty();
    if (!(event->modifiers() & Qt::ControlModifier))
    {
        mSelection.clear();
    }
    const QPoint position = event->position().toPoint();
    const WidgetSelection found = FindWidget(position.x(), position.y());
    switch (found.widgetType)
    {
    case WidgetNone:
        // a cleared selection must not stay painted
        if (hadSelection && mSelection.isEmpty())
        {
            update(MatrixArea());
        }
        return;
    case WidgetInputMute:
        mConfig.SetInputMute(found.inputRow, !mConfig.GetInputMute(found.inputRow));
        break;
    case WidgetInputSolo:
        // At most one input is solo. Pressing the solo button of that input again passes -1, which
        // stands for no solo; outputs work the same way below.
        mConfig.SetInputSolo(mConfig.GetInputSolo() == found.inputRow ? -1 : found.inputRow);
        break;
    case WidgetOutputMute:
        mConfig.SetOutputMute(found.outputColumn, !mConfig.GetOutputMute(found.outputColumn));
        break;
    case WidgetOutputSolo:
        mConfig.SetOutputSolo(mConfig.GetOutputSolo() == found.outputColumn ? -1 : found.outputColumn);
        break;
    case WidgetRouting:
        if (event->button() == Qt::LeftButton)
        {
            WorkflowAddSelectRouting(found);
        }
        else if (event->button() == Qt::RightButton)
        {
            WorkflowRemoveRouting(found);
        }
        break;
    }
    // The whole widget is repainted because muting or soloing one channel can change which knobs
    // in the matrix count as active.
    update();
}

// Sets the gain back to 0 dB. Qt delivers the first click of a double click as a normal press, so
// the cell has already been through WorkflowAddSelectRouting by then.
void AudioRoutingWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        return;
    }
    const QPoint position = event->position().toPoint();
    const WidgetSelection found = FindRoutingWidget(position.x(), position.y());
    if (found.widgetType != WidgetRouting || !mConfig.RoutingExists(found.inputRow, found.outputColumn))
    {
        return;
    }
    const auto channel = mConfig.GetOutputChannel(found.outputColumn);
    auto infos = channel->GetRoutingInfos();
    for (auto& info : infos)
    {
        if (info.inputChannelId == found.inputRow)
        {
            info.gainDecibel = 0.0;
        }
    }
    channel->SetRoutingInfos(infos);
    update(MatrixArea());
}

// Repaints just the element that was left and the one that was entered, and does nothing while the
// pointer stays on the same one. Over a gap the new rectangle is null, and that update has no
// effect.
void AudioRoutingWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const WidgetSelection found = FindWidget(position.x(), position.y());
    if (found == mHoverWidget)
    {
        return;
    }
    if (mHoverWidget.widgetType != WidgetNone)
    {
        update(WidgetRect(mHoverWidget.widgetType, mHoverWidget.inputRow, mHoverWidget.outputColumn));
    }
    mHoverWidget = found;
    update(WidgetRect(found.widgetType, found.inputRow, found.outputColumn));
}

void AudioRoutingWidget::wheelEvent(QWheelEvent* event)
{
    const int delta = MediaPainting::WheelDelta(*event);
    // Accepted before the check below, so that events without a delta do not travel on to a parent
    // such as a scroll area.
    event->accept();
    // Qt 4 never sent an event without a delta; scroll phases do.
    if (event->angleDelta().isNull())
    {
        return;
    }
    // One event makes one step, whatever the size of its delta. Anything not positive counts as
    // down, which is why events without a delta must have returned by now.
    WorkflowAdjustDecibel(delta > 0 ? 1 : -1);
}

// A plain A is accepted without doing anything, Ctrl+A selects all routings, and other keys are
// passed on to QWidget.
void AudioRoutingWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_A)
    {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & Qt::ControlModifier)
    {
        WorkflowSelectAllRoutings();
    }
    event->accept();
}

// Spreads the space beside the headers evenly over the cells. The division drops the remainder:
// 650 pixels for 8 outputs give 81 per cell and leave 2 unused at the right. Without channels the
// default sizes apply, which also avoids a division by zero.
void AudioRoutingWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int outputs = mConfig.GetOutputSize();
    const int inputs = mConfig.GetInputSize();
    mCellWidth = outputs > 0 ? (width() - mHeaderWidth) / outputs : mDefaultCellWidth;
    mCellHeight = inputs > 0 ? (height() - mHeaderHeight) / inputs : mDefaultCellHeight;
}

void AudioRoutingWidget::DrawButton(QPainter& painter, const QRect& area, const QString& text, bool pressed,
                                    bool hovered)
{
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.rect = area;
    // Replaces the state from initFrom, which describes the whole widget: with the mouse anywhere
    // over the matrix, every button would otherwise look hovered.
    option.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
    if (hovered)
    {
        option.state |= QStyle::State_MouseOver;
    }
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);

    QPalette textPalette = palette();
    if (pressed)
    {
        textPalette.setBrush(QPalette::Active, QPalette::ButtonText, VYXColors::BrushVYX);
        textPalette.setBrush(QPalette::Inactive, QPalette::ButtonText, VYXColors::BrushVYX);
    }
    QRect textArea = area.adjusted(2, 2, -2, -2);
    // The text moves by one pixel along with the sunken panel.
    if (pressed)
    {
        textArea.translate(1, 1);
    }
    style()->drawItemText(&painter, textArea, Qt::AlignCenter, textPalette, true, text, QPalette::ButtonText);
}

// Paints headers, cell backgrounds and knobs, in that order. An element is drawn only if it lies
// completely inside the paint area, so a call to update() has to cover its full rectangle.
void AudioRoutingWidget::paintEvent(QPaintEvent* event)
{
    const QRect paintArea = event->rect();
    QPainter painter(this);
    const auto hovered = [this](WidgetType type, int input, int output) {
        // The rectangle is left empty here but is filled in by hit testing, so comparing two
        // selections must not take it into account.
        return mHoverWidget == WidgetSelection{type, input, output, QRect()};
    };

    if (paintArea.left() < mHeaderWidth)
    {
        // An empty group takes the place of missing input channels, so the loop needs no null
        // check.
        const VyxCore::SoundfieldGroupRoutingConfig inputs = mConfig.GetInputChannels()
                                                                 ? *mConfig.GetInputChannels()
                                                                 : VyxCore::SoundfieldGroupRoutingConfig();
        for (const auto& channel : inputs.GetAudioChannels())
        {
            const int id = channel->GetId();
            const QRect muteArea = WidgetRect(WidgetInputMute, id, 0);
            if (paintArea.contains(muteArea))
            {
                // Channels of another type have no name to offer; they and unnamed ones are
                // labelled by number, counting from 1, so id 0 becomes "Input 1".
                const auto* routing = dynamic_cast<const VyxCore::AudioChannelRoutingConfig*>(channel.get());
                const QString name = routing ? QString::fromStdString(routing->GetName()) : QString();
                DrawButton(painter, muteArea, name.isEmpty() ? tr("Input ") + QString::number(id + 1) : name,
                           !channel->GetMute(), hovered(WidgetInputMute, id, 0));
            }
            const QRect soloArea = WidgetRect(WidgetInputSolo, id, 0);
            if (paintArea.contains(soloArea))
            {
                DrawButton(painter, soloArea, QStringLiteral("S"), channel->GetSolo(),
                           hovered(WidgetInputSolo, id, 0));
            }
        }
    }

    const VyxCore::SoundfieldGroupRoutingConfig outputs =
        mConfig.GetOutputChannels() ? *mConfig.GetOutputChannels() : VyxCore::SoundfieldGroupRoutingConfig();
    if (paintArea.top() < mHeaderHeight)
    {
        for (const auto& channel : outputs.GetAudioChannels())
        {
            const int id = channel->GetId();
            const QRect muteArea = WidgetRect(WidgetOutputMute, 0, id);
            if (paintArea.contains(muteArea))
            {
                DrawButton(painter, muteArea, QString::number(id + 1), !channel->GetMute(),
                           hovered(WidgetOutputMute, 0, id));
            }
            const QRect soloArea = WidgetRect(WidgetOutputSolo, 0, id);
            if (paintArea.contains(soloArea))
            {
                DrawButton(painter, soloArea, QStringLiteral("S"), channel->GetSolo(),
                           hovered(WidgetOutputSolo, 0, id));
            }
        }
    }

    // The paint area touches the headers alone, as it does after a hover change on a button, so
    // the matrix is skipped.
    if (paintArea.right() < mHeaderWidth || paintArea.bottom() < mHeaderHeight)
    {
        return;
    }

    painter.setPen(Qt::NoPen);
    for (int input = 0; input < mConfig.GetInputSize(); ++input)
    {
        for (int output = 0; output < mConfig.GetOutputSize(); ++output)
        {
            const QRect cell = WidgetRect(WidgetRouting, input, output);
            if (!paintArea.contains(cell))
            {
                continue;
            }
            // A larger factor gives a darker cell. The diagonal, where the default routing lies,
            // is the lightest; hovering brightens other cells but darkens those on the diagonal.
            int factor = input == output ? 125 : 150;
            if (hovered(WidgetRouting, input, output))
            {
                factor = 140;
            }
            painter.fillRect(cell, VYXColors::StyleHighlight.darker(factor));
        }
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    // Two groups are compared: shown supplies the knobs and their gains, while active decides
    // whether a knob is drawn bright or dimmed.
    const VyxCore::SoundfieldGroupRoutingConfig active = mConfig.GetActiveSoundfieldGroup();
    VyxCore::SoundfieldGroupRoutingConfig shown = outputs;
    const bool isDefault = !shown.AnyRoutingExisting();
    if (isDefault)
    {
        VyxCore::AudioRoutingConfig::SetDefaultRouting(shown, mConfig.GetInputSize(),
                                                       mConfig.GetOutputSize());
    }
    for (const auto& channel : shown.GetAudioChannels())
    {
        const int output = channel->GetId();
        const auto activeChannel = active.GetAudioChannelById(output);
        for (const auto& info : channel->GetRoutingInfos())
        {
            const int input = info.inputChannelId;
            // Routings that point outside the matrix have no cell and are skipped.
            if (input < 0 || input >= mConfig.GetInputSize() || output < 0 ||
                output >= mConfig.GetOutputSize())
            {
                continue;
            }
            const WidgetSelection cell{WidgetRouting, input, output, QRect()};
            DrawKnob(painter, paintArea, shown, input, output, info.gainDecibel,
                     activeChannel && activeChannel->RoutingInfoExist(input), mHoverWidget == cell,
                     mSelection.contains(cell), isDefault);
        }
    }
}

// Draws one knob and, if it is selected, its gain as text in the next cell. The backgrounds of all
// cells must be painted before, or they would cover that text.
void AudioRoutingWidget::DrawKnob(QPainter& painter, const QRect& paintArea,
                                  const VyxCore::SoundfieldGroupRoutingConfig& shown, int input, int output,
                                  double gain, bool active, bool hovered, bool selected, bool isDefault)
{
    // The text needs a free cell to the right, so it is left out in the last column and where the
    // neighbour has a knob. This comes before the check of the knob's own cell, because a repaint
    // of the neighbour alone wipes the text and has to restore it.
    if (selected && output + 1 < mConfig.GetOutputSize())
    {
        const auto next = shown.GetAudioChannelById(output + 1);
        if ((!next || !next->RoutingInfoExist(input)) &&
            paintArea.contains(WidgetRect(WidgetRouting, input, output + 1)))
        {
            // Positive gains get a sign and trailing zeros are dropped: 3.0 reads "+3dB" and -0.5
            // reads "-0.5dB".
            const QString text =
                gain <= kSilentBelow
                    ? QStringLiteral("Silent")
                    : QStringLiteral("%1%2dB").arg(gain > 0 ? QStringLiteral("+") : QString(),
                                                   QString::number(gain, 'g', 6));
            painter.save();
            painter.setPen(PeakmeterWidget::LevelToColor(mConverter.DecibelToLevel(gain), true));
            painter.drawText(QPoint(mHeaderWidth + (output + 1) * mCellWidth + 2,
                                    mHeaderHeight + input * mCellHeight + 12),
                             text);
            painter.restore();
        }
    }

    const QRect cell = WidgetRect(WidgetRouting, input, output);
    if (!paintArea.contains(cell))
    {
        return;
    }
    const double volume =
        VyxCore::VolumeConverter::DecibelToVolume(VyxCore::AudioRoutingConfig::CheckDecibel(gain));
    const int size = std::min(cell.width(), cell.height());
    QRect square = cell.adjusted(int(0.07 * size), int(0.07 * size), -int(0.07 * size), -int(0.07 * size));

    if (active || selected)
    {
        // counter-clockwise from three o'clock in sixteenths of a degree; negative spans turn clockwise
        const int start = 240 * 16;
        // The full turn of 300 degrees belongs to a volume of 2. A volume of 1 gives -2400, or 150
        // degrees clockwise from 240, which ends at the top.
        const int span = int(-4800 * volume * 0.5);
        const struct
        {
            int from;
            int to;
            QColor colour;
        } bands[] = {{0, 90 * 16, VYXColors::Peakmeter::LowNormal},
                     {90 * 16, 120 * 16, VYXColors::Peakmeter::MidNormal},
                     {120 * 16, 360 * 16, VYXColors::Peakmeter::HighNormal}};
        painter.setPen(Qt::NoPen);
        for (const auto& band : bands)
        {
            // Each band draws the part of the turn that falls into its range. For 2400 the lengths
            // are 1440, 480 and 480, that is 90, 30 and 30 degrees; a band that is not reached
            // gets a length of zero or less.
            const int length = std::min(-span, band.to) - band.from;
            if (length > 0)
            {
                painter.setBrush(band.colour);
                painter.drawPie(square, start - band.from, -length);
            }
        }
        painter.setPen(VYXColors::StyleHighlight.darker(200));
        const QPointF centre = QRectF(square).center();
        const double radius = std::min(square.width(), square.height()) / 2.0;
        for (int tick = 0; tick <= 20; ++tick)
        {
            // The 21 lines run from 240 to -60 degrees in steps of 15 and cover the same 300
            // degrees as the bands. The sine is negated because y grows downwards. The knob
            // painted later hides their inner part and leaves a scale around it.
            const double angle = qDegreesToRadians(240.0 - 15.0 * tick);
            painter.drawLine(centre, centre + QPointF(radius * std::cos(angle), -radius * std::sin(angle)));
        }
    }

    // The adjustments build on each other: selection picks the base colours, inactivity darkens
    // them and hovering lightens the result.
    QColor light = VYXColors::StyleHighlight.lighter(200);
    QColor dark = VYXColors::StyleHighlight;
    if (selected)
    {
        light = VYXColors::Peakmeter::LowNormal;
        dark = light.darker(200);
    }
    if (!active)
    {
        light = light.darker(150);
        dark = dark.darker(150);
    }
    if (hovered)
    {
        light = light.lighter(125);
        dark = dark.lighter(125);
    }

    painter.setPen(Qt::NoPen);
    painter.save();
    const int inset = int(0.1 * size);
    square.adjust(inset, inset, -inset, -inset);
    QLinearGradient outer(square.topLeft(), square.bottomRight());
    outer.setColorAt(0, light.lighter(150));
    outer.setColorAt(1, dark.darker(150));
    painter.setBrush(outer);
    painter.drawEllipse(square);
    // One pixel smaller than the first ellipse, whose stronger contrast stays visible as a rim.
    square.adjust(1, 1, -1, -1);
    QLinearGradient inner(square.topLeft(), square.bottomRight());
    inner.setColorAt(0, light);
    inner.setColorAt(1, dark);
    painter.setBrush(inner);
    painter.drawEllipse(square);

    // Default knobs have no position dot, which tells them apart from stored routings.
    if (!isDefault)
    {
        painter.setPen(VYXColors::StyleHighlight.darker(150));
        painter.translate((cell.left() + cell.right()) / 2, (cell.top() + cell.bottom()) / 2);
        // Positive angles turn clockwise here, so this matches the coloured bands: volume 0 points
        // to the lower left, and volume 1 gives -90, straight up.
        painter.rotate(volume * 0.5 * 300 - 240);
        const double dot = 0.1 * size;
        painter.drawEllipse(QPointF(size * 0.5 * 0.35, 0), dot, dot);
    }
    // Undoes the translation and rotation, which would otherwise displace the knobs drawn after
    // this one.
    painter.restore();
}

} // namespace VyxGui
