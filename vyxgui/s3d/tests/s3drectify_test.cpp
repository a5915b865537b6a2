/*
 * Drives the rectification frame and its dialog through their buttons and compares the outcome
 * with the ids, signals and enabled states expected. Choices are found by way of the display text
 * table, so a wrong text there or on a button shows up as a missing button. FrameState takes a
 * snapshot of what is checked and enabled, and FrameSpies counts the frame's signals. Taking both
 * before and after a step lets a test show that the step changed nothing else.
 */
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>

#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "vyxgui/s3d/S3DRectifyDialog.h"
#include "vyxgui/s3d/S3DRectifyFrame.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxGui::S3DRectifyDialog;
using VyxGui::S3DRectifyFrame;

namespace
{

// Goes from the id to its display text and from there to the button. The frame must show its texts
// untranslated for this to match; null means that the frame has no such choice.
QRadioButton* Choice(const QWidget& frame, S3DRectifyFrame::RectifyType type)
{
    const QString text =
        QString::fromStdString(S3DRectifyFrame::RectifyTypeDisplayText::mInstance.Text(type));
    for (QRadioButton* button : frame.findChildren<QRadioButton*>())
    {
        if (button->text() == text)
        {
            return button;
        }
    }
    return nullptr;
}

// Returns the first push button whose whole text matches, at any depth below the parent, or null.
QPushButton* Button(const QWidget& parent, const QString& text)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>())
    {
        if (button->text() == text)
        {
            return button;
        }
    }
    return nullptr;
}

// Every choice's checked and enabled state, the key frame controls' enabled state.
struct FrameState
{
    // Keyed by choice id, each value holding checked first and enabled second. A choice the frame
    // lacks gets no entry, so frames with and without the custom choice never compare equal.
    std::map<int, std::pair<bool, bool>> choices;
    bool table = false, activate = false, deactivate = false;

    // Copies the states at once and keeps no pointer to the frame, so a snapshot stays as it was
    // while the frame changes.
    explicit FrameState(const S3DRectifyFrame& frame)
    {
        // The ids run without gaps from eRectifyStatic, 0, to eRectifyGeometryWarping, 6; a new
        // choice needs this bound raised.
        for (int id = 0; id <= 6; ++id)
        {
            if (QRadioButton* choice = Choice(frame, S3DRectifyFrame::RectifyType(id)))
            {
                choices[id] = {choice->isChecked(), choice->isEnabled()};
            }
        }
        // Without a table the three flags keep their false values. With one, both buttons must
        // exist, as their pointers are used unchecked.
        if (QTableWidget* keyframes = frame.GetKeyframeTable())
        {
            table = keyframes->isEnabled();
            activate = Button(frame, "Activate")->isEnabled();
            deactivate = Button(frame, "Deactivate")->isEnabled();
        }
    }
    bool operator==(const FrameState& o) const
    {
        return choices == o.choices && table == o.table && activate == o.activate &&
               deactivate == o.deactivate;
    }
};

// One spy per frame signal, in declaration order.
struct FrameSpies
{
    // Counting starts here, so whatever the frame emits while it is being built is not included.
    explicit FrameSpies(S3DRectifyFrame* frame)
        : type(frame, &S3DRectifyFrame::RectifyTypeClicked),
          dynamic(frame, &S3DRectifyFrame::RectifyDynamicTypeClicked),
          mode(frame, &S3DRectifyFrame::RectifyModeClicked),
          add(frame, &S3DRectifyFrame::CustomKeyframeTableAddClicked),
          remove(frame, &S3DRectifyFrame::CustomKeyframeTableDeleteClicked)
    {
    }
    // The order is type, dynamic, mode, add, remove, and expected lists must follow it: {0, 0, 0,
    // 1, 0} is a single click on Activate.
    std::vector<int> Counts() const
    {
        return {int(type.count()), int(dynamic.count()), int(mode.count()), int(add.count()),
                int(remove.count())};
    }
    QSignalSpy type, dynamic, mode, add, remove;
};

} // namespace

TEST(S3DRectifyFrame, TextTables)
{
    const struct
    {
        S3DRectifyFrame::RectifyType type;
        const char* xml;
        const char* display;
    } rows[] = {
        {S3DRectifyFrame::eRectifyStatic, "static", "Static"},
        {S3DRectifyFrame::eRectifyDynamic, "dynamic", "Dynamic"},
        {S3DRectifyFrame::eRectifyFirstLast, "firstlast",
         "Rectification based on the first and last key frame"},
        {S3DRectifyFrame::eRectifyAll, "all", "Rectification based on all available key frames"},
        {S3DRectifyFrame::eRectifyCustom, "custom", "Rectification based on the customized key frames"},
        {S3DRectifyFrame::eRectifyGeometry, "geometry", "3D geometry correction only"},
        {S3DRectifyFrame::eRectifyGeometryWarping, "geometrywarping", "3D geometry and warping correction"},
    };
    const auto& xml = S3DRectifyFrame::RectifyTypeXmlText::mInstance;
    const auto& display = S3DRectifyFrame::RectifyTypeDisplayText::mInstance;
    // The loop below only looks up known rows; the size check is what notices an additional entry
    // in either table.
    EXPECT_EQ(7u, xml.Texts().size());
    EXPECT_EQ(7u, display.Texts().size());
    // Built with customised key frames, because the custom choice is absent otherwise and its
    // lookup would give null.
    S3DRectifyFrame frame(true, 0, 2, 5);
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.xml, xml.Text(row.type));
        EXPECT_EQ(row.display, display.Text(row.type));
        EXPECT_NE(nullptr, Choice(frame, row.type)) << row.display;
    }
}

