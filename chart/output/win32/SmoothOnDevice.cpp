// Smooth drawing on a device context: the window, the host control and the BMP export of a chart
// that asked for it (grSmooth) are drawn by cairo into the same picture GDI would draw. Where this
// build has no cairo, the GDI drawing stays.
#include "chart/model/Chart.h"
#include "chart/output/win32/Destinations.h"
#include "platform/win32/Dib.h"

#ifdef KV_HAS_CAIRO
#include <cairo-win32.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "chart/output/cairo/CairoCanvas.h"
#include "chart/output/cairo/CairoTextCache.h"
#endif

namespace kv::chart {

#ifdef KV_HAS_CAIRO

namespace {

// Where cairo draws: a picture in memory of the device context's visible area, with the device's
// pixels copied in first, so the drawing lands on what is there (or white, where the caller has
// just erased the device and reading it back would only cost time), and copied back after. Cairo's
// surface over the device context itself does the same copies, but makes and frees a
// screen-sized bitmap for every drawing, which cost more than most charts' whole GDI drawing;
// these are kept for the next drawing.
class Workspace {
public:
    Workspace() = default;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace() { Release(); }

    // The picture cairo draws on, width x height, holding the device's pixels at box (white for a
    // white backdrop); false when it cannot be made or filled.
    bool Load(HDC dc, const RECT& box, Backdrop backdrop) {
        const int width = box.right - box.left;
        const int height = box.bottom - box.top;
        if (!Fits(width, height)) {
            Release();
            picture_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
            if (cairo_surface_status(picture_) != CAIRO_STATUS_SUCCESS) {
                Release();
                return false;
            }
        }
        cairo_surface_flush(picture_);
        if (backdrop == Backdrop::White) {
            FillWhite(width, height);
        } else if (!ReadWholeBitmap(dc, box) && !ReadThroughDib(dc, box)) {
            return false;
        }
        cairo_surface_mark_dirty(picture_);
        cairo_surface_set_device_offset(picture_, -box.left, -box.top);
        return true;
    }
    cairo_surface_t* Picture() const { return picture_; }
    CairoTextCache& Texts() { return texts_; }
    // Copies the drawn picture onto the device. It goes from ordinary memory: under Wine, a copy
    // whose source is a DIB section takes several times as long.
    void Store(HDC dc, const RECT& box) const {
        cairo_surface_flush(picture_);
        const int width = box.right - box.left;
        const int height = box.bottom - box.top;
        BITMAPINFO info = PictureInfo(height);
        SetDIBitsToDevice(dc, box.left, box.top, width, height, 0, 0, 0, height,
                          cairo_image_surface_get_data(picture_), &info, DIB_RGB_COLORS);
    }
    // Pictures larger than this (a poster-sized BMP export) are not kept between drawings.
    static bool WorthKeeping(int width, int height) {
        return static_cast<long long>(width) * height <= 4LL * 1024 * 1024;
    }

private:
    bool Fits(int width, int height) const {
        return picture_ != nullptr && cairo_image_surface_get_width(picture_) == width &&
               cairo_image_surface_get_height(picture_) == height;
    }
    static void CopyRows(unsigned char* to, int toStride, const unsigned char* from, int fromStride,
                         int width, int height) {
        const std::size_t bytes = static_cast<std::size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(to + static_cast<std::ptrdiff_t>(y) * toStride,
                        from + static_cast<std::ptrdiff_t>(y) * fromStride, bytes);
    }
    // White as GDI reads it back from an erased device (the fourth byte 0), so a drawing on it is
    // the drawing on the device's own pixels, to the byte. One row is filled and copied on: the
    // library's block copy is several times as fast as a loop of word stores.
    void FillWhite(int width, int height) {
        unsigned char* rows = cairo_image_surface_get_data(picture_);
        const int stride = cairo_image_surface_get_stride(picture_);
        auto* first = reinterpret_cast<std::uint32_t*>(rows);
        std::fill(first, first + width, std::uint32_t{0x00FFFFFF});
        const std::size_t bytes = static_cast<std::size_t>(width) * 4;
        for (int y = 1; y < height; ++y)
            std::memcpy(rows + static_cast<std::ptrdiff_t>(y) * stride, rows, bytes);
    }
    // The picture's rows in GDI's terms; a row is as wide as cairo's stride.
    BITMAPINFO PictureInfo(int height) const {
        return platform::Dib32Info(cairo_image_surface_get_stride(picture_) / 4, height);
    }
    // A memory device context (a BMP export, a program's own off-screen drawing) whose bitmap is
    // the box, unscaled and unmoved: its pixels are read straight into the picture, without the
    // detour through a DIB section and a second copy (under Wine that takes three times as long).
    // False when the device is anything else.
    bool ReadWholeBitmap(HDC dc, const RECT& box) const {
        if (GetObjectType(dc) != OBJ_MEMDC) return false;
        const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
        BITMAP held{};
        if (bitmap == nullptr || GetObjectA(bitmap, sizeof held, &held) != sizeof held ||
            held.bmBitsPixel != 32 || held.bmPlanes != 1)
            return false;
        POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
        XFORM world{};
        if (!LPtoDP(dc, corners, 2) || !GetWorldTransform(dc, &world)) return false;
        const bool plain =
            world.eM11 == 1.0F && world.eM22 == 1.0F && world.eM12 == 0.0F && world.eM21 == 0.0F;
        const int width = box.right - box.left;
        const int height = box.bottom - box.top;
        if (!plain || corners[0].x != 0 || corners[0].y != 0 || corners[1].x != held.bmWidth ||
            corners[1].y != held.bmHeight || width != held.bmWidth || height != held.bmHeight ||
            cairo_image_surface_get_stride(picture_) != width * 4)
            return false;
        BITMAPINFO info = PictureInfo(height);
        return GetDIBits(dc, bitmap, 0, static_cast<UINT>(height),
                         cairo_image_surface_get_data(picture_), &info, DIB_RGB_COLORS) == height;
    }
    // Any other device is read through a DIB section (GDI copies into it quickly) and copied on.
    bool ReadThroughDib(HDC dc, const RECT& box) {
        const int width = box.right - box.left;
        const int height = box.bottom - box.top;
        if (copyIn_ == nullptr) {
            copyIn_ = cairo_win32_surface_create_with_dib(CAIRO_FORMAT_RGB24, width, height);
            if (cairo_surface_status(copyIn_) != CAIRO_STATUS_SUCCESS) {
                Release();
                return false;
            }
        }
        if (!BitBlt(cairo_win32_surface_get_dc(copyIn_), 0, 0, width, height, dc, box.left, box.top,
                    SRCCOPY))
            return false;
        GdiFlush();
        cairo_surface_t* in = cairo_win32_surface_get_image(copyIn_);
        CopyRows(cairo_image_surface_get_data(picture_), cairo_image_surface_get_stride(picture_),
                 cairo_image_surface_get_data(in), cairo_image_surface_get_stride(in), width,
                 height);
        return true;
    }
    void Release() {
        if (picture_ != nullptr) cairo_surface_destroy(picture_);
        if (copyIn_ != nullptr) cairo_surface_destroy(copyIn_);
        picture_ = copyIn_ = nullptr;
    }

