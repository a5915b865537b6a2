/*
 * Builds ready-configured Qt widgets for callers that assemble panels in code. A creating call
 * allocates with Make, applies sizes, margins and focus rules through the local helpers, and
 * passes the result to Append, which puts it into the layout; MakeControl and MakeInput bundle
 * these steps for controls. A failed allocation travels through as null, so callers test the
 * answer before using it. FileDialog stands apart: its overloads end in the one with a mutable
 * parent, which runs the dialog, completes the chosen paths and records the folder in
 * mLastDirectoryByTitle. That map has no lock, so calls belong on the GUI thread.
 */
#include "vyxgui/WidgetFactory.h"

#include <new>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "vyxgui/CheckBoxLabel.h"
#include "vyxgui/ExtendableTabWidget.h"
#include "vyxgui/FileDirChooser.h"
#include "vyxgui/ScopedDialog.h"

namespace VyxGui
{

// Written only after an accepted dialog; a later one with the same title replaces the entry.
// FileDialog does not take its opening folder from here: the caller passes that as startFolder.
QMap<QString, QString> WidgetFactory::mLastDirectoryByTitle;

namespace
{
// Also the width of a check box without text, so a change here resizes that square both ways.
const int kHeight = 15;
const int kButtonWidth = 93;
const int kSpacing = 3;
const int kSideMargin = 6;
const int kCaptionTopMargin = 3;

// An allocation that fails answers null instead of throwing.
template <class T, class... Args> T* Make(Args&&... args)
{
    return new (std::nothrow) T(std::forward<Args>(args)...);
}

// Accepts null on both sides, so a creator can pass on the result of Make unchecked. Once added,
// the widget belongs to the widget that carries the layout; until the layout is installed on one,
// it has no parent.
template <class W> W* Append(QLayout* layout, W* widget)
{
    if (layout && widget)
    {
        layout->addWidget(widget);
    }
    return widget;
}

void SetSideMargins(QWidget* widget)
{
    widget->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
}

// Like SetSideMargins, but with 3 pixels on top. The margins are set as a whole, so the later of
// the two calls wins on the same widget.
void SetCaptionMargins(QWidget* widget)
{
    widget->setContentsMargins(kSideMargin, kCaptionTopMargin, kSideMargin, 0);
}

void FillWithBase(QWidget* widget)
{
    // The role alone paints nothing on a plain child widget, which lets its parent show through;
    // autoFillBackground makes Qt fill it with the Base colour.
    widget->setBackgroundRole(QPalette::Base);
    widget->setAutoFillBackground(true);
}

void FixWidthWhenPositive(QWidget* widget, int width)
{
    // Qt's fixed width sets minimum and maximum together, so 120 pins the widget at 120, while 0
    // or -1 leaves both limits alone and the layout decides.
    if (width > 0)
    {
        widget->setFixedWidth(width);
    }
}

// 0 gives the standard width, a negative width none.
void SetButtonWidth(QWidget* button, int width)
{
    if (width == 0)
    {
        button->setFixedWidth(kButtonWidth);
    }
    else if (width > 0)
    {
        button->setFixedWidth(width);
    }
}

// With a parent, the layout installs itself as that widget's layout, and a widget holds only one.
// With null it stays free to be nested in another layout. The zero margins belong to the layout:
// margins set on the widget itself, such as those of SetSideMargins, still apply around it.
template <class L> L* MakeBoxLayout(QWidget* parent)
{
    L* layout = Make<L>(parent);
    if (layout)
    {
        layout->setSpacing(kSpacing);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    return layout;
}

// A control of the standard height with its tool tip; null when the allocation fails.
template <class W, class... Args> W* MakeControl(const QString& toolTip, Args&&... args)
{
    W* widget = Make<W>(std::forward<Args>(args)...);
    if (widget)
    {
        // A fixed height bounds the widget from both sides, so an Expanding vertical policy set
        // afterwards, as in MakeInput, cannot stretch it beyond 15 pixels.
        widget->setFixedHeight(kHeight);
        widget->setToolTip(toolTip);
    }
    return widget;
}

// Line edit, combo and spin box share their set-up.
template <class W> W* MakeInput(QLayout* layout, int width, const QString& toolTip)
{
    W* widget = MakeControl<W>(toolTip);
    if (widget)
    {
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        FixWidthWhenPositive(widget, width);
    }
    return Append(layout, widget);
}

// Shared by the plain and the check-box label.
void SetUpLabel(QLabel* label, int width, bool freeHeight)
{
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With a fixed height, only the width can really expand. Word wrap may then need more lines
    // than 15 pixels show; freeHeight lets the label grow for them.
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    label->setFocusPolicy(Qt::NoFocus);
    label->setWordWrap(true);
    if (!freeHeight)
    {
        label->setFixedHeight(kHeight);
    }
    FixWidthWhenPositive(label, width);
}

// Appends rather than replaces. With the suffix ".txt", "a.TXT" stays as it is, "a" becomes
// "a.txt" and "a.csv" becomes "a.csv.txt". An empty suffix changes nothing.
QString WithSuffix(const QString& path, const QString& suffix)
{
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}
} // namespace

QLabel* WidgetFactory::AddSpacer(QLayout* layout, int height)
{
    QLabel* label = Make<QLabel>();
    if (!label)
    {
        return nullptr;
    }
    label->setFixedHeight(height);
    label->setFocusPolicy(Qt::NoFocus);
    return Append(layout, label);
}

QSpacerItem* WidgetFactory::AddExpandableSpacer(QLayout* layout, unsigned int width, unsigned int height)
{
    // The two directions are decided separately: width 0 and height 10 give a spacer that
    // stretches sideways and stays 10 pixels high.
    QSpacerItem* spacer = Make<QSpacerItem>(static_cast<int>(width), static_cast<int>(height),
                                            width == 0 ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                                            height == 0 ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    // A spacer is a layout item, not a widget, so it cannot go through Append. The layout takes
    // ownership; without one the caller must delete it.
    if (spacer && layout)
    {
        layout->addItem(spacer);
    }
    return spacer;
}

QHBoxLayout* WidgetFactory::CreateHorizontalLayout(QWidget* parent)
{
    return MakeBoxLayout<QHBoxLayout>(parent);
}

QVBoxLayout* WidgetFactory::CreateVerticalLayout(QWidget* parent)
{
    return MakeBoxLayout<QVBoxLayout>(parent);
}

// The frame reaches the caller only through the answered layout, whose parent widget it is. This
// also holds when the frame was put into no layout: the caller must then place or delete it by way
// of parentWidget().
QBoxLayout* WidgetFactory::CreateLayoutedFrameInsideGridLayout(QLayout* layout, Qt::Orientation orientation,
                                                               int row, int column, int rowSpan,
                                                               int columnSpan, bool sideMargins,
                                                               bool freeHeight)
{
    QFrame* frame = Make<QFrame>();
    if (!frame)
    {
        return nullptr;
    }
    FillWithBase(frame);
    frame->setFocusPolicy(Qt::NoFocus);
    // Only a horizontal row is pinned to 15 pixels. A vertical frame has to grow with the widgets
    // stacked in it, whatever freeHeight says.
    if (orientation == Qt::Horizontal && !freeHeight)
    {
        frame->setFixedHeight(kHeight);
    }
    if (sideMargins)
    {
        SetSideMargins(frame);
    }
    if (layout)
    {
        if (row < 0 || column < 0)
        {
            layout->addWidget(frame);
        }
        else if (QGridLayout* grid = qobject_cast<QGridLayout*>(layout))
        {
            // The spans count only in this branch. Qt reads a span of -1 as reaching to the grid's
            // bottom or right edge.
            grid->addWidget(frame, row, column, rowSpan, columnSpan);
        }
    }
    if (orientation == Qt::Horizontal)
    {
        return MakeBoxLayout<QHBoxLayout>(frame);
    }
    return MakeBoxLayout<QVBoxLayout>(frame);
}

QBoxLayout* WidgetFactory::CreateLayoutedFrameInsideBoxLayout(QLayout* layout, Qt::Orientation orientation,
                                                              bool sideMargins, bool freeHeight)
{
    // The negative row and column choose the branch that appends, so the two spans are not used.
    return CreateLayoutedFrameInsideGridLayout(layout, orientation, -1, -1, -1, -1, sideMargins, freeHeight);
}

QFrame* WidgetFactory::CreateLayoutedFrame(QLayout* layout)
{
    QFrame* frame = Make<QFrame>();
    if (!frame)
    {
        return nullptr;
    }
    // The frame gets no inner layout here, unlike those of the two operations above; the caller
    // installs one, for example with CreateVerticalLayout.
    FillWithBase(frame);
    return Append(layout, frame);
}

QScrollArea* WidgetFactory::CreateScrollArea(QLayout* layout)
{
    return Append(layout, Make<QScrollArea>());
}

QWidget* WidgetFactory::CreateWidget(QLayout* layout, bool sideMargins)
{
    QWidget* widget = Make<QWidget>();
    if (!widget)
    {
        return nullptr;
    }
    FillWithBase(widget);
    widget->setFocusPolicy(Qt::NoFocus);
    if (sideMargins)
    {
        SetSideMargins(widget);
    }
    else
    {
        widget->setContentsMargins(0, 0, 0, 0);
    }
    return Append(layout, widget);
}

QLabel* WidgetFactory::CreateLabel(QLayout* layout, QString text, int width, bool freeHeight)
{
    QLabel* label = Make<QLabel>(text);
    if (!label)
    {
        return nullptr;
    }
    SetUpLabel(label, width, freeHeight);
    return Append(layout, label);
}

QLabel* WidgetFactory::CreateInteractiveLabel(QLayout* layout, QString text, int width)
{
    QLabel* label = CreateLabel(layout, text, width, false);
    if (label)
    {
        // Must follow CreateLabel: these flags make QLabel change its focus policy, which replaces
        // the NoFocus set there and lets the keyboard reach the links. Links are not opened by the
        // label; it emits linkActivated for them.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                       Qt::LinksAccessibleByKeyboard);
    }
    return label;
}

QLabel* WidgetFactory::CreateCaptionLabel(QLayout* layout, const QString& text, bool captionMargins,
                                          int width)
{
    // Created with width 0 and narrowed below, which has the same effect as passing the width on.
    QLabel* label = CreateLabel(layout, text, 0, false);
    if (!label)
    {
        return nullptr;
    }
    // Only the text colour changes to the palette's HighlightedText; the label does not paint a
    // matching background itself.
    label->setForegroundRole(QPalette::HighlightedText);
    FixWidthWhenPositive(label, width);
    if (captionMargins)
    {
        SetCaptionMargins(label);
    }
    return label;
}

CustomWidgets::FileDirChooser* WidgetFactory::CreateFileDirChooser(QLayout* layout,
                                                                   QFileDialog::FileMode fileMode,
                                                                   const QString& caption,
                                                                   bool captionMargins, int width)
{
    // The width goes to the chooser's constructor and is not applied here, unlike for the other
    // controls.
    auto* chooser = Append(layout, Make<CustomWidgets::FileDirChooser>(nullptr, fileMode, caption, width));
    if (chooser && captionMargins)
    {
        SetCaptionMargins(chooser);
    }
    return chooser;
}

CustomWidgets::CheckBoxLabel* WidgetFactory::CreateCheckBoxLabel(QLayout* layout, QString text, int width)
{
    // The label starts without a box to control. The CreateCheckBox overload that takes a label
    // joins the two afterwards through SetControlledWidget.
    auto* label = Make<CustomWidgets::CheckBoxLabel>(text, nullptr, nullptr);
    if (!label)
    {
        return nullptr;
    }
    SetUpLabel(label, width, false);
    return Append(layout, label);
}

QLineEdit* WidgetFactory::CreateLineEdit(QLayout* layout, int width, const QString& toolTip)
{
    QLineEdit* edit = MakeInput<QLineEdit>(layout, width, toolTip);
    if (edit)
    {
        // Of the three controls made by MakeInput, only the line edit is given the Base fill;
        // combo and spin box get zero margins instead.
        FillWithBase(edit);
    }
    return edit;
}

QComboBox* WidgetFactory::CreateComboBox(QLayout* layout, int width, const QString& toolTip)
{
    QComboBox* combo = MakeInput<QComboBox>(layout, width, toolTip);
    if (combo)
    {
        combo->setContentsMargins(0, 0, 0, 0);
    }
    return combo;
}

QSpinBox* WidgetFactory::CreateSpinBox(QLayout* layout, int width, const QString& toolTip)
{
    QSpinBox* spin = MakeInput<QSpinBox>(layout, width, toolTip);
    if (spin)
    {
        spin->setContentsMargins(0, 0, 0, 0);
    }
    return spin;
}

QPushButton* WidgetFactory::CreateButton(QLayout* layout, const QString& text, int width,
                                         const QString& toolTip)
{
    QPushButton* button = MakeControl<QPushButton>(toolTip, text);
    if (button)
    {
        // Width 0 means 93 here, not "free" as for the other controls: 0 gives 93, 120 gives 120
        // and -1 leaves the button its natural width.
        SetButtonWidth(button, width);
    }
    return Append(layout, button);
}

QToolButton* WidgetFactory::CreateToolButton(QLayout* layout, const QString& text, int width,
                                             const QString& toolTip)
{
    QToolButton* button = MakeControl<QToolButton>(toolTip);
    if (button)
    {
        SetButtonWidth(button, width);
        // QToolButton has no constructor that takes a text, so it is set afterwards.
        button->setText(text);
    }
    return Append(layout, button);
}

QCheckBox* WidgetFactory::CreateCheckBox(QLayout* layout, QString text, const QString& toolTip)
{
    QCheckBox* box = MakeControl<QCheckBox>(toolTip, text);
    if (!box)
    {
        return nullptr;
    }
    // A text of blanks only counts as no text. The box is then kept to its indicator, so a column
    // of such boxes lines up.
    if (text.simplified().isEmpty())
    {
        box->setFixedWidth(kHeight);
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    else
    {
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    return Append(layout, box);
}

QCheckBox* WidgetFactory::CreateCheckBox(QLayout* layout, CustomWidgets::CheckBoxLabel* label, int width,
                                         const QString& toolTip)
{
    // The empty text selects the 15 x 15 form, already appended to the layout when it comes back.
    QCheckBox* box = CreateCheckBox(layout, QString(), toolTip);
    if (!box)
    {
        return nullptr;
    }
    if (label)
    {
        // The label keeps the box as its target, so it must be given a box that was really made;
        // the null test above ensures this.
        label->SetControlledWidget(box);
    }
    // Qt refuses a negative fixed width (it would make the box 0 wide): only a positive one is set.
    FixWidthWhenPositive(box, width);
    return box;
}

QRadioButton* WidgetFactory::CreateRadioButton(QLayout* layout, QString text, const QString& toolTip,
                                               int width)
{
    QRadioButton* button = MakeControl<QRadioButton>(toolTip, text);
    if (button)
    {
        FixWidthWhenPositive(button, width);
    }
    return Append(layout, button);
}

QSlider* WidgetFactory::CreateSlider(QLayout* layout, int width, const QString& toolTip)
{
    QSlider* slider = MakeControl<QSlider>(toolTip, Qt::Horizontal);
    if (slider)
    {
        FixWidthWhenPositive(slider, width);
    }
    return Append(layout, slider);
}

QTreeWidget* WidgetFactory::CreateTreeWidget(QLayout* layout, int, bool sideMargins)
{
    // No height is fixed, so the tree takes the space that the layout gives it.
    QTreeWidget* tree = Make<QTreeWidget>();
    if (tree && sideMargins)
    {
        SetSideMargins(tree);
    }
    return Append(layout, tree);
}

QTabWidget* WidgetFactory::CreateTabWidget(QLayout* layout, bool sideMargins)
{
    QTabWidget* tabs = Make<QTabWidget>();
    if (tabs && sideMargins)
    {
        SetSideMargins(tabs);
    }
    return Append(layout, tabs);
}

// Lays out a grid: the button in column 0, the text beside it in column 1 and the description
// below the text. The text sits in a label of its own, so the button's text() is empty and the
// caller must keep the text if it needs it later.
QRadioButton* WidgetFactory::CreateRadioButtonWidgetWithLabels(QLayout* layout, QString text,
                                                               const QString& description)
{
    QWidget* container = CreateWidget(layout, false);
    if (!container)
    {
        return nullptr;
    }
    QRadioButton* button = Make<QRadioButton>();
    QGridLayout* grid = Make<QGridLayout>();
    if (!button || !grid)
    {
        // Neither has a parent yet, so nobody else would delete them. Either pointer may be null,
        // which delete accepts.
        delete button;
        delete grid;
        return nullptr;
    }
    // Column 1 takes the spare width, which keeps the button column as narrow as the button.
    grid->setColumnStretch(1, 100);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    grid->addWidget(button, 0, 0);
    // An empty text or description gets no label. A label that cannot be allocated is left out
    // too, and the button is still answered.
    if (!text.isEmpty())
    {
        if (QLabel* label = Make<QLabel>(text))
        {
            grid->addWidget(label, 0, 1);
        }
    }
    if (!description.isEmpty())
    {
        if (QLabel* label = Make<QLabel>(description))
        {
            grid->addWidget(label, 1, 1);
        }
    }
    // Installing the grid makes the button and the labels children of the container, which deletes
    // them from then on.
    container->setLayout(grid);
    return button;
}

CustomWidgets::ExtendableTabWidget* WidgetFactory::CreateExtendableTabWidget(QLayout* layout,
                                                                             bool sideMargins, bool plusTab,
                                                                             bool closable,
                                                                             unsigned int minimumTabCount)
{
    auto* tabs = Make<CustomWidgets::ExtendableTabWidget>(plusTab, closable, minimumTabCount, nullptr);
    if (tabs && sideMargins)
    {
        SetSideMargins(tabs);
    }
    return Append(layout, tabs);
}

void WidgetFactory::InfoDialog(QString, QString) {}

void WidgetFactory::WarningDialog(QString, QString) {}

QString WidgetFactory::FileDialog(const QString& title, QFileDialog::FileMode fileMode,
                                  const QString& startFolder, const QString& nameFilter,
                                  const QString& suffix, const QString& acceptText, QStringList* paths)
{
    // The typed null selects the overload with a mutable parent, the one that does the work.
    return FileDialog(static_cast<QWidget*>(nullptr), title, fileMode, startFolder, nameFilter, suffix,
                      acceptText, paths);
}

QString WidgetFactory::FileDialog(const QWidget* parent, const QString& title, QFileDialog::FileMode fileMode,
                                  const QString& startFolder, const QString& nameFilter,
                                  const QString& suffix, const QString& acceptText, QStringList* paths)
{
    // QFileDialog needs a mutable parent; the cast spares callers that hold only a const pointer
    // from doing it themselves.
    return FileDialog(const_cast<QWidget*>(parent), title, fileMode, startFolder, nameFilter, suffix,
                      acceptText, paths);
}

QString WidgetFactory::FileDialog(QWidget* parent, const QString& title, QFileDialog::FileMode fileMode,
                                  const QString& startFolder, const QString& nameFilter,
                                  const QString& suffix, const QString& acceptText, QStringList* paths)
{
    // Copies: the texts may belong to a caller that goes while the dialog runs.
    const QString titleCopy = title;
    // Read after exec(), like titleCopy. The other texts are used up before the dialog runs and
    // need no copy.
    const QString suffixCopy = suffix;
    ScopedDialog<QFileDialog> dialog(parent, QString(), QString(), QString());
    dialog->setFileMode(fileMode);
    dialog->setWindowTitle(title);
    // Qt asks before overwriting unless told not to.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog->setLabelText(QFileDialog::Accept, acceptText.isEmpty() ? QObject::tr("Open") : acceptText);
    if (!startFolder.isEmpty())
    {
        dialog->setDirectory(startFolder);
    }
    if (!nameFilter.isEmpty())
    {
        dialog->setNameFilter(nameFilter);
    }
    if (paths)
    {
        // Emptied before the dialog runs, so a cancelled call leaves an empty list and not the
        // paths of an earlier one.
        paths->clear();
    }
    // a dialog that went with its parent counts as cancelled
    if (dialog->exec() != QDialog::Accepted || !dialog)
    {
        return QString();
    }
    const QStringList selected = dialog->selectedFiles();
    if (paths)
    {
        for (const QString& path : selected)
        {
            paths->append(WithSuffix(path, suffixCopy));
        }
    }
    if (selected.isEmpty())
    {
        return QString();
    }
    const QString result = WithSuffix(selected.first(), suffixCopy);
    // For "/data/run/a.txt" this stores "/data/run". In a mode that picks folders, choosing
    // "/data/run" stores "/data", the folder that contains it.
    mLastDirectoryByTitle.insert(titleCopy, QFileInfo(result).absolutePath());
    return result;
}

} // namespace VyxGui
