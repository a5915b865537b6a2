#pragma once

#include "vyxstyle/BaseStyle.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>

#include <array>

class QAbstractButton;

// The self-painting style: buttons, menu bars, radio buttons and check marks come from nine-slice
// tiles of the style library's resources, small arrows and slider marks are tinted in the
// palette's colours, and the application gets a fixed dark palette and a small font. Its static
// drawing aids serve widgets whatever style is installed.
class MorvantoStyle : public BaseStyle
{
    Q_OBJECT
public:
    // Tiles 1 to 9: top-left, top, top-right, right, bottom-right, bottom, bottom-left, left, centre.
    typedef std::array<QPixmap, 9> TileSet;

    // Loads nothing yet; polish(QPalette&) does.
    MorvantoStyle();
    ~MorvantoStyle() override;

    void polish(QWidget* widget) override;
    void polish(QApplication* application) override;
    void unpolish(QApplication* application) override;
    // Whatever palette is set, the style keeps its own, and reloads its tiles and images.
    void polish(QPalette& palette) override;
    // Also sets the application font to StandardFont().
    QPalette standardPalette() const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    bool VirtualIsQtCssStyle() const override;
    int VirtualMetric(eMetricType metric) const override;

    // Thickness of a slider's handle across its groove; 0 without a slider option.
    int PixelMetricSliderControlThickness(const QStyleOption* option) const;

    // Primitive elements. Each paints nothing for an option of another kind.
    void DrawPrimitiveButtonCommand(QPainter* painter, const QStyleOption* option) const;
    void DrawPrimitiveButtonTool(QPainter* painter, const QStyleOption* option) const;
    void DrawPrimitivePanelLineEdit(QPainter* painter, const QStyleOption* option) const;
    void DrawPrimitiveFrameFocusRect(QPainter* painter, const QStyleOption* option) const;
    void DrawPrimitiveIndicatorHeaderArrow(QPainter* painter, const QStyleOption* option) const;
    void DrawPrimitiveCheckMark(QPainter* painter, const QWidget* widget, const QStyleOption* option) const;
    void DrawPrimitiveViewItemCheckMark(QPainter* painter, const QWidget* widget,
                                        const QStyleOption* option) const;
    void DrawPrimitiveIndicatorMenuCheckMark(QPainter* painter, const QStyleOption* option) const;
    void DrawPrimitiveIndicatorBranch(QPainter* painter, const QStyleOption* option) const;

    // Control elements. Each paints nothing for an option of another kind.
    void DrawControlPushButton(QPainter* painter, const QStyleOption* option) const;
    void DrawControlTabBarTab(QPainter* painter, const QStyleOption* option) const;
    // Icon and text of a tab of any shape; drawControl leaves tab labels to DrawControlTabBarTab.
    void DrawControlTabBarLabel(QPainter* painter, const QStyleOption* option) const;
    void DrawControlCheckBox(QPainter* painter, const QWidget* widget, const QStyleOption* option) const;
    void DrawControlRadioButton(QPainter* painter, const QWidget* widget, const QStyleOption* option) const;
    void DrawControlCheckBoxLabel(QPainter* painter, const QStyleOption* option) const;
    void DrawControlRadioButtonLabel(QPainter* painter, const QStyleOption* option) const;
    void DrawControlScrollBarAddLine(QPainter* painter, const QWidget* widget,
                                     const QStyleOption* option) const;
    void DrawControlScrollBarSubLine(QPainter* painter, const QWidget* widget,
                                     const QStyleOption* option) const;
    void DrawControlScrollBarPage(QPainter* painter, const QStyleOption* option) const;
    void DrawControlScrollBarSlider(QPainter* painter, const QStyleOption* option) const;
    void DrawControlToolButtonLabel(QPainter* painter, const QWidget* widget,
                                    const QStyleOption* option) const;
    // Needs the QProgressBar: its size, range, value and text visibility are read from it.
    void DrawControlProgressBar(QPainter* painter, const QWidget* widget, const QStyleOption* option) const;
    void DrawControlHeaderLabel(QPainter* painter, const QStyleOption* option) const;
    void DrawControlHeaderSection(QPainter* painter, const QStyleOption* option) const;
    // Section, label and sort arrow; drawControl leaves whole headers to the base style.
    void DrawControlHeader(QPainter* painter, const QWidget* widget, const QStyleOption* option) const;
    // Paints only for a QSplitter, across its whole size.
    void DrawControlSplitter(QPainter* painter, const QWidget* widget) const;
    void DrawControlComboBoxLabel(QPainter* painter, const QWidget* widget, const QStyleOption* option) const;

    // Complex controls. Each paints nothing for an option of another kind.
    void DrawComplexSpinBox(QPainter* painter, const QWidget* widget,
                            const QStyleOptionComplex* option) const;
    void DrawComplexComboBox(QPainter* painter, const QWidget* widget,
                             const QStyleOptionComplex* option) const;
    void DrawComplexScrollBar(QPainter* painter, const QWidget* widget,
                              const QStyleOptionComplex* option) const;
    // Needs a QSlider widget as well as a slider option.
    void DrawComplexSlider(QPainter* painter, const QWidget* widget, const QStyleOptionComplex* option) const;
    // The slider handle's edges and grip; needs a QSlider widget for the orientation.
    void DrawMorvantoSlider(QPainter* painter, const QWidget* widget, const QRect& handle, int state) const;
    void DrawComplexToolButton(QPainter* painter, const QWidget* widget,
                               const QStyleOptionComplex* option) const;
    void DrawComplexGroupBox(QPainter* painter, const QWidget* widget,
                             const QStyleOptionComplex* option) const;
    // drawComplexControl leaves title bars to the base style.
    void DrawComplexTitleBar(QPainter* painter, const QWidget* widget,
                             const QStyleOptionComplex* option) const;