    cairo_surface_t* picture_ = nullptr;
    cairo_surface_t* copyIn_ = nullptr;
    // The labels of the last drawings, shaped for this kind of surface.
    CairoTextCache texts_;
};

// Kept for the component's life; a drawing that finds it in use by another thread makes its own.
Workspace kept;
std::mutex keptInUse;

bool DrawIn(Workspace& space, Chart& chart, HDC dc, const RECT& box, const Rect& rect,
            SurfaceKind kind, char separator, Backdrop backdrop) {
    if (!space.Load(dc, box, backdrop)) return false;
    cairo_t* cr = cairo_create(space.Picture());
    {
        CairoCanvas canvas(cr, rect, kind, &space.Texts());
        chart.Draw(canvas, separator);
    }
    cairo_destroy(cr);
    space.Store(dc, box);
    return true;
}

}  // namespace

bool DrawSmoothOnDevice(Chart& chart, HDC dc, const Rect& rect, SurfaceKind kind, char separator,
                        Backdrop backdrop) {
    RECT box{};
    const int region = GetClipBox(dc, &box);
    if (region == ERROR) return false;
    // Nothing of the device can be seen: nothing to draw, and nothing for GDI to draw either.
    if (region == NULLREGION || box.right <= box.left || box.bottom <= box.top) return true;
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (Workspace::WorthKeeping(width, height)) {
        std::unique_lock<std::mutex> lock(keptInUse, std::try_to_lock);
        if (lock.owns_lock()) return DrawIn(kept, chart, dc, box, rect, kind, separator, backdrop);
    }
    Workspace own;
    return DrawIn(own, chart, dc, box, rect, kind, separator, backdrop);
}

#else

bool DrawSmoothOnDevice(Chart&, HDC, const Rect&, SurfaceKind, char, Backdrop) {
    return false;
}

#endif

}  // namespace kv::chart
