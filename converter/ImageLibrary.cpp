#include "converter/ImageLibrary.h"

#include <FreeImage.h>

#include <mutex>

#include "converter/LibraryMessages.h"
#include "converter/PageArena.h"
#include "converter/plugins/Decoders.h"

namespace kv::converter {

namespace {

#ifdef KV_FREEIMAGE_BITMAP_MEMORY
void* DLL_CALLCONV AllocateBitmapMemory(size_t size) {
    return AllocatePageBlock(size);
}

void DLL_CALLCONV ReleaseBitmapMemory(void* data) {
    FreePageBlock(data);
}
#endif

}  // namespace

// The library built for Windows takes its pixel memory from the workers' arenas. The hooks stay
// set once the session ends: a bitmap still alive then goes back the way it came. (The system's
// library used natively has no such hook; there the C library's large blocks come in huge
// pages instead.)
ImageLibrarySession::ImageLibrarySession() {
#ifdef KV_FREEIMAGE_BITMAP_MEMORY
    FreeImage_SetBitmapMemory(AllocateBitmapMemory, ReleaseBitmapMemory);
#endif
    FreeImage_Initialise(FALSE);
    plugins::RegisterDecoders();
    InstallLibraryMessageHandlers();
}

ImageLibrarySession::~ImageLibrarySession() {
    FreeImage_DeInitialise();
}

int LibraryFormatOfFileName(const std::string& path) {
    static std::mutex lookup;
    const std::lock_guard<std::mutex> lock(lookup);
    return FreeImage_GetFIFFromFilename(path.c_str());
}

FileFormat FormatOfFileName(const std::string& path) {
    switch (LibraryFormatOfFileName(path)) {
        case FIF_UNKNOWN:
            return FileFormat::Unknown;
        case FIF_TIFF:
            return FileFormat::Tiff;
        default:
            return FileFormat::Other;
    }
}

bool IsDestinationExtension(const std::string& extension) {
    const std::string name = "abc." + extension;
    switch (LibraryFormatOfFileName(name)) {
        case FIF_BMP:
        case FIF_JPEG:
        case FIF_PNG:
        case FIF_TIFF:
            return true;
        default:
            return false;
    }
}

}  // namespace kv::converter