// The three groups are independent: static, custom and geometry are checked together here. Greying
// the dynamic group leaves its checked choice in place, so it is there again when the user returns
// to dynamic.
TEST(S3DRectifyFrame, DynamicTypeAppliedAfterTheTypeAndClicksSteerTheEnabling)
{
    S3DRectifyFrame frame(true, S3DRectifyFrame::eRectifyStatic, S3DRectifyFrame::eRectifyCustom,
                          S3DRectifyFrame::eRectifyGeometry);
    FrameSpies spies(&frame);
    for (auto type :
         {S3DRectifyFrame::eRectifyFirstLast, S3DRectifyFrame::eRectifyAll, S3DRectifyFrame::eRectifyCustom})
    {
        EXPECT_FALSE(Choice(frame, type)->isEnabled()) << type;
    }
    EXPECT_TRUE(frame.IsButtonChecked(0));
    EXPECT_TRUE(frame.IsButtonChecked(4));
    EXPECT_TRUE(frame.IsButtonChecked(5));
    EXPECT_FALSE(frame.IsButtonChecked(2));
    FrameState built(frame);
    // The key frame controls start enabled although the frame is static and its dynamic choices
    // are grey, since the custom dynamic type is applied after the static type. A click on static,
    // further down, does grey them.
    EXPECT_TRUE(built.table && built.activate && built.deactivate);

    Choice(frame, S3DRectifyFrame::eRectifyDynamic)->click();
    EXPECT_TRUE(frame.IsButtonChecked(1));
    EXPECT_TRUE(Choice(frame, S3DRectifyFrame::eRectifyFirstLast)->isEnabled());
    EXPECT_TRUE(Choice(frame, S3DRectifyFrame::eRectifyCustom)->isEnabled());
    EXPECT_TRUE(frame.GetKeyframeTable()->isEnabled());
    ASSERT_EQ(1, spies.type.count());
    EXPECT_EQ(1, spies.type.at(0).at(0).toInt());

    Choice(frame, S3DRectifyFrame::eRectifyFirstLast)->click();
    FrameState firstLast(frame);
    // Only the custom choice uses the key frame table, so choosing first and last greys the table
    // and both buttons although the frame is still dynamic.
    EXPECT_FALSE(firstLast.table || firstLast.activate || firstLast.deactivate);
    ASSERT_EQ(1, spies.dynamic.count());
    EXPECT_EQ(2, spies.dynamic.at(0).at(0).toInt());

    Choice(frame, S3DRectifyFrame::eRectifyCustom)->click();
    EXPECT_TRUE(frame.GetKeyframeTable()->isEnabled());
    Choice(frame, S3DRectifyFrame::eRectifyGeometryWarping)->click();
    ASSERT_EQ(1, spies.mode.count());
    EXPECT_EQ(6, spies.mode.at(0).at(0).toInt());

    // back to static: the dynamic choices and the table go grey, the dynamic choice stays
    Choice(frame, S3DRectifyFrame::eRectifyStatic)->click();
    // Checked and enabled are separate states: the custom choice turns grey here and yet remains
    // the checked one of its group.
    EXPECT_FALSE(Choice(frame, S3DRectifyFrame::eRectifyCustom)->isEnabled());
    EXPECT_TRUE(frame.IsButtonChecked(4));
    EXPECT_FALSE(frame.GetKeyframeTable()->isEnabled());

    // programmatic changes are not clicks
    const std::vector<int> before = spies.Counts();
    frame.SetButtonChecked(1, true);
    frame.SetButtonChecked(3, true);
    frame.SetButtonChecked(5, true);
    EXPECT_EQ(before, spies.Counts());
    EXPECT_TRUE(frame.IsButtonChecked(3));
}

