#pragma once

#include <cstdint>

#include "converter/Streams.h"

namespace kv::converter {

// The size a GIF asks for: the larger of its logical screen and its first frame in each
// direction, read from the stream's current position. False when the header is cut short.
bool ReadGifSize(InputStream& stream, uint32_t& width, uint32_t& height);

// The size a JPEG 2000 codestream, bare or in a JP2 file's codestream box, declares in its image
// and tile size segment: the reference grid less the image's offset. The library's JPEG 2000
// readers cannot stop after the header, and the codec allocates by this size while decoding. Reads
// from the stream's current position, which is the start of the file. False when the segment is
// missing, cut short or declares an offset beyond the grid.
bool ReadJpeg2000Size(InputStream& stream, uint32_t& width, uint32_t& height);

// The data window of an OpenEXR file, read from its start. The library's reader allocates each
// header attribute at the size the file claims for it, and a table of offsets and a picture for
// the data window, before it reads any of them. False when a header is cut short, an attribute
// claims more bytes than the file holds, the data window is missing or empty, or, in a file of
// one part of scan lines, the table of line offsets cannot fit in the file, or, uncompressed, the
// lines themselves cannot.
bool ReadExrSize(InputStream& stream, uint32_t& width, uint32_t& height);

// Whether the first image of an icon file (the one the library loads) has a bitmap header the
// library's icon reader can take: it trusts the header's height and bit count when it sizes
// the read of the pixels, and overruns the picture it allocated when they lie. An icon stored
// as PNG is left to the PNG reader. Reads from the stream's current position.
bool IsSoundIcon(InputStream& stream);

// Whether a PCX header's line length covers its width: the library's PCX reader takes `width`
// pixels of every plane from a line it allocated at the header's bytes per line, and reads past
// that line when it is shorter. Reads from the stream's current position.
bool IsSoundPcx(InputStream& stream);

// Whether every run-length row of a Photoshop file's merged picture stays inside its row: the
// library's PSD reader trusts the packets and writes and reads past its row buffers when a packet
// runs over (a negative length reaches memset), and it allocates the colour-mode block and the
// largest row at the sizes the file claims. Uncompressed pictures are left to the reader. Reads
// from the stream's current position, which is the start of the file.
bool IsSoundPsd(InputStream& stream);

}  // namespace kv::converter
