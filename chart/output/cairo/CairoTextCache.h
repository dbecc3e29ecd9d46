// Texts shaped once for many drawings. Cairo turns a text into glyphs anew for every measuring
// and every drawing, and on Windows that asks GDI for the glyphs and their placement each time;
// a chart measures most labels twice before it draws them, and redraws the same labels at every
// repaint.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "chart/model/Geometry.h"

namespace kv::chart {

// A logical font as cairo realises it at the size GDI would give it.
struct RealisedFace {
    cairo_font_face_t* face = nullptr;
    double emSize = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
};

class CairoTextCache {
public:
    CairoTextCache() = default;
    CairoTextCache(const CairoTextCache&) = delete;
    CairoTextCache& operator=(const CairoTextCache&) = delete;
    ~CairoTextCache() { Clear(); }

    // A drawing starts under this matrix: what was shaped under another one is forgotten, since
    // cairo can shape and place a text otherwise at another scale.
    void Begin(const cairo_matrix_t& matrix);
    // The font as it was realised before; null when it was not.
    const RealisedFace* Face(const FontDescription& font);
    // Keeps the font as realised, with a reference of its own to the face.
    void KeepFace(const FontDescription& font, const RealisedFace& realised);
    // What cairo_text_extents answers as the advance of utf8 from the origin in the context's
    // present font, which `font` names; false when cairo cannot shape it.
    bool Advance(cairo_t* cr, const FontDescription& font, const std::string& utf8,
                 double& advance);
    // The glyphs cairo_show_text draws for utf8 from the current point (x, y), in the same
    // font; null when cairo cannot shape it.
    const std::vector<cairo_glyph_t>* Glyphs(cairo_t* cr, const FontDescription& font,
                                             const std::string& utf8, double x, double y);

private:
    struct FontTexts {
        FontDescription font;
        RealisedFace realised;
        std::unordered_map<std::string, double> advances;
        // Keyed by the text and the exact point it starts from.
        std::unordered_map<std::string, std::vector<cairo_glyph_t>> placed;
    };
    FontTexts& Of(const FontDescription& font);
    void Clear();
    // Room for one more text, by starting over when the cache is full.
    void MakeRoom();

    std::vector<FontTexts> fonts_;
    std::size_t count_ = 0;
    cairo_matrix_t matrix_{};
};

}  // namespace kv::chart
