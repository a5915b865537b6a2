/*
 * Builds the analysis frame alone and inside its dialog, then changes the key frame count, scene
 * detection and the splitting choice through clicks and through setters. Widgets are found by type
 * and shown text, so the checks rest on what a user sees. Spies on both the frame and the dialog
 * check that the dialog passes the frame's signals on, and that setting a value already held sends
 * nothing. The size checks measure a shown dialog under two application fonts.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <limits>

#include <gtest/gtest.h>

#include "testsupport/LocaleTyping.h"
#include "vyxgui/s3d/S3DAnalyzeDialog.h"
#include "vyxgui/s3d/S3DAnalyzeFrame.h"
#include "vyxgui/s3d/S3DRectifyFrame.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxGui::S3DAnalyzeDialog;
using VyxGui::S3DAnalyzeFrame;

namespace
{

// Both must equal the radio button texts character for character, because Choice compares whole
// texts and answers null after the slightest rewording.
const char* const kWith = "Scene detection with automatic splitting at scene markers";
const char* const kWithout = "Scene detection without automatic splitting at scene markers";

// Searches all descendants, not just direct children, so layout containers in between do not
// matter. Null when no text matches; the button stays owned by its parent.
QRadioButton* Choice(const QWidget& frame, const char* text)
{
    for (QRadioButton* button : frame.findChildren<QRadioButton*>())
    {
        if (button->text() == text)
        {
            return button;
        }
    }
    return nullptr;
}

} // namespace

// Switching scene detection off greys the two choices but must not lose them: the split value
// given at construction stays checked and is still answered. Both values are tried, since a fixed
// default would pass with one of them.
TEST(S3DAnalyzeFrame, SceneDetectionOffDisablesBothChoicesFromTheStart)
{
    for (bool split : {true, false})
    {
        S3DAnalyzeFrame frame(12, false, split);
        QRadioButton* with = Choice(frame, kWith);
        QRadioButton* without = Choice(frame, kWithout);
        ASSERT_NE(nullptr, with);
        ASSERT_NE(nullptr, without);
        EXPECT_FALSE(with->isEnabled());
        EXPECT_FALSE(without->isEnabled());
        EXPECT_EQ(split, with->isChecked());
        EXPECT_EQ(!split, without->isChecked());
        EXPECT_EQ(split, frame.IsSplitAtSceneMarkers());
        EXPECT_FALSE(frame.IsSceneDetection());
        EXPECT_EQ(12, frame.GetNumberOfKeyframes());
    }
}

// Reported twice means once by the frame and once by the dialog that holds it, each with the new
// state as its argument.
TEST(S3DAnalyzeDialog, UncheckingSceneDetectionKeepsTheChoiceAndIsReportedTwice)
{
    // Five key frames, scene detection on, no splitting. The remaining values are for the
    // rectification frame; the final 6 is the geometry and warping choice checked near the end.
    S3DAnalyzeDialog dialog(5, true, false, true, 1, 4, 6);
    S3DAnalyzeFrame* frame = dialog.GetAnalyzeFrame();
    ASSERT_NE(nullptr, frame);
    QSignalSpy fromFrame(frame, &S3DAnalyzeFrame::CheckBoxSceneDetectionToggled);
    QSignalSpy fromDialog(&dialog, &S3DAnalyzeDialog::CheckBoxSceneDetectionToggled);
    QSignalSpy splitFromDialog(&dialog, &S3DAnalyzeDialog::SplitAtSceneMarkersToggled);
    QRadioButton* with = Choice(*frame, kWith);
    QRadioButton* without = Choice(*frame, kWithout);
    EXPECT_TRUE(without->isEnabled());

    QCheckBox* box = frame->findChild<QCheckBox*>();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(QString("Perform scene detection"), box->text());
    box->click();
    EXPECT_FALSE(with->isEnabled());
    EXPECT_FALSE(without->isEnabled());
    EXPECT_TRUE(without->isChecked());
    ASSERT_EQ(1, fromFrame.count());
    EXPECT_FALSE(fromFrame.at(0).at(0).toBool());
    ASSERT_EQ(1, fromDialog.count());
    EXPECT_FALSE(fromDialog.at(0).at(0).toBool());
    // Greying the choices is no change of choice, so the splitting signal stays silent.
    EXPECT_EQ(0, splitFromDialog.count());

    // The setter signals just as a click does, unlike S3DRectifyFrame::SetButtonChecked, which
    // stays silent. The second entry, at index 1, therefore carries true.
    frame->SetDoSceneDetection(true);
    EXPECT_TRUE(with->isEnabled());
    EXPECT_EQ(2, fromDialog.count());
    EXPECT_TRUE(fromDialog.at(1).at(0).toBool());

    // the rectification frame's choices are its own
    EXPECT_TRUE(dialog.GetRectifyFrame()->IsButtonChecked(6));
    EXPECT_EQ(QString("3D auto correction"), dialog.windowTitle());
    // The mask requires each of these bits to be set while leaving any other window flag free to
    // differ.
    EXPECT_EQ(0x3103, int(dialog.windowFlags() & 0x3103));
}

TEST(S3DAnalyzeDialog, SplittingChoiceSignals)
{
    S3DAnalyzeDialog dialog(5, true, true, false, 0, 2, 5);
    S3DAnalyzeFrame* frame = dialog.GetAnalyzeFrame();
    QSignalSpy fromFrame(frame, &S3DAnalyzeFrame::SplitAtSceneMarkersToggled);
    QSignalSpy fromDialog(&dialog, &S3DAnalyzeDialog::SplitAtSceneMarkersToggled);

    // Splitting was already on from construction, so there is no change to report.
    frame->SetSplitAtSceneMarkers(true);
    EXPECT_EQ(0, fromFrame.count());

    frame->SetSplitAtSceneMarkers(false);
    ASSERT_EQ(1, fromFrame.count());
    EXPECT_FALSE(fromFrame.at(0).at(0).toBool());
    EXPECT_FALSE(frame->IsSplitAtSceneMarkers());
    frame->SetSplitAtSceneMarkers(false);
    EXPECT_EQ(1, fromFrame.count());

    Choice(*frame, kWith)->click();
    ASSERT_EQ(2, fromFrame.count());
    EXPECT_TRUE(fromFrame.at(1).at(0).toBool());
    Choice(*frame, kWithout)->click();
    // Three real changes have happened by now: the setter to false, the click to true and this
    // click back to false, which is entry 2.
    ASSERT_EQ(3, fromDialog.count());
    EXPECT_FALSE(fromDialog.at(2).at(0).toBool());
}

// Fixed sizes follow the font, at the desktop's size and at a large one: the key frame label,
// the scene detection box, the count and the buttons show their texts whole, never smaller than
// their given sizes.
TEST(S3DAnalyzeDialog, FixedSizeTextsShowWhole)
{
    const QFont desktop = QApplication::font();
    QFont large = desktop;
    large.setPointSizeF(desktop.pointSizeF() * 2);
    for (const QFont& font : {desktop, large})
    {
        SCOPED_TRACE(font.pointSizeF());
        // Set before the dialog is built, so that its widgets work out their sizes with this font.
        QApplication::setFont(font);
        // The largest int is the longest number without a sign, which makes the count field need
        // its greatest width.
        S3DAnalyzeDialog dialog(2147483647, true, true, false, 0, 2, 5);
        dialog.show();
        QApplication::processEvents();
        S3DAnalyzeFrame* frame = dialog.GetAnalyzeFrame();

        for (QLabel* label : dialog.findChildren<QLabel*>())
        {
            const QFontMetrics metrics = label->fontMetrics();
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width())
                << label->text().toStdString();
            // An empty label needs no room, so its height is not checked.
            if (!label->text().isEmpty())
            {
                EXPECT_LE(metrics.height(), label->contentsRect().height()) << label->text().toStdString();
            }
            if (label->text() == "Number of key frames")
            {
                EXPECT_LE(104, label->width());
                EXPECT_LE(15, label->height());
            }
        }

        QCheckBox* sceneDetection = frame->findChild<QCheckBox*>();
        ASSERT_NE(nullptr, sceneDetection);
        EXPECT_LE(sceneDetection->sizeHint().width(), sceneDetection->width());
        EXPECT_LE(138, sceneDetection->width());

        QSpinBox* count = frame->findChild<QSpinBox*>();
        ASSERT_NE(nullptr, count);
        const QLineEdit* edit = count->findChild<QLineEdit*>();
        ASSERT_NE(nullptr, edit);
        // The expected text is formed for the spin box's own locale, as digit grouping can differ
        // from one locale to another.
        EXPECT_EQ(VyxTest::SpinBoxText(count->locale(), 2147483647), count->text());
        // Measures the inner edit field, because the spin box's full width also covers its arrows
        // and frame.
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(count->text()) + 4, edit->width());
        EXPECT_LE(93, count->width());

        for (QPushButton* button : dialog.findChildren<QPushButton*>())
        {
            // The width must meet the style's whole size hint, but the height only the font's, so
            // a button may be flatter than the hint as long as its text fits.
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
            EXPECT_LE(button->fontMetrics().height(), button->height()) << button->text().toStdString();
            EXPECT_LE(93, button->width());
            EXPECT_LE(15, button->height());
        }
    }
    QApplication::setFont(desktop);
}

TEST(S3DAnalyzeDialog, KeyframeCountAndButtons)
{
    S3DAnalyzeDialog dialog(0, false, true, false, 0, 2, 5);
    S3DAnalyzeFrame* frame = dialog.GetAnalyzeFrame();
    QSpinBox* count = frame->findChild<QSpinBox*>();
    ASSERT_NE(nullptr, count);
    EXPECT_EQ(0, count->minimum());
    EXPECT_EQ(std::numeric_limits<int>::max(), count->maximum());
    QSignalSpy fromDialog(&dialog, &S3DAnalyzeDialog::SpinBoxKeyframesValueChanged);
    frame->SetNumberOfKeyframes(2147483647);
    // Below the minimum, so the spin box clamps -4 to 0. That is still a change from 2147483647
    // and gives the second signal, with 0 rather than -4.
    count->setValue(-4);
    ASSERT_EQ(2, fromDialog.count());
    EXPECT_EQ(2147483647, fromDialog.at(0).at(0).toInt());
    EXPECT_EQ(0, fromDialog.at(1).at(0).toInt());
    // The value is already 0 after the clamping, so the count of signals stays at 2.
    frame->SetNumberOfKeyframes(0);
    EXPECT_EQ(2, fromDialog.count());

    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QPushButton* cancel = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
    {
        if (button->text() == "Cancel")
        {
            cancel = button;
        }
    }
    ASSERT_NE(nullptr, cancel);
    EXPECT_EQ(QSize(93, 15), cancel->maximumSize());
    // Works without showing the dialog, since click() needs an enabled button but not a visible
    // one.
    cancel->click();
    EXPECT_EQ(1, rejected.count());
}
