// A canvas that draws nothing and records every drawing call with the state it was made in, so
// tests can assert geometry exactly. Text metrics are deterministic: a character is half the
// font's cell height wide and the cell height tall (16 when the description leaves it at 0).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "chart/render/Canvas.h"

namespace kv::chart {

struct CanvasOp {
    enum class Kind { MoveTo, LineTo, Rectangle, Polygon, Ellipse, Pie, Arc, Text, ClipTo, Unclip };
    Kind kind = Kind::MoveTo;
    std::vector<Point> points;  // MoveTo/LineTo: the point; Polygon: corners; Pie/Arc: start, end
    Rect rect;                  // Rectangle, Ellipse, Pie, Arc: box; Text: its clip; ClipTo: area
    std::string text;
    Pen pen;
    Brush brush;
    FontDescription font;
    Color textColor = 0;
    bool transparentText = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool clipped = false;  // a ClipTo was in force
    Rect clip;
};

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(Rect drawingRect, SurfaceKind kind = SurfaceKind::Window);

    SurfaceKind Kind() const override { return kind_; }
    Rect DrawingRect() const override { return drawingRect_; }

    void SetPen(const Pen& pen) override { state_.pen = pen; }
    Pen CurrentPen() const override { return state_.pen; }
    void SetBrush(const Brush& brush) override { state_.brush = brush; }
    Brush CurrentBrush() const override { return state_.brush; }

    void MoveTo(Point p) override;
    void LineTo(Point p) override;
    // Recorded as the MoveTo and LineTo calls it stands for.
    void Polyline(const Point* points, int count) override;
    void Rectangle(const Rect& r) override;
    void Polygon(const Point* points, int count) override;
    void Ellipse(const Rect& box) override;
    void Pie(const Rect& box, Point start, Point end) override;
    void Arc(const Rect& box, Point start, Point end) override;

    void SetFont(const FontDescription& font) override { state_.font = font; }
    FontDescription CurrentFont() const override { return state_.font; }
    FontMetrics CurrentFontMetrics() override;
    void SetTextColor(Color color) override { state_.textColor = color; }
    void SetTransparentText(bool transparent) override { state_.transparentText = transparent; }
    void SetTextAlign(HAlign h, VAlign v) override;
    Size TextExtent(std::string_view text) override;
    void DrawTextAt(Point at, std::string_view text, const Rect& clip) override;

    void ClipTo(const Rect& r) override;
    void Unclip() override;

    const std::vector<CanvasOp>& Ops() const { return ops_; }
    std::vector<CanvasOp> OpsOf(CanvasOp::Kind kind) const;
    // Texts drawn, in order.
    std::vector<std::string> Texts() const;
    void Clear() { ops_.clear(); }
    Point Position() const { return position_; }

    static std::int32_t CellHeight(const FontDescription& font);

private:
    CanvasOp& Record(CanvasOp::Kind kind);

    SurfaceKind kind_;
    Rect drawingRect_;
    CanvasOp state_;  // pen, brush, font, text state, clip
    Point position_;
    std::vector<CanvasOp> ops_;
};

// The calls a RecordingCanvas would record (a polyline as its MoveTo and LineTo calls), counted
// without keeping them, with the same text metrics: for drawings of millions of shapes, whose
// record would hold gigabytes.
class CountingCanvas : public RecordingCanvas {
public:
    using RecordingCanvas::RecordingCanvas;
    void MoveTo(Point) override { ++calls; }
    void LineTo(Point) override { ++calls; }
    void Polyline(const Point*, int count) override { calls += count > 0 ? count : 0; }
    void Rectangle(const Rect&) override { ++calls; }
    void Polygon(const Point*, int) override { ++calls; }
    void Ellipse(const Rect&) override { ++calls; }
    void Pie(const Rect&, Point, Point) override { ++calls; }
    void Arc(const Rect&, Point, Point) override { ++calls; }
    void DrawTextAt(Point, std::string_view, const Rect&) override { ++calls; }
    void ClipTo(const Rect&) override { ++calls; }
    void Unclip() override { ++calls; }
    std::size_t calls = 0;
};

}  // namespace kv::chart
