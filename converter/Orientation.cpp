#include "converter/Orientation.h"

#include <algorithm>
#include <cstring>

#include "converter/PixelImage.h"

namespace kv::converter {

namespace {

constexpr uint32_t kOrientationTag = 0x0112;
constexpr uint32_t kShortType = 3;

// Bounds-checked numbers of a TIFF structure held in memory.
class ExifReader {
public:
    ExifReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool ReadHeader(uint64_t& firstDirectory) {
        if (size_ < 8) return false;
        if (data_[0] == 'I' && data_[1] == 'I') {
            bigEndian_ = false;
        } else if (data_[0] == 'M' && data_[1] == 'M') {
            bigEndian_ = true;
        } else {
            return false;
        }
        uint32_t magic = 0;
        uint32_t offset = 0;
        if (!Read(2, 2, magic) || magic != 42 || !Read(4, 4, offset)) return false;
        firstDirectory = offset;
        return true;
    }

    bool Read(uint64_t offset, size_t bytes, uint32_t& value) const {
        if (offset > size_ || size_ - offset < bytes) return false;
        value = 0;
        for (size_t i = 0; i < bytes; ++i) {
            const size_t index = bigEndian_ ? i : bytes - 1 - i;
            value = (value << 8) | data_[offset + index];
        }
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    bool bigEndian_ = false;
};

uint32_t Sound(uint32_t orientation) {
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

// The spans of a reversed axis, in the stored frame: stored block j is upright block
// targetSize - 1 - j read from the other end, and its corner is the upright block's first pixel.
std::vector<BlockSpan> ReversedSpans(int32_t sourceSize, int32_t targetSize) {
    std::vector<BlockSpan> upright = BlockSpans(sourceSize, targetSize);
    std::vector<BlockSpan> spans(upright.size());
    for (size_t j = 0; j < spans.size(); ++j) {
        const BlockSpan& block = upright[upright.size() - 1 - j];
        const int32_t corner = sourceSize - 1 - block.first;
        spans[j] = {block.count > 0 ? sourceSize - block.first - block.count : corner, block.count,
                    corner};
    }
    return spans;
}

}  // namespace

std::vector<BlockSpan> SpansOf(int32_t sourceSize, int32_t targetSize, bool reversed) {
    return reversed ? ReversedSpans(sourceSize, targetSize) : BlockSpans(sourceSize, targetSize);
}

Turn TurnOf(uint32_t orientation) {
    switch (orientation) {
        case 2:
            return {false, true, false};
        case 3:
            return {false, true, true};
        case 4:
            return {false, false, true};
        case 5:
            return {true, true, true};
        case 6:
            return {true, true, false};
        case 7:
            return {true, false, false};
        case 8:
            return {true, false, true};
        default:
            return {};
    }
}

uint32_t ExifOrientation(const uint8_t* data, size_t size) {
    static const uint8_t kExifMark[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (!data) return 1;
    if (size >= sizeof kExifMark && std::memcmp(data, kExifMark, sizeof kExifMark) == 0) {
        data += sizeof kExifMark;
        size -= sizeof kExifMark;
    }
    ExifReader reader(data, size);
    uint64_t directory = 0;
    uint32_t count = 0;
    if (!reader.ReadHeader(directory) || !reader.Read(directory, 2, count)) return 1;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t entry = directory + 2 + 12 * uint64_t{i};
        uint32_t tag = 0;
        if (!reader.Read(entry, 2, tag)) return 1;
        if (tag != kOrientationTag) continue;
        uint32_t type = 0;
        uint32_t values = 0;
        uint32_t value = 0;
        if (!reader.Read(entry + 2, 2, type) || !reader.Read(entry + 4, 4, values) ||
            type != kShortType || values != 1 || !reader.Read(entry + 8, 2, value)) {
            return 1;
        }
        return Sound(value);
    }
    return 1;
}

namespace {

// An EXIF block of a photo is a few kilobytes, a profile rarely more than a megabyte.
constexpr uint32_t kMaxChunk = 16 << 20;

uint32_t BigEndian16(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 8 | bytes[1];
}

uint32_t LittleEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

// `size` bytes at `offset` into `into`, or nothing.
void ReadBlock(const File& file, uint64_t offset, size_t size, std::vector<uint8_t>& into) {
    size_t got = 0;
    into.resize(size);
    if (file.ReadAt(offset, into.data(), size, &got) != platform::kFileOk || got != size) {
        into.clear();
    }
}

// A JPEG profile comes in numbered pieces, each at most a segment long.
class IccPieces {
public:
    void Add(const File& file, uint64_t offset, uint32_t length, const uint8_t* numbers) {
        const uint32_t number = numbers[0];
        const uint32_t count = numbers[1];
        if (count == 0 || number == 0 || number > count || (count_ && count != count_)) {
            broken_ = true;
            return;
        }
        count_ = count;
        pieces_.resize(count);
        std::vector<uint8_t>& piece = pieces_[number - 1];
        if (!piece.empty() || length == 0) {
            broken_ = true;
            return;
        }
        ReadBlock(file, offset, length, piece);
        if (piece.empty()) broken_ = true;
    }

