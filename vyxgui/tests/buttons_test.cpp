/*
 * Checks how PushButton and ToolButton pass on events, paint their text and open menus. Painting
 * is observed through proxy styles that note what a button asks them to draw and then let the
 * Fusion style draw it; grab() triggers that painting at once, without showing the button. Menu
 * tests have to arrange the closing of a menu before they click, because the click does not return
 * while the menu is open. Checks that hold for both button classes, or with and without the
 * installed style, run as parameterised tests.
 */
#include <functional>
#include <memory>

#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "vyxgui/PushButton.h"
#include "vyxgui/ToolButton.h"
#include "vyxgui/tests/Deletion.h"
#include "vyxgui/tests/InstalledMetricsStyle.h"

using VyxGui::PushButton;
using VyxGui::ToolButton;

namespace
{

// Records the mouse presses that reach it.
class PressRecorder : public QWidget
{
public:
    int mPresses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++mPresses;
        // Accepting the press ends its way up the parent chain here.
        event->accept();
    }
};

using ButtonMaker = std::function<QAbstractButton*(QWidget*)>;

// One parameter of PassingOn: the name becomes part of the test's name, and make builds a button
// owned by the given parent.
struct ButtonKind
{
    const char* name;
    ButtonMaker make;
};

class PassingOn : public testing::TestWithParam<ButtonKind>
{
};

// Remembers the text that the style was asked to paint on a push button.
class PaintedTextStyle : public QProxyStyle
{
public:
    // QProxyStyle takes ownership of the Fusion style it is given. A fixed base keeps the
    // platform's own style out of the results.
    PaintedTextStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_PushButton)
        {
            // Noted before the base style draws, so this is the text exactly as the button handed
            // it over, elided or not.
            mPainted = qstyleoption_cast<const QStyleOptionButton*>(option)->text;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Mutable because the style's drawing methods are const.
    mutable QString mPainted;
};

// Remembers the texts and primitives that a tool button has the style draw.
class ToolButtonPaintStyle : public QProxyStyle
{
public:
    // What one drawItemText call was given, with the palette role already resolved to a colour.
    struct Text
    {
        QRect rect;
        int flags;
        QColor colour;
        QString text;
    };
    ToolButtonPaintStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override
    {
        // The colour is read from the Active group whatever state the widget is in, so the result
        // does not hang on window focus.
        mTexts.append(Text{rect, flags, palette.color(QPalette::Active, role), text});
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        mPrimitives.append(element);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    // The lists grow with each paint, so a test that uses one style for several buttons clears
    // them in between.
    void Clear()
    {
        mTexts.clear();
        mPrimitives.clear();
    }
    mutable QList<Text> mTexts;
    mutable QList<PrimitiveElement> mPrimitives;
};

// Sets two inherited members in its constructor, which lets a test choose the elide mode and the
// alignment for each button.
class ElidingToolButton : public ToolButton
{
public:
    explicit ElidingToolButton(Qt::TextElideMode mode, Qt::Alignment alignment = Qt::AlignCenter)
    {
        mElideMode = mode;
        mTextAlignment = alignment;
    }
};

// Clicks the button and, once its menu is up, hands the menu to inspect and closes it.
void ClickAndInspectMenu(ToolButton& button, QPoint at, const std::function<void(QMenu&)>& inspect)
{
    // Started before the click, because the click opens the menu in a nested event loop and comes
    // back once the menu is closed. Nothing placed after the click could close it. The captured
    // references stay valid for the same reason: this function is still running when the timer
    // fires.
    QTimer::singleShot(50,
                       [&]
                       {
                           QMenu* menu = button.menu();
                           ASSERT_NE(nullptr, menu);
                           inspect(*menu);
                           menu->close();
                       });
    QTest::mouseClick(&button, Qt::LeftButton, {}, at);
}

} // namespace

