/*
 * Writes a drawing as SVG text: shapes append elements to body_, clip rectangles go to defs_, and
 * Finish wraps both into a document. Pen, brush and text colour are applied as each element is
 * written. Fonts and text placement come from an inner CairoCanvas on a one-pixel surface, which
 * serves for measuring only. Finish belongs at the end, since it closes a clip group that is still
 * open.
 */
#include "chart/output/cairo/SvgCanvas.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>

namespace kv::chart {

namespace {

constexpr double kTurn = 6.283185307179586;

// The fixed three decimals guarantee a point, so trimming zeros cannot eat into a whole number:
// 100.000 becomes 100 and 12.500 becomes 12.5. A tiny negative such as -0.0001 would leave "-0",
// which is written as 0.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string s(text);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string Colour(Color c) {
    // Exactly enough for the hash, six hex digits and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
    return text;
}

// Works byte by byte on UTF-8; the unsigned comparison lets the bytes of longer characters
// through. Quotes are escaped too because the font family stands inside an attribute.
std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // XML 1.0 has no place for the other control characters.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

// Integer points name pixels, and the line runs through their centres: (10, 20) becomes
// "10.5,20.5".
std::string Centre(Point p) {
    return Number(p.x + 0.5) + "," + Number(p.y + 0.5);
}

}  // namespace

SvgCanvas::SvgCanvas(const Rect& drawingRect, int width, int height)
    : drawingRect_(drawingRect), width_(width), height_(height) {
    scratch_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    scratchContext_ = cairo_create(scratch_);
    measure_ = std::make_unique<CairoCanvas>(scratchContext_, drawingRect, SurfaceKind::Control);
    // Starting from the measuring canvas's pen and brush gives both canvases the same defaults.
    pen_ = measure_->CurrentPen();
    brush_ = measure_->CurrentBrush();
}

SvgCanvas::~SvgCanvas() {
    // The measuring canvas goes first, because it uses the context without owning it.
    measure_.reset();
    cairo_destroy(scratchContext_);
    cairo_surface_destroy(scratch_);
}

std::string SvgCanvas::Stroke() const {
    if (pen_.style == PenStyle::Null) return " stroke=\"none\"";
    // Square caps lengthen a one-pixel line by half a unit at each end, so a solid line from 10.5
    // to 20.5 covers pixels 10 to 20 in full.
    std::string s = " stroke=\"" + Colour(pen_.color) + "\" stroke-width=\"" +
                    Number(PenWidth(pen_)) + "\" stroke-linejoin=\"round\" stroke-linecap=\"" +
                    (pen_.width <= 1 ? "square" : "round") + "\"";
    const std::vector<double> dashes = DashPattern(pen_);
    if (!dashes.empty()) {
        s += " stroke-dasharray=\"";
        for (std::size_t i = 0; i < dashes.size(); ++i) s += (i ? "," : "") + Number(dashes[i]);
        s += "\"";
    }
    return s;
}

std::string SvgCanvas::Fill() const {
    return brush_.hollow ? " fill=\"none\"" : " fill=\"" + Colour(brush_.color) + "\"";
}

// The element arrives with its tag still open; the paint attributes and the closing are added
// here. An unfilled shape must say so, since SVG fills with black by default.
void SvgCanvas::Shape(const std::string& element, bool fill) {
    body_ += element + (fill ? Fill() : std::string(" fill=\"none\"")) + Stroke() + "/>\n";
}

void SvgCanvas::LineTo(Point p) {
    if (pen_.style != PenStyle::Null)
        Shape("<path d=\"M" + Centre(position_) + "L" + Centre(p) + "\"", false);
    // The position moves even under a null pen, so that the next line starts in the right place.
    position_ = p;
}

void SvgCanvas::Polyline(const Point* points, int count) {
    if (count <= 1 || pen_.style == PenStyle::Null) return;
    std::string d = "M" + Centre(points[0]);
    for (int i = 1; i < count; ++i) d += " " + Centre(points[i]);
    // The points attribute takes bare pairs, so the leading M is cut off.
    Shape("<polyline points=\"" + d.substr(1) + "\"", false);
}

