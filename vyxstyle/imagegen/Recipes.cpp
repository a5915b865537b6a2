/*
 * Turns one line of text into one image file. ParseEntry splits the line into an Entry; Produce
 * picks a helper by the entry's recipe name, lets it paint a QImage and saves that as PNG. Helpers
 * read their parameters through Args, which holds on to the message for a bad value until Produce
 * asks for it after painting and before saving. Named glyphs are drawn in a unit square that Glyph
 * maps onto pixels. The uyvy recipe takes its own path: it converts an image from the output
 * directory into raw bytes, so that image must exist beforehand.
 */
#include "vyxstyle/imagegen/Recipes.h"

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <cmath>
#include <functional>

namespace ImageGen
{

namespace
{

// Accepts "none" for fully transparent, or a colour starting with '#'. With eight digits Qt reads
// alpha first, so #80ff0000 is half-transparent red. On failure *color is left untouched.
bool ParseColor(const QString& text, QColor* color)
{
    if (text == QLatin1String("none"))
    {
        *color = QColor(0, 0, 0, 0);
        return true;
    }
    // QColor also understands names such as "red"; the test for '#' turns those away, so "none" is
    // the one word allowed.
    const QColor parsed = QColor::fromString(text);
    if (!text.startsWith(QLatin1Char('#')) || !parsed.isValid())
    {
        return false;
    }
    *color = parsed;
    return true;
}

// Arguments of one entry with typed access; a bad value is remembered, not thrown.
class Args
{
public:
    explicit Args(const QMap<QString, QString>& values) : mValues(values) {}

    bool Has(const QString& key) const { return mValues.contains(key); }
    QString Text(const QString& key, const QString& fallback = QString()) const
    {
        return mValues.value(key, fallback);
    }
    QColor Color(const QString& key, const QColor& fallback = QColor(0, 0, 0, 0)) const
    {
        // A missing key is not an error: the caller gets its fallback, which is transparent unless
        // stated otherwise. A key that is present but unreadable also yields the fallback, but
        // leaves a message behind.
        if (!mValues.contains(key))
        {
            return fallback;
        }
        QColor color;
        if (!ParseColor(mValues.value(key), &color))
        {
            mError = QStringLiteral("bad colour for %1").arg(key);
            return fallback;
        }
        return color;
    }
    // Works like Color: an absent key quietly gives the fallback, while text that is not a number
    // gives the fallback and records an error. Painting therefore carries on with a usable value,
    // and Produce rejects the entry afterwards.
    double Number(const QString& key, double fallback) const
    {
        if (!mValues.contains(key))
        {
            return fallback;
        }
        bool ok = false;
        const double value = mValues.value(key).toDouble(&ok);
        if (!ok)
        {
            mError = QStringLiteral("bad number for %1").arg(key);
            return fallback;
        }
        return value;
    }
    const QString& Error() const { return mError; }

private:
    QMap<QString, QString> mValues;
    // Mutable so that the const getters can record a problem. It holds one message, and a later
    // bad value replaces an earlier one. Text never sets it, as it has no format to check.
    mutable QString mError;
};

// ---------------------------------------------------------------------------------------------
// Pixel-exact recipes (tiles and shapes that code tints: fully opaque or fully transparent)

QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

void VerticalGradient(QImage& image, const QColor& top, const QColor& bottom)
{
    const int h = image.height();
    for (int y = 0; y < h; ++y)
    {
        // Dividing by h - 1 makes the first row exactly top and the last exactly bottom; with h =
        // 5 the steps are 0, 0.25, 0.5, 0.75 and 1. A single row would divide by zero, so it takes
        // top.
        const QColor c = Mix(top, bottom, h > 1 ? double(y) / (h - 1) : 0.0);
        for (int x = 0; x < image.width(); ++x)
        {
            image.setPixelColor(x, y, c);
        }
    }
}

void HorizontalGradient(QImage& image, const QColor& left, const QColor& right)
{
    const int w = image.width();
    for (int x = 0; x < w; ++x)
    {
        // Same stepping as in VerticalGradient, by column: the last column is exactly right, and a
        // one-column image takes left.
        const QColor c = Mix(left, right, w > 1 ? double(x) / (w - 1) : 0.0);
        for (int y = 0; y < image.height(); ++y)
        {
            image.setPixelColor(x, y, c);
        }
    }
}

// Two-row edge of a ring tile: outer row (or column) in c, inner in inner.
void Edge(QImage& image, const QString& side, const QColor& c, const QColor& inner)
{
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            // Distance from the outer side, counted inwards. For "bottom" on a tile two rows high,
            // y = 1 gives 0 and takes c, while y = 0 gives 1 and takes inner. On a thicker tile,
            // whatever lies deeper than the first row is inner too.
            int depth = 0;
            if (side == QLatin1String("top"))
                depth = y;
            else if (side == QLatin1String("bottom"))
                depth = image.height() - 1 - y;
            else if (side == QLatin1String("left"))
                depth = x;
            else
                depth = image.width() - 1 - x;
            image.setPixelColor(x, y, depth == 0 ? c : inner);
        }
    }
}

// Corner of a ring tile: the outermost pixel stays clear, the innermost takes the inner colour.
void Corner(QImage& image, const QString& at, const QColor& c, const QColor& inner)
{
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // at is a two-letter code such as "tl" or "br": the first letter picks top or bottom,
            // the last picks left or right. dx and dy count away from that corner.
            const int dx = at.endsWith(QLatin1Char('l')) ? x : w - 1 - x;
            const int dy = at.startsWith(QLatin1Char('t')) ? y : h - 1 - y;
            // Adding the two distances cuts the corner diagonally. On a 2 x 2 "tl" tile, (0,0) has
            // depth 0 and stays clear, (1,0) and (0,1) have depth 1 and take c, and (1,1) has
            // depth 2 and takes inner.
            const int depth = dx + dy;
            image.setPixelColor(x, y, depth == 0 ? QColor(0, 0, 0, 0) : depth == 1 ? c : inner);
        }
    }
}