TEST_P(PassingOn, WheelIsNeverTakenAndDisabledPressesReachTheParent)
{
    PressRecorder parent;
    QAbstractButton* button = GetParam().make(&parent);
    button->resize(60, 20);
    parent.show();

    for (bool enabled : {true, false})
    {
        button->setEnabled(enabled);
        QWheelEvent wheel(QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Starts out accepted, so the flag can be false afterwards only if delivery of the event
        // ignored it.
        wheel.accept();
        EXPECT_FALSE(QCoreApplication::sendEvent(button, &wheel)) << enabled;
        EXPECT_FALSE(wheel.isAccepted()) << "ignored events travel on to the parent";
    }

    button->setEnabled(true);
    QTest::mousePress(button, Qt::LeftButton);
    // Released again so that the button is not left down when it is disabled.
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(0, parent.mPresses) << "an enabled button keeps its clicks";
    button->setEnabled(false);
    QTest::mousePress(button, Qt::LeftButton);
    // The count was 0 while the button was enabled, so this 1 comes from the press on the disabled
    // button.
    EXPECT_EQ(1, parent.mPresses);
}

// The last argument names the instances, for example
// Buttons/PassingOn.WheelIsNeverTakenAndDisabledPressesReachTheParent/ToolButton. Names must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PassingOn,
    testing::Values(ButtonKind{"PushButton", [](QWidget* parent) { return new PushButton(parent); }},
                    ButtonKind{"ToolButton", [](QWidget* parent) { return new ToolButton(parent); }}),
    [](const testing::TestParamInfo<ButtonKind>& info) { return info.param.name; });

TEST(PushButton, ElidesThePaintedTextOnlyAndPaintsItWholeOnceItFits)
{
    // Comes before the button so that it outlives it; setStyle does not take ownership.
    PaintedTextStyle style;
    const QString text = QStringLiteral("A rather long text for a small button");
    PushButton button(text);
    button.setStyle(&style);
    button.resize(60, 24);

    button.grab();
    EXPECT_EQ(text, style.mPainted) << "no eliding before a mode is set";

    button.setElideMode(Qt::ElideRight);
    button.grab();
    // U+2026 is the ellipsis character, and ElideRight puts it at the end.
    EXPECT_TRUE(style.mPainted.endsWith(QChar(0x2026))) << style.mPainted.toStdString();
    EXPECT_LT(style.mPainted.size(), text.size());
    // Eliding must not reach the property: text() still gives the whole string.
    EXPECT_EQ(text, button.text());

    // The width of the text plus 100 pixels for frame and margins, so nothing needs cutting
    // although the elide mode is still set.
    button.resize(button.fontMetrics().horizontalAdvance(text) + 100, 24);
    button.grab();
    EXPECT_EQ(text, style.mPainted);

    // The new text must show at the next paint, not a string kept from an earlier one.
    button.setText(QStringLiteral("Other"));
    button.grab();
    EXPECT_EQ(QStringLiteral("Other"), style.mPainted);
}

TEST(ToolButton, MinimumSizeHintIsTheStandardElementOnceTextMayBeElided)
{
    ToolButton plain;
    plain.setText(QStringLiteral("Text"));
    // The qualified call goes past the override to Qt's own hint, which must be unchanged as long
    // as no elide mode is set.
    EXPECT_EQ(plain.QToolButton::minimumSizeHint(), plain.minimumSizeHint());
    for (Qt::TextElideMode mode : {Qt::ElideLeft, Qt::ElideRight, Qt::ElideMiddle})
    {
        // The hint is the same 93 by 15 for each of the three modes, and no text is set on these
        // buttons.
        EXPECT_EQ(QSize(93, 15), ElidingToolButton(mode).minimumSizeHint()) << mode;
    }
}