void SvgCanvas::Rectangle(const Rect& r) {
    const bool outline = pen_.style != PenStyle::Null;
    // With a one-pixel pen, edges 10 and 20 give x 10.5 and width 9, and the stroke then covers 10
    // to 20.
    const SmoothBox b = outline ? OutlineBox(r) : FillOnlyBox(r);
    const double inset = outline ? 0.0 : 0.5;
    Shape("<rect x=\"" + Number(b.cx - b.rx - inset) + "\" y=\"" + Number(b.cy - b.ry - inset) +
              "\" width=\"" + Number(2 * (b.rx + inset)) + "\" height=\"" +
              Number(2 * (b.ry + inset)) + "\"",
          true);
}

void SvgCanvas::Polygon(const Point* points, int count) {
    if (count <= 0) return;
    std::string d;
    for (int i = 0; i < count; ++i) d += (i ? " " : "") + Centre(points[i]);
    // Under the even-odd rule, areas that a self-crossing outline encloses twice stay unfilled.
    Shape("<polygon fill-rule=\"evenodd\" points=\"" + d + "\"", true);
}

void SvgCanvas::Ellipse(const Rect& box) {
    const SmoothBox e = OutlineBox(box);
    Shape("<ellipse cx=\"" + Number(e.cx) + "\" cy=\"" + Number(e.cy) + "\" rx=\"" + Number(e.rx) +
              "\" ry=\"" + Number(e.ry) + "\"",
          true);
}

// The closed form starts at the centre, runs out along the first ray and returns with Z; the open
// form is the arc alone. Adding the sine to cy suits PieSweep's angles, which have y down.
std::string SvgCanvas::SweepPath(const Rect& box, Point start, Point end, bool closed) const {
    const SmoothBox e = OutlineBox(box);
    const Sweep sweep = PieSweep(e, start, end);
    auto at = [&](double a) {
        return Number(e.cx + e.rx * std::cos(a)) + "," + Number(e.cy + e.ry * std::sin(a));
    };
    const std::string radii = Number(e.rx) + "," + Number(e.ry);
    std::string d = closed ? "M" + Number(e.cx) + "," + Number(e.cy) + "L" + at(sweep.from)
                           : "M" + at(sweep.from);
    // An SVG arc cannot end where it starts: a whole turn is drawn as two halves. Flag 0 sweeps
    // counterclockwise on screen.
    const double span = sweep.from - sweep.to;
    // Splitting beyond half a turn also keeps the large-arc flag at 0: a sweep from 0 to -4.712
    // goes through -2.356, in two arcs of 135 degrees.
    if (span > kTurn / 2.0) {
        const double middle = sweep.from - span / 2.0;
        d += "A" + radii + " 0 0,0 " + at(middle) + "A" + radii + " 0 0,0 " + at(sweep.to);
    } else {
        d += "A" + radii + " 0 0,0 " + at(sweep.to);
    }
    return d + (closed ? "Z" : "");
}

void SvgCanvas::Pie(const Rect& box, Point start, Point end) {
    Shape("<path d=\"" + SweepPath(box, start, end, true) + "\"", true);
}

void SvgCanvas::Arc(const Rect& box, Point start, Point end) {
    Shape("<path d=\"" + SweepPath(box, start, end, false) + "\"", false);
}

void SvgCanvas::SetTextAlign(HAlign h, VAlign v) {
    hAlign_ = h;
    // The alignment is needed twice: here for the text anchor, and in the measuring canvas for the
    // offsets Place returns.
    measure_->SetTextAlign(h, v);
}

// Equal rectangles share one definition. New ids follow the map's size (c1, c2 and so on), so they
// stay unique only while no entry is removed. Negative sizes become 0, which clips everything
// away, because SVG does not allow them.
std::string SvgCanvas::ClipId(const Rect& r) {
    const auto key = std::make_tuple(r.left, r.top, r.right, r.bottom);
    auto known = clipIds_.find(key);
    if (known != clipIds_.end()) return known->second;
    const std::string id = "c" + std::to_string(clipIds_.size() + 1);
    defs_ += "<clipPath id=\"" + id + "\"><rect x=\"" + std::to_string(r.left) + "\" y=\"" +
             std::to_string(r.top) + "\" width=\"" + std::to_string(r.Width() > 0 ? r.Width() : 0) +
             "\" height=\"" + std::to_string(r.Height() > 0 ? r.Height() : 0) + "\"/></clipPath>\n";
    clipIds_.emplace(key, id);
    return id;
}