    std::vector<uint8_t> Joined() const {
        std::vector<uint8_t> profile;
        if (broken_) return profile;
        for (const std::vector<uint8_t>& piece : pieces_) {
            if (piece.empty()) return {};
            profile.insert(profile.end(), piece.begin(), piece.end());
        }
        return profile;
    }

private:
    uint32_t count_ = 0;
    std::vector<std::vector<uint8_t>> pieces_;
    bool broken_ = false;
};

}  // namespace

ImageMetadata ReadJpegMetadata(const File& file) {
    // Segments before the picture data; a file with more is not a camera's.
    constexpr int kMaxSegments = 256;
    static const char kIcc[] = "ICC_PROFILE";  // with its zero, then the piece's number and count
    ImageMetadata found;
    IccPieces icc;
    uint8_t head[18];
    size_t got = 0;
    if (file.ReadAt(0, head, 2, &got) != platform::kFileOk || got != 2 || head[0] != 0xFF ||
        head[1] != 0xD8) {
        return found;
    }
    uint64_t offset = 2;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        if (file.ReadAt(offset, head, sizeof head, &got) != platform::kFileOk || got < 4 ||
            head[0] != 0xFF) {
            break;
        }
        const uint8_t marker = head[1];
        const uint32_t length = BigEndian16(head + 2);
        // Start of scan, end of image, or a marker without a length: the header is over.
        if (marker == 0xDA || marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD8) || length < 2) {
            break;
        }
        if (marker == 0xE1 && got >= 10 && length >= 8 &&
            std::memcmp(head + 4, "Exif\0\0", 6) == 0) {
            found.hidden.emplace_back(offset + 1, uint8_t(0xEF));
            if (found.exif.empty()) ReadBlock(file, offset + 10, length - 8, found.exif);
        }
        if (marker == 0xE2 && got == sizeof head && length >= 16 &&
            std::memcmp(head + 4, kIcc, sizeof kIcc) == 0) {
            icc.Add(file, offset + 18, length - 16, head + 16);
        }
        offset += 2 + uint64_t{length};
    }
    found.profile = icc.Joined();
    return found;
}

ImageMetadata ReadPngMetadata(const File& file) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ImageMetadata metadata;
    uint8_t head[8];
    size_t got = 0;
    if (file.ReadAt(0, head, 8, &got) != platform::kFileOk || got != 8 ||
        std::memcmp(head, kSignature, 8) != 0) {
        return metadata;
    }
    for (uint64_t offset = 8;;) {
        if (file.ReadAt(offset, head, 8, &got) != platform::kFileOk || got != 8) break;
        const uint32_t length =
            uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 | uint32_t(head[2]) << 8 | head[3];
        const char* type = reinterpret_cast<const char*>(head + 4);
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) break;
        // IHDR: width and height (4 bytes each), bit depth, colour type (2 and 6 are colour).
        uint8_t depthAndType[2];
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 10 &&
            file.ReadAt(offset + 16, depthAndType, 2, &got) == platform::kFileOk && got == 2) {
            metadata.deepColour = depthAndType[0] == 16 && (depthAndType[1] & 2) != 0;
        }
        std::vector<uint8_t>* wanted = std::memcmp(type, "eXIf", 4) == 0   ? &metadata.exif
                                       : std::memcmp(type, "iCCP", 4) == 0 ? &metadata.iccp
                                                                           : nullptr;
        if (wanted && wanted->empty() && length <= kMaxChunk) {
            ReadBlock(file, offset + 8, length, *wanted);
        }
        offset += 12 + uint64_t{length};
    }
    return metadata;
}

