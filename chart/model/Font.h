// Fonts are descriptions: the chart and the font registry own FontDescription values and the
// drawing backend realises them when it draws. Only copying a font needs the platform, to learn
// the cell height that the font mapper really gave (Output.h, Output::QueryFontMetrics).
#pragma once

#include <cstdint>

#include "chart/model/Containers.h"
#include "chart/model/Geometry.h"

namespace kv::chart {

// Style bits of grCreateFont; other bits are ignored.
enum FontStyleBit : std::int32_t {
    kStyleUnderline = 2,
    kStyleItalic = 4,
    kStyleBold = 8,
    kStyleStrikeOut = 16,
};

// "Arial" with a positive (cell) height and every other field 0: the chart's default fonts.
FontDescription DefaultFont(std::int32_t cellHeight);
// Height -size (a character height), weight 700 with the bold bit, the other style bits as flags.
FontDescription CreateFontFromStyle(std::int32_t size, std::int32_t style, const char* face);
// A font with the realised cell height, weight, flags and face of font (the rest 0). When the
// platform cannot realise it, the description is copied unchanged.
FontDescription CopyFont(const FontDescription& font);

struct FontEntry {
    std::int32_t number = 0;
    FontDescription font;
    Color color = 0;
};

// The numbered fonts that one module object's host program defined with grCreateFont.
class FontRegistry {
public:
    const FontEntry* FindFont(std::int32_t number) const;
    // Removes the entry with that number, if any (later entries move down).
    void ReleaseFont(std::int32_t number);
    // Replaces any entry of that number by a new one at the end; false when the table is full.
    bool DefineFont(std::int32_t number, const FontDescription& font, Color color);
    std::uint16_t Count() const { return entries_.Count(); }
    const FontEntry* Entry(std::int64_t i) const { return entries_.Element(i); }

private:
    DynArray<FontEntry> entries_;
};

}  // namespace kv::chart