void SvgCanvas::DrawTextAt(Point at, std::string_view text, const Rect& clip) {
    const std::string utf8 = Utf8FromCp1252(text.size() > 0x7FFF ? text.substr(0, 0x7FFF) : text);
    // Place also realises the font, so it has to run before FontSize is read below.
    const CairoCanvas::PlacedText placed = measure_->Place(utf8);
    const FontDescription font = measure_->CurrentFont();
    const FontChoice choice = ChooseFont(font);
    // The anchor is the one the alignment names, so a reader whose font is a little wider or
    // narrower keeps the text centred or right-aligned where the chart put it.
    const char* anchor = hAlign_ == HAlign::Center  ? "middle"
                         : hAlign_ == HAlign::Right ? "end"
                                                    : "start";
    std::string transform = "translate(" + std::to_string(at.x) + "," + std::to_string(at.y) + ")";
    // Escapement counts tenths of a degree counterclockwise, while SVG turns clockwise for
    // positive angles: 900 becomes rotate(-90), and the text runs upwards.
    if (font.escapement != 0) transform += " rotate(" + Number(-font.escapement / 10.0) + ")";
    // The clip sits on an outer group of its own, since on the transformed group it would move and
    // turn with the text.
    body_ += "<g clip-path=\"url(#" + ClipId(clip) + ")\"><g transform=\"" + transform + "\">";
    if (!transparentText_) {
        // The background needs its measured left edge, while the text stays at x 0 and is shifted
        // by its anchor: centred text 40 wide has its rectangle at -20.
        body_ += "<rect x=\"" + Number(placed.dx) + "\" y=\"" + Number(placed.dy - placed.ascent) +
                 "\" width=\"" + Number(placed.width) + "\" height=\"" +
                 Number(placed.ascent + placed.descent) + "\" fill=\"#ffffff\"/>";
    }
    std::string decoration;
    if (font.underline != 0) decoration += " underline";
    if (font.strikeOut != 0) decoration += " line-through";
    // Here y is the baseline, so top-aligned text with an ascent of 12 gets y 12. Preserved space
    // keeps leading and repeated blanks, which were measured as part of the width.
    body_ += "<text x=\"0\" y=\"" + Number(placed.dy) + "\" font-family=\"" +
             Escaped(choice.family) + "\" font-size=\"" + Number(measure_->FontSize()) + "\"" +
             (choice.bold ? " font-weight=\"bold\"" : "") +
             (choice.italic ? " font-style=\"italic\"" : "") +
             (decoration.empty() ? "" : " text-decoration=\"" + decoration.substr(1) + "\"") +
             " text-anchor=\"" + anchor + "\" fill=\"" + Colour(textColor_) +
             "\" xml:space=\"preserve\">" + Escaped(utf8) + "</text></g></g>\n";
}

void SvgCanvas::ClipTo(const Rect& r) {
    // Clips do not nest: a new one replaces the last, whose group is closed first.
    Unclip();
    body_ += "<g clip-path=\"url(#" + ClipId(r) + ")\">\n";
    clipped_ = true;
}

void SvgCanvas::Unclip() {
    // The check keeps the groups balanced when no clip is open.
    if (!clipped_) return;
    body_ += "</g>\n";
    clipped_ = false;
}

std::string SvgCanvas::Finish() {
    Unclip();
    const std::string w = std::to_string(width_);
    const std::string h = std::to_string(height_);
    // The white rectangle comes before the body, so it lies behind every shape.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n<defs>\n" + defs_ +
           "</defs>\n<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n" + body_ +
           "</svg>\n";
}

}  // namespace kv::chart
