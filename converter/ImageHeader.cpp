#include "converter/ImageHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"

// The image library's GIF and JPEG 2000 loaders cannot stop after the header, so the size is
// read here; icon, PCX and PSD headers are checked here before the library's readers trust them.
namespace kv::converter {

namespace {

constexpr unsigned char kExtension = 0x21;
constexpr unsigned char kImageDescriptor = 0x2C;

bool ReadBytes(InputStream& stream, unsigned char* bytes, size_t count) {
    return stream.Read(bytes, count) == count;
}

// Little-endian 16-bit field, widened for arithmetic and comparison with 32-bit sizes.
uint32_t Little16(const unsigned char* bytes) {
    return platform::GetLe16(bytes);
}

// A colour table follows its descriptor when bit 7 of the flags is set.
bool SkipColourTable(InputStream& stream, unsigned char flags) {
    if ((flags & 0x80) == 0) return true;
    return stream.Seek(3 * (int64_t{2} << (flags & 7)), SEEK_CUR);
}

bool SkipSubBlocks(InputStream& stream) {
    unsigned char length = 0;
    do {
        if (!ReadBytes(stream, &length, 1) || !stream.Seek(length, SEEK_CUR)) return false;
    } while (length != 0);
    return true;
}

bool IsSoundBitmapHeader(const unsigned char* header) {
    const auto width = static_cast<int32_t>(platform::GetLe32(header + 4));
    const auto height = static_cast<int32_t>(platform::GetLe32(header + 8));
    const uint32_t bitCount = Little16(header + 14);
    const bool knownDepth = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
                            bitCount == 24 || bitCount == 32;
    // The height counts the picture and its transparency mask: twice the picture's.
    return platform::GetLe32(header) >= 40 && width > 0 && height >= 2 && height % 2 == 0 &&
           Little16(header + 12) == 1 && knownDepth;
}

uint64_t Big(const unsigned char* bytes, size_t count) {
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

// Skips a section that starts with its length in `lengthBytes` bytes; false when the length
// runs past the end of the file.
bool SkipPsdSection(InputStream& stream, size_t lengthBytes, uint64_t fileSize) {
    unsigned char length[8];
    if (!ReadBytes(stream, length, lengthBytes)) return false;
    const uint64_t size = Big(length, lengthBytes);
    const auto position = uint64_t(stream.Tell());
    return size <= fileSize - position && stream.Seek(int64_t(size), SEEK_CUR);
}

// PackBits: a header byte n < 128 copies the next n + 1 bytes, n > 128 repeats the next byte
// 257 - n times, 128 does nothing. Every packet must fit the row and the bytes stored for it.
bool IsSoundPackBitsRow(const unsigned char* row, size_t stored, uint64_t rowBytes) {
    uint64_t written = 0;
    size_t at = 0;
    while (at < stored) {
        const unsigned header = row[at++];
        if (header == 128) continue;
        const uint64_t count = header < 128 ? header + 1 : 257 - header;
        const size_t read = header < 128 ? header + 1 : 1;
        if (written + count > rowBytes || read > stored - at) return false;
        written += count;
        at += read;
    }
    return true;
}

}  // namespace

bool IsSoundPsd(InputStream& stream) {
    if (!stream.Seek(0, SEEK_END)) return false;
    const auto fileSize = uint64_t(stream.Tell());
    unsigned char header[26];
    if (!stream.Seek(0, SEEK_SET) || !ReadBytes(stream, header, sizeof header)) return false;
    const uint64_t version = Big(header + 4, 2);
    const uint64_t channels = Big(header + 12, 2);
    const uint64_t height = Big(header + 14, 4);
    const uint64_t width = Big(header + 18, 4);
    const uint64_t depth = Big(header + 22, 2);
    // Version 2 (large documents) stores the layer section's length and each row's in twice the
    // bytes; anything else is the reader's own to refuse.
    if (version != 1 && version != 2) return true;
    const size_t wide = version == 1 ? 4 : 8;
    unsigned char compression[2];
    if (!SkipPsdSection(stream, 4, fileSize) || !SkipPsdSection(stream, 4, fileSize) ||
        !SkipPsdSection(stream, wide, fileSize) || !ReadBytes(stream, compression, 2)) {
        return false;
    }
    if (Big(compression, 2) != 1) return true;
    const uint64_t rowBytes = depth == 1 ? (width + 7) / 8 : width * (depth / 8);
    const uint64_t rows = channels * height;
    const size_t countBytes = wide / 2;  // 2 or 4 bytes a row
    if (rows * countBytes > fileSize - uint64_t(stream.Tell())) return false;
    std::vector<unsigned char> counts(size_t(rows) * countBytes);
    if (!ReadBytes(stream, counts.data(), counts.size())) return false;
    std::vector<unsigned char> row;
    for (uint64_t i = 0; i < rows; ++i) {
        const uint64_t stored = Big(&counts[size_t(i) * countBytes], countBytes);
        if (stored > fileSize - uint64_t(stream.Tell())) return false;
        row.resize(size_t(stored));
        if (!ReadBytes(stream, row.data(), row.size()) ||
            !IsSoundPackBitsRow(row.data(), row.size(), rowBytes)) {
            return false;
        }
    }
    return true;
}

bool IsSoundIcon(InputStream& stream) {
    const int64_t start = stream.Tell();
    unsigned char directory[6 + 16];
    if (!ReadBytes(stream, directory, sizeof directory) || Little16(directory + 4) == 0) {
        return false;
    }
    const uint32_t offset = platform::GetLe32(directory + 6 + 12);
    unsigned char header[40];
    if (!stream.Seek(start + offset, SEEK_SET) || !ReadBytes(stream, header, sizeof header)) {
        return false;
    }
    const unsigned char png[4] = {0x89, 'P', 'N', 'G'};
    return std::equal(png, png + 4, header) || IsSoundBitmapHeader(header);
}

bool IsSoundPcx(InputStream& stream) {
    unsigned char header[128];
    if (!ReadBytes(stream, header, sizeof header)) return false;
    const uint32_t bitsPerPlane = header[3];
    const uint32_t left = Little16(header + 4);
    const uint32_t right = Little16(header + 8);
    const uint32_t bytesPerLine = Little16(header + 66);
    // A window the wrong way round is the reader's own to refuse.
    return right < left || uint64_t{bytesPerLine} * 8 >= uint64_t{right - left + 1} * bitsPerPlane;
}

bool ReadGifSize(InputStream& stream, uint32_t& width, uint32_t& height) {
    unsigned char header[13];
    if (!ReadBytes(stream, header, sizeof header) || !SkipColourTable(stream, header[10])) {
        return false;
    }
    width = Little16(header + 6);
    height = Little16(header + 8);
    unsigned char introducer = 0;
    while (ReadBytes(stream, &introducer, 1) && introducer == kExtension) {
        unsigned char label = 0;
        if (!ReadBytes(stream, &label, 1) || !SkipSubBlocks(stream)) return false;
    }
    if (introducer != kImageDescriptor) return true;
    unsigned char descriptor[9];
    if (!ReadBytes(stream, descriptor, sizeof descriptor)) return false;
    width = std::max(width, Little16(descriptor + 4));
    height = std::max(height, Little16(descriptor + 6));
    return true;
}

bool ReadJpeg2000Size(InputStream& stream, uint32_t& width, uint32_t& height) {
    static const unsigned char kCodestream[4] = {0xFF, 0x4F, 0xFF, 0x51};  // SOC, then SIZ
    static const unsigned char kJp2Signature[12] = {0,   0,   0,  12, 'j',  'P',
                                                    ' ', ' ', 13, 10, 0x87, 10};
    constexpr int kMaxBoxes = 64;  // the codestream box follows a few header boxes
    unsigned char head[16];
    if (!ReadBytes(stream, head, 4)) return false;
    if (std::memcmp(head, kCodestream, 4) != 0) {
        if (!ReadBytes(stream, head + 4, 8) || std::memcmp(head, kJp2Signature, 12) != 0) {
            return false;
        }
        // Boxes: a 32-bit length (1: a 64-bit one follows the type; 0: to the end), then a type.
        for (int box = 0;; ++box) {
            if (box == kMaxBoxes || !ReadBytes(stream, head, 8)) return false;
            uint64_t length = Big(head, 4);
            uint64_t header = 8;
            if (length == 1) {
                if (!ReadBytes(stream, head + 8, 8)) return false;
                length = Big(head + 8, 8);
                header = 16;
            }
            if (std::memcmp(head + 4, "jp2c", 4) == 0) break;
            if (length < header || length - header > uint64_t(INT64_MAX) ||
                !stream.Seek(int64_t(length - header), SEEK_CUR)) {
                return false;
            }
        }
        if (!ReadBytes(stream, head, 4) || std::memcmp(head, kCodestream, 4) != 0) return false;
    }
    // SIZ: its length, the capabilities, then the grid's width and height and the image's offset.
    unsigned char siz[20];
    if (!ReadBytes(stream, siz, sizeof siz)) return false;
    const uint64_t gridWidth = Big(siz + 4, 4), gridHeight = Big(siz + 8, 4);
    const uint64_t left = Big(siz + 12, 4), top = Big(siz + 16, 4);
    if (left >= gridWidth || top >= gridHeight) return false;
    width = uint32_t(gridWidth - left);
    height = uint32_t(gridHeight - top);
    return true;
}

namespace {

// OpenEXR's attribute names and type names end in a zero; with the long-names flag they may
// have up to 255 bytes, otherwise 31.
bool ReadExrName(InputStream& stream, std::string& name) {
    name.clear();
    unsigned char byte = 0;
    while (ReadBytes(stream, &byte, 1)) {
        if (byte == 0) return true;
        if (name.size() == 255) return false;
        name.push_back(char(byte));
    }
    return false;
}

// The bytes a pixel of full resolution takes in the channel list: each channel's name, then its
// type (0 unsigned int, 1 half, 2 float), a linear flag and three reserved bytes, and its x and
// y sampling; an empty name ends the list. Channels sampled more coarsely add nothing here.
uint64_t ExrPixelBytes(const std::vector<unsigned char>& list) {
    uint64_t bytes = 0;
    size_t at = 0;
    while (at < list.size() && list[at] != 0) {
        while (at < list.size() && list[at] != 0) ++at;
        if (list.size() - at < 17) return 0;
        const uint32_t type = platform::GetLe32(&list[at + 1]);
        const uint32_t xSampling = platform::GetLe32(&list[at + 9]);
        const uint32_t ySampling = platform::GetLe32(&list[at + 13]);
        if (xSampling == 1 && ySampling == 1) bytes += type == 1 ? 2 : 4;
        at += 17;
    }
    return bytes;
}

// Scan lines in a chunk for each compression method; 0 for methods not known here.
uint64_t ExrLinesPerChunk(unsigned compression) {
    static const uint64_t kLines[] = {1, 1, 1, 16, 32, 16, 32, 32, 32, 256};
    return compression < std::size(kLines) ? kLines[compression] : 0;
}

}  // namespace

bool ReadExrSize(InputStream& stream, uint32_t& width, uint32_t& height) {
    static const unsigned char kMagic[4] = {0x76, 0x2F, 0x31, 0x01};
    constexpr uint32_t kTiled = 0x200, kDeep = 0x800, kMultiPart = 0x1000;
    if (!stream.Seek(0, SEEK_END)) return false;
    const auto fileSize = uint64_t(stream.Tell());
    unsigned char head[8];
    if (!stream.Seek(0, SEEK_SET) || !ReadBytes(stream, head, sizeof head) ||
        std::memcmp(head, kMagic, 4) != 0) {
        return false;
    }
    const uint32_t flags = platform::GetLe32(head + 4);
    bool window = false;
    int32_t box[4] = {};
    unsigned compression = ~0u;
    uint64_t pixelBytes = 0;
    // One header, or with several parts one header for each and an empty one after them; the
    // library reads the first part. Every attribute's value must fit in the file: the library
    // allocates the size a value claims before it reads it.
    std::string name, type;
    for (int part = 0;; ++part) {
        bool empty = true;
        for (;;) {
            if (!ReadExrName(stream, name)) return false;  // cut short
            if (name.empty()) break;
            empty = false;
            unsigned char sizeBytes[4];
            if (!ReadExrName(stream, type) || !ReadBytes(stream, sizeBytes, 4)) return false;
            const uint32_t size = platform::GetLe32(sizeBytes);
            if (size > fileSize - uint64_t(stream.Tell())) return false;
            std::vector<unsigned char> value(size);
            if (!ReadBytes(stream, value.data(), value.size())) return false;
            if (part != 0) continue;
            if (name == "dataWindow" && type == "box2i" && size == 16) {
                for (int i = 0; i < 4; ++i) box[i] = int32_t(platform::GetLe32(&value[4 * i]));
                window = true;
            } else if (name == "compression" && size == 1) {
                compression = value[0];
            } else if (name == "channels" && type == "chlist") {
                pixelBytes = ExrPixelBytes(value);
            }
        }
        if ((flags & kMultiPart) == 0 || (empty && part > 0)) break;
    }
    if (!window || box[2] < box[0] || box[3] < box[1]) return false;
    const uint64_t columns = uint64_t(int64_t(box[2]) - box[0] + 1);
    const uint64_t lines = uint64_t(int64_t(box[3]) - box[1] + 1);
    if (columns > UINT32_MAX || lines > UINT32_MAX) return false;
    width = uint32_t(columns);
    height = uint32_t(lines);
    // A single part of scan lines: a table of 8-byte offsets, one a chunk of lines, then the
    // chunks, each with an 8-byte head; uncompressed, a chunk holds its lines' bytes as they are.
    const uint64_t perChunk = ExrLinesPerChunk(compression);
    if ((flags & (kTiled | kDeep | kMultiPart)) != 0 || perChunk == 0) return true;
    const uint64_t left = fileSize - uint64_t(stream.Tell());
    const uint64_t chunks = (lines + perChunk - 1) / perChunk;
    if (chunks * 8 > left) return false;
    if (compression != 0 || pixelBytes == 0) return true;
    return columns * pixelBytes <= (left - chunks * 8) / lines &&
           chunks * 8 + lines * (8 + columns * pixelBytes) <= left;
}

}  // namespace kv::converter
