#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "converter/SourceImage.h"

// JPEG pages decoded by libjpeg straight into the image library's pixel order and into memory
// that is not cleared first, and 24-bit rows encoded from that order. The library's own reader
// decodes red first, then swaps red and blue over the whole page, and clears every new page
// before decoding into it; its writer swaps every row back, a byte at a time: together more
// than a tenth of a batch of photos. The pixels, the files' bytes and the messages are the
// library's own: same libjpeg, same settings, same handling of a cut or corrupt file and of a
// failed write.
namespace kv::converter {

class InputStream;
class OutputStream;

// A page's pixels decoded here: the library's bitmap only points at them, so they outlive it.
using PixelBlock = std::unique_ptr<unsigned char, PixelBlockDeleter>;

enum class JpegRead {
    Decoded,  // `bitmap` holds the page, over `pixels`
    Failed,   // libjpeg gave up, as the library's reader would have: the page fails to load
    Library,  // a page for the library's reader (ink, a header that made libjpeg warn, a
              // thumbnail or EXIF block the library would read); the stream is back at its start
};

// Reads the JPEG page from the stream's start, as the library's reader does with its default
// flags.
JpegRead ReadJpegPage(InputStream& stream, std::unique_ptr<FIBITMAP, LibraryBitmapDeleter>& bitmap,
                      PixelBlock& pixels);

// Writes height rows of width blue, green, red pixels, `pitch` bytes apart and bottom row first,
// as the library's writer writes such a bitmap with its default flags (quality 75, a JFIF header
// of 72 dots per inch, no other segment). False when libjpeg gave up (a failed write).
bool WriteJpegRows(const unsigned char* bits, size_t pitch, int32_t width, int32_t height,
                   OutputStream& stream);

}  // namespace kv::converter