    // Menus and menu bar.
    void DrawControlMenuItem(QPainter* painter, const QWidget* widget, const QStyleOption* option) const;
    void DrawControlMenuBarItem(QPainter* painter, const QStyleOption* option) const;
    // The option is not used: the area is the menu bar's own rectangle.
    void DrawControlMenuBarEmptyArea(QPainter* painter, const QWidget* widget) const;

    // Button state index from option state bits: 0 normal, 1 hovered, 2 disabled, 3 pressed,
    // 4 pressed and hovered, 5 pressed and disabled.
    static int ConvertFlags(int state);
    // Slider handle colours of a button state index (0 normal, 1 hovered, 2 disabled, 3 pressed,
    // 4 pressed and hovered, 5 disabled and pressed; any other index gives the normal set): top
    // edge, top-right point, right column (top to bottom), bottom edge, bottom-left point, left
    // column (top to bottom), grip.
    static const std::array<QColor, 9>& SliderHandleColors(int state);

    static QFont StandardFont();
    // 12 for a Chinese system locale, else 11.
    static int GetPixelSize();

    static QPixmap CreatePixmap(int width, int height, const QColor& color);
    // The image's alpha in the colour; a name without ":/" is looked up below ":/data/".
    // Null when the image cannot be loaded.
    static QImage CreateImage(const QColor& color, const QString& name, bool mirrorHorizontally,
                              bool mirrorVertically);
    // Normal/on in the bright-text colour, normal/off in the button-text colour, disabled/off in
    // the disabled button-text colour; empty when the image cannot be loaded.
    static QIcon CreateIcon(const QPalette& palette, const QString& name, bool mirrorHorizontally,
                            bool mirrorVertically);
    static QIcon CreateIcon(const QColor& normal, const QColor& disabled, const QString& onName,
                            const QString& offName, bool mirrorHorizontally, bool mirrorVertically);
    static void CreateAndApplyIconWithSize(QAbstractButton* button, const QPalette& palette,
                                           const QString& name, bool mirrorHorizontally,
                                           bool mirrorVertically, const QSize& size);

    // Nine-slice painting with corner size b: each piece is its whole pixmap scaled to its place.
    static void DrawPixmapFrame(QPainter* painter, const QRect& rect, int b, const QPixmap& p1,
                                const QPixmap& p2, const QPixmap& p3, const QPixmap& p4, const QPixmap& p5,
                                const QPixmap& p6, const QPixmap& p7, const QPixmap& p8, const QPixmap& p9);
    // The same border with a vertical gradient inside.
    static void DrawPixmapFrame(QPainter* painter, const QRect& rect, int b, const QPixmap& p1,
                                const QPixmap& p2, const QPixmap& p3, const QPixmap& p4, const QPixmap& p5,
                                const QPixmap& p6, const QPixmap& p7, const QPixmap& p8, const QColor& top,
                                const QColor& bottom);
    // Row by row from the first colour's value at the top to the second's at the bottom.
    static void DrawColorGradient(QPainter* painter, const QRect& rect, const QColor& top,
                                  const QColor& bottom);
    // Outline and inner top-left shadow of a sunken panel; the inside is not filled.
    static void DrawMorvantoPanel(QPainter* painter, const QRect& rect);

protected:
    enum ePushButtonSet
    {
        PushButtonNormal = 0,
        PushButtonHighlight,
        PushButtonDisabled,
        PushButtonNormalPressed,
        PushButtonHlPressed,
        PushButtonDisabledPressed,
        PushButtonSetCount
    };

    // The command and tool button panel: tiles and gradient of the option's button state.
    void DrawButtonPanel(QPainter* painter, const QStyleOption* option) const;
    // The mark inside a check box in the state.
    const QPixmap& CheckBoxMark(State state) const;
    // A command-button panel over the rectangle in the state, with the option's common fields.
    void DrawButtonPanelCopy(QPainter* painter, const QStyleOption& option, const QRect& rect,
                             State state) const;
    // The focus frame's two edges along the rectangle.
    void DrawFocusFrame(QPainter* painter, const QStyleOption& option, const QRect& rect) const;
    // Check box and radio button: indicator tiles, label and focus.
    void DrawIndicatorButton(QPainter* painter, const QWidget* widget, const QStyleOption* option,
                             bool radio) const;
    void DrawIndicatorLabel(QPainter* painter, const QStyleOption* option) const;
    void DrawScrollBarLine(QPainter* painter, const QWidget* widget, const QStyleOption* option,
                           bool add) const;

    QPalette mSavedPalette;
    QFont mSavedFont;

    std::array<TileSet, PushButtonSetCount> mPushButton; // indexed by ConvertFlags
    TileSet mMenubar;
    TileSet mRadioNormal;
    TileSet mRadioActive;

    QPixmap mCheckNormal9;
    QPixmap mCheckActive9;
    QPixmap mCheckPartiallyActive9;
    QPixmap mCheckPartiallyActiveDisabled9;
    QPixmap mCheckDisabled9;
    QPixmap mMenuMarkNormal;
    QPixmap mMenuMarkActive;
    QPixmap mMenuMarkDisabled;

    QIcon mSliderIcon;
    QIcon mSliderRotateIcon;

    QImage mArrowUp;
    QImage mArrowDown;
    QImage mArrowLeft;
    QImage mArrowRight;
    QImage mArrowUpDisabled;
    QImage mArrowDownDisabled;
    QImage mArrowLeftDisabled;
    QImage mArrowRightDisabled;
    QImage mSmallArrowUp;
    QImage mSmallArrowDown;
    QImage mSmallArrowUpDisabled;
    QImage mSmallArrowDownDisabled;
};
