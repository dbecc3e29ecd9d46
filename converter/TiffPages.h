#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter/FileSystem.h"

namespace kv::converter {

// Number of image directories in the main chain of a TIFF file, -1 when the file cannot be read
// as one. A chain that comes back to a directory it has already passed ends there: the count is
// that of the distinct directories before the repeat, so the pages before it are still converted.
// A chain of more than 65535 directories counts -1.
int32_t CountTiffPages(const std::string& path);

// The byte order and the offset of every directory of the main chain, counted as above.
struct TiffChain {
    bool bigEndian = false;
    std::vector<uint32_t> directories;
};
bool ReadTiffChain(const File& file, TiffChain& chain);

// Width and length from the directory at the given offset, without decoding anything.
bool ReadTiffSize(const File& file, bool bigEndian, uint32_t directory, uint32_t& width,
                  uint32_t& height);

// True when the directory at the given offset holds LogLuv or LogL pixels (SGI's luminance
// encodings), whose samples are light in absolute units rather than colour values.
bool IsTiffLogLuv(const File& file, bool bigEndian, uint32_t directory);

// The photometric interpretation of the directory at the given offset; kNoPhotometric without one.
inline constexpr uint32_t kNoPhotometric = 0xFFFFFFFF;
uint32_t ReadTiffPhotometric(const File& file, bool bigEndian, uint32_t directory);

// True when the directory at the given offset holds ink (CMYK) and an ICC profile for it.
bool IsTiffProfiledInk(const File& file, bool bigEndian, uint32_t directory);

// The Orientation of the directory at the given offset, 1 to 8; 1 when the tag is missing or is
// not one SHORT of 1 to 8.
uint32_t ReadTiffOrientation(const File& file, bool bigEndian, uint32_t directory);

}  // namespace kv::converter
