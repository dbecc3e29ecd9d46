#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "converter/ImageLibrary.h"
#include "converter/PixelImage.h"
#include "converter/SourceFile.h"
#include "converter/SourceImage.h"

// Image bytes through the loader: the first byte picks the file name's extension (the format is
// taken from the name), the rest is the file. Every page of a TIFF is loaded, up to four, and
// each loaded page is read row by row and shrunk, as a batch reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kv::converter::ImageLibrarySession library;
    static const char* const kExtensions[] = {"png", "jpg", "bmp", "gif",  "tif",  "ico",  "tga",
                                              "pcx", "psd", "pnm", "webp", "heic", "avif", "jxl",
                                              "jp2", "exr", "jxr", "dng",  "j2k"};
    if (size < 1) return 0;
    const char* extension = kExtensions[data[0] % (sizeof kExtensions / sizeof *kExtensions)];
    const std::string path =
        "/tmp/converter-fuzz-image-" + std::to_string(getpid()) + "." + extension;
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, file);
        std::fclose(file);
    }
    kv::converter::SourceFile source;
    if (!source.Open(path, std::string(extension) == "tif")) return 0;
    kv::converter::SourceImage image;
    kv::converter::RgbImage target;
    for (int page = 0; page < std::min(source.PageCount(), 4); ++page) {
        if (!image.Load(source, page)) continue;
        if (int64_t{image.Width()} * image.Height() > kv::converter::kMaxSourcePixels) {
            __builtin_trap();
        }
        image.ResampleInto(target, std::max(image.Width() / 3, 1), std::max(image.Height() / 3, 1));
    }
    return 0;
}