TEST(ToolButton, PaintsItsLabelItself)
{
    ToolButtonPaintStyle style;
    const QString text = QStringLiteral("A text far too long for the button");

    // Text only, left aligned and checked: indented, elided, in the highlight colour.
    ElidingToolButton textButton(Qt::ElideRight, Qt::AlignLeft | Qt::AlignVCenter);
    textButton.setStyle(&style);
    textButton.setText(text);
    textButton.setCheckable(true);
    textButton.setChecked(true);
    // 80 by 24 less 2 on each side leaves a label of 76 by 20 at (2, 2). The shift of 5 right and
    // 1 down moves it to (7, 3) without changing its size.
    textButton.resize(80, 24);
    textButton.grab();
    // Exactly one text: a second entry would mean that the label was drawn twice.
    ASSERT_EQ(1, style.mTexts.size());
    EXPECT_EQ(QColor(0, 147, 221), style.mTexts[0].colour);
    EXPECT_TRUE(style.mTexts[0].text.endsWith(QChar(0x2026)));
    EXPECT_EQ(Qt::AlignLeft | Qt::AlignVCenter, style.mTexts[0].flags);
    // Label inset 2, pressed shift 1, left indent 4.
    EXPECT_EQ(QRect(2, 2, 76, 20).translated(1 + 4, 1), style.mTexts[0].rect);

    // Icon beside text: the text starts past the pixmap and a gap of 7, the label's left edge counted
    // twice as the look has always had it.
    style.Clear();
    QPixmap square(16, 16);
    // The pixmap has the size set as icon size below, so the 16 in the expected position needs no
    // scaling.
    square.fill(Qt::red);
    ToolButton iconButton;
    iconButton.setStyle(&style);
    iconButton.setIcon(QIcon(square));
    iconButton.setIconSize(QSize(16, 16));
    iconButton.setText(QStringLiteral("Go"));
    iconButton.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    iconButton.resize(120, 30);
    iconButton.grab();
    ASSERT_EQ(1, style.mTexts.size());
    // The sum is 27.
    EXPECT_EQ(2 + (2 + 16 + 7), style.mTexts[0].rect.left());
    EXPECT_EQ(QStringLiteral("Go"), style.mTexts[0].text);

    // An arrow button draws its arrow and no text.
    style.Clear();
    ToolButton arrowButton;
    arrowButton.setStyle(&style);
    arrowButton.setArrowType(Qt::LeftArrow);
    arrowButton.setText(QStringLiteral("ignored"));
    arrowButton.resize(30, 30);
    arrowButton.grab();
    EXPECT_TRUE(style.mTexts.isEmpty());
    // Tested with contains, since the button may have other primitives drawn as well, such as its
    // panel.
    EXPECT_TRUE(style.mPrimitives.contains(QStyle::PE_IndicatorArrowLeft));
}

// The menu's size-hint width counts 45 pixels less under the self-painting style.
class ToolButtonMenu : public testing::TestWithParam<bool>
{
protected:
    // Creates the style before the test body makes its widgets. For the parameter false the
    // pointer stays null and the widgets keep the default style.
    void SetUp() override
    {
        if (GetParam())
        {
            mStyle.reset(new VyxGuiTest::InstalledMetricsStyle);
        }
    }
    // Freed with the fixture, after the widgets local to the test body have gone.
    std::unique_ptr<VyxGuiTest::InstalledMetricsStyle> mStyle;
};

