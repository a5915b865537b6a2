/*
 * Declares a slider that keeps its own range, value, four-point curve and centre position, and
 * paints itself. Qt events and the slots come in through the handlers, the conversion helpers turn
 * values into pixels and back, and signals carry the results out. Painting and hit testing share
 * the rectangles held as fields, so GetGrooveRect and GetHandleRect answer from the last paint,
 * not from a fresh calculation. Editors configure the widget through property setters that merely
 * store, so a caller that needs a visible change at once has to ask for the repaint itself.
 */
#pragma once

#include <QAbstractSlider>
#include <QColor>
#include <QIcon>
#include <QLine>
#include <QPixmap>
#include <QRect>

#include <array>

#include "vyxcore/base/VornTypes.h"

namespace VyxGui
{

// Value slider of the colour-correction and parameter editors: an integer value over a range
// (0 to 10000 unless set otherwise), shown to editors as value / 100. Six interaction modes and
// seven looks of the groove; the editors set them through the Qt properties by name. Only the
// orientation and the tracking flag of the base class are used.
class SliderWidget : public QAbstractSlider
{
    Q_OBJECT
    Q_PROPERTY(SliderViewType sliderViewType READ GetViewType WRITE SetViewType RESET ResetViewType)
    Q_PROPERTY(SliderMode sliderMode READ GetSliderMode WRITE SetSliderMode RESET ResetSliderMode)
    Q_PROPERTY(bool sliderBackgroundMoveable READ GetBackgroundMoveable WRITE SetBackgroundMoveable RESET
                   ResetBackgroundMoveable)
    Q_PROPERTY(bool sliderLineSymmetry READ GetLineSymmetry WRITE SetLineSymmetry RESET ResetLineSymmetry)
    Q_PROPERTY(int sliderMinValue READ GetMinValue WRITE SetMinValue RESET ResetMinValue)
    Q_PROPERTY(int sliderMaxValue READ GetMaxValue WRITE SetMaxValue RESET ResetMaxValue)
    Q_PROPERTY(int sliderValue READ GetSliderValue WRITE SetSliderValue RESET ResetSliderValue)
    Q_PROPERTY(int sliderDefaultValue READ GetDefaultValue WRITE SetDefaultValue RESET ResetDefaultValue)
    Q_PROPERTY(int sliderStepSlow READ GetStepSlow WRITE SetStepSlow RESET ResetStepSlow)
    Q_PROPERTY(int sliderStepNormal READ GetStepNormal WRITE SetStepNormal RESET ResetStepNormal)
    Q_PROPERTY(int sliderStepFast READ GetStepFast WRITE SetStepFast RESET ResetStepFast)
    Q_PROPERTY(SliderColor sliderColorTop READ GetColorTop WRITE SetColorTop RESET ResetColorTop)
    Q_PROPERTY(SliderColor sliderColorBottom READ GetColorBottom WRITE SetColorBottom RESET ResetColorBottom)
    Q_PROPERTY(SliderColor sliderGradientStartColor READ GetGradientStartColor WRITE SetGradientStartColor
                   RESET ResetGradientStartColor)
    Q_PROPERTY(SliderColor sliderGradientEndColor READ GetGradientEndColor WRITE SetGradientEndColor RESET
                   ResetGradientEndColor)

public:
    // Fixed underlying types: property writes may store any number.
    enum SliderMode : int
    {
        Style = 0,
        Normal = 1,
        Softness = 2,
        VtrControl = 3,
        PCC = 4,
        VtrControlOstrel = 5
    };
    // Registers the enum with Qt's meta-object system, so that sliderMode can be written by key,
    // such as "Softness", as well as by number. Renaming a key or renumbering it therefore affects
    // callers that the compiler cannot check.
    Q_ENUM(SliderMode)

    enum SliderViewType : int
    {
        UniChrome = 0,
        BiChrome = 1,
        Gradient = 2,
        GradientRainbow = 3,
        GradientBW = 4,
        GradientTint = 5,
        GradientKelvin = 6
    };
    Q_ENUM(SliderViewType)

