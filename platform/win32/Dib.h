// A 32-bit DIB section: a bitmap whose pixels the program reads and writes in place, and GDI
// draws into. Pictures, tests and benches that probe what GDI drew all start from one.
#pragma once

#include <cstdint>

#include "platform/win32/Handles.h"

namespace kv::platform {

// Rows of width x height pixels in GDI's terms: top-down (row 0 first), each pixel one word:
// blue, green, red, and a fourth byte GDI leaves 0. Cairo's RGB24 pictures are kept so too.
inline BITMAPINFO Dib32Info(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A DIB section of Dib32Info's rows. `bits` receives the pixels; the result is empty when GDI
// refuses.
inline GdiObject<HBITMAP> NewDib32(int width, int height, std::uint32_t** bits) {
    BITMAPINFO info = Dib32Info(width, height);
    void* memory = nullptr;
    GdiObject<HBITMAP> bitmap(
        CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0));
    *bits = static_cast<std::uint32_t*>(memory);
    return bitmap;
}

}  // namespace kv::platform
