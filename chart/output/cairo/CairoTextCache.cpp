/*
 * Keeps realised fonts, text advances and placed glyphs between drawings, grouped by logical font
 * in a list searched from the front. A miss is shaped with the font selected in the context, so
 * the caller must have selected the one it names. The whole cache is dropped at once, when the
 * matrix changes or the limit is reached.
 */
#include "chart/output/cairo/CairoTextCache.h"

#include <utility>

namespace kv::chart {

namespace {

// A chart with tens of thousands of distinct labels starts over rather than grow without end.
constexpr std::size_t kMaxTexts = 8192;

// The comparison is exact, so even a moved origin (x0, y0) counts as another matrix.
bool SameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 &&
           a.y0 == b.y0;
}

// Cairo's glyphs for utf8 from (x, y) in the context's present font; false when it cannot.
bool Shape(cairo_t* cr, const std::string& utf8, double x, double y,
           std::vector<cairo_glyph_t>& shaped) {
    // A null array makes cairo allocate one, which is copied and then given back through
    // cairo_glyph_free.
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), x, y, utf8.data(),
                                         static_cast<int>(utf8.size()), &glyphs, &count, nullptr,
                                         nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
        return false;
    shaped.assign(glyphs, glyphs + count);
    cairo_glyph_free(glyphs);
    return true;
}

}  // namespace

void CairoTextCache::Clear() {
    for (FontTexts& known : fonts_) {
        // An entry can hold texts without a face, since Of creates it empty.
        if (known.realised.face != nullptr) cairo_font_face_destroy(known.realised.face);
    }
    fonts_.clear();
    count_ = 0;
}

void CairoTextCache::Begin(const cairo_matrix_t& matrix) {
    if (SameMatrix(matrix, matrix_)) return;
    Clear();
    matrix_ = matrix;
}

// The pointer leads into fonts_, so it holds only until a font is added or the cache is cleared;
// copy what is needed at once.
const RealisedFace* CairoTextCache::Face(const FontDescription& font) {
    const FontTexts& texts = Of(font);
    return texts.realised.face != nullptr ? &texts.realised : nullptr;
}

void CairoTextCache::KeepFace(const FontDescription& font, const RealisedFace& realised) {
    // Room is made before Of is called, here and below, because clearing would leave its reference
    // dangling.
    MakeRoom();
    FontTexts& texts = Of(font);
    if (texts.realised.face != nullptr) cairo_font_face_destroy(texts.realised.face);
    texts.realised = realised;
    // cairo_get_font_face hands out no reference, so one is taken here and released by Clear.
    cairo_font_face_reference(realised.face);
}

CairoTextCache::FontTexts& CairoTextCache::Of(const FontDescription& font) {
    for (FontTexts& known : fonts_) {
        if (known.font == font) return known;
    }
    return fonts_.emplace_back(FontTexts{font, {}, {}, {}});
}

void CairoTextCache::MakeRoom() {
    // Advances and placed glyphs count alike, so a text measured and then drawn takes two places.
    if (count_ >= kMaxTexts) Clear();
}

bool CairoTextCache::Advance(cairo_t* cr, const FontDescription& font, const std::string& utf8,
                             double& advance) {
    MakeRoom();
    FontTexts& texts = Of(font);
    const auto found = texts.advances.find(utf8);
    if (found != texts.advances.end()) {
        advance = found->second;
        return true;
    }
    std::vector<cairo_glyph_t> glyphs;
    if (!Shape(cr, utf8, 0.0, 0.0, glyphs)) return false;
    cairo_text_extents_t extents{};
    cairo_glyph_extents(cr, glyphs.data(), static_cast<int>(glyphs.size()), &extents);
    advance = extents.x_advance;
    texts.advances.emplace(utf8, advance);
    ++count_;
    return true;
}

const std::vector<cairo_glyph_t>* CairoTextCache::Glyphs(cairo_t* cr, const FontDescription& font,
                                                         const std::string& utf8, double x,
                                                         double y) {
    MakeRoom();
    std::string key(utf8);
    // The key is the text, a zero byte and the raw bytes of both doubles: with 8-byte doubles, a
    // 2-byte text gives 2 + 1 + 16 = 19 bytes.
    const double at[2] = {x, y};
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(at), sizeof at);
    FontTexts& texts = Of(font);
    const auto found = texts.placed.find(key);
    if (found != texts.placed.end()) return &found->second;
    std::vector<cairo_glyph_t> glyphs;
    if (!Shape(cr, utf8, x, y, glyphs)) return nullptr;
    ++count_;
    return &texts.placed.emplace(std::move(key), std::move(glyphs)).first->second;
}

}  // namespace kv::chart