    enum SliderColor : int
    {
        Red = 0,
        Green = 1,
        Blue = 2,
        Grey = 3,
        Black = 4,
        White = 5,
        Base = 6,
        Highlight = 7,
        Magenta = 8,
        RealRed = 9,
        RealGreen = 10,
        RealBlue = 11
    };
    Q_ENUM(SliderColor)

    explicit SliderWidget(QWidget* parent = nullptr);
    ~SliderWidget() override;

    // Takes a plain int; SliderColor values convert to it without a cast because the enum is
    // unscoped. A stored colour is an index, not an RGB value, so it has to pass through a
    // conversion like this before it can serve as a QColor.
    QColor ConvertColor(int color) const;

    // Property access: writes store the field only (no clamping, repaint or signal).
    SliderViewType GetViewType() const { return mViewType; }
    void SetViewType(SliderViewType viewType) { mViewType = viewType; }
    void ResetViewType() { mViewType = UniChrome; }
    SliderMode GetSliderMode() const { return mMode; }
    void SetSliderMode(SliderMode mode) { mMode = mode; }
    void ResetSliderMode() { mMode = Normal; }
    bool GetBackgroundMoveable() const { return mBackgroundMoveable; }
    void SetBackgroundMoveable(bool moveable) { mBackgroundMoveable = moveable; }
    void ResetBackgroundMoveable() { mBackgroundMoveable = false; }
    bool GetLineSymmetry() const { return mLineSymmetry; }
    void SetLineSymmetry(bool symmetry) { mLineSymmetry = symmetry; }
    void ResetLineSymmetry() { mLineSymmetry = false; }
    int GetMinValue() const { return mMinimum; }
    // Leaves mValue where it is. With the default value of 5000, setting the minimum to 6000
    // through this property leaves the value 1000 below the range until something else corrects
    // it.
    void SetMinValue(int minimum) { mMinimum = minimum; }
    void ResetMinValue() { mMinimum = 0; }
    int GetMaxValue() const { return mMaximum; }
    void SetMaxValue(int maximum) { mMaximum = maximum; }
    void ResetMaxValue() { mMaximum = 10000; }
    // The cast drops the fraction towards zero, so 4999.9 reads as 4999. Reading the property and
    // writing it back thus loses the fraction; GetValue returns the full double.
    int GetSliderValue() const { return static_cast<int>(mValue); }
    // Changes mValue alone: mPositionX and mPositionY keep their old numbers, and listeners hear
    // nothing.
    void SetSliderValue(int value) { mValue = value; }
    void ResetSliderValue() { mValue = 5000; }
    int GetDefaultValue() const { return mDefaultValue; }
    void SetDefaultValue(int value) { mDefaultValue = value; }
    void ResetDefaultValue() { mDefaultValue = 5000; }
    int GetStepSlow() const { return mStepSlow; }
    void SetStepSlow(int step) { mStepSlow = step; }
    void ResetStepSlow() { mStepSlow = 1; }
    int GetStepNormal() const { return mStepNormal; }
    void SetStepNormal(int step) { mStepNormal = step; }
    void ResetStepNormal() { mStepNormal = 10; }
    int GetStepFast() const { return mStepFast; }
    void SetStepFast(int step) { mStepFast = step; }
    void ResetStepFast() { mStepFast = 100; }
    SliderColor GetColorTop() const { return mColorTop; }
    void SetColorTop(SliderColor color) { mColorTop = color; }
    void ResetColorTop() { mColorTop = Grey; }
    SliderColor GetColorBottom() const { return mColorBottom; }
    void SetColorBottom(SliderColor color) { mColorBottom = color; }
    void ResetColorBottom() { mColorBottom = Grey; }
    SliderColor GetGradientStartColor() const { return mGradientStartColor; }
    void SetGradientStartColor(SliderColor color) { mGradientStartColor = color; }
    void ResetGradientStartColor() { mGradientStartColor = Black; }
    SliderColor GetGradientEndColor() const { return mGradientEndColor; }
    void SetGradientEndColor(SliderColor color) { mGradientEndColor = color; }
    void ResetGradientEndColor() { mGradientEndColor = White; }