// An aliased triangle that fills the image: opaque on clear.
void PixelArrow(QImage& image, const QString& dir, const QColor& c)
{
    // length runs from the tip to the base and span lies across it, so one loop serves both
    // orientations. The loop draws "up" or "right"; "down" and "left" are mirrored from those at
    // the end.
    const bool vertical = dir == QLatin1String("up") || dir == QLatin1String("down");
    const int length = vertical ? image.height() : image.width();
    const int span = vertical ? image.width() : image.height();
    const double mid = (span - 1) / 2.0;
    for (int i = 0; i < length; ++i)
    {
        // Half the width of step i, growing from 0 at the tip to mid at the base. An "up" arrow 7
        // wide and 4 high has mid = 3, so its rows are 1, 3, 5 and 7 pixels wide. With a single
        // step the whole span is filled, which also avoids dividing by zero.
        const double half = length > 1 ? std::round(i * mid / (length - 1)) : mid;
        for (int j = 0; j < span; ++j)
        {
            // The small tolerance keeps a rounding error in the comparison from dropping the
            // outermost pixel.
            if (std::abs(j - mid) <= half + 0.01)
            {
                if (vertical)
                    image.setPixelColor(j, i, c);
                else
                    image.setPixelColor(length - 1 - i, j, c);
            }
        }
    }
    // Mirroring keeps the size, so the image still matches the entry. Being a copy of whole
    // pixels, it adds no blended edges.
    if (dir == QLatin1String("down"))
        image = image.mirrored(false, true);
    else if (dir == QLatin1String("left"))
        image = image.mirrored(true, false);
}

// A filled block with its four corner pixels left clear.
void RoundBlock(QImage& image, const QColor& c)
{
    image.fill(c);
    const int r = image.width() - 1;
    const int b = image.height() - 1;
    for (const QPoint& p : {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b)})
    {
        // setPixelColor replaces the pixel instead of blending, which is what makes a clear colour
        // erase the fill here.
        image.setPixelColor(p, QColor(0, 0, 0, 0));
    }
}

// Fills first and then overwrites the outermost pixel on each side, so the border replaces the
// fill even where c is translucent.
void FrameRecipe(QImage& image, const QColor& c, const QColor& fill)
{
    image.fill(fill);
    for (int x = 0; x < image.width(); ++x)
    {
        image.setPixelColor(x, 0, c);
        image.setPixelColor(x, image.height() - 1, c);
    }
    for (int y = 0; y < image.height(); ++y)
    {
        image.setPixelColor(0, y, c);
        image.setPixelColor(image.width() - 1, y, c);
    }
}

// ---------------------------------------------------------------------------------------------
// Block letters, 5 x 5 cells, so no installed font is needed.

const char* LetterRows(QChar ch)
{
    switch (ch.toUpper().unicode())
    {
    case 'A':
        return ".###.#...#######...##...#";
    case 'C':
        return ".#####....#....#.....####";
    case 'D':
        return "####.#...##...##...#####.";
    case 'E':
        return "######....####.#....#####";
    case 'I':
        return "#####..#....#....#..#####";
    case 'K':
        return "#...##..#.###..#..#.#...#";
    case 'L':
        return "#....#....#....#....#####";
    case 'M':
        return "#...###.###.#.##...##...#";
    case 'N':
        return "#...###..##.#.##..###...#";
    case 'O':
        return ".###.#...##...##...#.###.";
    case 'P':
        return "####.#...#####.#....#....";
    case 'R':
        return "####.#...#####.#..#.#...#";
    case 'S':
        return ".#####.....###.....#####.";
    case 'T':
        return "#####..#....#....#....#..";
    case 'U':
        return "#...##...##...##...#.###.";
    case 'V':
        return "#...##...##...#.#.#...#..";
    case 'X':
        return "#...#.#.#...#...#.#.#...#";
    case 'Y':
        return "#...#.#.#...#....#....#..";
    case '4':
        return "#..#.#..#.#####...#....#.";
    default:
        return nullptr;
    }
}

