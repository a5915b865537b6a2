/*
 * Records text instead of drawing pixels. QPainter asks the recorder for its engine, reports pen
 * and transform changes to that engine, and then hands it each piece of text, which is added to
 * the recorder's list. TextsOf runs the whole sequence for one widget.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <QWidget>

namespace VyxGuiTest
{

// A paint device that keeps the texts drawn on it, each with the pen colour it was drawn in and
// where on the device it was drawn. Rendering a widget into it shows what its painting wrote,
// independent of fonts and pixels.
class PaintRecorder : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QColor color;
        // The start of the text's baseline in device coordinates, not its top left corner.
        QPointF at;
    };

    explicit PaintRecorder(const QSize& size) : mEngine(this), mSize(size) {}
    ~PaintRecorder() override = default;

    // The interface wants a non-const engine from a const method, hence the cast. The recorder
    // owns the engine.
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&mEngine); }
    const QList<Text>& Texts() const { return mTexts; }
    QStringList Strings() const
    {
        QStringList strings;
        for (const Text& text : mTexts)
        {
            strings << text.text;
        }
        return strings;
    }

    // Renders the widget's own painting (no children) into a fresh recorder.
    static QList<Text> TextsOf(QWidget& widget)
    {
        PaintRecorder recorder(widget.size());
        // Empty render flags leave out the children and the window background.
        widget.render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
        return recorder.Texts();
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric)
        {
        case PdmWidth:
            return mSize.width();
        case PdmHeight:
            return mSize.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this metric by the same scale, so the ratio comes out as 1.
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Claiming all features keeps QPainter from emulating any, so transforms arrive as state.
        explicit Engine(PaintRecorder* owner) : QPaintEngine(AllFeatures), mpOwner(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Only parts marked dirty are valid in the state, so the last pen and transform are kept
        // between calls.
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyPen)
            {
                mPen = state.pen().color();
            }
            if (state.state() & DirtyTransform)
            {
                mTransform = state.transform();
            }
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            // With a translation of (10, 5), text drawn at (3, 12) is recorded at (13, 17).
            mpOwner->mTexts.append({item.text(), mPen, mTransform.map(at)});
        }
        Type type() const override { return User; }

    private:
        PaintRecorder* mpOwner;
        QColor mPen;
        QTransform mTransform;
    };

    Engine mEngine;
    QSize mSize;
    QList<Text> mTexts;
};

} // namespace VyxGuiTest