    double GetValue() const { return mValue; }
    int GetMinimum() const { return mMinimum; }
    int GetMaximum() const { return mMaximum; }
    VORN_QUAD GetPositionX() const { return mPositionX; }
    VORN_QUAD GetPositionY() const { return mPositionY; }
    int GetCenterPosition() const { return mCenterPosition; }
    QColor GetRainbowColor() const { return mColorRainbow; }
    // Curve points 1 to 4 (index 0 to 3).
    int GetPointY(int index) const { return mPointY.at(index); }
    // Uses at(), as GetPointY does, so an index outside 0 to 3 throws std::out_of_range. Indexes
    // count from 0 while the setters count from 1: the number set with SetPoint1X belongs to index
    // 0 here.
    int GetPointX(int index) const { return mPointX.at(index); }
    // Layout of the last paint.
    QRect GetGrooveRect() const { return mGroove; }
    QRect GetHandleRect() const { return mHandle; }

    // Differs from the inherited setMinimum by its capital letter alone. The lower-case method
    // sets the base class's range, not mMinimum, and the same holds for SetMaximum and SetValue.
    void SetMinimum(int minimum);
    void SetMaximum(int maximum);
    void CheckRange(bool repaintNow);
    // Wraps the centre into the range (by the maximum) and turns the rainbow's hue with it.
    void SetCenterPosition(int position);
    void SetPoint1Y(int y);
    void SetPoint2Y(int y);
    void SetPoint3Y(int y);
    void SetPoint4Y(int y);
    void SetPoint1X(int x);
    void SetPoint2X(int x);
    void SetPoint3X(int x);
    void SetPoint4X(int x);
    void SetYPoints(int y1, int y2, int y3, int y4);