bool Letters(QImage& image, const Args& args, QString* error)
{
    // Arguments are separated by spaces in the entry line, so a space in the text is written as an
    // underscore: A_B is drawn as "A B".
    const QString text = args.Text(QStringLiteral("text")).replace(QLatin1Char('_'), QLatin1Char(' '));
    // Checks the whole text before painting, so an unsupported character fails with its name in
    // the message instead of leaving a gap.
    for (QChar ch : text)
    {
        if (ch != QLatin1Char(' ') && LetterRows(ch) == nullptr)
        {
            *error = QStringLiteral("no block letter for '%1'").arg(ch);
            return false;
        }
    }
    image.fill(args.Color(QStringLiteral("bg")));
    QPainter p(&image);
    const QColor fg = args.Color(QStringLiteral("fg"), Qt::white);
    const QColor mark = args.Color(QStringLiteral("mark"));
    const int pad = image.height() / 6;
    // A letter takes five cells plus one cell of gap, and the last gap is dropped: four letters
    // need 4 * 6 - 1 = 23 cells.
    const int columns = text.size() * 6 - 1;
    const bool hasMark = mark.alpha() > 0;
    int scale = (image.height() - 2 * pad) / 5;
    // The mark is five cells wide, followed by two cells of space.
    const int markCells = hasMark ? 7 : 0;
    // Starts from the largest cell that fits the height and shrinks until the width fits too. For
    // four letters without a mark on 128 x 48, pad is 8 and scale starts at 6; 23 * 6 = 138 and 23
    // * 5 = 115 exceed 112, so it ends at 4. The loop stops at 1, so very long text can run past
    // the sides.
    while (scale > 1 && (columns + markCells) * scale > image.width() - 2 * pad)
    {
        --scale;
    }
    // Centres mark and text as one block. In the example above, x is (128 - 92) / 2 = 18 and y is
    // (48 - 20) / 2 = 14.
    int x = (image.width() - (columns + markCells) * scale) / 2;
    const int y = (image.height() - 5 * scale) / 2;
    if (hasMark)
    {
        // An abstract mark: a rounded square with a notch.
        QPainterPath path;
        path.addRoundedRect(QRectF(x, y, 5 * scale, 5 * scale), scale, scale);
        QPainterPath notch;
        notch.addRect(QRectF(x + 2 * scale, y + scale, scale, 3 * scale));
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path.subtracted(notch), mark);
        // Smoothing is for the mark's round corners only; the letter cells are whole pixels and
        // are drawn with it off.
        p.setRenderHint(QPainter::Antialiasing, false);
        x += markCells * scale;
    }
    for (QChar ch : text)
    {
        const char* rows = LetterRows(ch);
        if (rows != nullptr)
        {
            for (int i = 0; i < 25; ++i)
            {
                if (rows[i] == '#')
                {
                    // Cell i lies in column i % 5 and row i / 5, so i = 22 is the middle of the
                    // bottom row.
                    p.fillRect(x + (i % 5) * scale, y + (i / 5) * scale, scale, scale, fg);
                }
            }
        }
        // Also runs for a space, which has no rows and so just moves the position on by one
        // letter.
        x += 6 * scale;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Glyphs: simple shapes in a unit box mapped onto the image.

struct Glyph
{
    QPainter& p;
    QRectF box;
    QColor fg;
    QColor fg2;

    // In a 20 x 20 box starting at (6, 6), P(0.5, 0.5) is (16, 16). Width and height scale
    // separately, so a box that is not square stretches the shape.
    QPointF P(double x, double y) const
    {
        return {box.left() + x * box.width(), box.top() + y * box.height()};
    }
    QRectF R(double x1, double y1, double x2, double y2) const { return QRectF(P(x1, y1), P(x2, y2)); }
    // Stroke width in pixels: 13 percent of the shorter side, but at least 1 so that lines stay
    // visible at small sizes. A 20-pixel box gives 2.6; a 6-pixel box would give 0.78 and gets 1.
    double Line() const { return std::max(1.0, std::min(box.width(), box.height()) * 0.13); }

    void Poly(std::initializer_list<QPointF> unit, const QColor& c) const
    {
        QPolygonF poly;
        for (const QPointF& u : unit)
            poly << P(u.x(), u.y());
        QPainterPath path;
        path.addPolygon(poly);
        path.closeSubpath();
        p.fillPath(path, c);
    }
    void Rect(double x1, double y1, double x2, double y2, const QColor& c) const
    {
        p.fillRect(R(x1, y1, x2, y2), c);
    }
    void Ellipse(double x1, double y1, double x2, double y2, const QColor& c) const
    {
        QPainterPath path;
        path.addEllipse(R(x1, y1, x2, y2));
        p.fillPath(path, c);
    }
    // Draws an open line through the points. width is in pixels, not in unit coordinates, and 0
    // picks Line().
    void Stroke(std::initializer_list<QPointF> unit, const QColor& c, double width = 0) const
    {
        QPolygonF poly;
        for (const QPointF& u : unit)
            poly << P(u.x(), u.y());
        p.setPen(QPen(c, width > 0 ? width : Line(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(poly);
        p.setPen(Qt::NoPen);
    }
    void Outline(double x1, double y1, double x2, double y2, const QColor& c) const
    {
        const double w = Line();
        p.setPen(QPen(c, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // drawRect also fills with the current brush, and GlyphRecipe leaves the panel's gradient
        // set as the brush. Without this line the outline could be filled in.
        p.setBrush(Qt::NoBrush);
        // A pen straddles its path, so the rectangle is pulled in by half the pen width to keep
        // the whole stroke inside the given bounds.
        p.drawRect(R(x1, y1, x2, y2).adjusted(w / 2, w / 2, -w / 2, -w / 2));
        p.setPen(Qt::NoPen);
    }
    void Arc(double x1, double y1, double x2, double y2, int startDeg, int spanDeg, const QColor& c) const
    {
        p.setPen(QPen(c, Line(), Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts angles in sixteenths of a degree, from 3 o'clock and counter-clockwise. The
        // pen is centred on the ellipse, so half the line width falls outside the bounds.
        p.drawArc(R(x1, y1, x2, y2), startDeg * 16, spanDeg * 16);
        p.setPen(Qt::NoPen);
    }
};

using GlyphFn = std::function<void(const Glyph&)>;

// Shapes that have a mirror image are drawn once and flipped by the "flip" argument.
const QMap<QString, GlyphFn>& Glyphs()
{
    static const QMap<QString, GlyphFn> table = {
        {"play",
         [](const Glyph& g) {
             g.Poly({{0.2, 0.05}, {0.2, 0.95}, {0.9, 0.5}}, g.fg);
         }},
        {"ff",
         [](const Glyph& g)
         {
             g.Poly({{0.05, 0.15}, {0.05, 0.85}, {0.5, 0.5}}, g.fg);
             g.Poly({{0.5, 0.15}, {0.5, 0.85}, {0.95, 0.5}}, g.fg);
         }},
        {"step",
         [](const Glyph& g)
         {
             g.Rect(0.1, 0.1, 0.25, 0.9, g.fg);
             g.Poly({{0.35, 0.1}, {0.35, 0.9}, {0.9, 0.5}}, g.fg);
         }},
        {"end",
         [](const Glyph& g)
         {
             g.Poly({{0.05, 0.15}, {0.05, 0.85}, {0.42, 0.5}}, g.fg);
             g.Poly({{0.42, 0.15}, {0.42, 0.85}, {0.8, 0.5}}, g.fg);
             g.Rect(0.8, 0.15, 0.95, 0.85, g.fg);
         }},
        {"goto",
         [](const Glyph& g)
         {
             g.Rect(0.05, 0.4, 0.55, 0.6, g.fg);
             g.Poly({{0.5, 0.15}, {0.5, 0.85}, {0.85, 0.5}}, g.fg);
             g.Rect(0.85, 0.1, 0.97, 0.9, g.fg);
         }},
        {"in",
         [](const Glyph& g)
         {
             g.Rect(0.05, 0.05, 0.18, 0.95, g.fg);
             g.Rect(0.05, 0.05, 0.35, 0.17, g.fg);
             g.Rect(0.05, 0.83, 0.35, 0.95, g.fg);
             g.Poly({{0.95, 0.2}, {0.95, 0.8}, {0.45, 0.5}}, g.fg);
         }},
        {"loop",
         [](const Glyph& g)
         {
             // Starts at 100 degrees, just left of the top, and ends at 390, that is 30. The 70
             // degrees left open are at the upper right, and the arrowhead sits on the start of
             // the arc.
             g.Arc(0.15, 0.15, 0.85, 0.85, 100, 290, g.fg);
             g.Poly({{0.35, 0.0}, {0.6, 0.15}, {0.35, 0.32}}, g.fg);
         }},
        {"pause",
         [](const Glyph& g)
         {
             g.Rect(0.2, 0.1, 0.4, 0.9, g.fg);
             g.Rect(0.6, 0.1, 0.8, 0.9, g.fg);
         }},
        {"stop", [](const Glyph& g) { g.Rect(0.15, 0.15, 0.85, 0.85, g.fg); }},
        {"record", [](const Glyph& g) { g.Ellipse(0.12, 0.12, 0.88, 0.88, g.fg); }},
        {"eject",
         [](const Glyph& g)
         {
             g.Poly({{0.1, 0.6}, {0.9, 0.6}, {0.5, 0.1}}, g.fg);
             g.Rect(0.1, 0.72, 0.9, 0.9, g.fg);
         }},
        {"field",
         [](const Glyph& g)
         {
             g.Rect(0.1, 0.2, 0.9, 0.4, g.fg);
             g.Rect(0.1, 0.6, 0.9, 0.8, g.fg);
         }},
        {"frame", [](const Glyph& g) { g.Outline(0.12, 0.12, 0.88, 0.88, g.fg); }},
        {"transform",
         [](const Glyph& g)
         {
             g.Rect(0.05, 0.22, 0.6, 0.36, g.fg);
             g.Poly({{0.6, 0.05}, {0.6, 0.53}, {0.95, 0.29}}, g.fg);
             // The lower arrow is the upper one turned by half a circle: each point (x, y) becomes
             // (1 - x, 1 - y), so the tip at (0.95, 0.29) lands on (0.05, 0.71).
             g.Rect(0.4, 0.64, 0.95, 0.78, g.fg);
             g.Poly({{0.4, 0.47}, {0.4, 0.95}, {0.05, 0.71}}, g.fg);
         }},
        {"close",
         [](const Glyph& g)
         {
             g.Stroke({{0.2, 0.2}, {0.8, 0.8}}, g.fg);
             g.Stroke({{0.8, 0.2}, {0.2, 0.8}}, g.fg);
         }},
        {"chevron",
         [](const Glyph& g) {
             g.Stroke({{0.15, 0.32}, {0.5, 0.68}, {0.85, 0.32}}, g.fg);
         }},
        {"pin",
         [](const Glyph& g)
         {
             g.Ellipse(0.3, 0.05, 0.7, 0.45, g.fg);
             g.Rect(0.22, 0.44, 0.78, 0.54, g.fg);
             g.Rect(0.45, 0.5, 0.55, 0.95, g.fg);
         }},
        {"gear",
         [](const Glyph& g)
         {
             QPainterPath body;
             body.addEllipse(g.R(0.18, 0.18, 0.82, 0.82));
             for (int i = 0; i < 8; ++i)
             {
                 QPainterPath tooth;
                 // The tooth is laid out around the origin, pointing up, from radius 0.28 to 0.48.
                 // The body's radius is 0.32, so each tooth overlaps it a little and the union has
                 // no gap.
                 tooth.addRect(QRectF(-0.08, -0.48, 0.16, 0.2));
                 QTransform t;
                 // QTransform applies the last call first: the tooth is rotated around the origin,
                 // then scaled to the box, then moved to its centre. Another order would swing the
                 // teeth around the wrong point.
                 t.translate(g.box.center().x(), g.box.center().y());
                 t.scale(g.box.width(), g.box.height());
                 t.rotate(i * 45);
                 body = body.united(t.map(tooth));
             }
             QPainterPath hole;
             hole.addEllipse(g.R(0.36, 0.36, 0.64, 0.64));
             // Teeth and body are filled once as a single path, so no seams show between them. The
             // hole is cut out rather than painted, which lets the background or panel show
             // through.
             g.p.fillPath(body.subtracted(hole), g.fg);
         }},
        {"plus",
         [](const Glyph& g)
         {
             g.Rect(0.42, 0.1, 0.58, 0.9, g.fg);
             g.Rect(0.1, 0.42, 0.9, 0.58, g.fg);
         }},
        {"minus", [](const Glyph& g) { g.Rect(0.15, 0.4, 0.85, 0.6, g.fg); }},
        {"refresh",
         [](const Glyph& g)
         {
             g.Arc(0.15, 0.15, 0.85, 0.85, 60, 280, g.fg);
             g.Poly({{0.55, 0.0}, {0.85, 0.12}, {0.6, 0.35}}, g.fg);
         }},
        {"lock",
         [](const Glyph& g)
         {
             // The half ellipse ends at y = 0.39. The two short legs carry it down to 0.5, just
             // into the body that starts at 0.48.
             g.Arc(0.28, 0.08, 0.72, 0.7, 0, 180, g.fg);
             g.Rect(0.28, 0.38, 0.36, 0.5, g.fg);
             g.Rect(0.64, 0.38, 0.72, 0.5, g.fg);
             g.Rect(0.18, 0.48, 0.82, 0.95, g.fg);
         }},
        {"unlock",
         [](const Glyph& g)
         {
             g.Arc(0.5, 0.02, 0.94, 0.64, 0, 180, g.fg);
             g.Rect(0.86, 0.32, 0.94, 0.44, g.fg);
             g.Rect(0.06, 0.48, 0.7, 0.95, g.fg);
         }},
        {"tick",
         [](const Glyph& g) {
             g.Stroke({{0.15, 0.5}, {0.4, 0.75}, {0.85, 0.2}}, g.fg);
         }},
        {"dash", [](const Glyph& g) { g.Rect(0.2, 0.4, 0.8, 0.6, g.fg); }},
        {"dot", [](const Glyph& g) { g.Ellipse(0.25, 0.25, 0.75, 0.75, g.fg); }},
        {"disc", [](const Glyph& g) { g.Ellipse(0.04, 0.04, 0.96, 0.96, g.fg); }},
        {"list",
         [](const Glyph& g)
         {
             for (int i = 0; i < 3; ++i)
                 g.Rect(0.1, 0.12 + i * 0.3, 0.9, 0.28 + i * 0.3, g.fg);
         }},
        {"single", [](const Glyph& g) { g.Rect(0.15, 0.2, 0.85, 0.8, g.fg); }},
        {"autoedit",
         [](const Glyph& g)
         {
             g.Rect(0.05, 0.25, 0.38, 0.75, g.fg);
             g.Rect(0.38, 0.45, 0.62, 0.55, g.fg);
             g.Rect(0.62, 0.25, 0.95, 0.75, g.fg);
         }},
        {"crash",
         [](const Glyph& g) {
             g.Poly({{0.55, 0.0}, {0.2, 0.55}, {0.48, 0.55}, {0.38, 1.0}, {0.8, 0.4}, {0.52, 0.4}}, g.fg);
         }},
        {"undo",
         [](const Glyph& g)
         {
             // Minus 90 degrees is the bottom; 270 degrees counter-clockwise from there pass the
             // right side and the top and end at the left, where the triangle sits.
             g.Arc(0.2, 0.25, 0.9, 0.95, -90, 270, g.fg);
             g.Poly({{0.0, 0.6}, {0.4, 0.6}, {0.2, 0.3}}, g.fg);
         }},
        {"alpha",
         [](const Glyph& g)
         {
             QColor dim = g.fg;
             // Sets the alpha outright, whatever fg had. Cells with an odd i + j take this dimmer
             // colour, giving a 4 x 4 checkerboard.
             dim.setAlpha(90);
             for (int i = 0; i < 4; ++i)
                 for (int j = 0; j < 4; ++j)
                     g.Rect(i * 0.25, j * 0.25, (i + 1) * 0.25, (j + 1) * 0.25, (i + j) % 2 ? dim : g.fg);
         }},
        {"video",
         [](const Glyph& g)
         {
             g.Rect(0.05, 0.25, 0.68, 0.75, g.fg);
             g.Poly({{0.7, 0.5}, {0.95, 0.25}, {0.95, 0.75}}, g.fg);
         }},
        {"routing",
         [](const Glyph& g)
         {
             for (int i = 0; i < 3; ++i)
                 for (int j = 0; j < 3; ++j)
                     g.Ellipse(0.05 + i * 0.33, 0.05 + j * 0.33, 0.27 + i * 0.33, 0.27 + j * 0.33, g.fg);
         }},
        {"channel",
         [](const Glyph& g)
         {
             g.Outline(0.05, 0.1, 0.95, 0.9, g.fg);
             g.Poly({{0.38, 0.3}, {0.38, 0.7}, {0.68, 0.5}}, g.fg);
         }},
        {"diamond",
         [](const Glyph& g) {
             g.Poly({{0.5, 0.02}, {0.98, 0.5}, {0.5, 0.98}, {0.02, 0.5}}, g.fg);
         }},
        {"smalldiamond",
         [](const Glyph& g) {
             g.Poly({{0.5, 0.2}, {0.8, 0.5}, {0.5, 0.8}, {0.2, 0.5}}, g.fg);
         }},
        {"showcase",
         [](const Glyph& g)
         {
             g.Rect(0.05, 0.05, 0.45, 0.45, g.fg);
             g.Rect(0.55, 0.05, 0.95, 0.45, g.fg);
             g.Rect(0.05, 0.55, 0.45, 0.95, g.fg);
             g.Rect(0.55, 0.55, 0.95, 0.95, g.fg);
         }},
        {"level1", [](const Glyph& g) { g.Rect(0.1, 0.72, 0.9, 0.9, g.fg); }},
        {"level2",
         [](const Glyph& g)
         {
             g.Rect(0.1, 0.72, 0.9, 0.9, g.fg);
             g.Rect(0.1, 0.46, 0.9, 0.64, g.fg);
         }},
        {"level4",
         [](const Glyph& g)
         {
             for (int i = 0; i < 4; ++i)
                 g.Rect(0.1, 0.08 + i * 0.22, 0.9, 0.22 + i * 0.22, g.fg);
         }},
        {"folder",
         [](const Glyph& g) {
             g.Poly({{0.02, 0.15}, {0.4, 0.15}, {0.5, 0.28}, {0.98, 0.28}, {0.98, 0.92}, {0.02, 0.92}}, g.fg);
         }},
        {"folderopen",
         [](const Glyph& g)
         {
             g.Poly({{0.02, 0.15}, {0.4, 0.15}, {0.5, 0.28}, {0.85, 0.28}, {0.85, 0.45}, {0.02, 0.45}}, g.fg);
             // The front flap uses the second colour and begins at y = 0.45, exactly where the
             // back ends, so the two do not overlap.
             g.Poly({{0.02, 0.92}, {0.18, 0.45}, {0.98, 0.45}, {0.82, 0.92}}, g.fg2);
         }},
        {"file",
         [](const Glyph& g) {
             g.Poly({{0.15, 0.02}, {0.62, 0.02}, {0.88, 0.28}, {0.88, 0.98}, {0.15, 0.98}}, g.fg);
         }},
        {"disk",
         [](const Glyph& g)
         {
             g.Poly({{0.05, 0.05}, {0.8, 0.05}, {0.95, 0.2}, {0.95, 0.95}, {0.05, 0.95}}, g.fg);
             g.Rect(0.25, 0.05, 0.7, 0.35, g.fg2);
             g.Rect(0.2, 0.55, 0.8, 0.95, g.fg2);
         }},
        {"flow",
         [](const Glyph& g)
         {
             g.Stroke({{0.2, 0.2}, {0.8, 0.5}, {0.2, 0.8}}, g.fg);
             // The discs are centred on the three corner points of the line and cover its ends and
             // its bend.
             g.Ellipse(0.05, 0.05, 0.35, 0.35, g.fg);
             g.Ellipse(0.65, 0.35, 0.95, 0.65, g.fg);
             g.Ellipse(0.05, 0.65, 0.35, 0.95, g.fg);
         }},
        {"drive",
         [](const Glyph& g)
         {
             g.Rect(0.05, 0.3, 0.95, 0.75, g.fg);
             g.Ellipse(0.72, 0.45, 0.85, 0.6, g.fg2);
         }},
        {"cross",
         [](const Glyph& g)
         {
             // The four arms stop at 0.4 and start again at 0.6, leaving the centre open.
             g.Rect(0.47, 0.0, 0.53, 0.4, g.fg);
             g.Rect(0.47, 0.6, 0.53, 1.0, g.fg);
             g.Rect(0.0, 0.47, 0.4, 0.53, g.fg);
             g.Rect(0.6, 0.47, 1.0, 0.53, g.fg);
         }},
        {"smiley",
         [](const Glyph& g)
         {
             g.Ellipse(0.04, 0.04, 0.96, 0.96, g.fg);
             g.Ellipse(0.3, 0.28, 0.42, 0.42, g.fg2);
             g.Ellipse(0.58, 0.28, 0.7, 0.42, g.fg2);
             // From 200 to 340 degrees counter-clockwise the arc passes 270, the bottom, which
             // makes the mouth curve upwards at its ends.
             g.Arc(0.25, 0.3, 0.75, 0.78, 200, 140, g.fg2);
         }},
        {"critical",
         [](const Glyph& g)
         {
             g.Ellipse(0.02, 0.02, 0.98, 0.98, g.fg);
             g.Stroke({{0.32, 0.32}, {0.68, 0.68}}, g.fg2);
             g.Stroke({{0.68, 0.32}, {0.32, 0.68}}, g.fg2);
         }},
        {"info",
         [](const Glyph& g)
         {
             g.Ellipse(0.02, 0.02, 0.98, 0.98, g.fg);
             g.Rect(0.43, 0.2, 0.57, 0.33, g.fg2);
             g.Rect(0.43, 0.42, 0.57, 0.8, g.fg2);
         }},
        {"question",
         [](const Glyph& g)
         {
             g.Ellipse(0.02, 0.02, 0.98, 0.98, g.fg);
             // Runs from the bottom over the right side and the top to the left, leaving the lower
             // left quarter open. It ends at y = 0.5, where the stem below begins.
             g.Arc(0.33, 0.18, 0.67, 0.5, -90, 270, g.fg2);
             g.Rect(0.44, 0.5, 0.56, 0.62, g.fg2);
             g.Rect(0.44, 0.7, 0.56, 0.82, g.fg2);
         }},
        {"warning",
         [](const Glyph& g)
         {
             g.Poly({{0.5, 0.02}, {0.98, 0.95}, {0.02, 0.95}}, g.fg);
             g.Rect(0.44, 0.32, 0.56, 0.66, g.fg2);
             g.Rect(0.44, 0.74, 0.56, 0.86, g.fg2);
         }},
        {"message",
         [](const Glyph& g)
         {
             g.Poly({{0.05, 0.1},
                     {0.95, 0.1},
                     {0.95, 0.72},
                     {0.45, 0.72},
                     {0.2, 0.95},
                     {0.25, 0.72},
                     {0.05, 0.72}},
                    g.fg);
             g.Rect(0.2, 0.28, 0.8, 0.36, g.fg2);
             g.Rect(0.2, 0.48, 0.65, 0.56, g.fg2);
         }},
        {"wave",
         [](const Glyph& g)
         {
             // Bar heights as fractions of the box, centred on its middle line: 0.3 spans 0.35 to
             // 0.65. The bars are 0.08 wide with a step of 0.115, so the eighth ends at 0.945. The
             // loop count must match the number of heights.
             const double heights[] = {0.3, 0.6, 0.9, 0.5, 0.75, 0.35, 0.65, 0.2};
             for (int i = 0; i < 8; ++i)
                 g.Rect(0.06 + i * 0.115, 0.5 - heights[i] / 2, 0.14 + i * 0.115, 0.5 + heights[i] / 2, g.fg);
         }},
        {"film",
         [](const Glyph& g)
         {
             g.Rect(0.05, 0.1, 0.95, 0.9, g.fg);
             for (int i = 0; i < 5; ++i)
             {
                 // Five holes along each edge, 0.08 wide with a step of 0.18; the last ends at
                 // 0.9, inside the strip that ends at 0.95.
                 g.Rect(0.1 + i * 0.18, 0.14, 0.18 + i * 0.18, 0.24, g.fg2);
                 g.Rect(0.1 + i * 0.18, 0.76, 0.18 + i * 0.18, 0.86, g.fg2);
             }
         }},
        {"filmwave",
         [](const Glyph& g)
         {
             g.Rect(0.02, 0.1, 0.5, 0.9, g.fg);
             for (int i = 0; i < 3; ++i)
             {
                 g.Rect(0.06 + i * 0.15, 0.14, 0.14 + i * 0.15, 0.24, g.fg2);
                 g.Rect(0.06 + i * 0.15, 0.76, 0.14 + i * 0.15, 0.86, g.fg2);
             }
             const double heights[] = {0.3, 0.7, 0.5, 0.8};
             for (int i = 0; i < 4; ++i)
                 g.Rect(0.58 + i * 0.11, 0.5 - heights[i] / 2, 0.64 + i * 0.11, 0.5 + heights[i] / 2, g.fg);
         }},
        {"stack",
         [](const Glyph& g)
         {
             g.Outline(0.3, 0.05, 0.95, 0.6, g.fg);
             g.Outline(0.18, 0.22, 0.83, 0.77, g.fg);
             // Drawn last so that the solid front sheet covers the parts of the two outlines
             // behind it.
             g.Rect(0.05, 0.4, 0.7, 0.95, g.fg);
         }},
        {"hourglass",
         [](const Glyph& g)
         {
             g.Poly({{0.2, 0.05}, {0.8, 0.05}, {0.5, 0.5}}, g.fg);
             g.Poly({{0.5, 0.5}, {0.8, 0.95}, {0.2, 0.95}}, g.fg);
         }},
        {"text",
         [](const Glyph& g)
         {
             g.Rect(0.05, 0.1, 0.95, 0.3, g.fg);
             g.Rect(0.05, 0.4, 0.7, 0.6, g.fg);
             g.Rect(0.05, 0.7, 0.85, 0.9, g.fg);
         }},
        {"thumbs",
         [](const Glyph& g)
         {
             g.Rect(0.05, 0.1, 0.45, 0.9, g.fg);
             g.Rect(0.55, 0.1, 0.95, 0.9, g.fg);
         }},
        {"thumbsall",
         [](const Glyph& g)
         {
             for (int i = 0; i < 4; ++i)
                 g.Rect(0.03 + i * 0.245, 0.1, 0.22 + i * 0.245, 0.9, g.fg);
         }},
        {"pingpong",
         [](const Glyph& g)
         {
             g.Poly({{0.0, 0.5}, {0.4, 0.05}, {0.4, 0.95}}, g.fg);
             g.Poly({{1.0, 0.5}, {0.6, 0.05}, {0.6, 0.95}}, g.fg);
         }},
        {"brackets",
         [](const Glyph& g)
         {
             g.Rect(0.0, 0.0, 0.12, 1.0, g.fg);
             g.Rect(0.0, 0.0, 0.3, 0.2, g.fg);
             g.Rect(0.0, 0.8, 0.3, 1.0, g.fg);
             g.Rect(0.88, 0.0, 1.0, 1.0, g.fg);
             g.Rect(0.7, 0.0, 1.0, 0.2, g.fg);
             g.Rect(0.7, 0.8, 1.0, 1.0, g.fg);
         }},
        {"tenstep",
         [](const Glyph& g)
         {
             g.Poly({{0.0, 0.1}, {0.0, 0.9}, {0.4, 0.5}}, g.fg);
             g.Poly({{0.4, 0.1}, {0.4, 0.9}, {0.8, 0.5}}, g.fg);
             g.Rect(0.85, 0.1, 1.0, 0.9, g.fg);
         }},
        {"playhead",
         [](const Glyph& g)
         {
             g.Poly({{0.0, 0.0}, {1.0, 0.0}, {1.0, 0.2}, {0.5, 0.45}, {0.0, 0.2}}, g.fg);
             g.Rect(0.43, 0.4, 0.57, 1.0, g.fg);
         }},
        {"marker",
         [](const Glyph& g) {
             g.Poly({{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}}, g.fg);
         }},
        {"tag",
         [](const Glyph& g)
         {
             QPainterPath path;
             // Works in pixels rather than unit coordinates: the half-pixel inset and the radius
             // of 3 stay the same at any size.
             path.addRoundedRect(g.box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
             g.p.fillPath(path, g.fg);
         }},
        {"tagstack",
         [](const Glyph& g)
         {
             QPainterPath back;
             // The back shape is shifted three pixels right and up against the front one. The
             // front is filled last and covers the overlap, leaving the back's edge visible at the
             // top and right.
             back.addRoundedRect(g.box.adjusted(3.5, 0.5, -0.5, -3.5), 3, 3);
             g.p.setPen(QPen(g.fg2, 1));
             g.p.drawPath(back);
             g.p.setPen(Qt::NoPen);
             QPainterPath front;
             front.addRoundedRect(g.box.adjusted(0.5, 3.5, -3.5, -0.5), 3, 3);
             g.p.fillPath(front, g.fg);
         }},
    };
    return table;
}

// Paints in layers: background, optional panel, then the glyph in a box inside the margin. Flip
// and rotation are set after the panel, so they affect the glyph alone. Problems with the glyph
// name or the panel return false at once, while other bad values surface through Args in Produce.
bool GlyphRecipe(QImage& image, const Args& args, QString* error)
{
    const QString name = args.Text(QStringLiteral("g"));
    const auto it = Glyphs().constFind(name);
    if (it == Glyphs().constEnd())
    {
        *error = QStringLiteral("unknown glyph '%1'").arg(name);
        return false;
    }
    image.fill(args.Color(QStringLiteral("bg")));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, args.Number(QStringLiteral("aa"), 1) != 0);
    p.setPen(Qt::NoPen);
    QRectF full(0, 0, image.width(), image.height());

    // A raised panel behind the glyph, as on buttons.
    if (args.Has(QStringLiteral("panel")))
    {
        // Takes top and bottom colour joined by a comma, as in panel=#444444,#222222. Args.Color
        // handles a single colour, so the two halves are parsed here.
        const QStringList stops = args.Text(QStringLiteral("panel")).split(QLatin1Char(','));
        QColor top, bottom;
        if (stops.size() != 2 || !ParseColor(stops[0], &top) || !ParseColor(stops[1], &bottom))
        {
            *error = QStringLiteral("panel needs two colours");
            return false;
        }
        QLinearGradient gradient(0, 0, 0, image.height());
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        const double radius = args.Number(QStringLiteral("radius"), 4);
        p.setPen(QPen(args.Color(QStringLiteral("border"), QColor(0x12, 0x12, 0x12)), 1));
        p.setBrush(gradient);
        // A one-pixel pen centred half a pixel inside the edge covers exactly the outermost
        // pixels; on the edge itself half of it would be cut off.
        p.drawRoundedRect(full.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        p.setPen(Qt::NoPen);
    }

    // The default margin is a fifth of the shorter side, rounded down: 32 x 24 gives 4 and a box
    // of 24 x 16.
    const double margin =
        args.Number(QStringLiteral("margin"), std::floor(std::min(image.width(), image.height()) * 0.2));
    QRectF box = full.adjusted(margin, margin, -margin, -margin);
    if (args.Text(QStringLiteral("fit"), QStringLiteral("square")) == QLatin1String("square"))
    {
        // Unless fit says otherwise, the glyph gets the largest centred square so that it is not
        // stretched. The 24 x 16 box above becomes 16 x 16 starting at (8, 4).
        const double side = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
    const QString flip = args.Text(QStringLiteral("flip"));
    if (!flip.isEmpty())
    {
        // Mirror about the box centre.
        QTransform t;
        t.translate(box.center().x(), box.center().y());
        // Scaling by -1 mirrors an axis, and the moves before and after keep the box in place.
        // "h", "v" or both letters together are recognised.
        t.scale(flip.contains(QLatin1Char('h')) ? -1 : 1, flip.contains(QLatin1Char('v')) ? -1 : 1);
        t.translate(-box.center().x(), -box.center().y());
        p.setTransform(t);
    }
    if (args.Number(QStringLiteral("rotate"), 0) != 0)
    {
        // Continues from the flip already set. Later calls act on the points first, so the glyph
        // is rotated clockwise and then mirrored: "play" with flip=h and rotate=90 is turned to
        // point down, and the sideways mirror leaves it so.
        QTransform t = p.transform();
        t.translate(box.center().x(), box.center().y());
        t.rotate(args.Number(QStringLiteral("rotate"), 0));
        t.translate(-box.center().x(), -box.center().y());
        p.setTransform(t);
    }
    const Glyph glyph{p, box, args.Color(QStringLiteral("fg"), Qt::white),
                      args.Color(QStringLiteral("fg2"), QColor(0x22, 0x22, 0x22))};
    it.value()(glyph);
    return true;
}

// BT.601 limited range, 4:2:2 in the byte order U, Y0, V, Y1 per pair of pixels.
bool Uyvy(const Entry& entry, const QDir& output, const QString& path, QString* error)
{
    QImage source(output.filePath(entry.args.value(QStringLiteral("src"))));
    if (source.isNull() || source.width() != entry.width || source.height() != entry.height ||
        entry.width % 2)
    {
        *error = QStringLiteral("source image missing or of another size");
        return false;
    }
    source = source.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    bytes.reserve(entry.width * entry.height * 2);
    // The factors add up to 219, so black gives 16 and white 16 + 219 = 235, the ends of the
    // limited range.
    auto luma = [](QRgb c)
    { return 16.0 + (65.481 * qRed(c) + 128.553 * qGreen(c) + 24.966 * qBlue(c)) / 255.0; };
    // Rounds to the nearest integer before limiting to a byte; a plain cast would cut the fraction
    // off and darken values slightly.
    auto clamp = [](double v) { return char(std::clamp(int(std::lround(v)), 0, 255)); };
    for (int y = 0; y < entry.height; ++y)
    {
        for (int x = 0; x < entry.width; x += 2)
        {
            const QRgb a = source.pixel(x, y);
            const QRgb b = source.pixel(x + 1, y);
            // Chroma comes from the average of the pair, while each pixel keeps its own luma. For
            // any grey the factors of u and v cancel out to 128, so two white pixels give the
            // bytes 128, 235, 128, 235.
            const double r = (qRed(a) + qRed(b)) / 2.0, g = (qGreen(a) + qGreen(b)) / 2.0,
                         bl = (qBlue(a) + qBlue(b)) / 2.0;
            const double u = 128.0 + (-37.797 * r - 74.203 * g + 112.0 * bl) / 255.0;
            const double v = 128.0 + (112.0 * r - 93.786 * g - 18.214 * bl) / 255.0;
            bytes.append(clamp(u));
            bytes.append(clamp(luma(a)));
            bytes.append(clamp(v));
            bytes.append(clamp(luma(b)));
        }
    }
    QFile file(path);
    // QFile buffers, so a write can appear to succeed while the data has not yet reached the disk.
    // The flush brings such a failure out while it can still be reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush())
    {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

// Reads a line such as "a/play.png 24 24 glyph g=play fg=#ffffff". Runs of spaces count as one
// separator, so no field can contain a space. Pass a fresh Entry: arguments are added to what it
// already holds, and on failure it may be partly filled.
bool ParseEntry(const QString& line, Entry* entry, QString* error)
{
    const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() < 4)
    {
        *error = QStringLiteral("expected: path width height recipe [key=value ...]");
        return false;
    }
    bool wOk = false, hOk = false;
    entry->path = fields[0];
    entry->width = fields[1].toInt(&wOk);
    entry->height = fields[2].toInt(&hOk);
    entry->recipe = fields[3];
    // toInt gives 0 for text that is not a number, but the flags are checked too so that the
    // reason for refusal does not rest on that. Two dots in a row anywhere in the path are
    // refused, even inside a file name.
    if (!wOk || !hOk || entry->width <= 0 || entry->height <= 0 || entry->path.contains(QLatin1String("..")))
    {
        *error = QStringLiteral("bad path or size");
        return false;
    }
    for (int i = 4; i < fields.size(); ++i)
    {
        const int eq = fields[i].indexOf(QLatin1Char('='));
        // Catches both a missing '=' (-1) and an empty key (0). An empty value is allowed at this
        // point.
        if (eq <= 0)
        {
            *error = QStringLiteral("bad argument '%1'").arg(fields[i]);
            return false;
        }
        // Splits at the first '=', so the value may contain more of them. If a key is repeated,
        // the last value wins.
        entry->args.insert(fields[i].left(eq), fields[i].mid(eq + 1));
    }
    return true;
}

// Writes the entry's result to path. output is needed for the uyvy recipe alone, to find its
// source image. On false, *error says why.
bool Produce(const Entry& entry, const QDir& output, const QString& path, QString* error)
{
    if (entry.recipe == QLatin1String("uyvy"))
    {
        return Uyvy(entry, output, path, error);
    }
    // This format stores colours without multiplying them by alpha, so the pixel-exact recipes
    // keep the exact values they set, even for translucent colours.
    QImage image(entry.width, entry.height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. PixelArrow sets just the pixels of its triangle and
    // relies on the rest being clear.
    image.fill(Qt::transparent);
    const Args args(entry.args);
    const QString& r = entry.recipe;
    bool ok = true;
    if (r == QLatin1String("fill"))
        image.fill(args.Color(QStringLiteral("c")));
    else if (r == QLatin1String("vgrad"))
        VerticalGradient(image, args.Color(QStringLiteral("top")), args.Color(QStringLiteral("bottom")));
    else if (r == QLatin1String("hgrad"))
        HorizontalGradient(image, args.Color(QStringLiteral("left")), args.Color(QStringLiteral("right")));
    else if (r == QLatin1String("edge"))
        Edge(image, args.Text(QStringLiteral("side")), args.Color(QStringLiteral("c")),
             args.Color(QStringLiteral("inner")));
    else if (r == QLatin1String("corner"))
        Corner(image, args.Text(QStringLiteral("at")), args.Color(QStringLiteral("c")),
               args.Color(QStringLiteral("inner")));
    else if (r == QLatin1String("arrow"))
        PixelArrow(image, args.Text(QStringLiteral("dir")), args.Color(QStringLiteral("c")));
    else if (r == QLatin1String("block"))
        RoundBlock(image, args.Color(QStringLiteral("c")));
    else if (r == QLatin1String("frame"))
        FrameRecipe(image, args.Color(QStringLiteral("c")), args.Color(QStringLiteral("fill")));
    else if (r == QLatin1String("letters"))
        ok = Letters(image, args, error);
    else if (r == QLatin1String("glyph"))
        ok = GlyphRecipe(image, args, error);
    else
    {
        *error = QStringLiteral("unknown recipe '%1'").arg(r);
        return false;
    }
    if (!ok)
    {
        // The recipe has already filled in *error, so its more specific message is kept.
        return false;
    }
    // Values are parsed when a recipe asks for them, so this can be checked only after painting.
    // It comes before save, so a bad colour or number does not produce a file.
    if (!args.Error().isEmpty())
    {
        *error = args.Error();
        return false;
    }
    // The format is named explicitly, so the result is PNG whatever suffix path has.
    if (!image.save(path, "PNG"))
    {
        *error = QStringLiteral("cannot write");
        return false;
    }
    return true;
}

} // namespace ImageGen
