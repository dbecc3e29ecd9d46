// Fonts and text of the cairo canvas: the logical font realised through cairo's own font
// selection (fontconfig natively, the system's fonts on Windows) at the size GDI would give it.
#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/output/cairo/CairoCanvas.h"
#include "chart/output/cairo/CairoTextCache.h"

namespace kv::chart {

namespace {

constexpr double kPi = 3.141592653589793;

// Texts longer than GDI draws are cut the same way.
std::string_view Clamp(std::string_view text) {
    return text.size() > 0x7FFF ? text.substr(0, 0x7FFF) : text;
}

}  // namespace

void CairoCanvas::SetFont(const FontDescription& font) {
    if (fontRealised_ && font == font_) return;
    font_ = font;
    fontRealised_ = false;
}

void CairoCanvas::RealiseFont() {
    if (fontRealised_) return;
    // Labels, legend and titles switch between a few fonts many times in one drawing, and every
    // drawing realises the same ones again.
    if (const RealisedFace* known = texts_->Face(font_)) {
        cairo_set_font_face(cr_, known->face);
        cairo_set_font_size(cr_, known->emSize);
        emSize_ = known->emSize;
        ascent_ = known->ascent;
        descent_ = known->descent;
        fontRealised_ = true;
        return;
    }
    const FontChoice choice = ChooseFont(font_);
    cairo_select_font_face(cr_, choice.family.c_str(),
                           choice.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           choice.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // Measured large, where no rounding to whole pixels distorts the proportions.
    constexpr double kMeasuringSize = 1000.0;
    cairo_set_font_size(cr_, kMeasuringSize);
    cairo_font_extents_t unit{};
    cairo_font_extents(cr_, &unit);
    unit.ascent /= kMeasuringSize;
    unit.descent /= kMeasuringSize;
    const double cellPerEm = unit.ascent + unit.descent > 0.0 ? unit.ascent + unit.descent : 1.0;
    if (font_.height < 0) {
        emSize_ = -static_cast<double>(font_.height);
    } else {
        const int cell = font_.height == 0 ? kDefaultCellHeight : font_.height;
        emSize_ = cell / cellPerEm;
    }
    cairo_set_font_size(cr_, emSize_);
    ascent_ = unit.ascent * emSize_;
    descent_ = unit.descent * emSize_;
    fontRealised_ = true;
    texts_->KeepFace(font_, RealisedFace{cairo_get_font_face(cr_), emSize_, ascent_, descent_});
}

FontMetrics CairoCanvas::CurrentFontMetrics() {
    RealiseFont();
    FontMetrics m;
    m.height = static_cast<std::int32_t>(std::lround(ascent_ + descent_));
    m.ascent = static_cast<std::int32_t>(std::lround(ascent_));
    m.weight = font_.weight == 0 ? 400 : font_.weight;
    m.italic = font_.italic != 0;
    m.underline = font_.underline != 0;
    m.strikeOut = font_.strikeOut != 0;
    m.face = ChooseFont(font_).family;
    return m;
}

void CairoCanvas::SetTextAlign(HAlign h, VAlign v) {
    hAlign_ = h;
    vAlign_ = v;
}

CairoCanvas::PlacedText CairoCanvas::Place(std::string_view utf8) {
    RealiseFont();
    const std::string text(utf8);
    PlacedText placed;
    if (!texts_->Advance(cr_, font_, text, placed.width)) {
        cairo_text_extents_t extents{};
        cairo_text_extents(cr_, text.c_str(), &extents);
        placed.width = extents.x_advance;
    }
    placed.ascent = ascent_;
    placed.descent = descent_;
    placed.dx = hAlign_ == HAlign::Center  ? -placed.width / 2.0
                : hAlign_ == HAlign::Right ? -placed.width
                                           : 0.0;
    placed.dy = vAlign_ == VAlign::Top ? ascent_ : vAlign_ == VAlign::Bottom ? -descent_ : 0.0;
    return placed;
}

Size CairoCanvas::TextExtent(std::string_view text) {
    const PlacedText placed = Place(Utf8FromCp1252(Clamp(text)));
    return Size{static_cast<std::int32_t>(std::ceil(placed.width - 1e-6)),
                static_cast<std::int32_t>(std::lround(placed.ascent + placed.descent))};
}

void CairoCanvas::DrawTextAt(Point at, std::string_view text, const Rect& clip) {
    const std::string utf8 = Utf8FromCp1252(Clamp(text));
    const PlacedText placed = Place(utf8);
    cairo_save(cr_);
    cairo_rectangle(cr_, clip.left, clip.top, clip.Width(), clip.Height());
    cairo_clip(cr_);
    cairo_translate(cr_, at.x, at.y);
    cairo_rotate(cr_, -font_.escapement * kPi / 1800.0);
    if (!transparentText_) {
        // An opaque text paints its cell in the background colour first (white, GDI's default).
        cairo_rectangle(cr_, placed.dx, placed.dy - placed.ascent, placed.width,
                        placed.ascent + placed.descent);
        cairo_set_source_rgb(cr_, 1.0, 1.0, 1.0);
        cairo_fill(cr_);
    }
    SetSourceColor(textColor_);
    cairo_move_to(cr_, placed.dx, placed.dy);
    // Cairo's own text drawing, from glyphs kept since the last drawing; a PDF keeps the text
    // itself beside its glyphs, so that it can be searched and copied.
    double x = 0.0, y = 0.0;
    cairo_get_current_point(cr_, &x, &y);
    const std::vector<cairo_glyph_t>* glyphs =
        cairo_surface_has_show_text_glyphs(cairo_get_target(cr_))
            ? nullptr
            : texts_->Glyphs(cr_, font_, utf8, x, y);
    if (glyphs != nullptr) {
        cairo_show_glyphs(cr_, glyphs->data(), static_cast<int>(glyphs->size()));
    } else {
        cairo_show_text(cr_, utf8.c_str());
    }
    // The next shape starts a path of its own, not from where the text ended.
    cairo_new_path(cr_);
    const double rule = std::fmax(1.0, emSize_ / 14.0);
    auto line = [&](double y) {
        cairo_rectangle(cr_, placed.dx, placed.dy + y, placed.width, rule);
        cairo_fill(cr_);
    };
    if (font_.underline != 0) line(placed.descent / 2.0);
    if (font_.strikeOut != 0) line(-placed.ascent / 3.0);
    cairo_restore(cr_);
}

}  // namespace kv::chart
