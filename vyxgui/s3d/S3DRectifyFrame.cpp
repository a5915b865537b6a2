/*
 * Offers the rectification type, the key frame basis for the dynamic type and the rectification
 * mode as three independent radio button groups. RectifyType values serve as button ids across all
 * groups, so one id is enough to find a button in SetButtonChecked and IsButtonChecked. A click
 * first updates which widgets are enabled and is then passed on to the matching clicked signal.
 * The custom choice, its table and its two buttons exist only if the frame was built with
 * customKeyframes; otherwise their pointers stay null.
 */
#include "vyxgui/s3d/S3DRectifyFrame.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "vyxgui/s3d/S3DLayout_p.h"

namespace VyxGui
{

// Display texts first, XML texts second; both live until the program ends.
const S3DRectifyFrame::RectifyTypeDisplayText S3DRectifyFrame::RectifyTypeDisplayText::mInstance;
const S3DRectifyFrame::RectifyTypeXmlText S3DRectifyFrame::RectifyTypeXmlText::mInstance;

// Covers the same seven types as the display texts; a new type needs an entry in both tables.
// These words are not translated here.
S3DRectifyFrame::RectifyTypeXmlText::RectifyTypeXmlText()
{
    Add(eRectifyStatic, "static");
    Add(eRectifyDynamic, "dynamic");
    Add(eRectifyFirstLast, "firstlast");
    Add(eRectifyAll, "all");
    Add(eRectifyCustom, "custom");
    Add(eRectifyGeometry, "geometry");
    Add(eRectifyGeometryWarping, "geometrywarping");
}

// Each text is also the lookup key for its translation, because CreateChoice passes it to tr().
// Changing the wording here means the translations must change with it.
S3DRectifyFrame::RectifyTypeDisplayText::RectifyTypeDisplayText()
{
    Add(eRectifyStatic, "Static");
    Add(eRectifyDynamic, "Dynamic");
    Add(eRectifyFirstLast, "Rectification based on the first and last key frame");
    Add(eRectifyAll, "Rectification based on all available key frames");
    Add(eRectifyCustom, "Rectification based on the customized key frames");
    Add(eRectifyGeometry, "3D geometry correction only");
    Add(eRectifyGeometryWarping, "3D geometry and warping correction");
}

namespace
{
// Lower bounds in pixels, apart from the indent: labels and choices grow when their text needs
// more.
const int kRowHeight = 15;
const int kIndentWidth = 18;
const int kShortChoiceWidth = 186;
const int kMiddleChoiceWidth = 231;
const int kLongChoiceWidth = 279;
const int kButtonWidth = 93;
} // namespace

// Works in a fixed order: create the widgets, put them into groups with a default checked in each,
// connect the signals, then apply the ids passed in.
S3DRectifyFrame::S3DRectifyFrame(bool customKeyframes, int rectifyType, int dynamicType, int mode,
                                 QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags), mGeometryChoice(nullptr), mGeometryWarpingChoice(nullptr),
      mStaticChoice(nullptr), mDynamicChoice(nullptr), mFirstLastChoice(nullptr), mAllChoice(nullptr),
      mCustomChoice(nullptr), mTypeGroup(new QButtonGroup(this)), mDynamicGroup(new QButtonGroup(this)),
      mModeGroup(new QButtonGroup(this)), mKeyframeTable(nullptr), mActivateButton(nullptr),
      mDeactivateButton(nullptr)
{
    setAutoFillBackground(true);
    setFrameShadow(QFrame::Plain);
    setContentsMargins(0, 0, 0, 0);
    setFrameShape(QFrame::NoFrame);

    // With a null parent the new layout stays free, which the outermost column needs so that
    // setLayout can attach it to the frame.
    auto column = [](QBoxLayout* pParent)
    {
        QVBoxLayout* layout = new QVBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(3);
        if (pParent != nullptr)
        {
            pParent->addLayout(layout);
        }
        return layout;
    };
    auto label = [this](const char* pText)
    {
        QLabel* label = new QLabel(tr(pText), this);
        label->setFixedHeight(std::max(kRowHeight, label->fontMetrics().height()));
        return label;
    };

    QVBoxLayout* main = column(nullptr);
    setLayout(main);
    S3DLayout::AddRow(main, {S3DLayout::CreateTitle(tr("Rectification settings"), this)});

    QVBoxLayout* typeBlock = column(main);
    S3DLayout::AddRow(typeBlock, {label("Rectification type")});
    mStaticChoice = CreateChoice(eRectifyStatic, kShortChoiceWidth);
    S3DLayout::AddRow(typeBlock, {mStaticChoice});
    mDynamicChoice = CreateChoice(eRectifyDynamic, kMiddleChoiceWidth);
    S3DLayout::AddRow(typeBlock, {mDynamicChoice});
    mFirstLastChoice = CreateChoice(eRectifyFirstLast, kLongChoiceWidth);
    S3DLayout::AddRow(typeBlock, {S3DLayout::CreateIndent(this, kIndentWidth), mFirstLastChoice});
    mAllChoice = CreateChoice(eRectifyAll, kLongChoiceWidth);
    S3DLayout::AddRow(typeBlock, {S3DLayout::CreateIndent(this, kIndentWidth), mAllChoice});
    // Without customKeyframes the custom widgets are never created, and every later use of them
    // has to allow for null.
    if (customKeyframes)
    {
        mCustomChoice = CreateChoice(eRectifyCustom, kLongChoiceWidth);
        S3DLayout::AddRow(typeBlock, {S3DLayout::CreateIndent(this, kIndentWidth), mCustomChoice});
        CreateKeyframeTable();
        // The table starts at 39 + 3 = 42, further in than the choices at 18 + 3 = 21, and at its
        // minimum width of 279 it ends at 321.
        S3DLayout::AddRow(typeBlock, {S3DLayout::CreateIndent(this, 39), mKeyframeTable});
        mActivateButton = new QPushButton(tr("Activate"), this);
        mActivateButton->setMinimumWidth(kButtonWidth);
        mDeactivateButton = new QPushButton(tr("Deactivate"), this);
        mDeactivateButton->setMinimumWidth(kButtonWidth);
        // The indent lines the buttons up with the right edge of the table: 129 + 3 + 93 + 3 + 93
        // = 321 at minimum widths.
        S3DLayout::AddRow(typeBlock,
                          {S3DLayout::CreateIndent(this, 129), mActivateButton, mDeactivateButton});
    }
    else
    {
        typeBlock->addItem(S3DLayout::CreateFixedSpacer(15, 15));
    }

    QVBoxLayout* modeBlock = column(main);
    S3DLayout::AddRow(modeBlock, {label("Rectification mode")});
    mGeometryChoice = CreateChoice(eRectifyGeometry, kShortChoiceWidth);
    S3DLayout::AddRow(modeBlock, {mGeometryChoice});
    mGeometryWarpingChoice = CreateChoice(eRectifyGeometryWarping, kMiddleChoiceWidth);
    S3DLayout::AddRow(modeBlock, {mGeometryWarpingChoice});

    // The groups keep the three questions apart. All radio buttons share this frame as parent, so
    // without groups Qt would treat them as one exclusive set, and choosing a mode would clear the
    // type.
    mTypeGroup->addButton(mStaticChoice, eRectifyStatic);
    mTypeGroup->addButton(mDynamicChoice, eRectifyDynamic);
    // Remains the choice if rectifyType is not an id of any group; the other two groups get their
    // defaults in the same way.
    mStaticChoice->setChecked(true);
    mDynamicGroup->addButton(mFirstLastChoice, eRectifyFirstLast);
    mDynamicGroup->addButton(mAllChoice, eRectifyAll);
    if (mCustomChoice != nullptr)
    {
        mDynamicGroup->addButton(mCustomChoice, eRectifyCustom);
    }
    mFirstLastChoice->setChecked(true);
    mModeGroup->addButton(mGeometryChoice, eRectifyGeometry);
    mModeGroup->addButton(mGeometryWarpingChoice, eRectifyGeometryWarping);
    mGeometryChoice->setChecked(true);

    // idClicked fires on clicks only, never on programmatic changes
    connect(mTypeGroup, &QButtonGroup::idClicked, this, &S3DRectifyFrame::EnableWidgets);
    // Qt calls receivers in the order of connection, so whoever answers this signal finds the
    // choices already enabled or disabled for the new type.
    connect(mTypeGroup, &QButtonGroup::idClicked, this, &S3DRectifyFrame::RectifyTypeClicked);
    connect(mDynamicGroup, &QButtonGroup::idClicked, this, &S3DRectifyFrame::EnableKeyframeWidgets);
    connect(mDynamicGroup, &QButtonGroup::idClicked, this, &S3DRectifyFrame::RectifyDynamicTypeClicked);
    if (customKeyframes)
    {
        connect(mActivateButton, &QPushButton::clicked, this, &S3DRectifyFrame::ButtonAddKeyframeClicked);
        connect(mActivateButton, &QPushButton::clicked, this,
                &S3DRectifyFrame::CustomKeyframeTableAddClicked);
        connect(mDeactivateButton, &QPushButton::clicked, this,
                &S3DRectifyFrame::ButtonDeleteKeyframeClicked);
        connect(mDeactivateButton, &QPushButton::clicked, this,
                &S3DRectifyFrame::CustomKeyframeTableDeleteClicked);
    }
    connect(mModeGroup, &QButtonGroup::idClicked, this, &S3DRectifyFrame::RectifyModeClicked);

    // An id that no group knows changes nothing: eRectifyCustom without customKeyframes leaves the
    // first and last key frame choice checked. No clicked signal is sent for these calls.
    SetButtonChecked(rectifyType, true);
    SetButtonChecked(dynamicType, true);
    SetButtonChecked(mode, true);
}

// The local string keeps the characters alive for tr(), which takes a plain pointer. A type with
// an empty text gives a button without a label.
QRadioButton* S3DRectifyFrame::CreateChoice(RectifyType type, int minimumWidth)
{
    const std::string text = RectifyTypeDisplayText::mInstance.Text(type);
    QRadioButton* choice = new QRadioButton(text.empty() ? QString() : tr(text.c_str()), this);
    choice->setMinimumWidth(minimumWidth);
    return choice;
}

// Creates the table with two columns and no rows. Whole rows are selected, and several can be
// selected at once.
void S3DRectifyFrame::CreateKeyframeTable()
{
    mKeyframeTable = new QTableWidget(0, 2, this);
    mKeyframeTable->setHorizontalHeaderLabels({tr("Position"), tr("Key frame quality")});
    mKeyframeTable->verticalHeader()->hide();
    mKeyframeTable->horizontalHeader()->setStretchLastSection(true);
    mKeyframeTable->horizontalHeader()->setHighlightSections(false);
    mKeyframeTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mKeyframeTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mKeyframeTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    mKeyframeTable->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    mKeyframeTable->setMinimumWidth(kLongChoiceWidth);

    // the header sections sit on the frame's base colour
    QPalette headerPalette = palette();
    const QBrush base = palette().base();
    // All three colour groups get the same brush, so the header background stays the same when the
    // table is disabled or the window loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    {
        headerPalette.setBrush(group, QPalette::Window, base);
    }
    mKeyframeTable->horizontalHeader()->setPalette(headerPalette);
}

