/*
 * Renders a RedButton into an image and compares single pixels with fixed colours, while a paint
 * recorder reports the text and its colour. The fixture shows the button in an exposed window and
 * drops the focus, so its tests start from the normal state. The state tests then enter a state,
 * capture it and leave it again before they check. Gradient rows are compared with a small
 * tolerance, the top and bottom lines exactly.
 */
#include <functional>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxgui/RedButton.h"
#include "vyxgui/tests/InstalledMetricsStyle.h"
#include "vyxgui/tests/PaintRecorder.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxGui::ButtonColors;
using VyxGui::RedButton;

namespace
{

// The last column is W - 1 = 79 and the last row H - 1 = 23. The side edges and the face are
// gradients sampled from row 1 to row H - 2 = 22.
const int W = 80;
const int H = 24;

// Rows drawn by the style's gradient may differ by one step per channel.
testing::AssertionResult Near(QRgb actual, const QColor& expected)
{
    // An expected red of 91 accepts 90 to 92, and all three channels must pass. Alpha is not
    // compared.
    if (qAbs(qRed(actual) - expected.red()) <= 1 && qAbs(qGreen(actual) - expected.green()) <= 1 &&
        qAbs(qBlue(actual) - expected.blue()) <= 1)
    {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << QColor(actual).name().toStdString() << " is not near " << expected.name().toStdString();
}

QColor C(int r, int g, int b)
{
    return QColor(r, g, b);
}

class RedButtonTest : public testing::Test
{
protected:
    // Shown inside a window away from the pointer, without focus: the plain normal state.
    void SetUp() override
    {
        // The window is 100 by 44 pixels, which leaves a margin of ten pixels around the button.
        mButton.setFixedSize(W, H);
        mButton.move(10, 10);
        mWindow.resize(W + 20, H + 20);
        mWindow.move(300, 300);
        mWindow.show();
        // A fatal failure in SetUp makes gtest skip the test body, so no pixels are compared on a
        // window that was not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mWindow));
        // Focus would recolour columns 0 and W - 1, as FocusMarksBothSideColumns shows.
        mButton.clearFocus();
        ASSERT_FALSE(mButton.underMouse());
    }
    QImage Grab() { return mButton.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Declared before the widgets, so the style exists when they are built and is destroyed after
    // them.
    VyxGuiTest::InstalledMetricsStyle mStyle;
    QWidget mWindow;
    // Being declared after its parent, the button is destroyed first and leaves the window's child
    // list. In the other order the window would delete a member object.
    RedButton mButton{QStringLiteral("Stop"), &mWindow};
};

TEST_F(RedButtonTest, NormalStatePaintsFrameAndFace)
{
    const QImage image = Grab();
    EXPECT_EQ(QColor(image.pixel(0, 0)), C(138, 20, 20));
    EXPECT_EQ(QColor(image.pixel(W - 2, 0)), C(138, 20, 20));
    EXPECT_EQ(QColor(image.pixel(W - 1, 0)), C(110, 16, 16));
    EXPECT_EQ(QColor(image.pixel(0, H - 1)), C(88, 13, 13));
    // Column 0 has its own corner colour, so the uniform bottom line starts at column 1.
    for (int x = 1; x < W; ++x)
    {
        ASSERT_EQ(QColor(image.pixel(x, H - 1)), C(39, 6, 6)) << x;
    }
    // Left edge from colour 1 to 3, right edge from 6 to 5, face from 7 to 8.
    EXPECT_TRUE(Near(image.pixel(0, 1), C(138, 20, 20)));
    EXPECT_TRUE(Near(image.pixel(0, H - 2), C(91, 13, 13)));
    EXPECT_TRUE(Near(image.pixel(W - 1, 1), C(86, 13, 13)));
    EXPECT_TRUE(Near(image.pixel(W - 1, H - 2), C(39, 6, 6)));
    EXPECT_TRUE(Near(image.pixel(1, 1), C(110, 16, 16)));
    EXPECT_TRUE(Near(image.pixel(W - 2, 1), C(110, 16, 16)));
    EXPECT_TRUE(Near(image.pixel(1, H - 2), C(56, 8, 8)));

    const auto texts = VyxGuiTest::PaintRecorder::TextsOf(mButton);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.at(0).text, QStringLiteral("Stop"));
    EXPECT_EQ(texts.at(0).color, C(127, 133, 143));
}

struct StateCase
{
    // Becomes the suffix of the test name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(RedButton&)> enter;
    std::function<void(RedButton&)> leave;
    QColor top;
    QColor faceTop;
    QColor text;
};

class RedButtonState : public RedButtonTest, public testing::WithParamInterface<StateCase>
{
};

TEST_P(RedButtonState, UsesItsColourSet)
{
    const StateCase& c = GetParam();
    // Image and text are both captured before the state is left, and the checks come last, so a
    // failing assertion cannot leave the button pressed.
    c.enter(mButton);
    const QImage image = Grab();
    const auto texts = VyxGuiTest::PaintRecorder::TextsOf(mButton);
    c.leave(mButton);

    EXPECT_EQ(QColor(image.pixel(1, 0)), c.top) << "column 0 may carry the focus mark";
    EXPECT_TRUE(Near(image.pixel(1, 1), c.faceTop));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.at(0).color, c.text);
}

// An empty std::function would throw when called, so cases with nothing to undo pass this instead.
const auto kNothing = [](RedButton&) {};

INSTANTIATE_TEST_SUITE_P(
    States, RedButtonState,
    testing::Values(StateCase{"Down", [](RedButton& b) { QTest::mousePress(&b, Qt::LeftButton); },
                              [](RedButton& b) { QTest::mouseRelease(&b, Qt::LeftButton); }, C(14, 0, 0),
                              C(52, 0, 0), C(255, 255, 255)},
                    StateCase{"Checked",
                              [](RedButton& b)
                              {
                                  // Qt ignores setChecked on a button that is not checkable, so
                                  // this call has to come first.
                                  b.setCheckable(true);
                                  b.setChecked(true);
                              },
                              kNothing, C(14, 0, 0), C(52, 0, 0), C(255, 255, 255)},
                    StateCase{"UnderTheMouse",
                              [](RedButton& b) { QTest::mouseMove(&b, QPoint(W / 2, H / 2)); }, kNothing,
                              C(194, 0, 0), C(156, 0, 0), C(167, 175, 190)}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(RedButtonTest, FocusMarksBothSideColumns)
{
    // A widget reports focus only while its window is active, hence the wait before setFocus is
    // checked.
    mWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mWindow));
    mButton.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(mButton.hasFocus());
    const QImage image = Grab();
    for (int y = 0; y < H; ++y)
    {
        ASSERT_EQ(QColor(image.pixel(0, y)), C(236, 117, 0)) << y;
        ASSERT_EQ(QColor(image.pixel(W - 1, y)), C(236, 117, 0)) << y;
    }
    EXPECT_TRUE(Near(image.pixel(1, 1), C(110, 16, 16)));
}

TEST_F(RedButtonTest, MnemonicAmpersandsAreNotShown)
{
    const QImage plain = Grab();
    // The whole image must equal the one with plain "Stop", so an underline below the S would fail
    // as well.
    mButton.setText(QStringLiteral("&Stop"));
    EXPECT_EQ(Grab(), plain);
    EXPECT_EQ(VyxGuiTest::PaintRecorder::TextsOf(mButton).at(0).text, QStringLiteral("Stop"));
}

TEST(RedButtonShort, BelowFourPixelsHighNoGradientIsDrawn)
{
    VyxGuiTest::InstalledMetricsStyle style;
    RedButton button;
    // Row 0 is the top line and row 2 the bottom line, which leaves row 1 as the one place where a
    // gradient could appear.
    button.setFixedSize(W, 3);
    button.setAutoFillBackground(true);
    QPalette palette = button.palette();
    // Both roles get the same colour, so the fill is (1, 2, 3) whichever of them serves as the
    // background, and an untouched row 1 is recognisable.
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::Window, QColor(1, 2, 3));
    button.setPalette(palette);
    const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(image.pixel(0, 0)), C(138, 20, 20));
    EXPECT_EQ(QColor(image.pixel(1, 2)), C(39, 6, 6));
    for (int x = 0; x < W; ++x)
    {
        ASSERT_EQ(QColor(image.pixel(x, 1)), C(1, 2, 3)) << x;
    }
}

TEST(ButtonColorsTest, DefaultIsInvalidCopiesKeepEveryColour)
{
    const ButtonColors empty;
    EXPECT_FALSE(empty.mTop.isValid());
    EXPECT_FALSE(empty.mText.isValid());
    // Each colour has a different red value, so a swapped or lost member shows up as a wrong
    // number at its index.
    const ButtonColors set(C(1, 0, 0), C(2, 0, 0), C(3, 0, 0), C(4, 0, 0), C(5, 0, 0), C(6, 0, 0), C(7, 0, 0),
                           C(8, 0, 0), C(9, 0, 0));
    ButtonColors copy;
    copy = set;
    const QColor all[] = {copy.mTop,      copy.mTopRight, copy.mLeftBottom, copy.mBottomLeft, copy.mBottom,
                          copy.mRightTop, copy.mFaceTop,  copy.mFaceBottom, copy.mText};
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(all[i], C(i + 1, 0, 0)) << i;
    }
}

} // namespace
