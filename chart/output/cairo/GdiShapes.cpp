/*
 * Turns GDI boxes, pens, logical fonts and code page 1252 text into smooth ellipses, angles, dash
 * lengths, font choices and UTF-8. The functions keep no state. PieSweep's angles belong to the
 * ellipse it was given and must be drawn on that same one.
 */
#include "chart/output/cairo/GdiShapes.h"

#include <cmath>
#include <cstring>

namespace kv::chart {

namespace {

constexpr double kTurn = 6.283185307179586;

// The characters 0x80 to 0x9F of code page 1252; 0 where the code page has none.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes are enough, as the characters passed in stay below 0x10000: the byte 0x80 becomes
// 0x20AC and is written as E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Swapped edges are put in order first. Edges 10 and 20 give a centre of 15 and a radius of 4.5,
// so the line runs from 10.5 to 19.5. An empty box gets radius 0, not a negative one.
SmoothBox OutlineBox(const Rect& box) {
    const double left = std::fmin(box.left, box.right);
    const double right = std::fmax(box.left, box.right) - 1.0;
    const double top = std::fmin(box.top, box.bottom);
    const double bottom = std::fmax(box.top, box.bottom) - 1.0;
    return SmoothBox{(left + right) / 2.0 + 0.5, (top + bottom) / 2.0 + 0.5,
                     std::fmax(right - left, 0.0) / 2.0, std::fmax(bottom - top, 0.0) / 2.0};
}

SmoothBox FillOnlyBox(const Rect& box) {
    const double left = std::fmin(box.left, box.right);
    const double right = std::fmax(box.left, box.right) - 1.0;
    const double top = std::fmin(box.top, box.bottom);
    const double bottom = std::fmax(box.top, box.bottom) - 1.0;
    return SmoothBox{(left + right) / 2.0, (top + bottom) / 2.0, std::fmax(right - left, 0.0) / 2.0,
                     std::fmax(bottom - top, 0.0) / 2.0};
}

Sweep PieSweep(const SmoothBox& e, Point start, Point end) {
    // The rays are taken on the ellipse squeezed to a circle, where GDI measures them.
    auto angle = [&](Point p) {
        // A flat ellipse divides by 1 instead of 0.
        const double dx = (p.x + 0.5 - e.cx) / (e.rx > 0.0 ? e.rx : 1.0);
        const double dy = (p.y + 0.5 - e.cy) / (e.ry > 0.0 ? e.ry : 1.0);
        return std::atan2(dy, dx);
    };
    // With y down, counterclockwise on screen means falling angles, so the end is lowered until it
    // lies below the start. From 0 to 1.571 becomes 0 to -4.712, three quarters of a turn; equal
    // angles become a whole turn.
    Sweep sweep{angle(start), angle(end)};
    while (sweep.to >= sweep.from) sweep.to -= kTurn;
    while (sweep.from - sweep.to > kTurn) sweep.to += kTurn;
    return sweep;
}

double PenWidth(const Pen& pen) {
    return pen.width <= 1 ? 1.0 : static_cast<double>(pen.width);
}

std::vector<double> DashPattern(const Pen& pen) {
    // GDI draws styled pens only one pixel wide; a wider one is solid.
    if (pen.width > 1) return {};
    // Lengths alternate between drawn and skipped: DashDot draws 9, skips 6, draws 3, skips 6.
    switch (pen.style) {
        case PenStyle::Dash:
            return {18.0, 6.0};
        case PenStyle::Dot:
            return {3.0, 3.0};
        case PenStyle::DashDot:
            return {9.0, 6.0, 3.0, 6.0};
        case PenStyle::DashDotDot:
            return {9.0, 3.0, 3.0, 3.0, 3.0, 3.0};
        default:
            return {};
    }
}

FontChoice ChooseFont(const FontDescription& font) {
    FontChoice choice;
    // The length is bounded because a name may fill its array without a terminator.
    const std::size_t length = strnlen(font.faceName, sizeof font.faceName);
    choice.family.assign(font.faceName, length);
    if (choice.family.empty() || choice.family == "System") choice.family = "Arial";
    choice.bold = font.weight >= 600;
    choice.italic = font.italic != 0;
    return choice;
}

std::string Utf8FromCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Without this cast a signed char would make bytes from 0x80 up negative.
        const auto byte = static_cast<unsigned char>(ch);
        char32_t c = byte;
        // Outside this range the byte is already the Unicode value, as 0xE9 is.
        if (byte >= 0x80 && byte < 0xA0)
            c = kCp1252High[byte - 0x80] ? kCp1252High[byte - 0x80] : U'?';
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace kv::chart