TEST_P(ToolButtonMenu, ClickAnywhereOpensTheMenuAtLeastAsWideAsTheButton)
{
    // What the menu's width leaves out of the hint: nothing with the installed style, 45 pixels
    // without it.
    const int surplus = GetParam() ? 0 : 45;
    // Wider than the menu, and narrower than the menu even after the surplus is taken off.
    for (int width : {800, 30})
    {
        // Declared before the button, so it is still alive when the button is destroyed.
        QMenu menu;
        menu.addAction(QStringLiteral("An entry with a fairly long text"));
        ToolButton button(&menu);
        EXPECT_EQ(QToolButton::MenuButtonPopup, button.popupMode());
        button.resize(width, 24);
        button.show();

        // Stays at -1 if the signal does not come, which the last check of the loop would catch.
        int hintBeforeSizing = -1;
        QObject::connect(&button, &ToolButton::SignalAboutToShowMenu,
                         [&]
                         {
                             EXPECT_EQ(0, menu.minimumWidth()) << "listeners run before the menu is sized";
                             hintBeforeSizing = menu.sizeHint().width();
                         });
        bool shown = false;
        // The point lies near the top left corner, in the wide button far from any arrow at the
        // right edge, so the whole face must open the menu.
        ClickAndInspectMenu(button, QPoint(3, 3),
                            [&](QMenu& open)
                            {
                                shown = open.isVisible();
                                EXPECT_EQ(width, open.minimumWidth());
                                // Take a hint of 230 without the style. A button 800 wide gives a
                                // maximum of 800, equal to the minimum, so the menu's width is
                                // fixed. A button 30 wide gives 230 - 45 = 185.
                                EXPECT_EQ(qMax(width, hintBeforeSizing - surplus), open.maximumWidth());
                                EXPECT_GE(open.width(), width);
                            });
        EXPECT_TRUE(shown) << width;
        EXPECT_GT(hintBeforeSizing, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, ToolButtonMenu, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "StyleSheetStyle" : "NoStyle"; });

// The owner answers the menu's coming by deleting the button, or the window around it: the
// button touches nothing afterwards and the menu still opens. (Opened by the menu itself: Qt's
// own popup of a tool button does not survive the button going mid-popup.)
TEST(ToolButton, AButtonDeletedAsItsMenuOpensIsNotTouched)
{
    for (const VyxGuiTest::Gone gone : {VyxGuiTest::Gone::Deleted, VyxGuiTest::Gone::ParentDeleted})
    {
        QMenu menu;
        menu.addAction(QStringLiteral("entry"));
        QPointer<QWidget> window(new QWidget);
        // The menu has no parent, so it outlives both the button and the window.
        QPointer<ToolButton> button(new ToolButton(&menu, window));
        QObject::connect(button, &ToolButton::SignalAboutToShowMenu,
                         [&button, gone] { VyxGuiTest::Remove(gone, button); });
        // Showing the menu emits its aboutToShow, on which the button emits its own signal, and
        // the slot above removes the button in the middle of that chain.
        menu.popup(QPoint(0, 0));
        EXPECT_TRUE(menu.isVisible()) << DeletionName(gone);
        EXPECT_TRUE(button.isNull()) << DeletionName(gone);
        menu.hide();
        delete window;
    }
}

TEST(ToolButton, NullMenuRestoresPlainClicksAndDropsTheOldMenu)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Entry"));
    ToolButton button(&menu);
    button.show();
    QSignalSpy aboutToShow(&button, &ToolButton::SignalAboutToShowMenu);

    button.setMenu(nullptr);
    // DelayedPopup is Qt's default mode for a tool button.
    EXPECT_EQ(QToolButton::DelayedPopup, button.popupMode());
    QSignalSpy clicked(&button, &QToolButton::clicked);
    // No timer is set to close a menu here, so a menu that still opened would hold up this call.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(1, clicked.count()) << "a plain click, no menu loop";
    // Emitted by hand to show that the button no longer listens to the menu it has given up.
    emit menu.aboutToShow();
    EXPECT_EQ(0, aboutToShow.count());
}

TEST(ToolButton, MenuSetAfterTheOldOneWasDeletedOpensOncePerClick)
{
    QPointer<QMenu> old = new QMenu;
    ToolButton button(old);
    button.show();
    // The button now has to cope with a menu that went away without setMenu being called.
    delete old;

    QMenu menu;
    menu.addAction(QStringLiteral("Entry"));
    button.setMenu(&menu);
    int openings = 0;
    QObject::connect(&menu, &QMenu::aboutToShow,
                     [&]
                     {
                         ++openings;
                         // Closes the menu from inside its own loop, which lets the click below
                         // return.
                         QTimer::singleShot(20, &menu, &QMenu::close);
                     });
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(3, 3));
    // Longer than the 20 ms after which the menu closes, so a second opening would have time to be
    // counted.
    QTest::qWait(100);
    EXPECT_EQ(1, openings);
}
