// The chart's value types: colours, points, sizes, rectangles, pens, brushes and font
// descriptions. The model stores them and the renderers draw with them; they carry no platform
// and no drawing behaviour, so the model needs nothing from the drawing layers to hold them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kv::chart {

// 0x00BBGGRR, the layout of a Windows COLORREF, so colours cross to GDI unchanged.
using Color = std::uint32_t;

constexpr Color Rgb(int red, int green, int blue) {
    return static_cast<Color>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(Color c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(Color c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(Color c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(Point a, Point b) { return !(a == b); }
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(Size a, Size b) { return a.cx == b.cx && a.cy == b.cy; }
};

// Device units; right and bottom are exclusive, as for GDI rectangles.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const Rect& a, const Rect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

// Numbered as the GDI pen styles, so the printer styles (series − 1) mod 5 map directly.
enum class PenStyle : std::int32_t {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Null = 5
};

struct Pen {
    PenStyle style = PenStyle::Solid;
    std::int32_t width = 1;
    Color color = 0;
    friend bool operator==(const Pen& a, const Pen& b) {
        return a.style == b.style && a.width == b.width && a.color == b.color;
    }
    friend bool operator!=(const Pen& a, const Pen& b) { return !(a == b); }
};

struct Brush {
    bool hollow = false;  // no fill at all
    Color color = Rgb(255, 255, 255);
    friend bool operator==(const Brush& a, const Brush& b) {
        return a.hollow == b.hollow && (a.hollow || a.color == b.color);
    }
    friend bool operator!=(const Brush& a, const Brush& b) { return !(a == b); }
    static Brush Solid(Color c) { return Brush{false, c}; }
    static Brush Hollow() { return Brush{true, 0}; }
};

// A logical font with the fields of a Windows LOGFONTA, in that order, so a backend can copy it
// field by field. height > 0 is the cell height, < 0 the character height (GDI rule).
struct FontDescription {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;  // tenths of a degree; 900 runs the baseline upward
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    char faceName[32] = {};

    void SetFace(std::string_view face) {
        std::memset(faceName, 0, sizeof faceName);
        std::memcpy(faceName, face.data(),
                    face.size() < sizeof faceName ? face.size() : sizeof faceName - 1);
    }
    friend bool operator==(const FontDescription& a, const FontDescription& b) {
        return a.height == b.height && a.width == b.width && a.escapement == b.escapement &&
               a.orientation == b.orientation && a.weight == b.weight && a.italic == b.italic &&
               a.underline == b.underline && a.strikeOut == b.strikeOut && a.charSet == b.charSet &&
               a.outPrecision == b.outPrecision && a.clipPrecision == b.clipPrecision &&
               a.quality == b.quality && a.pitchAndFamily == b.pitchAndFamily &&
               std::strncmp(a.faceName, b.faceName, sizeof a.faceName) == 0;
    }
    friend bool operator!=(const FontDescription& a, const FontDescription& b) { return !(a == b); }
};

// What the realised font really is (the mapper may substitute): read before drawing rotated text.
struct FontMetrics {
    std::int32_t height = 0;  // character cell height in device units
    std::int32_t ascent = 0;
    std::int32_t weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string face;
};

}  // namespace kv::chart
