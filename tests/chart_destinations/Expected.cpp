/*
 * Runs a chart's normal drawing code against a canvas that takes notes, giving tests a list of
 * what should be visible. ExpectAt sets up the result and the probe, then lets the chart draw into
 * it. The probe passes drawing calls and measurements to a layout canvas, whose current pen and
 * brush decide which lines and filled shapes are recorded. Text goes a second time to a separate
 * picture, which is cleared for each text and scanned pixel by pixel.
 */
#include "Expected.h"

#include <algorithm>
#include <memory>

#include "chart/output/win32/GdiCanvas.h"

namespace kv::chart::test {
namespace {

// Glyph pixels this close to the text colour are the ink that must show at every destination;
// the softened edges around them depend on what lies beneath.
constexpr int kFullInk = 48;

// Needs at least one point, since the first seeds the box; callers with a variable count check it
// beforehand. Right and bottom are the largest coordinates themselves, so (5,9) and (2,4) give
// {2,4,5,9}.
Rect BoxOf(const Point* points, int count) {
    Rect box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    return box;
}

// Puts corners given in either order the right way round, as Fill's size test needs: {10,2,4,8}
// becomes {4,2,10,8}.
Rect Normalised(const Rect& r) {
    return Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

// Draws through a GDI canvas as the destination would (so every measurement the layout makes is
// the destination's) and draws each text once more alone, unclipped, to see its ink.
class ProbeCanvas : public Canvas {
public:
    // Both pictures are one pixel larger than rect's right and bottom, so column rect.right and
    // row rect.bottom still exist in them.
    ProbeCanvas(const Rect& rect, SurfaceKind kind, std::set<Color> colours, Expected& out)
        : layoutPicture_(rect.right + 1, rect.bottom + 1),
          textPicture_(rect.right + 1, rect.bottom + 1),
          layout_(layoutPicture_.dc(), rect, kind),
          text_(textPicture_.dc(), rect, SurfaceKind::Window),
          colours_(std::move(colours)),
          out_(out) {}

    SurfaceKind Kind() const override { return layout_.Kind(); }
    Rect DrawingRect() const override { return layout_.DrawingRect(); }
    void SetPen(const Pen& pen) override { layout_.SetPen(pen); }
    Pen CurrentPen() const override { return layout_.CurrentPen(); }
    void SetBrush(const Brush& brush) override { layout_.SetBrush(brush); }
    Brush CurrentBrush() const override { return layout_.CurrentBrush(); }

    void MoveTo(Point p) override {
        // LineTo receives only its end point, so the start has to be remembered here to box the
        // segment.
        position_ = p;
        layout_.MoveTo(p);
    }
    void LineTo(Point p) override {
        const Point ends[] = {position_, p};
        Stroke(ends, 2);
        position_ = p;
        layout_.LineTo(p);
    }
    void Polyline(const Point* points, int count) override {
        if (count > 0) {
            Stroke(points, count);
            position_ = points[count - 1];
        }
        layout_.Polyline(points, count);
    }
    void Rectangle(const Rect& r) override {
        // Recorded under the brush's colour alone; the pen's outline adds no entry of its own.
        Fill(Normalised(r));
        layout_.Rectangle(r);
    }
    void Polygon(const Point* points, int count) override {
        if (count > 0) Fill(BoxOf(points, count));
        layout_.Polygon(points, count);
    }
    void Ellipse(const Rect& box) override {
        Fill(Normalised(box));
        layout_.Ellipse(box);
    }
    void Pie(const Rect& box, Point start, Point end) override {
        Fill(Normalised(box));  // the whole ellipse's box: the sector lies somewhere in it
        layout_.Pie(box, start, end);
    }
    void Arc(const Rect& box, Point start, Point end) override { layout_.Arc(box, start, end); }

    void SetFont(const FontDescription& font) override {
        layout_.SetFont(font);
        text_.SetFont(font);
    }
    FontDescription CurrentFont() const override { return layout_.CurrentFont(); }
    FontMetrics CurrentFontMetrics() override { return layout_.CurrentFontMetrics(); }
    void SetTextColor(Color color) override {
        textColor_ = color;
        layout_.SetTextColor(color);
        text_.SetTextColor(color);
    }
    void SetTransparentText(bool transparent) override {
        layout_.SetTransparentText(transparent);
        // Stays transparent whatever the chart asks for, because an opaque text background would
        // put pixels other than glyphs into the picture being scanned.
        text_.SetTransparentText(true);
    }
    void SetTextAlign(HAlign h, VAlign v) override {
        layout_.SetTextAlign(h, v);
        text_.SetTextAlign(h, v);
    }
    Size TextExtent(std::string_view text) override { return layout_.TextExtent(text); }
    void DrawTextAt(Point at, std::string_view text, const Rect& clip) override {
        layout_.DrawTextAt(at, text, clip);
        RecordText(at, text);
    }
    // Clipping reaches the layout canvas only, so the recorded ink and boxes are not cut by it.
    void ClipTo(const Rect& r) override { layout_.ClipTo(r); }
    void Unclip() override { layout_.Unclip(); }

private:
    // Only exact matches with a series colour count, which leaves out lines drawn in other
    // colours.
    void Stroke(const Point* points, int count) {
        const Pen pen = layout_.CurrentPen();
        if (pen.style != PenStyle::Null && colours_.count(pen.color))
            out_.shapes.push_back({pen.color, BoxOf(points, count)});
    }
    void Fill(const Rect& box) {
        const Brush brush = layout_.CurrentBrush();
        // A sliver (a bar of value 0, a sector of nothing) has no face to show.
        if (!brush.hollow && colours_.count(brush.color) && box.Width() >= 2 && box.Height() >= 2)
            out_.shapes.push_back({brush.color, box});
    }
    // The distance is that of the worst channel: Rgb(220,230,240) is 35 from white and is skipped,
    // while Rgb(200,255,255) is 55 away and is recorded.
    void RecordText(Point at, std::string_view text) {
        // White text cannot be told from the white beneath it.
        if (ColourDistance(textColor_, Rgb(255, 255, 255)) <= kFullInk) return;
        // Ink left from the previous text would otherwise be counted as this one's.
        textPicture_.Clear();
        const Rect whole{0, 0, out_.drawingRect.right + 1, out_.drawingRect.bottom + 1};
        text_.DrawTextAt(at, text, whole);
        const Picture alone = textPicture_.Read();
        ExpectedText expected{std::string(text), textColor_, {}, {}};
        // Starts inside out so that the first ink pixel sets all four sides: in a 100 by 80
        // picture {100,80,0,0} becomes {7,5,8,6} after a pixel at (7,5).
        expected.box = Rect{alone.width, alone.height, 0, 0};
        for (int y = 0; y < alone.height; ++y) {
            for (int x = 0; x < alone.width; ++x) {
                if (ColourDistance(alone.At(x, y), textColor_) > kFullInk) continue;
                expected.ink.push_back({x, y});
                expected.box.left = std::min(expected.box.left, x);
                expected.box.top = std::min(expected.box.top, y);
                expected.box.right = std::max(expected.box.right, x + 1);
                expected.box.bottom = std::max(expected.box.bottom, y + 1);
            }
        }
        // A text without ink, such as blanks, is dropped, so the inside-out box never reaches the
        // result.
        if (!expected.ink.empty()) out_.texts.push_back(std::move(expected));
    }

    // Declared before the canvases that draw on their device contexts: members are built in this
    // order and destroyed in reverse.
    Canvas32 layoutPicture_, textPicture_;
    GdiCanvas layout_, text_;
    std::set<Color> colours_;
    Expected& out_;
    Point position_;
    Color textColor_ = 0;
};

}  // namespace

std::set<Color> SeriesColours(Chart& chart) {
    // Takes the larger count, so 2 series with 6 categories give the colours numbered 1 to 6;
    // equal colours merge in the set.
    const int count = std::max<int>(chart.data.SeriesCount(), chart.data.CategoryCount());
    std::set<Color> colours;
    for (int i = 1; i <= count; ++i) colours.insert(chart.SeriesColor(i));
    return colours;
}

Expected ExpectAt(Chart& chart, const Rect& rect, SurfaceKind kind) {
    Expected expected;
    // Must be set before the chart draws, because RecordText takes its clip rectangle from it.
    expected.drawingRect = rect;
    ProbeCanvas probe(rect, kind, SeriesColours(chart), expected);
    chart.Draw(probe, '.');
    return expected;
}

}  // namespace kv::chart::test
