/*
 * Brings windows, BMP files, metafiles and PPM pages into one pixel form and writes that form out
 * as BMP. All but the PPM reader draw through GDI into a Canvas32, whose Read copies the bits into
 * a Picture that depends on no GDI object. The readers report failure as an empty Picture, so
 * callers test Empty before using the result.
 */
#include "host/win32/Picture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/BmpFormat.h"
#include "platform/ByteOrder.h"
#include "platform/win32/Dib.h"

namespace kvhost {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Copies `width` x `height` of a device context into a new picture through a DIB.
Picture CopyFrom(HDC source, int x, int y, int width, int height) {
    Canvas32 copy(width, height);
    BitBlt(copy.dc(), 0, 0, width, height, source, x, y, SRCCOPY);
    return copy.Read();
}

}  // namespace

COLORREF Picture::At(int x, int y) const {
    if (!Inside(x, y)) return RGB(255, 255, 255);
    // The index is computed in size_t so that a large picture does not overflow int. A pixel
    // 0x00112233 comes back as COLORREF 0x00332211.
    const std::uint32_t v = pixels[static_cast<std::size_t>(y) * width + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// Members are built in declaration order: the context, the bitmap whose creation sets bits_, then
// the selection that needs both. Destruction runs backwards, so the selection ends before the
// bitmap is deleted.
Canvas32::Canvas32(int width, int height)
    : width_(width),
      height_(height),
      dc_(CreateCompatibleDC(nullptr)),
      bitmap_(kv::platform::NewDib32(width, height, &bits_)),
      selected_(dc_.get(), bitmap_.get()) {
    Clear();
}

void Canvas32::Clear() {
    PatBlt(dc_.get(), 0, 0, width_, height_, WHITENESS);
}

Picture Canvas32::Read() const {
    // GDI may batch drawing calls; without the flush, the bits read directly below could lack the
    // latest ones.
    GdiFlush();
    Picture picture{width_, height_, {}};
    if (bits_ == nullptr) return Picture{};
    picture.pixels.assign(bits_, bits_ + static_cast<std::size_t>(width_) * height_);
    // GDI does not keep the top byte meaningful, so it is cleared to make pixels comparable as
    // 0x00RRGGBB.
    for (std::uint32_t& p : picture.pixels) p &= 0xFFFFFF;
    return picture;
}

Picture CaptureClient(HWND window) {
    RECT client{};
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return {};
    const kv::platform::WindowDC dc(window);
    return CopyFrom(dc.get(), 0, 0, client.right, client.bottom);
}

Picture ReadBmp(const std::string& path) {
    const kv::platform::GdiObject<HBITMAP> bitmap(static_cast<HBITMAP>(LoadImageA(
        nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    if (!bitmap) return {};
    BITMAP info{};
    GetObjectA(bitmap.get(), sizeof info, &info);
    const kv::platform::OwnedDC dc(CreateCompatibleDC(nullptr));
    const kv::platform::SelectionGuard select(dc.get(), bitmap.get());
    // The blit converts whatever depth and row order the file has to the canvas's 32-bit, top-down
    // form.
    return CopyFrom(dc.get(), 0, 0, info.bmWidth, info.bmHeight);
}

Picture ReplayMetafile(const std::string& path, int margin, Bounds& bounds) {
    const std::vector<std::uint8_t> file = Bytes(path);
    // The 22-byte placeable header and the 18-byte metafile header behind it must both be present
    // before any field is read.
    if (file.size() < 22 + 18 || kv::platform::GetLe32(file.data()) != 0x9AC6CDD7u) return {};
    auto word = [&](std::size_t at) {
        return static_cast<std::int16_t>(kv::platform::GetLe16(file.data() + at));
    };
    // These are signed 16-bit words. They are stored before the checks below, so bounds can change
    // even when the result is empty.
    bounds = Bounds{word(6), word(8), word(10), word(12)};
    const kv::platform::Metafile metafile(
        SetMetaFileBitsEx(static_cast<UINT>(file.size() - 22), file.data() + 22));
    if (!metafile || bounds.right <= bounds.left || bounds.bottom <= bounds.top ||
        bounds.left < 0 || bounds.top < 0)
        return {};
    // The picture as big as the header says, with room around it to see strays.
    Canvas32 replay(bounds.right + 2 * margin, bounds.bottom + 2 * margin);
    // Shifts the origin into the margin: with right 200, bottom 100 and margin 8, the canvas is
    // 216 by 116 and (0, 0) lands on (8, 8).
    SetViewportOrgEx(replay.dc(), margin, margin, nullptr);
    PlayMetaFile(replay.dc(), metafile.get());
    return replay.Read();
}

Picture ReadPpm(const std::string& path) {
    const std::vector<std::uint8_t> file = Bytes(path);
    std::size_t at = 0;
    auto field = [&]() {
        while (at < file.size() && std::isspace(file[at])) ++at;
        int value = 0;
        if (at < file.size() && file[at] == 'P') at += 2;  // the magic
        while (at < file.size() && std::isdigit(file[at])) value = value * 10 + (file[at++] - '0');
        return value;
    };
    if (file.size() < 2 || file[0] != 'P' || file[1] != '6') return {};
    // Steps over the magic: in "P6 2 1 255" this call passes "P6" and returns 0, and the next
    // three return 2, 1 and 255.
    field();
    const int width = field(), height = field(), maxValue = field();
    ++at;  // the one blank before the samples
    const std::size_t count = static_cast<std::size_t>(width) * height;
    if (maxValue != 255 || width <= 0 || height <= 0 || file.size() < at + 3 * count) return {};
    Picture picture{width, height, std::vector<std::uint32_t>(count)};
    for (std::size_t i = 0; i < count; ++i, at += 3)
        picture.pixels[i] = (file[at] << 16) | (file[at + 1] << 8) | file[at + 2];
    return picture;
}

bool SavePicture(const Picture& picture, const std::string& path) {
    using namespace kv::platform;
    DibLayout layout;
    if (!ComputeDibLayout(picture.width, picture.height, 1, 24, layout)) return false;
    std::vector<std::uint8_t> out(layout.pixelOffset() + layout.imageSize, 0);
    const BmpFileHeaderBytes fileHeader = MakeBmpFileHeader(0, layout.imageSize);
    std::copy(fileHeader.begin(), fileHeader.end(), out.begin());
    WriteInfoHeader(layout, out.data() + kBmpFileHeaderSize);
    for (int y = 0; y < picture.height; ++y) {
        // BMP rows are stored bottom up: with height 3, y = 0 goes to stored row 2. Bytes after
        // the last pixel keep the vector's zeros as row padding.
        std::uint8_t* line =
            &out[layout.pixelOffset() +
                 static_cast<std::size_t>(picture.height - 1 - y) * layout.rowSize];
        for (int x = 0; x < picture.width; ++x) {
            const COLORREF c = picture.At(x, y);
            line[3 * x] = GetBValue(c);
            line[3 * x + 1] = GetGValue(c);
            line[3 * x + 2] = GetRValue(c);
        }
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

}  // namespace kvhost
