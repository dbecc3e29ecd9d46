/*
 * Builds font descriptions and keeps the numbered registry of them. A font made from a size and
 * style bits is stored under its number, then looked up and passed through CopyFont, which
 * replaces the requested values by those the platform realised.
 */
#include "chart/model/Font.h"

#include "chart/model/Output.h"

namespace kv::chart {

FontDescription DefaultFont(std::int32_t cellHeight) {
    FontDescription font;
    font.height = cellHeight;
    font.SetFace("Arial");
    return font;
}

FontDescription CreateFontFromStyle(std::int32_t size, std::int32_t style, const char* face) {
    FontDescription font;
    // Negated in 64 bits: -INT32_MIN would overflow.
    std::int64_t height = -static_cast<std::int64_t>(size);
    // Size 12 gives -12; INT32_MIN gives 2147483648, which is cut to INT32_MAX.
    font.height = static_cast<std::int32_t>(height > INT32_MAX ? INT32_MAX : height);
    font.weight = (style & kStyleBold) ? 700 : 0;
    font.italic = (style & kStyleItalic) ? 1 : 0;
    font.underline = (style & kStyleUnderline) ? 1 : 0;
    font.strikeOut = (style & kStyleStrikeOut) ? 1 : 0;
    font.SetFace(face ? face : "");
    return font;
}

FontDescription CopyFont(const FontDescription& font) {
    FontMetrics metrics;
    if (!ChartOutput().QueryFontMetrics(font, metrics)) return font;
    FontDescription copy;
    // The sign can change here: a requested character height of -12 comes back as a positive cell
    // height.
    copy.height = metrics.height;
    copy.weight = metrics.weight;
    copy.italic = metrics.italic ? 1 : 0;
    copy.underline = metrics.underline ? 1 : 0;
    copy.strikeOut = metrics.strikeOut ? 1 : 0;
    copy.SetFace(metrics.face.substr(0, 80));
    return copy;
}

// The pointer leads into the table, so it holds only until the registry next changes.
const FontEntry* FontRegistry::FindFont(std::int32_t number) const {
    for (const FontEntry& entry : entries_) {
        if (entry.number == number) return &entry;
    }
    return nullptr;
}

void FontRegistry::ReleaseFont(std::int32_t number) {
    // With no match Find gives 0, which RemoveAt refuses, so an unknown number changes nothing.
    entries_.Remove([number](const FontEntry& entry) { return entry.number == number; });
}

bool FontRegistry::DefineFont(std::int32_t number, const FontDescription& font, Color color) {
    // Keeps numbers unique, which lets FindFont stop at the first match.
    ReleaseFont(number);
    return entries_.Append(FontEntry{number, font, color});
}

}  // namespace kv::chart
