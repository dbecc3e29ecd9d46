/*
 * Keeps a list of drawing calls in place of an image. The current pen, brush, font, text settings
 * and clip live in state_, itself a CanvasOp; setters change it without recording anything, and
 * Record copies it into the list for the drawing call to add its geometry. Later state changes
 * therefore leave earlier records as they were.
 */
#include "chart/render/RecordingCanvas.h"

#include <cstdlib>

namespace kv::chart {

RecordingCanvas::RecordingCanvas(Rect drawingRect, SurfaceKind kind)
    : kind_(kind), drawingRect_(drawingRect) {
    state_.pen = Pen{PenStyle::Solid, 1, Rgb(0, 0, 0)};
    state_.brush = Brush::Solid(Rgb(255, 255, 255));
    state_.font.SetFace("System");
}

// The reference points into ops_ and may dangle after the next Record, so callers fill it in at
// once.
CanvasOp& RecordingCanvas::Record(CanvasOp::Kind kind) {
    ops_.push_back(state_);
    CanvasOp& op = ops_.back();
    op.kind = kind;
    op.points.clear();
    op.text.clear();
    op.rect = Rect{};
    return op;
}

void RecordingCanvas::MoveTo(Point p) {
    Record(CanvasOp::Kind::MoveTo).points = {p};
    position_ = p;
}

void RecordingCanvas::LineTo(Point p) {
    // Holds both ends of the line, so the old position has to be read before it is updated.
    Record(CanvasOp::Kind::LineTo).points = {position_, p};
    position_ = p;
}

// Three points give one MoveTo and two LineTo records; a count of 0 or less gives none.
void RecordingCanvas::Polyline(const Point* points, int count) {
    const Point saved = position_;
    for (int i = 0; i < count; ++i) {
        if (i == 0) {
            MoveTo(points[i]);
        } else {
            LineTo(points[i]);
        }
    }
    position_ = saved;  // a polyline leaves the current position alone
}

void RecordingCanvas::Rectangle(const Rect& r) {
    Record(CanvasOp::Kind::Rectangle).rect = r;
}

void RecordingCanvas::Polygon(const Point* points, int count) {
    // A negative count is taken as 0, giving a record without corners.
    Record(CanvasOp::Kind::Polygon).points.assign(points, points + (count > 0 ? count : 0));
}

void RecordingCanvas::Ellipse(const Rect& box) {
    Record(CanvasOp::Kind::Ellipse).rect = box;
}

void RecordingCanvas::Pie(const Rect& box, Point start, Point end) {
    CanvasOp& op = Record(CanvasOp::Kind::Pie);
    op.rect = box;
    op.points = {start, end};
}

void RecordingCanvas::Arc(const Rect& box, Point start, Point end) {
    CanvasOp& op = Record(CanvasOp::Kind::Arc);
    op.rect = box;
    op.points = {start, end};
}

std::int32_t RecordingCanvas::CellHeight(const FontDescription& font) {
    // The sign of the height is dropped: -13 and 13 both give 13.
    return font.height == 0 ? 16 : std::abs(font.height);
}

FontMetrics RecordingCanvas::CurrentFontMetrics() {
    FontMetrics m;
    m.height = CellHeight(state_.font);
    // Integer division: a height of 16 gives an ascent of 13.
    m.ascent = m.height - m.height / 5;
    m.weight = state_.font.weight == 0 ? 400 : state_.font.weight;
    m.italic = state_.font.italic != 0;
    m.underline = state_.font.underline != 0;
    m.strikeOut = state_.font.strikeOut != 0;
    m.face = std::string(state_.font.faceName);
    return m;
}

void RecordingCanvas::SetTextAlign(HAlign h, VAlign v) {
    state_.hAlign = h;
    state_.vAlign = v;
}

Size RecordingCanvas::TextExtent(std::string_view text) {
    const std::int32_t h = CellHeight(state_.font);
    // Counts bytes, so a multi-byte character is wider than one. Three bytes at height 16 measure
    // 24 by 16; an odd height of 13 gives 6 per byte.
    return Size{static_cast<std::int32_t>(text.size()) * (h / 2), h};
}

void RecordingCanvas::DrawTextAt(Point at, std::string_view text, const Rect& clip) {
    CanvasOp& op = Record(CanvasOp::Kind::Text);
    op.points = {at};
    op.text = std::string(text);
    op.rect = clip;
}

void RecordingCanvas::ClipTo(const Rect& r) {
    // Recorded before the state changes, so this record still shows the clip in force until now. A
    // new clip replaces the old one without nesting.
    Record(CanvasOp::Kind::ClipTo).rect = r;
    state_.clipped = true;
    state_.clip = r;
}

void RecordingCanvas::Unclip() {
    // This record still carries the clip that it ends.
    Record(CanvasOp::Kind::Unclip);
    state_.clipped = false;
    state_.clip = Rect{};
}

// Returns copies in drawing order, which stay valid after Clear.
std::vector<CanvasOp> RecordingCanvas::OpsOf(CanvasOp::Kind kind) const {
    std::vector<CanvasOp> found;
    for (const CanvasOp& op : ops_) {
        if (op.kind == kind) found.push_back(op);
    }
    return found;
}

std::vector<std::string> RecordingCanvas::Texts() const {
    std::vector<std::string> texts;
    for (const CanvasOp& op : ops_) {
        if (op.kind == CanvasOp::Kind::Text) texts.push_back(op.text);
    }
    return texts;
}

}  // namespace kv::chart
