#include "converter/ImageLibrary.h"

#include <FreeImage.h>

namespace kv::converter {

ImageLibrarySession::ImageLibrarySession() {
    FreeImage_Initialise(FALSE);
}

ImageLibrarySession::~ImageLibrarySession() {
    FreeImage_DeInitialise();
}

FileFormat FormatOfFileName(const std::string& path) {
    switch (FreeImage_GetFIFFromFilename(path.c_str())) {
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
    switch (FreeImage_GetFIFFromFilename(name.c_str())) {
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