    // Conversions between values and pixels of the widget or of its groove.
    int Value2PosX(VORN_QUAD value) const;
    int Value2PosY(VORN_QUAD value) const;
    int Pos2ValueX(int x) const;
    int Pos2ValueY(int y) const;
    int ValueToPixel(int value, bool clamp) const;
    // A pixel usually stands for many values: on a 200 pixel groove with the range 0 to 10000 it
    // covers about 50 of them. Going from value to pixel and back therefore cannot be relied on to
    // return the same number, so keep the value itself and do not rebuild it from a pixel.
    int PixelToValue(int pixel, bool clamp) const;
    int ValueToDegree(int value) const;
    int PixelToDegree(int pixel) const;
    // The upper bound comes before the lower one. Both have the same type, so the compiler does
    // not notice when they are swapped.
    static int CheckValue(int value, int high, int low, bool clamp);
    // A call that mixes a double value with int bounds, such as mValue with mMaximum and mMinimum,
    // is ambiguous between the two overloads and does not compile. Cast the bounds to double, or
    // the value to int.
    static double CheckValue(double value, double high, double low, bool clamp);
    // Being const, it hands back the checked position and leaves mCenterPosition alone; storing
    // the result is up to the caller.
    int CheckCenterPosition(int position, bool wrap) const;
    bool IsPointHitX(int x, int y, int px, int py) const;
    bool IsLineHitX(double x, double y, double x1, double y1, double x2, double y2) const;
    bool IsSliderHandleHit(int x, int y) const;

signals:
    // The signal is overloaded, so a connection by member pointer has to name the variant, for
    // example with qOverload<int>. The same goes for ValueChanged, DoubleClick and the
    // UpdateSlider slots.
    void UpdateView(int value);
    void UpdateView(double value);
    void PositionChangedX(VORN_QUAD position);
    void PositionChangedY(VORN_QUAD position);
    void PositionChanged(int position);
    void ValueChanged(int value);
    // VORN_QUAD has to remain a type distinct from int and double. If it became an alias of
    // either, two of these three declarations would be the same and the class would no longer
    // compile.
    void ValueChanged(VORN_QUAD value);
    void ValueChanged(double value);
    // Carries no value, like the other signals without arguments; a receiver reads what it needs
    // from the getters.
    void SliderPressed();
    void SliderMoved();
    void SliderReleased();
    void MouseMoved();
    void MouseReleased();
    void WheelChanged();
    void KeyPressed();
    void DoubleClick();
    void DoubleClick(double value);
    // Passes the string by non-const reference, so a directly connected slot can change the
    // emitter's string. Such an argument does not work over a queued connection, which has to copy
    // its arguments.
    void DoubleClick(QString& value);
    void DoubleClick(int value);
    void ValuesChanged(int y1, int y2, int y3, int y4, int centerPosition);

public:
    // Not a property: with it the BiChrome colour bar is drawn 4 pixels in from the start and 3
    // from the end of its axis, and the tint and Kelvin gradients 3 pixels shorter.
    bool insetColorBar = false;

public slots:
    void UpdateSlider(int value);
    void UpdateSlider(double value);
    void SetPositionX(VORN_QUAD position);
    void SetPositionY(VORN_QUAD position);
    void SetValue(int value);
    void Increment();
    void Decrement();

protected:
    void Init();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Qt sends move events with no button held only while mouse tracking is on for the widget.
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Key events reach the widget only while it has keyboard focus.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Painting.
    void ComputeLayout();
    void ComputeHandleState();
    // The drawing helpers take the painter from their caller because Qt allows painting on a
    // widget only during its paint event. Calling one from a mouse handler with a new painter on
    // the widget would not draw; request an update instead.
    void DrawAll(QPainter* painter, const QRect& rect);
    void DrawSliderGroove(QPainter* painter);
    void DrawSliderControl(QPainter* painter);
    void DrawUniChrome(QPainter* painter);
    void DrawBiChrome(QPainter* painter, const QRect& groove, int topColor, int bottomColor);
    void DrawGradientColor(QPainter* painter, int startColor, int endColor);
    // Expects real colours, unlike the overload above, which takes colour numbers. A SliderColor
    // passed here would still compile, as QColor accepts an integer as RGB: Green, which is 1,
    // would turn into a near-black.
    void DrawGradientColor(QPainter* painter, const QRect& rect, const QColor& first, const QColor& second);
    void DrawGradientRainbow(QPainter* painter, const QColor& color);
    void DrawGradientBW(QPainter* painter, int startColor, int endColor);
    void DrawGradientTint(QPainter* painter);
    void DrawGradientKelvin(QPainter* painter);
    void DrawStyleControl(QPainter* painter);
    void DrawNormalControl(QPainter* painter);
    void DrawVtrControl(QPainter* painter, bool ostrel);
    void DrawPCCControl(QPainter* painter);
    void DrawLines(QPainter* painter);
    void DrawPoints(QPainter* painter);
    void DrawNormalSlider(QPainter* painter);
    void DrawStyleSlider(QPainter* painter);
    void DrawVtrSlider(QPainter* painter);
    void DrawPCCSlider(QPainter* painter);
    void DrawSoftnessSlider(QPainter* painter);
    void DrawSliderPanel(QPainter* painter);

private:
    void ChangeValue(int value);
    void SetPointY(int index, int y);
    void SetPointX(int index, int x);
    // Grabs a curve point or line under the pointer (or keeps the one grabbed) and moves it.
    void PointOrLineHit(int x, int y, int, int previousY, bool& hit);
    void CheckPointRelationship();
    // Pixels of the four curve points along the groove, put in drawing order.
    std::array<int, 4> CurvePixels() const;
    int MarkerRow(int y) const;
    int ModeStep(Qt::KeyboardModifiers modifiers) const;
    void UpdatePointerShape(const QPoint& position);
    void MoveSoftness(int y, int previousY);
    // Position of the controls along the slider for a handle of the given thickness.
    int ControlPixel(int thickness) const;
    void DrawOutline(QPainter* painter, const QRect& rect);
    void DrawGrooveFrame(QPainter* painter, bool innerLines);
    void DrawTileButton(QPainter* painter, const QRect& button, int set);
    bool NothingGrabbed() const;