ImageMetadata ReadWebpMetadata(const File& file) {
    // A WebP file is a RIFF form: "RIFF", its size, "WEBP", then chunks of a name, a size and
    // data padded to an even length. The VP8X chunk's first byte holds the flags.
    constexpr uint8_t kExifFlag = 0x08;
    constexpr int kMaxChunks = 1024;
    ImageMetadata metadata;
    uint8_t head[12];
    size_t got = 0;
    if (file.ReadAt(0, head, 12, &got) != platform::kFileOk || got != 12 ||
        std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WEBP", 4) != 0) {
        return metadata;
    }
    const uint64_t end = 8 + uint64_t{LittleEndian32(head + 4)};
    uint64_t offset = 12;
    for (int chunk = 0; chunk < kMaxChunks && offset + 8 <= end; ++chunk) {
        if (file.ReadAt(offset, head, 9, &got) != platform::kFileOk || got < 8) break;
        const uint32_t length = LittleEndian32(head + 4);
        const char* name = reinterpret_cast<const char*>(head);
        if (std::memcmp(name, "VP8X", 4) == 0 && got == 9 && (head[8] & kExifFlag)) {
            metadata.hidden.emplace_back(offset + 8, uint8_t(head[8] & ~kExifFlag));
        } else if (std::memcmp(name, "EXIF", 4) == 0) {
            metadata.hidden.emplace_back(offset + 3, uint8_t('f'));
            if (metadata.exif.empty() && length <= kMaxChunk) {
                ReadBlock(file, offset + 8, length, metadata.exif);
            }
        } else if (std::memcmp(name, "ICCP", 4) == 0 && metadata.profile.empty() &&
                   length <= kMaxChunk) {
            ReadBlock(file, offset + 8, length, metadata.profile);
        }
        offset += 8 + uint64_t{length} + (length & 1);
    }
    return metadata;
}

TurningTarget::TurningTarget(RgbImage& target, Turn turn, int32_t storedWidth)
    : target_(target), turn_(turn), row_(size_t(storedWidth)) {
    // The padding at the end of each row is written once here: the rows themselves are filled
    // pixel by pixel, in any order.
    const size_t used = size_t(target.Width()) * 3;
    for (int32_t y = 0; y < target.Height(); ++y) {
        std::memset(target.Bits() + size_t(y) * target.Pitch() + used, 0, target.Pitch() - used);
    }
}

void TurningTarget::Done(int32_t y) {
    const int32_t width = target_.Width();
    const int32_t height = target_.Height();
    const int32_t count = int32_t(row_.size());
    uint8_t* bits = target_.Bits();
    const size_t pitch = target_.Pitch();
    for (int32_t j = 0; j < count; ++j) {
        int32_t column = turn_.transposed ? y : j;
        int32_t row = turn_.transposed ? j : y;
        if (turn_.transposed ? turn_.reverseRows : turn_.reverseColumns)
            column = width - 1 - column;
        if (turn_.transposed ? turn_.reverseColumns : turn_.reverseRows) row = height - 1 - row;
        uint8_t* pixel = bits + size_t(row) * pitch + size_t(column) * 3;
        const uint32_t word = row_[size_t(j)];
        pixel[0] = uint8_t(word);
        pixel[1] = uint8_t(word >> 8);
        pixel[2] = uint8_t(word >> 16);
    }
}

bool ResampleTurned(RowSource& source, int32_t width, int32_t height, Turn turn, RgbImage& target,
                    int32_t newWidth, int32_t newHeight, const RowFilter* filter) {
    if (newWidth <= 0 || newHeight <= 0 || width <= 0 || height <= 0) return false;
    if (!target.Allocate(newWidth, newHeight)) return false;
    // The reduction in the stored frame: a transposed turn makes the upright height of the
    // stored columns and the upright width of the stored rows.
    const int32_t storedWidth = turn.transposed ? newHeight : newWidth;
    const int32_t storedHeight = turn.transposed ? newWidth : newHeight;
    TurningTarget turned(target, turn, storedWidth);
    FilteredTarget filtered(turned, filter, storedWidth);
    ResampleBox(source, width, height, filtered, SpansOf(width, storedWidth, turn.reverseColumns),
                SpansOf(height, storedHeight, turn.reverseRows));
    return true;
}