// Tries the groups in turn and stops at the first that knows the id, which is why ids must be
// unique across all three. Passing false cannot clear the checked button of a group, since Qt
// keeps one checked in an exclusive group; check another button instead.
void S3DRectifyFrame::SetButtonChecked(int id, bool checked)
{
    if (QAbstractButton* button = mTypeGroup->button(id))
    {
        button->setChecked(checked);
        // setChecked does not fire idClicked, so the slot has to be called by hand.
        EnableWidgets(id);
    }
    else if (QAbstractButton* button = mDynamicGroup->button(id))
    {
        button->setChecked(checked);
        SetKeyframeWidgetsEnabled(id == eRectifyCustom);
    }
    else if (QAbstractButton* button = mModeGroup->button(id))
    {
        button->setChecked(checked);
    }
}

// Returns false for an id that has no button. The groups are independent, so eRectifyAll can be
// checked while eRectifyStatic is too; look at the type before using the key frame basis.
bool S3DRectifyFrame::IsButtonChecked(int id) const
{
    for (const QButtonGroup* group : {mTypeGroup, mDynamicGroup, mModeGroup})
    {
        if (const QAbstractButton* button = group->button(id))
        {
            return button->isChecked();
        }
    }
    return false;
}

// Changes only what is enabled, never what is checked. Going from Dynamic to Static and back
// therefore finds the earlier basis again, and the table is enabled once more if that basis was
// the custom one.
void S3DRectifyFrame::EnableWidgets(int id)
{
    const bool dynamic = id == eRectifyDynamic;
    mFirstLastChoice->setEnabled(dynamic);
    mAllChoice->setEnabled(dynamic);
    if (mCustomChoice != nullptr)
    {
        mCustomChoice->setEnabled(dynamic);
    }
    SetKeyframeWidgetsEnabled(dynamic && mCustomChoice != nullptr && mCustomChoice->isChecked());
}

// The id alone decides here: a disabled button takes no clicks, and EnableWidgets disables these
// choices for every type but Dynamic.
void S3DRectifyFrame::EnableKeyframeWidgets(int id)
{
    SetKeyframeWidgetsEnabled(id == eRectifyCustom);
}

void S3DRectifyFrame::SetKeyframeWidgetsEnabled(bool enabled)
{
    // The list type is spelled out because the three pointers have different types, from which a
    // plain braced list could not be deduced.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{mKeyframeTable, mActivateButton, mDeactivateButton})
    {
        if (widget != nullptr)
        {
            widget->setEnabled(enabled);
        }
    }
}

// The rows are the business of whoever answers the two table signals.
void S3DRectifyFrame::ButtonAddKeyframeClicked() {}
// Connected ahead of CustomKeyframeTableDeleteClicked, so code placed here would run before the
// receivers of that signal.
void S3DRectifyFrame::ButtonDeleteKeyframeClicked() {}

} // namespace VyxGui
