#include "converter/ImageLibrary.h"

#include <FreeImage.h>

#include <mutex>

#include "converter/LibraryMessages.h"

namespace kv::converter {

ImageLibrarySession::ImageLibrarySession() {
    FreeImage_Initialise(FALSE);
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