// Neither button touches the table or any choice; the frame just signals, and adding or deleting
// rows is up to the host.
TEST(S3DRectifyFrame, ActivateOnlyReportsTheClick)
{
    S3DRectifyFrame frame(true, S3DRectifyFrame::eRectifyDynamic, S3DRectifyFrame::eRectifyCustom,
                          S3DRectifyFrame::eRectifyGeometry);
    FrameSpies spies(&frame);
    const FrameState before(frame);
    Button(frame, "Activate")->click();
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 0}), spies.Counts());
    EXPECT_TRUE(before == FrameState(frame));
    EXPECT_EQ(0, frame.GetKeyframeTable()->rowCount());
    Button(frame, "Deactivate")->click();
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 1}), spies.Counts());
}

// Id 4 is a valid choice in general but has no button in this frame, so it has to behave like ids
// outside the enum.
TEST(S3DRectifyFrame, WithoutCustomKeyframesUnknownIdsChangeNothing)
{
    S3DRectifyFrame frame(false, S3DRectifyFrame::eRectifyDynamic, S3DRectifyFrame::eRectifyAll,
                          S3DRectifyFrame::eRectifyGeometryWarping);
    EXPECT_EQ(nullptr, frame.GetKeyframeTable());
    EXPECT_EQ(nullptr, Choice(frame, S3DRectifyFrame::eRectifyCustom));
    EXPECT_TRUE(frame.findChildren<QPushButton*>().isEmpty());
    const FrameState before(frame);
    // The value -1 matters because QButtonGroup uses it for no button; it must not pass for a
    // choice.
    for (int id : {4, 7, -1})
    {
        frame.SetButtonChecked(id, true);
        EXPECT_TRUE(before == FrameState(frame)) << id;
        EXPECT_FALSE(frame.IsButtonChecked(id)) << id;
    }
    // unchecking the checked choice of an exclusive group keeps it
    frame.SetButtonChecked(3, false);
    EXPECT_TRUE(frame.IsButtonChecked(3));
}

TEST(S3DRectifyFrame, KeyframeTable)
{
    S3DRectifyFrame frame(true, 1, 4, 5);
    QTableWidget* table = frame.GetKeyframeTable();
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(2, table->columnCount());
    EXPECT_EQ(0, table->rowCount());
    EXPECT_EQ(QString("Position"), table->horizontalHeaderItem(0)->text());
    EXPECT_EQ(QString("Key frame quality"), table->horizontalHeaderItem(1)->text());
    EXPECT_TRUE(table->verticalHeader()->isHidden());
    EXPECT_TRUE(table->horizontalHeader()->stretchLastSection());
    EXPECT_FALSE(table->horizontalHeader()->highlightSections());
    EXPECT_EQ(QAbstractItemView::SelectRows, table->selectionBehavior());
    EXPECT_EQ(QAbstractItemView::ExtendedSelection, table->selectionMode());
    EXPECT_EQ(QAbstractItemView::ScrollPerPixel, table->verticalScrollMode());
    EXPECT_EQ(QAbstractItemView::ScrollPerPixel, table->horizontalScrollMode());
    // A palette holds separate colours for each group, so the header could look right in an active
    // window and wrong in an inactive or disabled one.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    {
        EXPECT_EQ(frame.palette().base().color(),
                  table->horizontalHeader()->palette().brush(group, QPalette::Window).color());
    }
}

TEST(S3DRectifyDialog, FlagsButtonsAndAnswers)
{
    // Each answer gets a dialog of its own, so that the signal counts and the result come from one
    // click alone.
    for (bool ok : {true, false})
    {
        auto dialog = std::make_unique<S3DRectifyDialog>(true, 0, 2, 5, nullptr, Qt::WindowStaysOnTopHint);
        // Adding a flag of the caller's must not displace the dialog's own, so both are looked
        // for.
        EXPECT_EQ(0x3103, int(dialog->windowFlags() & 0x3103));
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(dialog->windowTitle().isEmpty());
        ASSERT_NE(nullptr, dialog->GetRectifyFrame());
        EXPECT_TRUE(dialog->GetRectifyFrame()->IsButtonChecked(2));
        QPushButton* okButton = Button(*dialog, "OK");
        QPushButton* cancelButton = Button(*dialog, "Cancel");
        ASSERT_NE(nullptr, okButton);
        ASSERT_NE(nullptr, cancelButton);
        for (QPushButton* button : {okButton, cancelButton})
        {
            // Equal minimum and maximum sizes fix the button, whatever the layout would give it.
            EXPECT_EQ(QSize(93, 15), button->minimumSize());
            EXPECT_EQ(QSize(93, 15), button->maximumSize());
        }
        QSignalSpy accepted(dialog.get(), &QDialog::accepted);
        QSignalSpy rejected(dialog.get(), &QDialog::rejected);
        (ok ? okButton : cancelButton)->click();
        EXPECT_EQ(ok ? 1 : 0, accepted.count());
        EXPECT_EQ(ok ? 0 : 1, rejected.count());
        // The result is set by the button alone; the dialog is neither shown nor run in a modal
        // loop.
        EXPECT_EQ(ok ? QDialog::Accepted : QDialog::Rejected, dialog->result());
    }
}