namespace {

// One upright row's run of pixels from one stored column: `from` steps down the stored rows,
// `to` along the upright row, backwards when `step` is -3. Each pixel is read whole before it is
// written, as the two never overlap.
void CopyColumn(const uint8_t* from, ptrdiff_t pitch, uint8_t* to, ptrdiff_t step, int32_t count) {
    for (int32_t i = 0; i < count; ++i, from += pitch, to += step) {
        uint8_t pixel[3];
        std::memcpy(pixel, from, 3);
        std::memcpy(to, pixel, 3);
    }
}

void CopyRow(const uint8_t* from, uint8_t* to, bool reversed, int32_t count) {
    if (!reversed) {
        std::memcpy(to, from, size_t(count) * 3);
        return;
    }
    CopyColumn(from + size_t(count - 1) * 3, -3, to, 3, count);
}

}  // namespace

namespace {

inline uint32_t Load32(const uint8_t* bytes) {
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

inline void Store64(uint8_t* bytes, uint64_t word) {
    std::memcpy(bytes, &word, 8);
}

// Eight 3-byte pixels, each read as a word whose fourth byte is the next one's, written as 24
// bytes (little-endian words hold blue, green, red in their low three bytes).
inline void PutEight(uint8_t* to, const uint8_t* const* rows, size_t at) {
    uint64_t p[8];
    for (int k = 0; k < 8; ++k) p[k] = Load32(rows[k] + at) & 0xFFFFFFu;
    Store64(to, p[0] | p[1] << 24 | p[2] << 48);
    Store64(to + 8, p[2] >> 16 | p[3] << 8 | p[4] << 32 | p[5] << 56);
    Store64(to + 16, p[5] >> 8 | p[6] << 16 | p[7] << 40);
}

}  // namespace

// A transposition goes eight stored rows at a time, so that each upright row is written 24 bytes
// at once, and a band of upright rows at a time, so that they stay in the cache between the
// groups of eight; it cost more than a tenth of a turned batch a pixel at a time.
void TurnImage(RgbImage& stored, Turn turn, RgbImage& target) {
    constexpr int32_t kBand = 128;
    constexpr int32_t kGroup = 8;
    const int32_t width = target.Width();
    const int32_t height = target.Height();
    const size_t used = size_t(width) * 3;
    for (int32_t y = 0; y < height; ++y) {
        std::memset(target.Bits() + size_t(y) * target.Pitch() + used, 0, target.Pitch() - used);
    }
    // Stored pixel (j, y) goes to upright column `column`, row `row`, as TurningTarget::Done
    // places it.
    const bool flipColumn = turn.transposed ? turn.reverseRows : turn.reverseColumns;
    const bool flipRow = turn.transposed ? turn.reverseColumns : turn.reverseRows;
    auto uprightRow = [&](int32_t row) {
        return target.Bits() + size_t(flipRow ? height - 1 - row : row) * target.Pitch();
    };
    const uint8_t* bits = stored.Bits();
    const size_t pitch = stored.Pitch();
    if (!turn.transposed) {
        for (int32_t y = 0; y < height; ++y) {
            CopyRow(bits + size_t(y) * pitch, uprightRow(y), flipColumn, width);
        }
        return;
    }
    // Upright row j is stored column j; upright column y is stored row y. A word read of the last
    // stored column would reach past the picture, so it goes a pixel at a time.
    const int32_t storedWidth = stored.Width();
    const int32_t storedHeight = stored.Height();
    const int32_t whole = storedHeight / kGroup * kGroup;
    for (int32_t j0 = 0; j0 < storedWidth; j0 += kBand) {
        const int32_t j1 = std::min(j0 + kBand, storedWidth - 1);
        for (int32_t y = 0; y < whole; y += kGroup) {
            // The pixels in upright order: stored rows y to y + 7, or the other way round.
            const uint8_t* rows[kGroup];
            for (int32_t k = 0; k < kGroup; ++k) {
                rows[k] = bits + size_t(flipColumn ? y + kGroup - 1 - k : y + k) * pitch;
            }
            const size_t column = size_t(flipColumn ? width - kGroup - y : y) * 3;
            for (int32_t j = j0; j < j1; ++j) PutEight(uprightRow(j) + column, rows, size_t(j) * 3);
        }
    }
    const ptrdiff_t step = flipColumn ? -3 : 3;
    for (int32_t j = 0; j < storedWidth; ++j) {
        const bool last = j == storedWidth - 1;
        const int32_t first = last ? 0 : whole;
        const int32_t column = flipColumn ? width - 1 - first : first;
        CopyColumn(bits + size_t(first) * pitch + size_t(j) * 3, ptrdiff_t(pitch),
                   uprightRow(j) + size_t(column) * 3, step, storedHeight - first);
    }
}

}  // namespace kv::converter
