/*
 * Lets a test paint with an ordinary QPainter and then read back which texts were drawn, without
 * comparing pixels. The painter gets its engine from the device; the engine follows the pen colour
 * through state updates and appends a record for each text item, while the other drawing calls do
 * nothing. Records pile up over several paintings, since begin() does not clear them.
 */
#pragma once

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>

namespace VyxViewTest
{

// A paint device that draws nothing and keeps every text drawn on it, with its position,
// font and pen colour.
class RecordingPaintDevice : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QPointF baseline;
        QFont font;
        QColor colour;
    };

    RecordingPaintDevice(int width, int height) : mWidth(width), mHeight(height) {}
    ~RecordingPaintDevice() override
    {
        if (paintingActive())
        {
            mEngine.end();
        }
    }

    QPaintEngine* paintEngine() const override { return &mEngine; }
    const QList<Text>& Texts() const { return mEngine.mTexts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric)
        {
        case PdmWidth:
            return mWidth;
        case PdmHeight:
            return mHeight;
        case PdmDepth:
            return 32;
        // Fixed resolution keeps fonts sized in points independent of the screen: at 96 dpi, 12
        // points are 16 pixels.
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Claiming all features keeps QPainter from emulating missing ones, which could turn a
        // drawing call into other primitives.
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState& state) override
        {
            // The state's pen is read only when flagged as changed; until then the last colour
            // stays valid for the texts that follow.
            if (state.state() & QPaintEngine::DirtyPen)
            {
                mColour = state.pen().color();
            }
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            // The position is kept as handed over: updateState ignores transforms, so a translated
            // painter still yields untranslated coordinates.
            mTexts.append({item.text(), p, item.font(), mColour});
        }

        QList<Text> mTexts;
        QColor mColour;
    };

    // Mutable because paintEngine() is const but has to hand out a pointer to a modifiable engine.
    mutable Engine mEngine;
    int mWidth;
    int mHeight;
};

} // namespace VyxViewTest
