/*
 * Checks the tool button's properties and what it hands to the style when it paints. The
 * properties are set by name through Qt's meta-object and read back through the getters, and also
 * the other way round. For painting, a recording style is set on the button, the button is
 * rendered into a pixmap, and the option the style received is examined.
 */
#include "vyxstyle/VYXToolButton.h"

#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionToolButton>

#include <gtest/gtest.h>

namespace
{

// Keeps the last tool-button option the button asked to be drawn.
class RecordingStyle : public QProxyStyle
{
public:
    RecordingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_ToolButton)
        {
            ++calls;
            // Copied, because the option belongs to the painting button and is gone once the paint
            // event ends.
            last = *qstyleoption_cast<const QStyleOptionToolButton*>(option);
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    // Mutable because drawComplexControl() is const in QStyle and still has to record.
    mutable int calls = 0;
    mutable QStyleOptionToolButton last;
};

} // namespace

TEST(VYXToolButton, DefaultsAndProperties)
{
    VYXToolButton button;
    EXPECT_EQ(Qt::AlignCenter, button.getAlignment());
    EXPECT_EQ(QVariant::fromValue(Qt::Alignment(Qt::AlignCenter)), button.property("alignment"));
    EXPECT_FALSE(button.GetToggle());
    EXPECT_TRUE(button.GetText().isEmpty());
    EXPECT_STREQ("VYXToolButton", button.metaObject()->className());

    EXPECT_TRUE(button.setProperty("toggle", true));
    EXPECT_TRUE(button.isCheckable());
    EXPECT_FALSE(button.isChecked());
    EXPECT_TRUE(button.property("toggle").toBool());

    EXPECT_TRUE(button.setProperty("text", QStringLiteral("Go")));
    EXPECT_EQ(QStringLiteral("Go"), button.text());
    EXPECT_TRUE(button.setProperty("alignment", QVariant::fromValue(Qt::Alignment(Qt::AlignLeft))));
    EXPECT_EQ(Qt::Alignment(Qt::AlignLeft), button.getAlignment());
}

TEST(VYXToolButton, PaintsThroughTheStyleWithOnlyTheMenuFeature)
{
    RecordingStyle style;
    struct Case
    {
        QToolButton::ToolButtonPopupMode mode;
        bool menuFeatureOnly;
    };
    for (const Case& c : {Case{QToolButton::MenuButtonPopup, true}, Case{QToolButton::DelayedPopup, false}})
    {
        VYXToolButton button;
        button.setStyle(&style);
        button.setText(QStringLiteral("Label"));
        button.setMenu(new QMenu(&button));
        button.setPopupMode(c.mode);
        button.resize(80, 24);
        // The style is shared by both cases and its counter runs on, so each case counts from
        // here.
        const int before = style.calls;
        // Renders at once without showing the widget, which makes the paint call happen before the
        // next line.
        button.grab();
        ASSERT_EQ(before + 1, style.calls);
        EXPECT_EQ(QStringLiteral("Label"), style.last.text);
        if (c.menuFeatureOnly)
        {
            EXPECT_EQ(QStyleOptionToolButton::ToolButtonFeatures(QStyleOptionToolButton::Menu),
                      style.last.features);
        }
        else
        {
            // Other modes keep what the option filling set.
            EXPECT_TRUE(style.last.features & QStyleOptionToolButton::HasMenu);
        }
        // A widget does not own the style set on it, so the button lets go of it before it is
        // destroyed.
        button.setStyle(nullptr);
    }
}