    // Properties.
    SliderViewType mViewType = UniChrome;
    SliderMode mMode = Normal;
    bool mBackgroundMoveable = false;
    bool mLineSymmetry = false;
    // The range and value live in these fields, apart from those of QAbstractSlider. Code that
    // holds a base class pointer and calls minimum(), maximum() or value() reads the base's
    // numbers, not these.
    int mMinimum = 0;
    int mMaximum = 10000;
    // A double, so that it can hold fractions finer than the integer steps. The initial 5000 is
    // the middle of the default range and is shown as 50.
    double mValue = 5000;
    int mDefaultValue = 5000;
    // Steps are in stored units, a hundred times the number shown: the defaults 1, 10 and 100 move
    // the displayed value by 0.01, 0.1 and 1.
    int mStepSlow = 1;
    int mStepNormal = 10;
    int mStepFast = 100;
    SliderColor mColorTop = Grey;
    SliderColor mColorBottom = Green;
    SliderColor mGradientStartColor = Black;
    SliderColor mGradientEndColor = White;

    VORN_QUAD mPositionX = 0;
    VORN_QUAD mPositionY = 5000;
    // A displayed step of 10. Unlike the three steps above, it has no property, getter or setter.
    int mStepFastest = 1000;
    int mHandleThickness = 1;
    int mTolerance = 3;
    int mMarkerWidth = 7;
    int mMarkerHeight = 7;
    // Change it through SetCenterPosition, which also turns the hue of the rainbow; a direct write
    // would leave mColorRainbow at the old centre.
    int mCenterPosition = 5000;
    // The starting points lie evenly about the centre of 5000: points 1 and 3 are 500 away on
    // either side, points 2 and 4 are 2500 away. The numbers suit the default range, so a
    // different range needs its own points.
    std::array<int, 4> mPointY{{4500, 2500, 5500, 7500}};
    std::array<int, 4> mPointX{{0, 22, 0, 22}};

    QRect mLeftBand;
    QRect mRightBand;
    QRect mTopBand;
    QRect mBottomBand;
    // A null rectangle until a layout has been computed, so GetGrooveRect returns an empty area on
    // a widget that has not been painted yet.
    QRect mGroove;
    QRect mHandle;
    QLine mControlLine;
    std::array<QRect, 4> mMarkerRects;

    QColor mColorGroove;
    QColor mColorRainbow;
    QColor mColorPointPen;
    QColor mColorLinePen;
    QColor mColorNormalMarker;
    QColor mColorOutline;

    // Input state.
    bool mLeftDown = false;
    bool mRightDown = false;
    bool mMiddleDown = false;
    bool mHover = false;
    int mHandleState = 0;
    // The grab flags outlast a single event: PointOrLineHit keeps moving what is already grabbed,
    // even when the pointer has run ahead of it. They have to be cleared when a drag ends, or the
    // next one would go on moving the old point.
    bool mGrabPoint1 = false;
    bool mGrabPoint2 = false;
    bool mGrabPoint3 = false;
    bool mGrabPoint4 = false;
    bool mGrabLine12 = false;
    bool mGrabLine34 = false;
    bool mMovingBackground = false;
    bool mMovingAllPoints = false;
    bool mShiftHeld = false;
    bool mControlHeld = false;
    bool mAltHeld = false;
    int mLastX = 0;
    int mLastY = 0;

    QIcon mSliderIcon;
    // Six sets of nine pixmaps, so valid indexes are 0 to 5 and then 0 to 8; operator[] does not
    // check them. Entries start as null pixmaps, which draw nothing.
    std::array<std::array<QPixmap, 9>, 6> mTiles;
    QPixmap mPixmap;
};

} // namespace VyxGui
