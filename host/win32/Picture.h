// Pictures as GDI shows them, in memory (0x00RRGGBB pixels, top row first): a window's client
// area as the screen shows it, a BMP file, a placeable metafile replayed by GDI, a PPM page. The
// host's capture and replay statements write them as BMP files; tests probe them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/Handles.h"

namespace kvhost {

// A rectangle of picture coordinates; right and bottom exclusive.
struct Bounds {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // As a COLORREF (0x00BBGGRR); white outside the picture.
    COLORREF At(int x, int y) const;
};

// A white 32-bit top-down DIB selected into a memory context, read back as a Picture.
class Canvas32 {
public:
    Canvas32(int width, int height);
    Canvas32(const Canvas32&) = delete;
    Canvas32& operator=(const Canvas32&) = delete;

    HDC dc() const { return dc_.get(); }
    void Clear();
    Picture Read() const;

private:
    int width_, height_;
    kv::platform::OwnedDC dc_;
    std::uint32_t* bits_ = nullptr;  // before the bitmap, which fills it in
    kv::platform::GdiObject<HBITMAP> bitmap_;
    kv::platform::SelectionGuard selected_;
};

// What is on the screen in the window's client area (BitBlt from its device context).
Picture CaptureClient(HWND window);
// A BMP file read by the system's image loader; empty when it cannot be read.
Picture ReadBmp(const std::string& path);
// A placeable metafile replayed by PlayMetaFile into a white bitmap `margin` pixels wider on
// every side than its picture; the picture's (0, 0) lands on (margin, margin). bounds receives
// the placeable header's rectangle. Empty when the file is not a placeable metafile.
Picture ReplayMetafile(const std::string& path, int margin, Bounds& bounds);
// A binary PPM (P6) file, as pdftoppm writes it.
Picture ReadPpm(const std::string& path);
// Writes the picture as a 24-bit BMP; false when the file cannot be written.
bool SavePicture(const Picture& picture, const std::string& path);

}  // namespace kvhost
